/*
 * Routes each proposed text through a validator that reduces it to one replaced range of the last
 * accepted text and asks the callback.
 */
#include "platform/TextField.h"

#include <QValidator>
#include <algorithm>

namespace {
// Judges each proposed text of the field by the range it changes.
class ChangeValidator : public QValidator {
public:
    explicit ChangeValidator(TextField* field) : QValidator(field), field_(field) {}

    State validate(QString& input, int& pos) const override {
        Q_UNUSED(pos);
        return field_->allowsChangeTo(input) ? Acceptable : Invalid;
    }

private:
    TextField* field_;
};
}  // namespace

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    setValidator(new ChangeValidator(this));
    // Updated after each change the field takes, so the next judgement compares against it.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
}

bool TextField::allowsChangeTo(const QString& proposed) const {
    const QString& current = accepted_;
    // With no callback, or an unchanged text, everything passes.
    if (!shouldChange_ || proposed == current) return true;
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(current.size(), proposed.size());
    while (prefix < shorter && current.at(prefix) == proposed.at(prefix)) ++prefix;
    qsizetype suffix = 0;
    // The suffix is limited to shorter minus prefix so the two never overlap: "abc" to "abXc"
    // gives prefix 2, suffix 1, length 0, replacement "X" at location 2.
    while (suffix < shorter - prefix &&
           current.at(current.size() - 1 - suffix) == proposed.at(proposed.size() - 1 - suffix))
        ++suffix;
    const qsizetype length = current.size() - prefix - suffix;
    const QString replacement = proposed.mid(prefix, proposed.size() - prefix - suffix);
    return shouldChange_(current, int(prefix), int(length), replacement);
}
