/*
 * Tests the layout and behaviour of the shared LoctionPopView address box inside a window.
 * setAddress lays the box out: its width follows the window, its height follows the number of
 * address lines, and its button, refresh icon and pointer image are placed from that size. Tapping
 * the button asks LocationTool to locate again and spins the icon until stopAnimationForRefreshing
 * is called. A refused permission only shows a toast.
 */
#include <QLabel>
#include <QPushButton>

#include "kits/LocationKit.h"
#include "kits/LocationService.h"
#include "market/LocationTool.h"
#include "market/LoctionPopView.h"
#include "platform/ImageView.h"
#include "platform/Window.h"
#include "services/AppImages.h"
#include "support/AppTest.h"

namespace {
// Short enough for one line at 375 points wide.
const QString kOneLine = QStringLiteral("北京市东城区东长安街1号");
// Long enough to need more than two lines, so the box must cut it off.
const QString kLong = QStringLiteral(
    "广东省深圳市南山区粤海街道科技园社区科苑路十五号科兴科学园A栋三单元十二楼一二零三室旁边的"
    "咖啡馆对面再往前走一百米左转");

// In the parent's coordinates, since geometry() is used.
QPoint centre(const QWidget* w) {
    return w->geometry().center();
}
}  // namespace

class LoctionPopViewTest : public AppTest {
protected:
    // The box as the market's home screen holds it: in its view at y 70.
    LoctionPopView* boxInWindow(const QSize& size = QSize(375, 667)) {
        Window* window = makeWindow(size);
        auto* box = LoctionPopView::sharePopView();
        box->setParent(window);
        box->move(0, 70);
        box->show();
        return box;
    }
};

TEST_F(LoctionPopViewTest, OneLineAddressGivesABoxOf50WithCentredControls) {
    auto* box = boxInWindow();
    box->setAddress(kOneLine);
    // 15 points of margin on each side: 345 points on a 375-wide screen.
    const int w = 375 - 30;
    EXPECT_EQ(box->geometry(), QRect(15, 70, w, 50));
    EXPECT_EQ(box->address(), kOneLine);
    EXPECT_EQ(box->addressLabel()->text(), kOneLine);
    // 87 points on the right stay free for the icon and button: 345 - 87 = 258.
    EXPECT_EQ(box->addressLabel()->geometry(), QRect(5, 0, w - 87, 50));
    EXPECT_EQ(box->bgView()->geometry(), QRect(0, 0, w, 50));
    // x 280, and 15 + 20 + 15 centres the button in the 50-point height.
    EXPECT_EQ(box->locationBtn()->geometry(), QRect(w - 65, 15, 60, 20));
    // x 260, and 17 + 16 + 17 centres the icon likewise.
    EXPECT_EQ(box->refreshImage()->geometry(), QRect(w - 85, 17, 16, 16));
    EXPECT_EQ(centre(box->locationBtn()).y() + 1, 25);  // QRect centres round down
    EXPECT_EQ(box->locationBtn()->text(), "重新定位");
    // The pointer stands on the box's upper edge.
    EXPECT_EQ(ui::frameInWindow(box->topImageView()), QRect(15 + int(w * 0.5 + 20), 65, 8, 5));
    EXPECT_TRUE(ui::isShown(box->topImageView()));
    box->hide();
    EXPECT_FALSE(ui::isShown(box->topImageView()));
}

TEST_F(LoctionPopViewTest, LabelIsNarrowerFromTheSecondLayoutOnANarrowScreen) {
    auto* box = boxInWindow(QSize(320, 568));
    box->setAddress(kOneLine);
    // Every offset from the right edge is the same as on the wide screen: 290 - 65, 290 - 85, 290
    // - 87.
    EXPECT_EQ(box->width(), 290);
    EXPECT_EQ(box->locationBtn()->x(), 225);
    EXPECT_EQ(box->refreshImage()->x(), 205);
    EXPECT_EQ(box->addressLabel()->width(), 203);
    box->setAddress(QStringLiteral("未知区域"));
    // The second layout leaves the label 4 points narrower than the first.
    EXPECT_EQ(box->addressLabel()->width(), 199);
    EXPECT_EQ(box->addressLabel()->text(), "未知区域");
}

TEST_F(LoctionPopViewTest, LongAddressShowsTwoLinesInABoxOfAtMost65) {
    auto* box = boxInWindow();
    box->setAddress(kLong);
    EXPECT_GT(box->height(), 50);
    EXPECT_LE(box->height(), 65);
    const QStringList lines = box->addressLabel()->text().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(kLong.startsWith(lines[0]));
    // The second line ends with an ellipsis (U+2026).
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    const QFontMetrics metrics(box->addressLabel()->font());
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), box->addressLabel()->width());
    // address() returns the full text, not the shortened label text.
    EXPECT_EQ(box->address(), kLong);
    // Controls are re-centred on the taller box, one point above half its height.
    EXPECT_EQ(centre(box->locationBtn()).y(), box->height() / 2 - 1);

    box->setAddress(QString());
    // An empty address restores the one-line height.
    EXPECT_EQ(box->height(), 50);
    EXPECT_EQ(box->addressLabel()->text(), "");
}

TEST_F(LoctionPopViewTest, RelocateStartsTheServiceAndTurnsTheIconUntilStopped) {
    LocationKit::shared().setPositionForTesting(std::nullopt);
    auto* box = boxInWindow();
    box->setAddress(kOneLine);
    NotificationRecorder recorder({"LocationResult"});
    ui::tap(box->locationBtn());
    // A second tap while the first attempt runs must not break the animation or the timer.
    ui::tap(box->locationBtn());
    ImageView* icon = box->refreshImage();
    EXPECT_TRUE(icon->isAnimating());
    EXPECT_EQ(icon->animationImages().size(), 4);
    EXPECT_EQ(icon->animationDuration(), 0.3);
    EXPECT_EQ(icon->animationRepeatCount(), 0);
    ASSERT_NE(LocationTool::shareTool()->timer(), nullptr);
    ASSERT_TRUE(ui::waitUntil([&] { return recorder.count("LocationResult") >= 1; }));
    // The end of an attempt alone does not stop the icon.
    EXPECT_TRUE(icon->isAnimating());

    box->stopAnimationForRefreshing();
    EXPECT_FALSE(icon->isAnimating());
    EXPECT_TRUE(icon->animationImages().isEmpty());
    // Once stopped, the icon shows its first still image.
    EXPECT_EQ(icon->shownImage().toImage(), AppImages::imageNamed("shuaxin_1").toImage());
}

TEST_F(LoctionPopViewTest, RelocateWithoutPermissionOnlyTellsSo) {
    LocationKit::shared().setAuthorizationStatusForTesting(
        LocationKit::AuthorizationStatus::Denied);
    auto* box = boxInWindow();
    box->setAddress(kOneLine);
    NotificationRecorder recorder({"LocationResult"});
    ui::tap(box->locationBtn());
    EXPECT_EQ(ui::toasts(), QStringList{"定位服务未开启"});
    EXPECT_FALSE(box->refreshImage()->isAnimating());
    EXPECT_EQ(recorder.count("LocationResult"), 0);
    // The tool creates no location service at all.
    EXPECT_EQ(LocationTool::shareTool()->locService(), nullptr);
}

TEST_F(LoctionPopViewTest, OneBoxAtATimeEvenAfterItsHolderWent) {
    auto* first = LoctionPopView::sharePopView();
    EXPECT_EQ(LoctionPopView::sharePopView(), first);
    auto* holder = new QWidget;
    first->setParent(holder);
    first->setAddress(kOneLine);
    // The pointer image is expected to be destroyed with the box's holder.
    QPointer<QWidget> pointer = first->topImageView();
    delete holder;
    EXPECT_TRUE(pointer.isNull());
    // The shared accessor still gives a usable box after its holder was deleted.
    auto* second = LoctionPopView::sharePopView();
    ASSERT_NE(second, nullptr);
    second->setAddress(kOneLine);
    EXPECT_EQ(second->address(), kOneLine);
}
