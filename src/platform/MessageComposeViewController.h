#pragma once
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/ViewController.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The text-message composer: shows the recipients and the body under a bar with its title,
// "取消" and "发送". The device "sends" by recording the message (see sentMessages()); the
// setting VANTIRO_CAN_SEND_TEXT = "0" makes a device that cannot send texts.
class MessageComposeViewController : public ViewController {
    Q_OBJECT
public:
    enum class Result { Cancelled = 0, Sent = 1, Failed = 2 };
    struct Message {
        QStringList recipients;
        QString body;
    };
    // Told once, when the user leaves the composer; the presenter dismisses it.
    using Completion = std::function<void(MessageComposeViewController*, Result)>;

    explicit MessageComposeViewController(QObject* parent = nullptr);

    static bool canSendText();

    QStringList recipients() const { return recipients_; }
    void setRecipients(const QStringList& recipients) { recipients_ = recipients; }
    QString body() const { return body_; }
    void setBody(const QString& body) { body_ = body; }
    void setNavigationTitle(const QString& title) { navigationTitle_ = title; }
    void setMessageComposeDelegate(Completion completion) { completion_ = std::move(completion); }

    void viewDidLoad() override;

    QPushButton* sendButton() const { return sendButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

    // The messages sent since the last reset, oldest first.
    static QList<Message> sentMessages();
    static void setCanSendTextForTesting(std::optional<bool> can);
    // Test double: the next sends fail instead.
    static void setSendFailsForTesting(bool fails);
    static void resetForTesting();

private:
    void finish(Result result);

    QStringList recipients_;
    QString body_;
    QString navigationTitle_;
    Completion completion_;
    bool finished_ = false;
    QPointer<QPushButton> sendButton_;
    QPointer<QPushButton> cancelButton_;
};
