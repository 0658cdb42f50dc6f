#pragma once
// Only for the test programs that link the dev back end's routes.
#include <QDir>
#include <QString>

#include "backend/BackendServer.h"
#include "devserver/DevRoutes.h"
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

// The demo user `userId` is signed in: the back end knows them and "userID" is stored.
inline void signIn(qint64 userId) {
    markSignedIn(userId);
    UserDefaults::standardUserDefaults().setObject(QString::number(userId), "userID");
}
}  // namespace demoWorld
