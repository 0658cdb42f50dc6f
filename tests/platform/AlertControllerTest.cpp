/*
 * Checks AlertController as it appears on screen. In either style the alert covers its window and
 * shows its title, its message and one button per action. A tapped action is reported both to that
 * action's handler and through the actionTapped signal, and then the alert removes itself. A
 * second test checks that the alert blocks touches meant for widgets beneath it until it is
 * dismissed.
 */
#include <QPushButton>

#include "platform/AlertController.h"
#include "platform/Window.h"
#include "support/AppTest.h"

class AlertControllerTest : public AppTest {};

TEST_F(AlertControllerTest, ATappedActionReportsItsIndexAndTitleThenTheAlertGoes) {
    for (auto style : {AlertController::Style::Alert, AlertController::Style::ActionSheet}) {
        Window* window = makeWindow();
        // QPointer turns null once the alert is deleted, which is how the test sees it go.
        QPointer<AlertController> alert = new AlertController("标题", "内容", style);
        QList<QPair<int, QString>> handled;
        QList<QPair<int, QString>> signalled;
        auto record = [&handled](int i, const QString& t) { handled.append({i, t}); };
        // Actions are indexed in the order they are added, whatever their style: cancel is 0, so
        // the camera action reports 1.
        alert->addAction("取消", AlertController::ActionStyle::Cancel, record);
        alert->addAction("拍照", AlertController::ActionStyle::Default, record);
        alert->addAction("从相册选择", AlertController::ActionStyle::Default, record);
        QObject::connect(alert, &AlertController::actionTapped,
                         [&signalled](int i, const QString& t) {
                             signalled.append({i, t});
                         });
        alert->show();
        // show attaches the alert to the window from makeWindow and fills it.
        ASSERT_EQ(alert->parentWidget(), window);
        EXPECT_EQ(alert->geometry(), window->rect());
        EXPECT_NE(ui::findByText(alert, "标题"), nullptr);
        EXPECT_NE(ui::findByText(alert, "内容"), nullptr);
        QWidget* camera = ui::findByText(alert, "拍照");
        ASSERT_NE(camera, nullptr);
        if (style == AlertController::Style::ActionSheet) {
            // The cancel action stands apart, below the others.
            EXPECT_GT(ui::frameInWindow(ui::findByText(alert, "取消")).top(),
                      ui::frameInWindow(ui::findByText(alert, "从相册选择")).bottom());
        }
        ui::tap(camera);
        EXPECT_EQ(handled, (QList<QPair<int, QString>>{{1, "拍照"}}));
        EXPECT_EQ(signalled, handled);
        // waitUntil polls until the tapped alert has been deleted.
        EXPECT_TRUE(ui::waitUntil([&] { return alert.isNull(); }));
    }
}

TEST_F(AlertControllerTest, TouchesBesideTheCardReachNothingBeneath) {
    Window* window = makeWindow();
    int beneath = 0;
    auto* button = new QPushButton("beneath", window);
    button->setGeometry(0, 0, 375, 100);
    button->show();
    QObject::connect(button, &QPushButton::clicked, [&beneath] { ++beneath; });
    auto* alert = new AlertController("", "确定删除吗？");
    alert->addAction("确定", AlertController::ActionStyle::Destructive);
    alert->show();
    // childAt finds the alert's own widget over the button, so the tap lands on the alert beside
    // its card.
    ui::tapAt(window->childAt(QPoint(100, 50)), QPoint(5, 5));
    EXPECT_EQ(beneath, 0);
    ui::tap(ui::findByText(alert, "确定"));
    // Pending events run so the dismissed alert is gone before the button is tapped again.
    ui::processEvents();
    ui::tap(button);
    // With the alert gone, the same button now receives the tap.
    EXPECT_EQ(beneath, 1);
}
