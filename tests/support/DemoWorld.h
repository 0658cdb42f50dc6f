#pragma once
// Only for the test programs that link the dev back end's routes.
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkCookie>
#include <QString>

#include "backend/BackendServer.h"
#include "devserver/DevRoutes.h"
#include "platform/ApiCookieJar.h"
#include "platform/UserDefaults.h"
#include "support/FakeBackend.h"

namespace demoWorld {
// Installs every route of the dev back end on `server`, its data kept under `home`, and has
// the fake back end pass everything the app sends on to it.
inline void serve(backend::Server& server, FakeBackend& fake, const QString& home) {
    DevContext context{server, home + "/devserver"};
    QDir().mkpath(context.dataDir);
    installAllRoutes(context);
    fake.route("/*", [&server](const backend::Request& request) { return server.answer(request); });
}

// A POST of the JSON body to the path (e.g. "/API/MobileUser/login"), made by hand as a
// client sends it; the caller adds what headers it carries.
inline backend::Request jsonPost(const QString& path, const QJsonObject& body) {
    backend::Request request;
    request.method = "POST";
    request.path = path;
    request.json = body;
    request.jsonBody = true;
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return request;
}

// The Cookie header of a new back-end session of `userId`, for a request made by hand.
inline QByteArray sessionCookie(qint64 userId) {
    return DevSessions::start(backend::Request(), userId).value().split(';').first();
}

// The demo user `userId` is signed in: the app holds a session of theirs for the back ends
// on 127.0.0.1 and "userID" is stored.
inline void signIn(qint64 userId) {
    const QList<QByteArray> cookie = sessionCookie(userId).split('=');
    QNetworkCookie kept(cookie.value(0), cookie.value(1));
    kept.setDomain("127.0.0.1");
    kept.setPath("/");
    ApiCookieJar::instance()->insertCookie(kept);
    UserDefaults::standardUserDefaults().setObject(QString::number(userId), "userID");
}
}  // namespace demoWorld
