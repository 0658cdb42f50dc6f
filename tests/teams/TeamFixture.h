#pragma once
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/VTAlertView.h"
#include "support/AppTest.h"
#include "support/Leaving.h"
#include "teams/TeamDetailViewController.h"

// A signed-in user with a plain screen under the team screens, as the "我的" tab pushes them.
class TeamFixture : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        auto& defaults = UserDefaults::standardUserDefaults();
        defaults.setObject("42", "userID");
        defaults.setObject("13800138000", "userAccount");
        open(QSize(375, 667));
    }

    void open(const QSize& size) {
        delete window;
        window = makeWindow(size);
        root = new ViewController();
        navigation = new NavigationController(root);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        ui::processEvents();
    }

    // A team as "Comp/getCompInfo" sends it, with `extra` laid over it.
    static QJsonObject team(const QJsonObject& extra = {}) {
        QJsonObject t{{"compName", "星火团队"},
                      {"compID", "999"},
                      {"userName", "李明"},
                      {"userPhone", "13912345678"},
                      {"hreadPortrait", ""},
                      {"createTime", "2016-08-12 09:30:00"},
                      {"inviteCode", "INV301"},
                      {"type", "1"},
                      {"userCount", 7},
                      {"goodatList", QJsonArray{QJsonObject{{"title", "地推"}, {"percent", 45}},
                                                QJsonObject{{"title", "扫码"}, {"percent", "30"}},
                                                QJsonObject{{"title", "问卷"}, {"percent", 12.5}}}},
                      {"joinType", 2},
                      {"insideType", 0},
                      {"userList", QJsonArray{QJsonObject{{"name", "李明"}, {"headportrait", ""}},
                                              QJsonObject{{"name", "张伟"}}}},
                      {"cityList", QJsonArray{"上海市", "杭州市"}},
                      {"totle", 8},
                      {"sucCount", 2}};
        for (auto it = extra.begin(); it != extra.end(); ++it) t.insert(it.key(), it.value());
        return t;
    }

    // Opens the team page as the my-teams list does (or as told) and waits for the team.
    TeamDetailViewController* openPage(const QString& teamID = "301", bool isInTeam = false,
                                       bool fromOrder = false, bool waitForTable = true) {
        page = new TeamDetailViewController();
        page->setTeamName("星火团队");
        page->setTeamID(teamID);
        page->setIsInTeam(isInTeam);
        page->setIsFromOrderDetail(fromOrder);
        page->setDetailCallBack([this] { ++callbacks; });
        navigation->pushViewController(page, false);
        ui::processEvents();
        if (waitForTable) {
            EXPECT_TRUE(ui::waitUntil([this] { return page && page->tableView(); }));
            ui::waitForRequestsToFinish();
        }
        return page;
    }

    template <class Screen>
    Screen* top() const {
        return qobject_cast<Screen*>(navigation->topViewController());
    }

    // A tap at the widget's place in its window: whatever lies on top there takes it.
    static void tapInWindow(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        ui::tapOnWindowKeepingDeletions(widget);
        ui::processEvents();
    }

    // Scrolls the row into view and taps it through the window.
    static void tapRow(TableView* table, int section, int row) {
        table->scrollToRowAtIndexPath(IndexPath{section, row}, TableView::ScrollPositionMiddle,
                                      false);
        ui::processEvents();
        TableCell* cell = table->cellForRowAtIndexPath(IndexPath{section, row});
        ASSERT_NE(cell, nullptr);
        tapInWindow(cell);
    }

    // Types the text as the input method hands over what the user composed.
    static void typeText(QWidget* field, const QString& text) {
        field->setFocus(Qt::OtherFocusReason);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
        ui::processEvents();
    }

    // Scrolls the page to its end and taps the footer's button.
    void tapFooterButton(TeamDetailViewController* shown = nullptr) {
        if (!shown) shown = page;
        ASSERT_TRUE(shown && shown->footerButton());
        TableView* table = shown->tableView();
        table->setContentOffset(
            QPointF(0, qMax<qreal>(0, table->contentSize().height() - table->height())));
        ui::processEvents();
        tapInWindow(shown->footerButton());
    }

    // The alert on screen now, if any.
    VTAlertView* shownAlert() const {
        for (VTAlertView* alert : window->findChildren<VTAlertView*>())
            if (ui::isShown(alert) && !alert->testAttribute(Qt::WA_TransparentForMouseEvents))
                return alert;
        return nullptr;
    }
    // Waits for an alert and taps its button with `title`.
    void answerAlert(const QString& title) {
        VTAlertView* alert = nullptr;
        ASSERT_TRUE(ui::waitUntil([&] { return (alert = shownAlert()) != nullptr; }));
        QPushButton* button = ui::findAllByText<QPushButton>(alert, title).value(0);
        ASSERT_NE(button, nullptr) << title.toStdString();
        tapInWindow(button);
    }

    Window* window = nullptr;
    QPointer<ViewController> root;
    QPointer<NavigationController> navigation;
    QPointer<TeamDetailViewController> page;
    int callbacks = 0;
};
