#pragma once
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

#include "DevSessions.h"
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
    // What the version check answers: no newer version, one the user may take, or one the
    // user must take.
    enum class Upgrade { None, Offered, Forced };
    Upgrade upgrade = Upgrade::None;
    // Seconds since the epoch, by which texted codes live and die: the real clock, or one a
    // test moves.
    std::function<qint64()> now = [] { return QDateTime::currentSecsSinceEpoch(); };

    // Answers the API method (e.g. "MobileUser/login").
    void api(const QString& method, backend::Server::Handler handler) const {
        server.route("/API/" + method, std::move(handler));
    }
};

// Wrong passwords of a registered number, at sign-in, when changing it and when
// withdrawing. A device that signed in to the number before (its device cookie, DevDevices)
// has its own count: after five in a row it must wait before its next try of the number,
// from half a minute, doubling with every further wrong one up to 15 minutes; nobody else's
// tries hold it up. Unknown clients are counted per client (its address, "X-Real-IP") and
// number by that rule, and per number too, whichever of them give them (a guesser may come
// from ever new addresses): after twenty in a row every unknown client's try of the number
// waits, from five seconds, doubling up to a minute. A right one starts the counts it is
// counted in anew. A try made while it must wait is refused unchecked and not counted.
bool passwordWaits(const backend::Request& request, const QString& mobile);
void passwordWrong(const backend::Request& request, const QString& mobile);
void passwordRight(const backend::Request& request, const QString& mobile);
// A password reset by the number's texted code proves its owner: every count of the number
// starts anew, whichever clients and devices gave the wrong passwords.
void passwordReset(const QString& mobile);
// What a client that must wait is told, and the code of a sign-in's answer that tells it.
inline constexpr char kPasswordWaitMessage[] = "密码错误次数过多，请稍后再试";
inline constexpr char kPasswordWaitCode[] = "98";

// The next value of a counter kept in the data folder's file `name`: past `atLeast` (the
// highest value in use) and past the value the file holds, which it then becomes before the
// value is given, so that no value is given twice across restarts, whatever becomes of what
// it was given for. A file that holds anything but one non-negative number is not believed
// (it is kept aside, see backend::FileStore): the count then goes on from `atLeast` alone.
struct Count {
    std::optional<qint64> value;  // none when no value is left or the file could not be written
    bool exhausted = false;       // no value is left
};
Count nextCount(const QString& dataDir, const QString& name, qint64 atLeast = 0);

using RouteInstaller = void (*)(DevContext&);
bool registerRoutes(RouteInstaller installer);
void installAllRoutes(DevContext& context);

// Declares a group of routes in its own file:
//   DEV_ROUTES(shellRoutes) { ctx.api("Frame/checkUpgrade", ...); }
#define DEV_ROUTES(name)                                                        \
    static void name(DevContext& ctx);                                          \
    [[maybe_unused]] static const bool name##Registered = registerRoutes(name); \
    static void name(DevContext& ctx)
