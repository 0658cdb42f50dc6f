#pragma once
#include <QFont>
#include <QRect>
#include <QString>

class QFontMetrics;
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
    // The start of `text` that a box of `size` could show at most in lines of `metrics`, with
    // "…" after it: as much as one line as wide as all the box's lines put end to end.
    static QString cut(const QString& text, const QFontMetrics& metrics, const QSize& size);

    // A view that places a text from outside by its size measures it through these, so that
    // a text of megabytes costs what its place holds. The width `text` advances on one line
    // in `metrics` (QFontMetrics::horizontalAdvance), measured cut to a line `width` pixels
    // wide: the same for a text that could fit, more than `width` for one that overflows.
    static int advance(const QFontMetrics& metrics, const QString& text, int width);
    // The rectangle `text` takes laid out within `box` as `flags` say
    // (QFontMetrics::boundingRect), measured cut to what the box's lines could show: the same
    // for a text that could fit, filling the box's width or height for one that overflows.
    static QRect boundingRect(const QFontMetrics& metrics, const QRect& box, int flags,
                              const QString& text);

    // `text` on lines `width` pixels wide in `metrics`: each line whole when it fits (in whole
    // pixels, as a label measures its text), else its start ended with "…" within the width; a
    // text that overflows, its start on one line ended with "…".
    static QString fitted(const QFontMetrics& metrics, const QString& text, int width);

    // The label's text fitted to lines `width` pixels wide in its font. Kept for the next call
    // with the same text, font and width (the text the same string, not an equal one, so that
    // it is compared in no time).
    const QString& elided(const QLabel& label, int width);

private:
    QString text_;
    QFont font_;
    int width_ = -1;
    QString shown_;
};
