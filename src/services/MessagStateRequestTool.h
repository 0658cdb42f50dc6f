#pragma once
#include <QObject>
#include <QVariant>

#include "services/Sender.h"

// Refreshes the unread-message count: asks "News/number" and posts "MessageUnreadState"
// with the count. Bad answers and transport failures post and show nothing.
class MessagStateRequestTool : public QObject {
    Q_OBJECT
public:
    static MessagStateRequestTool* sharedInstance();
    static void resetForTesting();

    void requestMsgState();
    // The count a "MessageUnreadState" notification carries, as every message button reads
    // it: a number, or a text read up to its first non-digit ("7条" is 7); anything else 0.
    static qint64 unreadCount(const QVariant& posted);

private:
    MessagStateRequestTool() = default;
    Q_DISABLE_COPY_MOVE(MessagStateRequestTool)
    Sender api_;
};
