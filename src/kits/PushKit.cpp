#include "kits/PushKit.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTimer>

#include "platform/Home.h"
#include "platform/Singletons.h"

namespace {
PushKit*& instance() {
    static PushKit* value = nullptr;
    return value;
}

// The device's registration id, made once and kept under the home.
QString deviceRegistrationID() {
    const QString path = Home::caches() + "/push-registration-id";
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QString id = QString::fromUtf8(file.readAll()).trimmed();
        if (!id.isEmpty()) return id;
        file.close();
    }
    const QString id =
        QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFFull, 16);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(id.toUtf8());
    return id;
}
}  // namespace

PushKit& PushKit::shared() {
    if (!instance()) {
        instance() = new PushKit();
        Singletons::registerReset(&PushKit::resetForTesting);
    }
    return *instance();
}

void PushKit::resetForTesting() {
    delete instance();
    instance() = nullptr;
}

void PushKit::setup(const QVariantMap&, const QString&, const QString&, bool) { setUp_ = true; }

void PushKit::registrationID(std::function<void(int, const QString&)> done) {
    if (!done) return;
    const auto answer = forcedRegistration_ ? *forcedRegistration_
                                            : QPair<int, QString>(0, deviceRegistrationID());
    QTimer::singleShot(0, this, [done, answer] { done(answer.first, answer.second); });
}

void PushKit::handleRemoteNotification(const QVariantMap& userInfo) { handled_.append(userInfo); }

void PushKit::setTags(const std::optional<QStringList>&, const std::optional<QString>& alias) {
    ++aliasCalls_;
    alias_ = alias;
}

void PushKit::setRegistrationForTesting(int resCode, const QString& id) {
    forcedRegistration_ = QPair<int, QString>(resCode, id);
}
