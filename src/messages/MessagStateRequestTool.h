#pragma once
#include <QObject>

// Refreshes the unread-message count: asks "News/number" and posts "MessageUnreadState"
// with the count. Bad answers and transport failures post and show nothing.
class MessagStateRequestTool : public QObject {
    Q_OBJECT
public:
    static MessagStateRequestTool* sharedInstance();
    static void resetForTesting();

    void requestMsgState();

private:
    MessagStateRequestTool() = default;
    Q_DISABLE_COPY_MOVE(MessagStateRequestTool)
};
