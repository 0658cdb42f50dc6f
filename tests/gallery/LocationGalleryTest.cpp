/*
 * Saves the location pop-up at three screen sizes, with a short, a very long and an unknown-area
 * address, capturing one of them while its refresh animation runs.
 */
#include "market/LoctionPopView.h"
#include "platform/Window.h"
#include "support/AppTest.h"
#include "support/Gallery.h"

class LocationGalleryTest : public AppTest {
protected:
    // The pop-up as the market's home screen shows it under an orange title bar.
    void render(const QSize& screen, const QString& address, bool turning, const QString& name) {
        Window* window = makeWindow(screen);
        auto* bar = new QWidget(window);
        bar->setStyleSheet("background: #FF7403;");
        bar->setGeometry(0, 0, screen.width(), 64);
        bar->show();
        // sharePopView hands out one shared instance, so it is reparented into each new window and
        // placed 6 points below the 64-point bar.
        auto* box = LoctionPopView::sharePopView();
        box->setParent(window);
        box->move(0, 70);
        box->setAddress(address);
        box->show();
        // Only the long-address case starts the refreshing animation before the capture.
        if (turning) box->startAnimationForRefreshing();
        EXPECT_FALSE(saveToGallery(window, name).isEmpty());
    }
};

TEST_F(LocationGalleryTest, LocationPopUpOneLine) {
    render(QSize(375, 667), QStringLiteral("北京市东城区东长安街1号"), false,
           "location_popup_one_line");
}

TEST_F(LocationGalleryTest, LocationPopUpLongAddressWhileRelocating) {
    render(QSize(320, 568),
           QStringLiteral("广东省深圳市南山区粤海街道科技园社区科苑路十五号科兴科学园A栋三单元"
                          "十二楼一二零三室旁边"),
           true, "location_popup_long_relocating");
}

TEST_F(LocationGalleryTest, LocationPopUpUnknownArea) {
    render(QSize(414, 736), QStringLiteral("未知区域"), false, "location_popup_unknown");
}
