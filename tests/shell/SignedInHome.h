#pragma once
#include "platform/CredentialStore.h"
#include "platform/Singletons.h"
#include "platform/UserDefaults.h"
#include "services/AppKeys.h"
#include "services/StringMD5.h"

// What a sign-in of the dev back end's demo account on an earlier run leaves in the test's
// home, for the real program started on it; the test's own singletons forget what they read.
inline void storeSignedInHome() {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject("YES", StoredKey::kIsOnline);
    defaults.setObject("13800138000", StoredKey::kUserAccount);
    defaults.synchronize();
    CredentialStore::setPasswordDigest(stringMD5::md5StringWithString("vantiro123"));
    Singletons::resetAll();
}
