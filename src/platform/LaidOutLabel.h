#pragma once
#include <QFont>
#include <QLabel>
#include <QTextLayout>

// A label of one line of plain text that lays its text out when the text or font changes
// and draws it from that layout at every paint, where a QLabel shapes its text anew each
// time: a row that a scroll draws at every frame keeps its texts laid out. It draws the
// pixels a QLabel draws; what it does not draw so (rich text, pictures, several lines,
// tabs, wrapping, a margin, an indent, text read right to left, a disabled label) the
// QLabel draws.
class LaidOutLabel : public QLabel {
public:
    explicit LaidOutLabel(QWidget* parent = nullptr) : QLabel(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool drawsItself() const;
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
