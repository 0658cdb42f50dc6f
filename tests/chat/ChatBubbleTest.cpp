#include <QPainter>
#include <functional>

#include "platform/StretchableImageView.h"
#include "support/AppTest.h"

namespace {
// A bubble-like picture: a frame of one colour, a middle of another and a mark in each
// corner, so that a stretch that keeps the wrong caps or size shows.
QPixmap picture(const QColor& frame, qreal ratio) {
    QImage image((QSizeF(40, 50) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(250, 250, 250));
    painter.setPen(QPen(frame, 2));
    painter.drawRoundedRect(QRectF(1, 1, 38, 48), 8, 8);
    painter.fillRect(QRectF(2, 2, 4, 4), Qt::red);
    painter.fillRect(QRectF(34, 44, 4, 4), Qt::blue);
    painter.end();
    return QPixmap::fromImage(image);
}

QImage drawn(QWidget& view, qreal ratio) {
    QImage image((QSizeF(view.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    view.render(&image);
    return image;
}
}  // namespace

// The chat bubbles' stretchable pictures.
class ChatBubbleTest : public AppTest {};

// A bubble is drawn once for its size and kept: whatever changes afterwards (its size, its
// picture, its caps, the device's pixel ratio), it looks as a bubble made anew in that state.
TEST_F(ChatBubbleTest, AKeptBubbleFollowsEveryChange) {
    struct State {
        QSize size;
        QColor frame;
        int leftCap;
        qreal ratio;
    };
    struct Case {
        const char* name;
        State before, after;
    };
    const State first{{120, 60}, Qt::darkGreen, 20, 1};
    const Case cases[] = {
        {"wider and lower", first, {{200, 40}, Qt::darkGreen, 20, 1}},
        {"another picture", first, {{120, 60}, Qt::darkMagenta, 20, 1}},
        {"other caps", first, {{120, 60}, Qt::darkGreen, 3, 1}},
        {"twice the device pixels", first, {{120, 60}, Qt::darkGreen, 20, 2}},
        {"smaller than its caps", first, {{16, 12}, Qt::darkGreen, 20, 1}},
    };
    const auto set = [](StretchableImageView& view, const State& state) {
        view.setStretchableImage(picture(state.frame, 2), state.leftCap, 30);
        view.resize(state.size);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StretchableImageView view;
        set(view, c.before);
        const QImage before = drawn(view, c.before.ratio);
        set(view, c.after);
        const QImage after = drawn(view, c.after.ratio);
        EXPECT_FALSE(after == before) << "the change shows";
        StretchableImageView fresh;
        set(fresh, c.after);
        EXPECT_TRUE(after == drawn(fresh, c.after.ratio)) << "drawn as a bubble made anew";
        set(view, c.before);
        EXPECT_TRUE(drawn(view, c.before.ratio) == before) << "and as before when changed back";
    }
}
