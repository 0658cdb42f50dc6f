#pragma once
#include <QLabel>

// The label every view of the app shows its text with. The text is shown as it is, character
// for character, whatever it holds: a text from outside (a server's answer, a name, a file's
// name, what was typed) that looks like markup loads no picture, makes no link and sets no
// style. A view that needs a format within its text (a colour or size for part of a line,
// lines spaced apart) asks for it by name with `setMarkup`, with markup it builds itself in
// which every text from outside is escaped (QString::toHtmlEscaped); the next `setText` shows
// plain text again.
class Label : public QLabel {
public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);

    // Shows `text` as it is. (Hides QLabel::setText, so that a label that showed markup
    // shows plain text again; through a QLabel pointer the label keeps its format.)
    void setText(const QString& text);
    // Lays `markup` out as rich text. Only markup the app built: any text from outside in it
    // escaped.
    void setMarkup(const QString& markup);

private:
    void showText(Qt::TextFormat format, const QString& text);
};
