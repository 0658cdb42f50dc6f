#pragma once
#include <QJsonObject>
#include <QString>

#include "services/RootModel.h"

// One number's state towards the team: "0" invited and waiting, "1" in the team; a row shows
// "NotExit" for everything else.
class MobileCheckModel : public RootModel {
public:
    static inline const QString kNotExit = QStringLiteral("NotExit");

    QString userName;
    QString mobile;
    QString inviteStateStr;

    // "inviteStateStr" is the "%@" text of "inviteState", "null" for a JSON null.
    static MobileCheckModel checkModelWithDictionary(const QJsonObject& dictionary);

protected:
    const QList<Field>& fields() const override;
};
