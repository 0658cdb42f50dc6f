#include "services/TextFieldNoPast.h"

#include <QKeyEvent>
#include <QMouseEvent>

TextFieldNoPast::TextFieldNoPast(QWidget* parent) : QLineEdit(parent) {
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
}

void TextFieldNoPast::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::SelectAll) ||
        (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier) ||
        (event->modifiers() & Qt::ShiftModifier &&
         (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right ||
          event->key() == Qt::Key_Home || event->key() == Qt::Key_End))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextFieldNoPast::mousePressEvent(QMouseEvent* event) {
    // The middle button pastes the selection on some desktops.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void TextFieldNoPast::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click would select a word; it only places the cursor.
    QLineEdit::mousePressEvent(event);
}

void TextFieldNoPast::mouseMoveEvent(QMouseEvent* event) {
    // Dragging over the text would select it.
    event->accept();
}
