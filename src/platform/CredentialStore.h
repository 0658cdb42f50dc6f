#pragma once
#include <QString>

// The device's secure store: keeps the digest of the signed-in user's password in an
// owner-only file, never in the preferences.
namespace CredentialStore {
// The stored password digest, or an empty string.
QString passwordDigest();
// Stores the digest; an empty one clears the store.
void setPasswordDigest(const QString& digest);
void clear();
}  // namespace CredentialStore
