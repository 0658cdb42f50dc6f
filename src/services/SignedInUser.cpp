/*
 * Stores the signed-in user's id in user defaults, first removing the stored type, company and
 * name when the new id differs from the stored one.
 */
#include "services/SignedInUser.h"

#include "platform/UserDefaults.h"
#include "services/AppKeys.h"

namespace SignedInUser {
void store(const QString& userId) {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    if (storedText(StoredKey::kUserID) != userId) {
        for (const char* key : {StoredKey::kType, StoredKey::kCompId, StoredKey::kUserName})
            defaults.removeObjectForKey(QLatin1String(key));
    }
    defaults.setObject(userId, StoredKey::kUserID);
}
}  // namespace SignedInUser
