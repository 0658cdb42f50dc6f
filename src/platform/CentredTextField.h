#pragma once
#include <QLineEdit>

// A one-line text input whose text is centred and whose placeholder shows whenever it is
// empty, focused or not, as the phone's centred fields show it (a centred line edit of Qt
// hides its placeholder while it has the focus). Focused and empty, its caret stands before
// the placeholder, where the typed text begins; a word being composed by the input method
// takes the placeholder's place, as it does in a plain line edit.
class CentredTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit CentredTextField(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Whether this field draws the placeholder itself: focused, empty, nothing composed.
    bool drawsPlaceholder() const;
    // Where the placeholder goes: the contents without the shift of the caret.
    QRect placeholderRect() const;
    // Moves the caret of an empty text to the placeholder's start, or back to the middle.
    void placeCaret();

    // The input method's word being composed, which the line edit shows but keeps out of
    // text().
    bool composing_ = false;
    // How far the right text margin is widened so that the caret of an empty text, centred
    // in what is left, stands at the placeholder's start.
    int caretShift_ = 0;
};
