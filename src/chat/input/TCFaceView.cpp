/*
 * Builds one emoji page as a 3×7 grid of picture buttons, each tagged with its face number, and
 * turns a tap back into the face's code through the face list before telling the delegate.
 */
#include "chat/input/TCFaceView.h"

#include <QPainter>
#include <QPushButton>

#include "chat/FaceList.h"
#include "platform/ViewTag.h"

namespace {
constexpr int kButton = 34;
constexpr int kRows = 3;
constexpr int kColumns = 7;

class FaceButton : public QPushButton {
public:
    FaceButton(const QString& picturePath, QWidget* parent)
        : QPushButton(parent), picture_(picturePath) {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), picture_);
    }

private:
    QPixmap picture_;
};
}  // namespace

TCFaceView::TCFaceView(const QRect& frame, int indexPath, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    const int w = frame.width();
    const int h = frame.height();
    // 238 is seven 34-pixel buttons and 40 the two 20-pixel side margins, the rest shared by six
    // gaps; at width 320 each gap is 7, so the last column starts at 266. Rows likewise share what
    // is left after three buttons and two 5-pixel margins between two gaps.
    const double gx = (w - 238 - 40) / 6.0;
    const double gy = (h - 10 - 102) * 0.5;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const bool isDelete = r == kRows - 1 && c == kColumns - 1;
            // Page 0 holds faces 1 to 20 and page 1 faces 21 to 40, the slot that would be 21 or
            // 41 being the delete key; row 1, column 2 of page 1 is face 30.
            const int face = 20 * indexPath + 7 * r + c + 1;
            const QString picture =
                isDelete ? FaceList::bundlePath() + "/emoji_delete.svg"
                         : FaceList::picturePath(QStringLiteral("emoji_%1.png").arg(face));
            auto* button = new FaceButton(picture, this);
            ViewTag::setTag(button, isDelete ? kDeleteTag : face);
            button->setObjectName(isDelete ? QStringLiteral("faceDelete")
                                           : QStringLiteral("face%1").arg(face));
            button->setGeometry(int(20 + c * (kButton + gx)), int(5 + r * (kButton + gy)), kButton,
                                kButton);
            connect(button, &QPushButton::clicked, this, [this, button] { faceClick(button); });
        }
    }
}

void TCFaceView::faceClick(QPushButton* button) {
    const int tag = ViewTag::tag(button);
    if (tag == kDeleteTag) {
        // The delete key sends an empty face with the delete flag set.
        if (delegate_) delegate_->didSelecteFace(QString(), true);
        return;
    }
    const QString picture = QStringLiteral("emoji_%1.png").arg(tag);
    QString face;
    // The list is read again on every tap; the last key with this picture wins.
    for (const auto& [code, name] : FaceList::entries())
        if (name == picture) face = code;
    if (delegate_) delegate_->didSelecteFace(face, false);
}
