#pragma once
#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>

#include "support/Ui.h"

// Text as an input method commits it (Chinese, emoji), into the focused field.
inline void inputText(QWidget* widget, const QString& text) {
    if (!widget) return;
    widget->setFocus(Qt::OtherFocusReason);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(widget, &commit);
    ui::processEvents();
}
