#pragma once
#include <QString>

// The user id of the signed-in user, and what the app keeps for that user alone: the role
// ("type"), the team creator's company ("compId") and the name the profile last showed
// ("userName"). Every sign-in and registration stores its user id here, so that a user other
// than the stored one never inherits them: the role gates ask the back end for the new user
// instead of acting on the previous user's role.
namespace SignedInUser {
// Stores `userId` as the signed-in user's. When it is another user than the one stored, that
// user's role, company and name are forgotten first; the same user keeps their own.
void store(const QString& userId);
}  // namespace SignedInUser
