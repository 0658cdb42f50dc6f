#pragma once
#include <QFont>
#include <QString>

class QLabel;

// What a one-line label lays out of its text. A text is laid out whole while it could fit the
// width it has; one longer than any line of that width could show (a back end may send a name
// of megabytes) is first cut to as many characters as would fill the width were each glyph a
// pixel wide, then ended with "…" within the width, so that laying it out and painting it costs
// what the width holds, not what the text holds.
class LabelLine {
public:
    // Whether `text` holds more characters than a line `width` pixels wide could show.
    static bool overflows(const QString& text, int width);
    // The start of `text` that a line `width` pixels wide could show at most, with "…" after
    // it; `text` itself when it does not overflow.
    static QString cut(const QString& text, int width);

    // The label's text on one line `width` pixels wide in its font: whole when it fits, else
    // its start ended with "…" within the width. Kept for the next call with the same text,
    // font and width (the text the same string, not an equal one, so that it is compared in no
    // time).
    const QString& elided(const QLabel& label, int width);

private:
    QString text_;
    QFont font_;
    int width_ = -1;
    QString shown_;
};
