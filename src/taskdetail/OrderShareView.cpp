/*
 * Builds and runs a bottom share sheet: a full-size dim layer and a white panel that starts just
 * below the screen. showInView reparents the sheet over the given view and, on the first show
 * only, builds the layer, the panel, its title, "取消" and four channel buttons; it then darkens the
 * layer and slides the panel up over 300 ms. Each button keeps kTagBase plus its index in a "tag"
 * property, which buttonClick turns back into 0 to 3 for the callback. Tapping the dim layer, "取消"
 * or a channel all end in hid, which clears the dim, slides the panel down and then deletes the
 * sheet.
 */
#include "taskdetail/OrderShareView.h"

#include <QLabel>
#include <QPushButton>

#include "cases/DetailViews.h"
#include "platform/Animations.h"
#include "platform/BoundTo.h"
#include "platform/FillBackground.h"
#include "platform/Gestures.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/Look.h"

namespace {
struct Channel {
    const char* title;
    const char* image;
};
const Channel kShareButtons[] = {{"微信朋友圈", "share-friend"},
                                 {"微信好友", "share-weixin"},
                                 {"QQ好友", "share-qq"},
                                 {"复制链接", "share-link"}};
constexpr int kSharePanelHeight = 200;
constexpr int kTagBase = 2222;
}  // namespace

OrderShareView::OrderShareView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setObjectName("orderShareView");
    setGeometry(frame);
}

void OrderShareView::build() {
    const int w = Screen::width(), h = Screen::height();
    // Scale against a 375-wide layout: on a 414-wide screen s is about 1.104, so a 50-point button
    // becomes int(55.2) = 55 pixels.
    const qreal s = w / 375.0;
    bgView_ = new QWidget(this);
    bgView_->setObjectName("shareDimView");
    bgView_->setGeometry(rect());
    // The layer starts fully transparent; showInView gives it 60% black.
    fillBackground(bgView_, QColor(0, 0, 0, 0));
    Gestures::onTap(bgView_, [this] { hid(); });

    contentView_ = DetailViews::filled(this, look::kWhite);
    contentView_->setObjectName("sharePanel");
    // The panel starts at y = h, just off the bottom, so the animation in showInView slides it
    // into view.
    contentView_->setGeometry(0, h, w, kSharePanelHeight);
    QLabel* title = DetailViews::label(contentView_, look::kRowFontSize, look::kTitleText,
                                       QStringLiteral("分享到"));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(0, 10, w, 20);
    QPushButton* cancel =
        DetailViews::button(contentView_, QStringLiteral("取消"), look::kTitleText,
                            look::kPageBackground, look::kRowFontSize);
    cancel->setObjectName("shareCancel");
    cancel->setGeometry(0, kSharePanelHeight - 50, w, 50);
    connect(cancel, &QPushButton::clicked, this, [this] { hid(); });
    // 270 is four 50-point buttons plus two 35-point margins, and the rest of the sheet's width is
    // split into the three gaps between buttons. With a width of 375 and s = 1 each gap is 35, so
    // the buttons start at x = 35, 120, 205 and 290.
    const qreal gap = (width() - 270 * s) / 3;
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(contentView_);
        button->setObjectName(QString("shareChannel%1").arg(i));
        button->setProperty("tag", kTagBase + i);
        button->setFlat(true);
        button->setIcon(AppImages::imageNamed(kShareButtons[i].image));
        button->setIconSize(QSize(int(50 * s), int(50 * s)));
        button->setGeometry(int(35 * s + i * (50 * s + gap)), 50, int(50 * s), int(50 * s));
        QLabel* label = DetailViews::label(contentView_, look::kSmallFontSize, look::kBodyText,
                                           QString::fromUtf8(kShareButtons[i].title));
        label->setAlignment(Qt::AlignCenter);
        // Each label is 10 pixels wider than its button on each side and sits 5 pixels below it.
        label->setGeometry(button->x() - 10, 50 + int(50 * s) + 5, int(50 * s) + 20, 15);
        connect(button, &QPushButton::clicked, this, [this, button] { buttonClick(button); });
        buttons_.append(button);
    }
}

void OrderShareView::showInView(QWidget* view) {
    setParent(view);
    setGeometry(view->rect());
    // contentView_ stays null until the first build, so the sheet's parts are made only once.
    if (!contentView_) build();
    show();
    raise();
    const int w = Screen::width(), h = Screen::height();
    QPalette dim = bgView_->palette();
    // 0.6 × 255 gives an alpha of 153.
    dim.setColor(QPalette::Window, QColor(0, 0, 0, int(0.6 * 255)));
    bgView_->setPalette(dim);
    Animations::animate(contentView_, "geometry",
                        QRect(0, h - kSharePanelHeight, w, kSharePanelHeight), 300);
}

void OrderShareView::hid() {
    const int w = Screen::width(), h = Screen::height();
    QPalette dim = bgView_->palette();
    dim.setColor(QPalette::Window, QColor(0, 0, 0, 0));
    bgView_->setPalette(dim);
    // The sheet is deleted only after the 300 ms slide ends, so it cannot be shown again after
    // hid.
    Animations::animate(contentView_, "geometry", QRect(0, h, w, kSharePanelHeight), 300,
                        boundTo(this, [this] { deleteLater(); }));
}

void OrderShareView::buttonClick(QPushButton* button) {
    // Tag 2224 gives index 2.
    const qint64 index = button->property("tag").toLongLong() - kTagBase;
    if (shareCallBack_) shareCallBack_(index);
    // The sheet hides after a channel tap even when no callback is set.
    hid();
}
