#pragma once
#include <QString>

#include "platform/CredentialStore.h"
#include "services/AppKeys.h"

// The sign-in stored now: an answer about a sign-in counts only while the one it was sent for
// is still the stored one (a sign-out forgets the credential; a new sign-in replaces it).
struct StoredSignIn {
    QString online = storedText(StoredKey::kIsOnline);
    QString account = storedText(StoredKey::kUserAccount);
    QString digest = CredentialStore::passwordDigest();

    bool operator==(const StoredSignIn&) const = default;
};
