/*
 * Fetches the start picture's address for the stored user id and passes it on as text.
 */
#include "shell/CompanyImage.h"

#include <QJsonObject>

#include "services/AppKeys.h"
#include "services/Envelope.h"
#include "services/Sender.h"

namespace companyImage {
void requestAddress(Sender& api, const std::function<void(const QString& address)>& shown) {
    api.post("Frame/getAppStartImag", QJsonObject{{"userId", storedInteger(StoredKey::kUserID)}})
        .answered([shown](const QJsonObject& answer) {
            const QJsonValue address = Envelope::payload(answer);
            // An answer that succeeds but carries a payload that is not text, such as a number or
            // null, also gives an empty address.
            shown(Envelope::succeeded(answer) && address.isString() ? address.toString()
                                                                    : QString());
        })
        .fail([shown] { shown(QString()); });
}
}  // namespace companyImage
