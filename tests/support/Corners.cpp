/*
 * Judges a view's rounded corners by comparing two grabs of its window, one with the view shown
 * and one with it hidden. In each corner's radius-sided square, a pixel that differs from the
 * background and matches none of the view's own colours counts as blended. Each corner's outermost
 * pixel shows whether the background appears through it.
 */
#include "support/Corners.h"

#include <QWidget>

#include "support/Ui.h"

namespace corners {
bool Reading::smooth() const {
    for (size_t i = 0; i < blended.size(); ++i)
        if (blended[i] == 0 || !tipShowsBehind[i]) return false;
    return true;
}

bool Reading::square() const {
    for (size_t i = 0; i < blended.size(); ++i)
        if (blended[i] != 0 || tipShowsBehind[i]) return false;
    return true;
}

// A reading with 12 blended pixels and a background-showing tip at the first corner begins "12
// cut; ".
std::string Reading::text() const {
    std::string out;
    for (size_t i = 0; i < blended.size(); ++i)
        out += std::to_string(blended[i]) + (tipShowsBehind[i] ? " cut" : " whole") + "; ";
    return out;
}

Reading read(QWidget* view, int radius, const QList<QColor>& own) {
    Reading reading;
    QWidget* window = view->window();
    reading.shot = window->grab().toImage();
    // The view is hidden only for the second grab and shown again straight after, and the frame is
    // read once it is back.
    view->hide();
    const QImage behind = window->grab().toImage();
    view->show();
    reading.frame = ui::frameInWindow(view);
    const QRect& f = reading.frame;
    // For a 100x50 frame at (10,20) with radius 8, right() is 109, so the top right square starts
    // at x = 109 + 1 - 8 = 102 and spans x 102 to 109.
    const std::array<QRect, 4> squares{
        QRect(f.left(), f.top(), radius, radius),
        QRect(f.right() + 1 - radius, f.top(), radius, radius),
        QRect(f.right() + 1 - radius, f.bottom() + 1 - radius, radius, radius),
        QRect(f.left(), f.bottom() + 1 - radius, radius, radius)};
    const std::array<QPoint, 4> tips{f.topLeft(), f.topRight(), f.bottomRight(), f.bottomLeft()};
    for (size_t i = 0; i < squares.size(); ++i) {
        for (int y = squares[i].top(); y <= squares[i].bottom(); ++y) {
            for (int x = squares[i].left(); x <= squares[i].right(); ++x) {
                const QColor shown = reading.shot.pixelColor(x, y);
                if (shown != behind.pixelColor(x, y) && !own.contains(shown)) ++reading.blended[i];
            }
        }
        reading.tipShowsBehind[i] = reading.shot.pixelColor(tips[i]) == behind.pixelColor(tips[i]);
    }
    return reading;
}
}  // namespace corners
