#include "support/Toasts.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/Application.h"
#include "platform/Window.h"
#include "services/ProgressHUD.h"
#include "support/Ui.h"

namespace ui {
namespace {
QStringList& toldToasts() {
    static QStringList texts;
    return texts;
}

// Notes the text of every toast as it is shown. A toast gets its text before it shows and
// is shown once.
class ToastRecorder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent && watched->objectName() == "Toast")
            if (auto* hud = qobject_cast<ProgressHUD*>(watched))
                toldToasts().append(hud->labelText());
        return false;
    }
};
}  // namespace

QStringList toasts() {
    return toldToasts();
}

void forgetToasts() {
    toldToasts().clear();
}

void recordToasts() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new ToastRecorder(app));
}

QStringList toastsOnScreen() {
    QStringList texts;
    for (Window* window : Application::shared().windows())
        for (ProgressHUD* hud : window->findChildren<ProgressHUD*>("Toast"))
            if (hud->isShowing()) texts.append(hud->labelText());
    return texts;
}
}  // namespace ui
