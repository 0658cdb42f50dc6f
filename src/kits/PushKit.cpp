#include "kits/PushKit.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include "platform/Application.h"
#include "platform/Home.h"
#include "platform/LogCategories.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"

namespace {
// The longest line a sender may send; a longer one closes its connection.
constexpr qint64 kMaxNotificationLine = 64 * 1024;
// Set on a connection while the rest of an over-long line is being dropped.
constexpr char kSkippingLineProperty[] = "vantiroSkippingLine";
// The most of its answers kept for a sender that does not read them; past it, the sender
// is dropped.
constexpr qint64 kMaxUnreadAnswers = 64 * 1024;

// Answers a sender; false when it was dropped for leaving its answers unread.
bool answer(QLocalSocket* socket, const char* line) {
    socket->write(line);
    if (socket->bytesToWrite() <= kMaxUnreadAnswers) return true;
    socket->abort();
    return false;
}

// The device's registration id, made once and kept under the home.
QString deviceRegistrationID() {
    const QString path = Home::caches() + "/push-registration-id";
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QString id = QString::fromUtf8(file.readAll()).trimmed();
        if (!id.isEmpty()) return id;
        file.close();
    }
    QString id = QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFFull, 16);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(id.toUtf8());
    return id;
}
}  // namespace

PushKit& PushKit::shared() {
    return *SingleInstance<PushKit>::get([] { return new PushKit(); });
}

void PushKit::resetForTesting() {
    SingleInstance<PushKit>::reset();
}

void PushKit::registerForTypes(int types, PushKitDelegate delegate) {
    types_ = types;
    delegate_ = std::move(delegate);
}

void PushKit::setup(const QVariantMap&, const QString&, const QString&, bool) {
    setUp_ = true;
    listenForNotifications();
}

QString PushKit::notificationSocketPath() {
    return Home::caches() + "/push-notifications.sock";
}

void PushKit::listenForNotifications() {
    if (server_) return;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = notificationSocketPath();
    QLocalServer::removeServer(path);
    if (!server_->listen(path)) {
        qCWarning(lcKits, "push: cannot take notifications on %s: %s", qPrintable(path),
                  qPrintable(server_->errorString()));
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this,
                    [this, socket] { readNotifications(socket); });
        }
    });
}

void PushKit::readNotifications(QLocalSocket* socket) {
    const QPointer<QLocalSocket> guard(socket);
    // Every line is read into this one buffer: a sender of many short lines costs no more
    // than the lines themselves.
    QByteArray buffer(kMaxNotificationLine + 1, Qt::Uninitialized);
    while (guard && socket->bytesAvailable() > 0) {
        // A line longer than any notification is refused whole, up to its newline, and
        // never read in parts, so nothing hidden behind padding gets through.
        const bool skipping = socket->property(kSkippingLineProperty).toBool();
        if (!socket->canReadLine()) {
            if (skipping || socket->bytesAvailable() > kMaxNotificationLine) {
                if (!skipping && !answer(socket, "ignored\n")) return;
                socket->setProperty(kSkippingLineProperty, true);
                socket->skip(socket->bytesAvailable());
            }
            return;
        }
        // At most kMaxNotificationLine bytes, and the terminating zero.
        const qint64 length = socket->readLine(buffer.data(), buffer.size());
        if (length < 0) return;
        const QByteArray line = QByteArray::fromRawData(buffer.constData(), length);
        if (skipping || !line.endsWith('\n')) {
            if (!skipping && !answer(socket, "ignored\n")) return;
            socket->setProperty(kSkippingLineProperty, !line.endsWith('\n'));
            continue;
        }
        const QJsonObject message = QJsonDocument::fromJson(line).object();
        const QJsonValue action = message.value("action");
        const bool known = action.isUndefined() || action == "present" || action == "open";
        if (!known || !message.value("userInfo").isObject()) {
            if (!answer(socket, "ignored\n")) return;
            continue;
        }
        if (!answer(socket, "delivered\n")) return;
        deliverNotification(message.value("userInfo").toObject().toVariantMap(), action == "open");
    }
}

void PushKit::deliverNotification(const QVariantMap& userInfo, bool opened) {
    if (delegate_) {
        const auto& handler =
            opened ? delegate_->didReceiveNotificationResponse : delegate_->willPresentNotification;
        if (handler) handler(userInfo, true);
        return;
    }
    if (ApplicationDelegate* delegate = Application::shared().delegate())
        delegate->didReceiveRemoteNotification(userInfo);
}

void PushKit::registrationID(const std::function<void(int, const QString&)>& done) {
    if (!done) return;
    const auto answer =
        forcedRegistration_ ? *forcedRegistration_ : QPair<int, QString>(0, deviceRegistrationID());
    QTimer::singleShot(0, this, [done, answer] { done(answer.first, answer.second); });
}

void PushKit::handleRemoteNotification(const QVariantMap& userInfo) {
    handled_.append(userInfo);
}

void PushKit::setTags(const std::optional<QStringList>&, const std::optional<QString>& alias) {
    ++aliasCalls_;
    alias_ = alias;
}

void PushKit::setRegistrationForTesting(int resCode, const QString& id) {
    forcedRegistration_ = QPair<int, QString>(resCode, id);
}
