#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

#include "services/Sender.h"

class QWidget;

// The role check run before an action when no role is stored: blocks every touch on the
// key window, asks "User/checkIdentity", stores the answer's role and then runs the
// caller's block, which reads "type" again.
class CheckIdentityTool : public QObject {
    Q_OBJECT
public:
    static CheckIdentityTool* shareIdentityTool();
    static void resetForTesting();

    void checkIdentityToolBlock(const std::function<void()>& block);

private:
    CheckIdentityTool() = default;
    Q_DISABLE_COPY_MOVE(CheckIdentityTool)
    Sender api_;
};
