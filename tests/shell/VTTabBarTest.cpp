/*
 * Checks VTTabBar with the three buttons SetUp adds. It covers how buttons, labels and icons are
 * laid out, the selection made by the first add, and the (from, to) pairs sent to the delegate
 * together with the analytics events of each tap. It also covers the ColorEggCount counter kept as
 * a string in UserDefaults, the icon drawn when selected, and the red-dot flags. A button's label
 * is found by view tag, as the button's tag plus 1000.
 */
#include <QLabel>
#include <QPainter>

#include "kits/AnalyticsKit.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTag.h"
#include "services/ColorHex.h"
#include "shell/VTTabBar.h"
#include "shell/VTTabBarButton.h"
#include "shell/VTTabBarDelegate.h"
#include "support/AnalyticsEvents.h"
#include "support/AppTest.h"

namespace {
// Keeps every (from, to) pair in call order, including pairs where from equals to.
struct RecordingTabBarDelegate : VTTabBarDelegate {
    QList<QPair<qint64, qint64>> changes;
    void tabBar(VTTabBar*, qint64 from, qint64 to) override { changes.append({from, to}); }
};

QPixmap filled(const QColor& colour) {
    QPixmap pixmap(28, 28);
    pixmap.fill(colour);
    return pixmap;
}

// For example, button 2, tagged 2, has its label tagged 1002. The result is null when no QLabel
// carries that tag.
QLabel* labelOf(VTTabBarButton* button) {
    return qobject_cast<QLabel*>(ViewTag::viewWithTag(button, ViewTag::tag(button) + 1000));
}

// ensurePolished applies the style first, so the palette read is the one the label draws with.
QColor labelColour(VTTabBarButton* button) {
    QLabel* label = labelOf(button);
    label->ensurePolished();
    return label->palette().color(QPalette::WindowText);
}

QString counter() {
    return UserDefaults::standardUserDefaults().stringForKey("ColorEggCount");
}

class VTTabBarTest : public AppTest {
protected:
    // The delegate is set before any button is added, so the selection made by adding the first
    // button reaches it as {0, 0}.
    void SetUp() override {
        AppTest::SetUp();
        bar.setDelegate(&delegate);
        bar.resize(375, 49);
        const QStringList titles{"任务大厅", "我的任务", "我的"};
        // Every button gets a grey normal image and a red selected image, 28 by 28, and a tag
        // equal to its index.
        for (int i = 0; i < titles.size(); ++i)
            bar.addButtonWithImage(filled(Qt::gray), filled(Qt::red), titles[i], i);
        bar.show();
    }
    VTTabBarButton* button(int i) { return bar.buttons().at(i); }

    RecordingTabBarDelegate delegate;
    VTTabBar bar;
};

// At 375 wide, each of the three buttons is 125 wide and 45 high, 4 less than the bar. The label
// sits 12 above the bottom, and the icon is centred: (125 - 28) / 2 = 48. After a resize to 320 by
// 60, button 1 starts at 107 and is 106 wide and 56 high. Its label moves to y 44 and its icon to
// x (106 - 28) / 2 = 39.
TEST_F(VTTabBarTest, ButtonsLabelsAndIconsTakeTheirFrames) {
    ASSERT_EQ(bar.buttons().size(), 3);
    // The bar's only direct children are the three buttons.
    EXPECT_EQ(bar.children().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ViewTag::tag(button(i)), i);
        EXPECT_EQ(button(i)->geometry(), QRect(125 * i, 0, 125, 45));
        ASSERT_NE(labelOf(button(i)), nullptr);
        EXPECT_EQ(labelOf(button(i))->geometry(), QRect(0, 33, 125, 10));
        EXPECT_EQ(labelOf(button(i))->font().pixelSize(), 11);
        EXPECT_EQ(button(i)->imageRectForContentRect(QRect()), QRect(48, 4, 28, 28));
    }
    bar.resize(320, 60);
    EXPECT_EQ(button(1)->geometry(), QRect(107, 0, 106, 56));
    EXPECT_EQ(labelOf(button(1))->geometry(), QRect(0, 44, 106, 10));
    EXPECT_EQ(button(1)->imageRectForContentRect(QRect()), QRect(39, 4, 28, 28));
}

// Adding the first button selects it, tells the delegate {0, 0}, logs "click_homePage" and stores
// the counter as "0". The selected label is #FF7403, and the others are grey (143, 143, 143).
TEST_F(VTTabBarTest, AddingTheFirstButtonSelectsItAndCountsAsAHomeTap) {
    EXPECT_EQ(delegate.changes, (QList<QPair<qint64, qint64>>{{0, 0}}));
    EXPECT_EQ(bar.selectedBtn(), button(0));
    EXPECT_TRUE(button(0)->isSelected());
    EXPECT_EQ(labelColour(button(0)), colorHex::colorWithHexString("#FF7403"));
    EXPECT_EQ(labelColour(button(1)), QColor(143, 143, 143));
    EXPECT_EQ(eventNames(), QStringList{"click_homePage"});
    EXPECT_EQ(counter(), "0");
}

// Tapping the button already selected still tells the delegate ({2, 2}) and logs an event. The
// taps on 2, 2, 1, 2 leave the counter at 1: after the tap on button 1, only the last tap on
// button 2 counts.
TEST_F(VTTabBarTest, TapsSelectTellTheDelegateAndKeepTheCounter) {
    ui::tap(button(2));
    ui::tap(button(2));
    ui::tap(button(1));
    ui::tap(button(2));
    EXPECT_EQ(delegate.changes,
              (QList<QPair<qint64, qint64>>{{0, 0}, {0, 2}, {2, 2}, {2, 1}, {1, 2}}));
    EXPECT_EQ(eventNames(), (QStringList{"click_homePage", "click_userCenter", "click_userCenter",
                                         "click_mission", "click_userCenter"}));
    EXPECT_EQ(counter(), "1");
    EXPECT_TRUE(button(2)->isSelected());
    EXPECT_FALSE(button(0)->isSelected());
    EXPECT_FALSE(button(1)->isSelected());
    EXPECT_EQ(labelColour(button(1)), QColor(143, 143, 143));
    EXPECT_EQ(labelColour(button(2)), colorHex::colorWithHexString("#FF7403"));

    // A stored "7abc" becomes "8" after one tap, so the leading number is read and increased.
    // After the in-memory defaults are reset, "8" is still read back from storage.
    UserDefaults::standardUserDefaults().setObject("7abc", "ColorEggCount");
    ui::tap(button(2));
    EXPECT_EQ(counter(), "8");
    UserDefaults::resetForTesting();
    EXPECT_EQ(counter(), "8") << "each tap writes the counter to disk";

    // A stored counter at or past the largest number stays there.
    for (const char* stored : {"9223372036854775807", "99999999999999999999"}) {
        UserDefaults::standardUserDefaults().setObject(stored, "ColorEggCount");
        ui::tap(button(2));
        EXPECT_EQ(counter(), "9223372036854775807") << stored;
    }
}

TEST_F(VTTabBarTest, SelectedIconShowsWithoutPressedLook) {
    // Point (62, 18) lies inside the 28-by-28 icon at (48, 4), so it reads the icon's colour.
    auto colourAtIcon = [&](VTTabBarButton* b) { return b->grab().toImage().pixelColor(62, 18); };
    EXPECT_EQ(colourAtIcon(button(0)), QColor(Qt::red));
    EXPECT_EQ(colourAtIcon(button(1)), QColor(Qt::gray));
    button(1)->setDown(true);
    // A pressed button that is not selected keeps its grey normal icon.
    EXPECT_EQ(colourAtIcon(button(1)), QColor(Qt::gray));
}

// The dot is 10 by 10 at x 125 / 2 + 14 - 5 = 71, y 3, so it sits by the icon's right edge. Hiding
// it and showing it again reuses the same widget.
TEST_F(VTTabBarTest, RedDotShowsAndHidesOnlyForExistingButtons) {
    bar.setBtnUnreadFlag(true, 1);
    QWidget* dot = button(1)->redFlag();
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(ui::isShown(dot));
    EXPECT_EQ(dot->geometry(), QRect(125 / 2 + 14 - 5, 3, 10, 10));
    bar.setBtnUnreadFlag(false, 1);
    EXPECT_FALSE(ui::isShown(dot));
    bar.setBtnUnreadFlag(true, 1);
    EXPECT_EQ(button(1)->redFlag(), dot);
    EXPECT_TRUE(ui::isShown(dot));

    // Clearing a dot that was never made creates none. Indexes 3 and -1, outside the three
    // buttons, change nothing.
    bar.setBtnUnreadFlag(false, 0);
    EXPECT_EQ(button(0)->redFlag(), nullptr);
    bar.setBtnUnreadFlag(true, 3);
    bar.setBtnUnreadFlag(true, -1);
    for (VTTabBarButton* b : bar.buttons())
        if (b != button(1)) {
            EXPECT_EQ(b->redFlag(), nullptr);
        }
}
}  // namespace
