#pragma once
#include <QFont>
#include <QTextLayout>

#include "platform/Label.h"

// A label that keeps its text laid out: a text of one line of plain text is laid out when
// the text or font changes and drawn from that layout at every paint, where a QLabel shapes
// it anew each time, and a rich text is laid out once for every label that shows the same
// text in the same font and width; a row that a scroll draws at every frame keeps its texts
// laid out. It draws the pixels a QLabel draws; what it does not draw so (pictures, several
// lines of plain text, tabs, wrapping, a margin, an indent, text read right to left, links,
// rich text under a style sheet, a disabled label) the Label draws, and so a line wider than
// the label, which it ends with "…", and a text longer than its line or box could ever show
// (LabelLine).
class LaidOutLabel : public Label {
public:
    explicit LaidOutLabel(QWidget* parent = nullptr) : Label(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isRichText() const;
    bool drawsItself() const;
    void paintRichText();
    // Lays the text out anew when it or the font changed since the last time.
    void layOut();

    QTextLayout layout_;
    QString laidText_;
    QFont laidFont_;
    bool laidOut_ = false;
    bool oneLeftToRightLine_ = false;
    // The width the text advances and the height of its line, unrounded.
    qreal advance_ = 0;
    qreal lineHeight_ = 0;
};
