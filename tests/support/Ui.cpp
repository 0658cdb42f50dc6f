/*
 * Helpers that drive Qt widgets as a user would and read back what they show. Taps, typing and
 * drags go through QTest or through mouse events sent directly, and each ends with processEvents,
 * so that queued work and deferred deletions caused by the input run before the caller looks
 * again. waitUntil pumps the event loop until a condition holds or a deadline passes, and
 * waitForRequestsToFinish builds on it by watching the networking tool's live replies. Visibility
 * checks walk the parent chain, and drawnLine compares grabbed images to tell which line a label
 * really draws.
 */
#include "support/Ui.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include "services/VTNetworkingTool.h"

namespace ui {
bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    return waitUntil(condition, timeoutMs, true);
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs, bool deletions) {
    // The timer only wakes WaitForMoreEvents every 5 ms, so the condition is looked at again even
    // when no event arrives; without it processEvents could block until some unrelated event came.
    constexpr int kLookAgainMs = 5;
    const QDeadlineTimer deadline(timeoutMs);
    QTimer lookAgain;
    lookAgain.start(kLookAgainMs);
    while (!condition()) {
        // The condition is checked before the deadline, so a condition already true returns true
        // even with a timeout of 0.
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // processEvents leaves DeferredDelete events waiting, so deleteLater deletions run only
        // when they are sent here explicitly.
        if (deletions) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool waitForRequestsToFinish(int timeoutMs) {
    return waitUntil(
        [] { return VTNetworkingTool::sharedInstance()->findChildren<QNetworkReply*>().isEmpty(); },
        timeoutMs);
}

void processEvents() {
    // Three rounds let events posted by handlers in one round be handled in the next; nothing
    // waits for timers.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Returns a null string for any other widget type and for a null widget, since qobject_cast of
// null gives null.
QString textOf(const QWidget* widget) {
    if (auto* b = qobject_cast<const QAbstractButton*>(widget)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(widget)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(widget)) return e->text();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(widget)) return t->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(widget)) return t->toPlainText();
    return QString();
}

// Walks up to the top-level widget; a null widget skips the loop and yields false.
bool isShown(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->isHidden()) return false;
    return widget != nullptr;
}

bool isTappable(QWidget* widget) {
    if (!isShown(widget)) return false;
    QWidget* window = widget->window();
    // childAt gives the deepest child at the centre point, so a widget covered there gets a
    // different hit; the window itself never counts, because childAt gives null on its own area.
    const QWidget* hit = window->childAt(widget->mapTo(window, widget->rect().center()));
    return hit == widget || widget->isAncestorOf(hit);
}

QString drawnLine(QLabel* label) {
    const QString whole = label->text();
    const int m = label->margin();
    // The elision width is the contents rect less the margin on each side: a margin of 4 on a
    // 100-wide contents rect gives 92.
    const QString fitting = label->fontMetrics().elidedText(
        whole, Qt::ElideRight, label->contentsRect().adjusted(m, m, -m, -m).width());
    // What the label draws, and what it draws of the fitting text set in its place.
    const QImage drawn = label->grab().toImage();
    // The fitting text is swapped in only for the grab and the whole text is put back; equal
    // images mean the label drew exactly the fitting text, which is the whole text when it fits.
    label->setText(fitting);
    const QImage asFitting = label->grab().toImage();
    label->setText(whole);
    return drawn == asFitting ? fitting : QString();
}

QWidget* findByText(QWidget* root, const QString& text) {
    const auto all = findAllByText<QWidget>(root, text);
    // Takes the last match in findChildren's order, or null when none matches.
    return all.isEmpty() ? nullptr : all.last();
}

void tap(QWidget* widget) {
    if (widget) tapAt(widget, widget->rect().center());
}

void tapAt(QWidget* widget, const QPoint& pos) {
    if (!widget) return;
    // QTest delivers the press and release straight to this widget, so a view lying over it does
    // not stop the tap; tapOnWindow is the check for that.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
    processEvents();
}

void tapOnWindow(QWidget* widget) {
    // A window that has no native window handle gets no click.
    if (!widget || !widget->window()->windowHandle()) return;
    const QPoint pos = widget->mapTo(widget->window(), widget->rect().center());
    // The position is given in window coordinates, and delivery through the QWindow picks the
    // widget under that point.
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
    processEvents();
}

void tapInWindow(QWidget* window, const QPoint& pos) {
    if (!window || !window->windowHandle()) return;
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
    processEvents();
}

void type(QWidget* widget, const QString& text) {
    if (!widget) return;
    widget->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(widget, text);
    processEvents();
}

void drag(QWidget* widget, const QPoint& from, const QPoint& to, int steps) {
    if (!widget) return;
    // The QPointer lets the remaining events be skipped if a handler deletes the widget partway
    // through the drag.
    QPointer<QWidget> target(widget);
    auto send = [&](QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                    Qt::MouseButtons buttons) {
        if (!target) return;
        QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Clamped to at least 1 so the division below never divides by zero.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    processEvents();
}

QRect frameInWindow(const QWidget* widget) {
    if (!widget) return QRect();
    // Only the origin is mapped; the size is the widget's own.
    const QPoint topLeft = widget->mapTo(widget->window(), QPoint(0, 0));
    return QRect(topLeft, widget->size());
}
}  // namespace ui
