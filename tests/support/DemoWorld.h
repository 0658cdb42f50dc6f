#pragma once
// Only for the test programs that link the dev back end's routes.
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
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

// A client of the dev back end made by hand: the address it comes from and the cookies it was
// handed, which it sends back as a phone does.
struct Client {
    QByteArray address;
    QMap<QByteArray, QByteArray> cookies;

    // What `server` answers to the client's POST of the JSON body to the path; the cookies
    // the answer sets are kept.
    backend::Response send(backend::Server& server, const QString& path, const QJsonObject& body) {
        backend::Request request = jsonPost(path, body);
        request.headers.append({"X-Real-IP", address});
        QByteArrayList carried;
        for (auto it = cookies.cbegin(); it != cookies.cend(); ++it)
            carried.append(it.key() + '=' + it.value());
        if (!carried.isEmpty()) request.headers.append({"Cookie", carried.join("; ")});
        backend::Response answer = server.answer(request);
        for (const auto& [name, value] : answer.headers) {
            if (name.compare("Set-Cookie", Qt::CaseInsensitive) != 0) continue;
            const QByteArray pair = value.split(';').first();
            const qsizetype equals = pair.indexOf('=');
            cookies.insert(pair.left(equals), pair.mid(equals + 1));
        }
        return answer;
    }

    // The JSON answer of the API method (e.g. "Frame/CheckRegCode").
    QJsonObject api(backend::Server& server, const QString& method, const QJsonObject& body) {
        return QJsonDocument::fromJson(send(server, "/API/" + method, body).body).object();
    }
};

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
