/*
 * Gives each view one event filter that turns its mouse presses and releases into tap and
 * long-press callbacks. onTap and onLongPress only store a callback on that shared filter. The
 * filter is driven by a single-shot timer and the remembered press position.
 */
#include "platform/Gestures.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace {
// A press and release within the view, short and without much movement, is a tap;
// a press held for half a second is a long press.
class GestureFilter : public QObject {
public:
    // The filter is a child of the view and is deleted with it; its timer fires once, 500 ms after
    // a press.
    GestureFilter(QWidget* view) : QObject(view), timer_(this) {
        timer_.setSingleShot(true);
        timer_.setInterval(500);
        connect(&timer_, &QTimer::timeout, this, [this] {
            longPressed_ = true;
            if (longPress) longPress();
        });
    }
    std::function<void()> tap;
    std::function<void()> longPress;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* view = static_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                pressPos_ = mouse->position().toPoint();
                longPressed_ = false;
                if (longPress) timer_.start();
                // While either gesture is set, presses and releases are consumed and never reach
                // the view.
                return tap || longPress;
            }
            case QEvent::MouseButtonRelease: {
                timer_.stop();
                auto* mouse = static_cast<QMouseEvent*>(event);
                const QPoint pos = mouse->position().toPoint();
                // A tap needs the long press not to have fired and a release inside the view less
                // than 12 pixels (Manhattan) from the press: 5 right and 6 down still taps, 6 and
                // 6 does not.
                if (!longPressed_ && tap && view->rect().contains(pos) &&
                    (pos - pressPos_).manhattanLength() < 12) {
                    // The copy keeps the callable alive even if it calls onTap and replaces the
                    // stored one.
                    auto action = tap;
                    action();
                }
                return tap || longPress;
            }
            default:
                return false;
        }
    }

private:
    QTimer timer_;
    QPoint pressPos_;
    bool longPressed_ = false;
};

GestureFilter* filterOf(QWidget* view) {
    for (QObject* child : view->children())
        if (auto* existing = dynamic_cast<GestureFilter*>(child)) return existing;
    auto* filter = new GestureFilter(view);
    view->installEventFilter(filter);
    return filter;
}
}  // namespace

namespace Gestures {
void onTap(QWidget* view, std::function<void()> action) {
    if (view) filterOf(view)->tap = std::move(action);
}
void onLongPress(QWidget* view, std::function<void()> action) {
    if (view) filterOf(view)->longPress = std::move(action);
}
}  // namespace Gestures
