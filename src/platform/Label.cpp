#include "platform/Label.h"

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

Label::Label(const QString& text, QWidget* parent) : Label(parent) {
    QLabel::setText(text);
}

void Label::setText(const QString& text) {
    showText(Qt::PlainText, text);
}

void Label::setMarkup(const QString& markup) {
    showText(Qt::RichText, markup);
}

void Label::showText(Qt::TextFormat format, const QString& text) {
    if (textFormat() != format) {
        // A label given a new format lays out its text again in it: the text shown so far
        // goes first, never read in the other format.
        clear();
        setTextFormat(format);
    }
    QLabel::setText(text);
}
