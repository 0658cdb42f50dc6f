#pragma once
#include <QApplication>
#include <QInputMethodEvent>
#include <QList>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>
#include <vector>

#include "platform/Keyboard.h"
#include "support/Ui.h"

// Taps where a finger would: at a point of the window, on whatever view lies on top there.
inline QWidget* tapWindowAt(QWidget* window, const QPoint& point) {
    QWidget* target = window->childAt(point);
    if (!target) target = window;
    ui::tapAt(target, target->mapFrom(window, point));
    return target;
}

// The centre of a view in its window's co-ordinates.
inline QPoint centreInWindow(const QWidget* view) {
    return ui::frameInWindow(view).center();
}

// Taps the middle of a view through the window, so that whatever covers it takes the tap.
inline QWidget* tapThroughWindow(QWidget* view) {
    return tapWindowAt(view->window(), centreInWindow(view));
}

// Puts the keyboard away as a worker does before reaching what it covers: with the "完成"
// button of the bar that rides on it (`bar`, the form's keyboard bar). Nothing when no keyboard
// is up.
inline void putKeyboardAway(QWidget* bar) {
    if (!Keyboard::visibleStandIn()) return;
    const QRect keyboard = ui::frameInWindow(Keyboard::visibleStandIn());
    ui::waitUntil([&] { return ui::frameInWindow(bar).bottom() + 1 == keyboard.top(); });
    tapThroughWindow(bar->findChild<QWidget*>("keyboardDoneButton"));
}

// Lists of indexes as standard vectors: Qt's own comparison of two empty lists hands a null
// pointer to memcmp, which the sanitizer stops.
inline std::vector<qint64> indexes(const QList<qint64>& list) {
    return std::vector<qint64>(list.begin(), list.end());
}

// Types `text` at the end of the widget's text as a phone keyboard would: letters and digits key by
// key, Chinese through the input method, one committed character at a time.
inline void typeText(QWidget* widget, const QString& text) {
    widget->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) edit->moveCursor(QTextCursor::End);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(widget, QString(c));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(widget, &commit);
        }
    }
    ui::processEvents();
}
