#include "support/Leaving.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QTest>
#include <QWidget>

#include "services/VTNetworkingTool.h"
#include "support/Ui.h"

namespace ui {
void tapOnWindowKeepingDeletions(QWidget* widget) {
    if (!widget) return;
    QWidget* window = widget->window();
    const QPoint pos = widget->mapTo(window, widget->rect().center());
    QWidget* onTop = window->childAt(pos);
    if (!onTop) onTop = window;
    // Sent to the view, not through the window system: a deletion posted outside any event
    // delivery waits until it is asked for by name.
    QTest::mouseClick(onTop, Qt::LeftButton, Qt::NoModifier, onTop->mapFrom(window, pos));
    QCoreApplication::processEvents();
}

bool waitUntilKeepingDeletions(const std::function<bool()>& condition, int timeoutMs) {
    return waitUntil(condition, timeoutMs, false);
}

bool waitForRequestsKeepingDeletions(int timeoutMs) {
    return waitUntilKeepingDeletions(
        [] { return VTNetworkingTool::sharedInstance()->findChildren<QNetworkReply*>().isEmpty(); },
        timeoutMs);
}
}  // namespace ui
