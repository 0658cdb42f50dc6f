#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <array>
#include <string>

class QWidget;

// The corners of a view as its window shows them, read from a picture of the window with
// the view and one without it.
namespace corners {
struct Reading {
    // Per corner (top left, top right, bottom right, bottom left), the pixels of the
    // radius-sided square that show neither what lies behind the view nor one of the view's
    // own colours: the blend of a smoothed edge.
    std::array<int, 4> blended{};
    // Per corner, whether its outermost pixel shows what lies behind the view.
    std::array<bool, 4> tipShowsBehind{};
    // The window with the view, for reading its edges.
    QImage shot;
    QRect frame;

    // Every corner shows what lies behind at its tip and blends at its edge.
    bool smooth() const;
    // No corner is cut: every tip shows the view, and nothing blends.
    bool square() const;
    // The blends and tips of the four corners, for a failure's message.
    std::string text() const;
};
// `own` are the colours the view paints next to its corners (its fill, a border, a child).
Reading read(QWidget* view, int radius, const QList<QColor>& own);
}  // namespace corners
