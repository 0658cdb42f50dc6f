#pragma once
#include <QPlainTextEdit>
#include <functional>

// A multi-line text input with the callbacks of a phone text view: whether editing may
// begin, whether a change may replace a range with a text (typing, pasting, deleting and
// committed input-method text all ask), and what happened after. While an input method
// composes, the composed part is marked text and not yet in the text. Gaining focus shows
// the keyboard and losing it hides it (Keyboard).
class TextView : public QPlainTextEdit {
    Q_OBJECT
public:
    // `from` and `length` count UTF-16 code units of the text before the change.
    using ShouldChange = std::function<bool(qsizetype from, qsizetype length, const QString& text)>;
    using Callback = std::function<void()>;

    explicit TextView(QWidget* parent = nullptr);

    bool isEditable() const { return !isReadOnly(); }
    void setEditable(bool editable);
    // Whether an input method is composing text now.
    bool hasMarkedText() const { return !markedText_.isEmpty(); }

    void setShouldBeginEditing(std::function<bool()> block) {
        shouldBeginEditing_ = std::move(block);
    }
    void setShouldChangeText(ShouldChange block) { shouldChangeText_ = std::move(block); }
    void setDidBeginEditing(Callback block) { didBeginEditing_ = std::move(block); }
    void setDidChange(Callback block) { didChange_ = std::move(block); }
    void setDidEndEditing(Callback block) { didEndEditing_ = std::move(block); }

    // Replaces the text without asking; didChange runs.
    void setText(const QString& text);
    QString text() const { return toPlainText(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool mayChange(const QString& replacement, bool deleting, bool forward = false);

    std::function<bool()> shouldBeginEditing_;
    ShouldChange shouldChangeText_;
    Callback didBeginEditing_;
    Callback didChange_;
    Callback didEndEditing_;
    QString markedText_;
    bool editing_ = false;
};
