#pragma once
#include <QLabel>

#include "platform/LabelLine.h"

// The label every view of the app shows its text with. The text is shown as it is, character
// for character, whatever it holds: a text from outside (a server's answer, a name, a file's
// name, what was typed) that looks like markup loads no picture, makes no link and sets no
// style. A view that needs a format within its text (a colour or size for part of a line,
// lines spaced apart) asks for it by name with `setMarkup`, with markup it builds itself in
// which every text from outside is escaped (QString::toHtmlEscaped); the next `setText` shows
// plain text again.
//
// A label of plain text that does not wrap its words ends each line of the text that is wider
// than the label with "…" inside its bounds, as the phone's labels do, where a QLabel cuts the
// last glyph through at its edge. It lays out only what it can show: a text longer than its
// line could ever hold (LabelLine) is measured and painted cut to the line and ended with "…",
// however long it is. text() stays the whole text. A label that wraps its words paints as
// much of a plain text as its box could show.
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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

    // Where a line of text goes: the contents inside the margin.
    QRect lineRect() const;
    // The text on the label's lines: each line whole when it fits, else cut and ended with "…".
    const QString& elidedLine() const;
    // Draws `shown` as a QLabel draws a plain text: its frame, then the text in its contents,
    // its words wrapped when the label wraps them.
    void drawLine(const QString& shown);
    // Whether the label shows plain text on lines of its own (no words wrapped) and the text is
    // longer than a line `width` pixels wide could show.
    bool overflowsItsLine(int width) const;

private:
    void showText(Qt::TextFormat format, const QString& text);
    // The plain text of a label that wraps its words, cut to what its box could show.
    QString wrappedCut() const;

    mutable LabelLine line_;
    // The line measured for the size hints, as wide as the widest window.
    mutable LabelLine hintLine_;
};
