/*
 * Sorts a role code into its kind by exact, case-sensitive match and keeps the code as given;
 * "master" and "Master" differ, and the second counts as Other.
 */
#include "services/Role.h"

#include "services/AppKeys.h"

Role::Role(const QString& code) : code_(code) {
    if (code.isEmpty() || code == QLatin1String(kNone))
        kind_ = None;
    else if (code == QLatin1String(kMaster))
        kind_ = Master;
    else if (code == QLatin1String(kCompA))
        kind_ = CompA;
    else if (code == QLatin1String(kCompB))
        kind_ = CompB;
    else
        kind_ = Other;
}

Role Role::stored() {
    return Role(storedText(StoredKey::kType));
}
