/*
 * Checks CustomNaviBar, a bar 64 high across a window with a centred title label. Each
 * creat…WithBlock factory adds a named QPushButton at a fixed frame and stores the given callback.
 * Back and last-step buttons get larger transparent tap areas. Taps go through childAt, so
 * whichever child lies on top at a point decides which callback runs. Factories that share a
 * stored callback run whichever block was given last. Calling a factory twice adds a second
 * button.
 */
#include <QLabel>
#include <QPushButton>

#include "platform/Window.h"
#include "shell/CustomNaviBar.h"
#include "shell/LastStepButton.h"
#include "support/AppTest.h"

namespace {
// Taps the bar where a finger would land: on whichever button lies at `pos`.
void tapBarAt(CustomNaviBar* bar, const QPoint& pos) {
    // childAt returns the topmost child, so overlapping tap areas resolve to the one added later.
    QWidget* target = bar->childAt(pos);
    ASSERT_NE(target, nullptr) << pos.x() << "," << pos.y();
    ui::tapAt(target, target->mapFrom(bar, pos));
}
}  // namespace

class CustomNaviBarTest : public AppTest {
protected:
    CustomNaviBar* makeBar(int width = 375) {
        Window* window = makeWindow(QSize(width, 667));
        auto* bar = new CustomNaviBar(QRect(0, 0, width, 64), window);
        bar->show();
        return bar;
    }
};

TEST_F(CustomNaviBarTest, TitleSpansTheMiddleOfTheBar) {
    CustomNaviBar* bar = makeBar();
    bar->titleLabel()->setText("钱包");
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 375, 64));
    // The title is inset 80 from each side: 375 − 160 = 215 wide.
    EXPECT_EQ(bar->titleLabel()->geometry(), QRect(80, 32, 215, 20));
    EXPECT_EQ(bar->titleLabel()->alignment(), Qt::AlignCenter);
    EXPECT_EQ(bar->titleLabel()->font().pixelSize(), 20);
    EXPECT_EQ(bar->palette().color(QPalette::Window), QColor("#FF7403"));
}

TEST_F(CustomNaviBarTest, EachFactoryPlacesItsButtonAndRunsItsOwnSlot) {
    struct Case {
        const char* name;
        void (CustomNaviBar::*factory)(CustomNaviBar::CallBack);
        const char* title;
        QRect frame;
    } cases[] = {
        {"uploadButton", &CustomNaviBar::creatUploadButtonWithBlock, "提交", {325, 32, 40, 20}},
        {"saveButton", &CustomNaviBar::creatSaveButtonWithBlock, "保存", {325, 32, 40, 20}},
        {"billButton", &CustomNaviBar::creatBillButtonWithBlock, "全部账单", {305, 32, 60, 20}},
        {"allButton", &CustomNaviBar::creatALLButtonWithBlock, "全部", {325, 32, 40, 20}},
        {"skipButton", &CustomNaviBar::creatSkipButtonWithBlock, "跳过", {325, 32, 40, 20}},
        {"addButton", &CustomNaviBar::creatAddButtonWithBlock, "", {325, 32, 40, 20}},
        {"searchButton", &CustomNaviBar::creatSearchButtonWithBlock, "", {325, 32, 40, 20}},
        {"closeButton", &CustomNaviBar::creatCloseButtonWithBlock, "", {325, 22, 40, 40}},
        {"shareButton", &CustomNaviBar::creatShareButtonWithBlock, "", {325, 22, 40, 40}},
    };
    for (const Case& c : cases) {
        CustomNaviBar* bar = makeBar();
        QString ran;
        (bar->*c.factory)([&ran, &c] { ran = c.name; });
        auto* button = bar->findChild<QPushButton*>(c.name);
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->geometry(), c.frame) << c.name;
        EXPECT_EQ(button->text(), c.title) << c.name;
        // Buttons without text must carry an icon instead.
        if (button->text().isEmpty()) {
            EXPECT_FALSE(button->icon().isNull()) << c.name;
        }
        ui::tap(button);
        EXPECT_EQ(ran, c.name);
        delete bar;
    }
}

TEST_F(CustomNaviBarTest, TextButtonsEndTenPointsFromTheRightEdgeAtEveryWidth) {
    for (int width : {320, 375, 414}) {
        CustomNaviBar* bar = makeBar(width);
        bar->creatSaveButtonWithBlock({});
        bar->creatBillButtonWithBlock({});
        // At width 375 the save button spans 325 to 364, so right() + 1 = 365 = 375 − 10. The
        // 60-wide bill button starts at width − 70 = 305 and so ends at the same place.
        EXPECT_EQ(bar->findChild<QPushButton*>("saveButton")->geometry().right() + 1, width - 10);
        EXPECT_EQ(bar->findChild<QPushButton*>("billButton")->geometry().left(), width - 70);
        EXPECT_EQ(bar->titleLabel()->geometry(), QRect(80, 32, width - 160, 20));
        delete bar;
    }
}

TEST_F(CustomNaviBarTest, TheWholeClearAreaOfTheBackButtonTakesTheTap) {
    CustomNaviBar* bar = makeBar();
    int taps = 0;
    bar->creatBackButtonWithBlock([&taps] { ++taps; });
    ASSERT_NE(bar->backButton(), nullptr);
    EXPECT_EQ(bar->backButton()->geometry(), QRect(15, 32, 12, 20));
    // The 60×60 area reaches 22 + 60 = 82, past the bar's bottom at 64, so its lowest corners
    // inside the bar are at y 63.
    EXPECT_EQ(bar->findChild<QPushButton*>("backTapArea")->geometry(), QRect(10, 22, 60, 60));
    // Corners of the area inside the bar, the chevron itself, and just outside.
    for (const QPoint& p :
         {QPoint(10, 22), QPoint(69, 22), QPoint(10, 63), QPoint(69, 63), QPoint(20, 40)})
        tapBarAt(bar, p);
    // All five points, the four corners plus the chevron at (20, 40), ran the block.
    EXPECT_EQ(taps, 5);
    // x 71 lies past the area's last column (69), and y 20 lies above its top (22), so neither
    // point has a child.
    EXPECT_EQ(bar->childAt(QPoint(71, 40)), nullptr);
    EXPECT_EQ(bar->childAt(QPoint(40, 20)), nullptr);
}

TEST_F(CustomNaviBarTest, LastStepButtonSharesTheBackSlotAndLaysOutImageThenTitle) {
    CustomNaviBar* bar = makeBar();
    QStringList ran;
    bar->creatBackButtonWithBlock([&ran] { ran << "back"; });
    bar->creatLastStepButtonWithBlock([&ran] { ran << "last"; });
    LastStepButton* button = bar->lastStepButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry(), QRect(15, 32, 65, 20));
    EXPECT_EQ(button->text(), "上一步");
    EXPECT_EQ(button->imageRectForContentRect(QRect(0, 0, 65, 20)), QRect(0, 0, 11, 20));
    // The 11×20 image is centred vertically: in a 40-high rect it sits at y = (40 − 20) / 2 = 10.
    EXPECT_EQ(button->imageRectForContentRect(QRect(0, 0, 65, 40)), QRect(0, 10, 11, 20));
    // The title starts at 15, which is the 11-wide image plus a gap of 4, and takes the remaining
    // 65 − 15 = 50.
    EXPECT_EQ(button->titleRectForContentRect(QRect(0, 0, 65, 20)), QRect(15, 0, 50, 20));
    // This 100-wide area covers the back area (10 to 69) and extends to 109, so (100, 40) hits
    // only this one.
    EXPECT_EQ(bar->findChild<QPushButton*>("lastStepTapArea")->geometry(), QRect(10, 22, 100, 60));
    tapBarAt(bar, QPoint(100, 40));  // beyond the back button's area: only the newer one
    tapBarAt(bar, QPoint(20, 40));   // the newer area lies on top of the older
    EXPECT_EQ(ran, (QStringList{"last", "last"}));
}

TEST_F(CustomNaviBarTest, AddAndSearchButtonsBothRunTheLaterBlock) {
    CustomNaviBar* bar = makeBar();
    QStringList ran;
    bar->creatAddButtonWithBlock([&ran] { ran << "add"; });
    bar->creatSearchButtonWithBlock([&ran] { ran << "search"; });
    ui::tap(bar->findChild<QPushButton*>("addButton"));
    ui::tap(bar->findChild<QPushButton*>("searchButton"));
    // Both buttons run "search", the block given last.
    EXPECT_EQ(ran, (QStringList{"search", "search"}));
}

TEST_F(CustomNaviBarTest, AnEmptyBlockMakesATapDoNothing) {
    CustomNaviBar* bar = makeBar();
    bar->creatBackButtonWithBlock({});
    bar->creatCloseButtonWithBlock(nullptr);
    tapBarAt(bar, QPoint(20, 40));
    ui::tap(bar->findChild<QPushButton*>("closeButton"));
    // An empty or null block stays stored as empty, and the taps above ran nothing.
    EXPECT_FALSE(bar->backButtonCallBack());
    EXPECT_FALSE(bar->closeButtonCallBack());
}

TEST_F(CustomNaviBarTest, CallingAFactoryTwiceAddsASecondButtonAndKeepsTheNewerBlock) {
    CustomNaviBar* bar = makeBar();
    QStringList ran;
    bar->creatBackButtonWithBlock([&ran] { ran << "first"; });
    QPushButton* first = bar->backButton();
    bar->creatBackButtonWithBlock([&ran] { ran << "second"; });
    EXPECT_NE(bar->backButton(), first);
    // Both back buttons stay children, and backButton() refers to the newer one. A tap runs only
    // the second block.
    EXPECT_EQ(bar->findChildren<QPushButton*>("backButton").size(), 2);
    tapBarAt(bar, QPoint(20, 40));
    EXPECT_EQ(ran, QStringList{"second"});
}
