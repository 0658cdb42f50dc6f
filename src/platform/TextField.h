#pragma once
#include <QLineEdit>
#include <functional>

// A one-line text input that asks before every change of its text: the change is told as
// the range of the current text it replaces and the replacement, and is made only when the
// should-change callback allows it. Typing, pasting, deleting and cutting all ask.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    using ShouldChange = std::function<bool(const QString& text, int location, int length,
                                            const QString& replacement)>;

    explicit TextField(QWidget* parent = nullptr);

    void setShouldChangeCharacters(ShouldChange callback) { shouldChange_ = std::move(callback); }
    // Whether the callback lets `proposed` replace the current text.
    bool allowsChangeTo(const QString& proposed) const;

private:
    ShouldChange shouldChange_;
    // The text as last allowed: while a change is judged, text() already holds the new one.
    QString accepted_;
};
