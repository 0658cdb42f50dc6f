#include "platform/ContentTouches.h"

#include <QApplication>
#include <QMouseEvent>

#include "platform/Keyboard.h"
#include "platform/ScrollView.h"

namespace {
// Where a taken-back press is released: outside every control.
const QPoint kFarAway(-100000, -100000);

// The innermost scroll view that holds `widget` in its content and can move.
ScrollView* movableScrollViewOf(QWidget* widget) {
    for (QWidget* above = widget->parentWidget(); above && !above->isWindow();
         above = above->parentWidget()) {
        auto* scrollView = qobject_cast<ScrollView*>(above);
        if (!scrollView) continue;
        // A press on the view itself is its own to follow; one on a control laid over the
        // view (an index bar) is not on its content.
        QWidget* viewport = scrollView->viewport();
        if (widget == viewport || !viewport->isAncestorOf(widget)) return nullptr;
        const bool movable =
            scrollView->maximumContentOffset() != scrollView->minimumContentOffset();
        if (scrollView->isScrollEnabled() && movable) return scrollView;
    }
    return nullptr;
}

bool inEditableText(QWidget* widget, const QWidget* scrollView) {
    for (QWidget* w = widget; w && w != scrollView; w = w->parentWidget())
        if (Keyboard::takesTyping(w)) return true;
    return false;
}
}  // namespace

void ContentTouches::install() {
    static QPointer<ContentTouches> installed;
    if (installed || !qApp) return;
    installed = new ContentTouches(qApp);
    qApp->installEventFilter(installed);
}

bool ContentTouches::eventFilter(QObject* watched, QEvent* event) {
    // Only mouse events are looked at: the filter sees every event of the application, also
    // those of objects it knows nothing of.
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                       type == QEvent::MouseButtonRelease;
    if (!mouse || sending_) return false;
    if (type == QEvent::MouseButtonPress) {
        if (event == press_ || !watched->isWidgetType()) return false;  // handed to a parent
        return pressed(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
    }
    if (type == QEvent::MouseMove) return moved(static_cast<QMouseEvent*>(event));
    return released(static_cast<QMouseEvent*>(event));
}

bool ContentTouches::pressed(QWidget* widget, const QMouseEvent* mouse) {
    reset();
    press_ = mouse;
    if (mouse->button() != Qt::LeftButton) return false;
    ScrollView* scrollView = movableScrollViewOf(widget);
    if (!scrollView) return false;
    target_ = widget;
    scrollView_ = scrollView;
    pressGlobal_ = mouse->globalPosition().toPoint();
    deferred_ = inEditableText(widget, scrollView);
    return deferred_;
}

bool ContentTouches::moved(const QMouseEvent* mouse) {
    if (!scrollView_ || !(mouse->buttons() & Qt::LeftButton)) return false;
    const QPoint global = mouse->globalPosition().toPoint();
    if (scrolling_) {
        send(scrollView_->viewport(), QEvent::MouseMove, global, Qt::NoButton, Qt::LeftButton);
        return true;
    }
    if ((global - pressGlobal_).manhattanLength() < ScrollView::kDragThreshold) return deferred_;
    if (scrollView_->isTrackingFinger()) {
        // The press fell through to the scroll view itself, which moves on its own.
        reset();
        return false;
    }
    if (!deferred_ && target_)
        send(target_, QEvent::MouseButtonRelease, kFarAway, Qt::LeftButton, Qt::NoButton);
    scrolling_ = true;
    if (!scrollView_) return true;
    send(scrollView_->viewport(), QEvent::MouseButtonPress, pressGlobal_, Qt::LeftButton,
         Qt::LeftButton);
    if (scrollView_)
        send(scrollView_->viewport(), QEvent::MouseMove, global, Qt::NoButton, Qt::LeftButton);
    return true;
}

bool ContentTouches::released(const QMouseEvent* mouse) {
    if (scrolling_) {
        if (scrollView_)
            send(scrollView_->viewport(), QEvent::MouseButtonRelease,
                 mouse->globalPosition().toPoint(), Qt::LeftButton, Qt::NoButton);
        reset();
        return true;
    }
    // A tap on a text field: its press now, then the release as it came.
    if (deferred_ && target_)
        send(target_, QEvent::MouseButtonPress, pressGlobal_, Qt::LeftButton, Qt::LeftButton);
    reset();
    return false;
}

void ContentTouches::send(QWidget* receiver, QEvent::Type type, const QPoint& global,
                          Qt::MouseButton button, Qt::MouseButtons buttons) {
    if (!receiver) return;
    QMouseEvent event(type, receiver->mapFromGlobal(global), global, button, buttons,
                      Qt::NoModifier);
    sending_ = true;
    QApplication::sendEvent(receiver, &event);
    sending_ = false;
}

void ContentTouches::reset() {
    target_ = nullptr;
    scrollView_ = nullptr;
    press_ = nullptr;
    deferred_ = false;
    scrolling_ = false;
}
