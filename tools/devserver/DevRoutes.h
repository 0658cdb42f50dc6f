#pragma once
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

#include "backend/BackendServer.h"

// What every group of demo routes gets: the server to add routes to and the folder of
// the demo world's JSON files.
struct DevContext {
    backend::Server& server;
    QString dataDir;
    // The chat service's port on 127.0.0.1 (0: a free one).
    quint16 chatPort = 0;
    // How long a texted code stays good, and a resend asks for the picture code.
    qint64 codeLifetimeSeconds = 600;

    // Answers the API method (e.g. "MobileUser/login").
    void api(const QString& method, backend::Server::Handler handler) const {
        server.route("/API/" + method, std::move(handler));
    }
};

// The users who have signed in since the back end started; the areas that keep a user's
// own data answer only for them.
void markSignedIn(qint64 userId);
bool hasSignedIn(qint64 userId);

// Wrong passwords in a row of a registered number, at sign-in and when changing it: five
// shut the number's password out for 15 minutes; a right one starts the count anew.
bool passwordShut(const QString& mobile);
void passwordWrong(const QString& mobile);
void passwordRight(const QString& mobile);

// The next value of a counter kept in the file at `path`: past `atLeast` (the highest value
// in use) and past the value the file holds, which it then becomes, so that no value is given
// twice across restarts. A file that holds anything but one non-negative number is not
// believed: the count then goes on from `atLeast` alone. Nothing when no value is left.
std::optional<qint64> nextCount(const QString& path, qint64 atLeast = 0);

using RouteInstaller = void (*)(DevContext&);
bool registerRoutes(RouteInstaller installer);
void installAllRoutes(DevContext& context);

// Declares a group of routes in its own file:
//   DEV_ROUTES(shellRoutes) { ctx.api("Frame/checkUpgrade", ...); }
#define DEV_ROUTES(name)                                                        \
    static void name(DevContext& ctx);                                          \
    [[maybe_unused]] static const bool name##Registered = registerRoutes(name); \
    static void name(DevContext& ctx)
