/*
 * Builds the more panel as four picture buttons with captions in one row, created from a table and
 * laid out again on every resize. Buttons and captions are made in the same order, so index i in
 * the layout pairs a button with its own caption.
 */
#include "chat/input/KFChatRoomMoreView.h"

#include <QPainter>
#include <QPushButton>

#include "platform/Label.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kItem = 60;

// A button whose picture fills it, as a background image does.
class PictureButton : public QPushButton {
public:
    PictureButton(const QString& image, QWidget* parent)
        : QPushButton(parent), picture_(AppImages::imageNamed(image)) {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // The picture is stretched over the whole button rectangle; while pressed, a translucent black
    // layer darkens it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), picture_);
        if (isDown()) painter.fillRect(rect(), QColor(0, 0, 0, 40));
    }

private:
    QPixmap picture_;
};
}  // namespace

KFChatRoomMoreView::KFChatRoomMoreView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    setAttribute(Qt::WA_StyledBackground, true);
    setObjectName(QStringLiteral("KFChatRoomMoreView"));
    setStyleSheet(QString("#KFChatRoomMoreView { background: %1; }").arg(look::kChatBackground));
    createView();
}

void KFChatRoomMoreView::createView() {
    // Each entry names the field that receives the button, its object name, its picture and its
    // caption.
    const struct {
        QPushButton** field;
        const char* name;
        QString image;
        QString caption;
    } items[] = {
        {&photoBtn_, "photoBtn", QStringLiteral("sharemore_photo"), QStringLiteral("照相")},
        {&takePicBtn_, "takePicBtn", QStringLiteral("sharemore_ album"), QStringLiteral("图片")},
        {&takeFileBtn_, "takeFileBtn", QStringLiteral("sharemore_folder"), QStringLiteral("文件")},
        {&evaluateBtn_, "evaluateBtn", QStringLiteral("sharemore_evalue"), QStringLiteral("评价")},
    };
    for (const auto& item : items) {
        *item.field = new PictureButton(item.image, this);
        (*item.field)->setObjectName(QString::fromLatin1(item.name));
        auto* caption = new Label(item.caption, this);
        caption->setFont(Fonts::systemFont(look::kCaptionFontSize));
        caption->setAlignment(Qt::AlignCenter);
        captions_.append(caption);
    }
    // The survey caption is the last one created, so the survey entry must stay last in the table.
    evaluateLabel_ = captions_.last();
    evaluateLabel_->setObjectName(QStringLiteral("evaluateLabel"));
    layoutItems();
}

void KFChatRoomMoreView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutItems();
}

void KFChatRoomMoreView::layoutItems() {
    // Five equal gaps surround four 60-pixel items: at width 320 the gap is 16, giving x = 16, 92,
    // 168 and 244 and a 16-pixel right margin.
    const int g = (width() - 4 * kItem) / 5;
    QPushButton* const buttons[] = {photoBtn_, takePicBtn_, takeFileBtn_, evaluateBtn_};
    for (int i = 1; i <= 4; ++i) {
        const int x = i * g + (i - 1) * kItem;
        buttons[i - 1]->setGeometry(x, 15, kItem, kItem);
        // Captions sit at y 80, just under the buttons, which end at 75.
        captions_[i - 1]->setGeometry(x, 80, kItem, 15);
    }
}
