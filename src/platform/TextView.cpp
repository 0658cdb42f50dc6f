/*
 * Passes each way the text can change through mayChange before QPlainTextEdit handles it: keys,
 * committed input-method text and mime insertion, which the paste keys reach. mayChange turns the
 * selection, or the character a delete key would remove, into a range for the callback. Focus
 * changes drive the begin and end callbacks.
 */
#include "platform/TextView.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

TextView::TextView(QWidget* parent) : QPlainTextEdit(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves focus instead of inserting a tab character.
    setTabChangesFocus(true);
    document()->setDocumentMargin(4);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (didChange_) didChange_();
    });
}

void TextView::setEditable(bool editable) {
    setReadOnly(!editable);
    setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

void TextView::setText(const QString& text) {
    setPlainText(text);
}

bool TextView::mayChange(const QString& replacement, bool deleting, bool forward) {
    if (!shouldChangeText_) return true;
    const QTextCursor cursor = textCursor();
    qsizetype from = cursor.selectionStart();
    qsizetype length = cursor.selectionEnd() - from;
    // With no selection a delete key removes one unit: backspace the one before the cursor, delete
    // the one after; at the start or end nothing is removed, so it passes unasked. Cursor at 5
    // with backspace asks (4, 1, "").
    if (deleting && length == 0) {
        if (forward) {
            if (from >= toPlainText().size()) return true;
            length = 1;
        } else {
            if (from == 0) return true;
            from -= 1;
            length = 1;
        }
    }
    return shouldChangeText_(from, length, replacement);
}

void TextView::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        QPlainTextEdit::keyPressEvent(event);  // goes through insertFromMimeData
        return;
    }
    const bool backspace = event->key() == Qt::Key_Backspace;
    const bool del = event->key() == Qt::Key_Delete;
    if (backspace || del) {
        if (!mayChange(QString(), true, del)) return;
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QString text = event->text();
    // Return and Enter ask as a newline; keys without printable text, such as arrows, pass without
    // asking.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        text = QStringLiteral("\n");
    const bool printable = !text.isEmpty() && (text == "\n" || text.at(0).isPrint());
    if (printable && !mayChange(text, false)) return;
    QPlainTextEdit::keyPressEvent(event);
}

void TextView::inputMethodEvent(QInputMethodEvent* event) {
    if (!isReadOnly() && !event->commitString().isEmpty() &&
        !mayChange(event->commitString(), false)) {
        // A refused commit is replayed with only the preedit, so composing goes on while the
        // committed text never enters the document.
        QInputMethodEvent composingOnly(event->preeditString(), event->attributes());
        markedText_ = event->preeditString();
        QPlainTextEdit::inputMethodEvent(&composingOnly);
        return;
    }
    markedText_ = event->preeditString();
    QPlainTextEdit::inputMethodEvent(event);
}

void TextView::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    if (!mayChange(source->text(), false)) return;
    QPlainTextEdit::insertFromMimeData(source);
}

void TextView::mousePressEvent(QMouseEvent* event) {
    // Only a press that would start editing asks; a refusal swallows the press, so the view takes
    // no focus.
    if (!isReadOnly() && !hasFocus() && shouldBeginEditing_ && !shouldBeginEditing_()) return;
    QPlainTextEdit::mousePressEvent(event);
}

void TextView::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    // editing_ keeps didBeginEditing to one call until focus leaves.
    if (isReadOnly() || editing_) return;
    editing_ = true;
    if (didBeginEditing_) didBeginEditing_();
}

void TextView::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // A view that never reported a begin reports no end.
    if (!editing_) return;
    editing_ = false;
    if (didEndEditing_) didEndEditing_();
}
