#include "shell/CheckIdentityTool.h"

#include <QMouseEvent>

#include "platform/Application.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"
#include "services/Envelope.h"
#include "services/HUDTool.h"
#include "services/ProgressHUD.h"
#include "shell/RoleAnswer.h"

namespace {
// A clear view over the whole window that swallows every touch.
class BlockingView : public QWidget {
public:
    explicit BlockingView(QWidget* parent) : QWidget(parent) {
        setObjectName("CheckIdentityBlockingView");
        setGeometry(parent->rect());
        setAttribute(Qt::WA_NoSystemBackground, true);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};
}  // namespace

CheckIdentityTool* CheckIdentityTool::shareIdentityTool() {
    return SingleInstance<CheckIdentityTool>::get(
        [] { return onMainThread(new CheckIdentityTool()); });
}

void CheckIdentityTool::resetForTesting() {
    SingleInstance<CheckIdentityTool>::reset();
}

void CheckIdentityTool::checkIdentityToolBlock(const std::function<void()>& block) {
    QPointer<QWidget> blocker;
    if (Window* window = Application::shared().keyWindow()) {
        blocker = new BlockingView(window);
        window->addSubview(blocker);
    }
    // The request holds the blocking view: it goes before the block runs, and also when the
    // request ends with no answer to run it (dropped, or waiting for a sign-in refused).
    api_.post("User/checkIdentity", {{"userID", RoleAnswer::storedUserId()}})
        .blocking(blocker)
        .answered([block](const QJsonObject& answer) {
            if (Envelope::succeeded(answer))
                RoleAnswer::store(Envelope::payload(answer));
            else
                RoleAnswer::showRefusal(answer);
            if (block) block();
        })
        .fail([block] {
            HUDTool::showErrorOnTheWindow("连接错误！请检查网络设置并重试", 1.0);
            if (block) block();
        });
}
