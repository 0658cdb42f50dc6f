#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "backend/BackendServer.h"

// Who is calling. A sign-in starts a session, named by a random token in the cookie
// kCookieName, which the app's network manager keeps and sends with every request; the
// routes that read or write a user's own data answer only a request whose session is that
// user's. A sign-in as another user ends the session the request carried (the same user's
// goes on with it); signing out, the app forgets its cookie. A changed password ends the
// user's other sessions, a password reset all of them. Only the tokens' digests are kept, in
// sessions.json of the data folder, so that a restart of the back end signs nobody out; a
// user keeps the newest few sessions (a phone each), each for a month at most. Nothing is
// answered as kept that sessions.json did not take: a session that could not be written is
// not started, and sessions whose end could not be written go on.
namespace DevSessions {
inline constexpr char kCookieName[] = "vantiro_session";

// `bytes` random bytes in hex, for a key or a token.
QByteArray randomHex(int bytes);
// The SHA-256 digest of a token in hex: what is kept of a token handed out.
QByteArray digestOf(const QByteArray& token);
// Takes the sessions kept in the data folder (the routes of a new context start from them).
void open(const QString& dataDir);
// Starts a session of `userId` (or goes on with the one of theirs the request carried) and
// returns the Set-Cookie header's value that hands it over; none, with the sessions as they
// were, when the new session could not be written.
std::optional<QByteArray> start(const backend::Request& request, qint64 userId);
// The user whose live session a Cookie header names, or 0.
qint64 userOfCookies(const QByteArray& cookieHeader);
// Ends every session of `userId` but the one the request carries (the phone that changed
// the password goes on). False, with every session going on, when the end could not be
// written.
bool endOthers(const backend::Request& request, qint64 userId);
// Ends every session of `userId` (a password reset by a texted code); false as endOthers().
bool endAll(qint64 userId);
// Has `ended` called with the user whenever endOthers() or endAll() ended sessions of theirs
// (the chat signs them out), for as long as `owner` lives.
void whenEnded(QObject* owner, std::function<void(qint64 userId)> ended);
}  // namespace DevSessions

// The value of the cookie `name` in a Cookie header, or an empty one.
QByteArray cookieValueIn(const QByteArray& cookieHeader, const QByteArray& name);
// The user of the live session the request carries, or 0.
qint64 sessionUserOf(const backend::Request& request);
// The user id the request's body gives under `key`, as a number or a decimal text; 0 for none.
qint64 userNamedIn(const backend::Request& request, const char* key);
// The same of a JSON object a request carries (e.g. as the text of one of its fields).
qint64 userNamedIn(const QJsonObject& fields, const char* key);
// Whether the request carries a live session of `userId`.
bool signedInAs(const backend::Request& request, qint64 userId);
// What a request for a user's own data is told without a session of that user.
backend::Response notSignedIn();
// The answer with the Set-Cookie header of a new session of `userId` (see start()); when the
// session could not be kept, a server error (503) whose envelope says the sign-in failed.
backend::Response withSession(backend::Response answer, const backend::Request& request,
                              qint64 userId);
