#pragma once
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QNetworkRequest>
#include <QStringList>
#include <QUuid>
#include <QWebSocket>

#include "support/Ui.h"

// The chat access id the dev back end's tests give it.
inline constexpr char kChatAccessId[] = "dev-test-chat";

// The requests the app's chat room sends: entering the room, asking for the human agent, and
// the agent groups (a request answered in its turn, after whatever the service does for those
// before it).
inline const QJsonObject& chatBegin() {
    static const QJsonObject frame{{"type", "begin"}, {"peerId", "1001"}};
    return frame;
}
inline const QJsonObject& chatTransfer() {
    static const QJsonObject frame{{"type", "transfer"}};
    return frame;
}
inline const QJsonObject& chatGroups() {
    static const QJsonObject frame{{"type", "groups"}};
    return frame;
}

// A chat client as the app's kit is one: it connects with the cookies of the back end's
// sign-in, sends requests and takes replies and pushed frames.
class ChatClient {
public:
    explicit ChatClient(const QString& url, const QByteArray& cookies = {}) {
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            frames_.append(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QNetworkRequest request{QUrl(url)};
        if (!cookies.isEmpty()) request.setRawHeader("Cookie", cookies);
        socket_.open(request);
        EXPECT_TRUE(
            ui::waitUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; }));
    }
    // Sends a request without waiting for its reply (a "logout" gets none).
    void post(QJsonObject frame) {
        frame.insert("seq", ++seq_);
        socket_.sendTextMessage(
            QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }
    // Sends the request and returns its reply.
    QJsonObject replyTo(QJsonObject frame) {
        post(std::move(frame));
        QJsonObject reply;
        EXPECT_TRUE(ui::waitUntil([&] {
            for (const QJsonObject& f : frames_)
                if (f.value("type") == "reply" && f.value("seq").toInt() == seq_) reply = f;
            return !reply.isEmpty();
        }));
        return reply;
    }
    // Sends the request and returns whether its reply was "ok".
    bool request(QJsonObject frame) { return replyTo(std::move(frame)).value("ok").toBool(); }
    bool login(const QString& userId, const QString& accessId = kChatAccessId) {
        return signInAnswer(userId, accessId) == "taken";
    }
    // How the service answers a sign-in: "taken", "refused", or "no session" (refused for
    // want of the back end's session).
    QString signInAnswer(const QString& userId, const QString& accessId = kChatAccessId) {
        const QJsonObject reply = replyTo(
            {{"type", "login"}, {"accessId", accessId}, {"userName", "x"}, {"userId", userId}});
        if (reply.value("ok").toBool()) return "taken";
        return reply.value("noSession").toBool() ? "no session" : "refused";
    }
    bool isOpen() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    // The texts and the ids of the messages pushed so far.
    QStringList texts() const { return messages("text"); }
    QStringList ids() const { return messages("id"); }

    // The agent states pushed so far.
    QStringList states() const {
        QStringList names;
        for (const QJsonObject& f : frames_)
            if (f.value("type") == "state") names.append(f.value("name").toString());
        return names;
    }
    // Sends a text message; returns whether the service took it.
    bool say(const QString& text) {
        return request({{"type", "send"},
                        {"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                        {"kind", "text"},
                        {"text", text}});
    }

private:
    QStringList messages(const char* key) const {
        QStringList list;
        for (const QJsonObject& f : frames_)
            if (f.value("type") == "message") list.append(f.value(key).toString());
        return list;
    }

    QWebSocket socket_;
    QList<QJsonObject> frames_;
    int seq_ = 0;
};
