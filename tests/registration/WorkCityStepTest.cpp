/*
 * Tests the work-city step of the registration wizard. Each test opens the step through open(),
 * which queues the city-list answer, presents the step with a filled individual record and waits
 * until the list is built and every request has finished. The tests then check the sections the
 * step builds, how taps tick cities up to a limit of two, the body and notifications of the final
 * save, a save answered after the wizard closed, refused or lost saves, the alert shown when
 * location is denied, and city lists that are refused or malformed.
 */
#include <QJsonArray>
#include <QPointer>

#include "kits/LocationKit.h"
#include "platform/UserDefaults.h"
#include "registration/ChoseRegionViewController.h"
#include "registration/WizardSupport.h"
#include "services/VTAlertView.h"
#include "support/Toasts.h"

using backend::Response;

namespace {
// Builds one city row at level 2; hot is carried as given, so its type can vary from row to row.
QJsonObject workCity(int id, const char* name, const char* nameen, const char* bdcode,
                     QJsonValue hot) {
    QJsonObject c{{"id", id}, {"name", name}, {"nameen", nameen}, {"bdcode", bdcode}, {"level", 2}};
    // Only QJsonValue::Undefined leaves hot out. A default-constructed QJsonValue, as row 90
    // passes, is null, so that row carries hot: null.
    if (!hot.isUndefined()) c.insert("hot", hot);
    return c;
}

// Hot cities, two cities of one name, a city listed twice, and names that begin with "#",
// a digit, a lower-case letter or nothing.
QJsonArray cityFixture() {
    // hot arrives as the number 1, the text "1", 0 or null. The expected list at the first test
    // shows both 1 and "1" counting as hot. Beijing's second entry adds a second B row but no
    // second hot row. Names starting with a digit, a lower-case letter or nothing get no letter
    // section.
    return {workCity(1, "北京市", "Beijing", "131", 1),
            workCity(2, "上海市", "Shanghai", "289", "1"),
            workCity(60, "朝阳市", "Chaoyang", "280", 0),
            workCity(80, "朝阳市", "Chaoyang", "1100", 0),
            workCity(90, "测试城", "#ceshi", "9001", QJsonValue()),
            workCity(91, "三号城", "3haocheng", "9002", 1),
            workCity(92, "西安市", "xian", "233", 0),
            workCity(93, "无名", "", "9003", 0),
            workCity(1, "北京市", "Beijing", "131", 0)};
}

// Its fields reappear one by one in the saveIdentityInfo body. The work time, given here as the
// text "2", is sent as the number 2.
std::shared_ptr<IdentityModel> individualRecord() {
    auto record = std::make_shared<IdentityModel>();
    record->setType("master");
    record->setUserName("张三");
    record->setSex("0");
    record->setBirth("1990-01-02");
    record->setSkuList("3,5");
    record->setWorkTime("2");
    record->setHeadPortrait("upload/20240101/image1_42.jpg");
    return record;
}
}  // namespace

class WorkCityStepTest : public WizardTest {
protected:
    // The list answer is queued before present() because the step asks for it while appearing.
    // Waiting for all requests afterwards keeps a late reply from landing in the middle of the
    // taps.
    ChoseRegionViewController* open(bool onMainTabBar = false) {
        backend->replyEnvelope("Frame/GetCityOrder", 0, "", cityFixture());
        auto* step = present<ChoseRegionViewController>(0, individualRecord(), onMainTabBar);
        EXPECT_TRUE(ui::waitUntil([&] { return !step->dataSourceArray().isEmpty(); }));
        ui::waitForRequestsToFinish();
        return step;
    }
};

TEST_F(WorkCityStepTest, TheListHasTheLocatedRowTheHotCitiesAndOneSectionPerLetter) {
    ChoseRegionViewController* step = open();
    QStringList names;
    for (const auto& section : step->dataSourceArray()) {
        QStringList rows;
        for (const auto& row : section.province) rows << row->name;
        names << section.title + ":" + rows.join(",");
    }
    // The located row has an empty title and comes first. Hot cities follow in fixture order, then
    // letters in order, with "#" last. Beijing appears twice under B because its id is listed
    // twice, and both Chaoyang rows stay because their bdcodes differ.
    EXPECT_EQ(names, (QStringList{":以手机定位为准", "热门城市:北京市,上海市,三号城",
                                  "B:北京市,北京市", "C:朝阳市,朝阳市", "S:上海市", "#:测试城"}));
    // The index titles pair one to one with the sections above: a blank for the located row and 热
    // for the hot cities.
    EXPECT_EQ(step->sectionIndexTitlesForTableView(step->tableView()),
              (QStringList{" ", "热", "B", "C", "S", "#"}));
    EXPECT_EQ(step->customNavBar()->titleLabel()->text(), "个人注册");
    EXPECT_EQ(step->progressFill()->width(), 375);
    // With nothing ever chosen, the counter shows its text without brackets.
    EXPECT_EQ(plainText(step->quantityLabel()), "最多选2项");
    EXPECT_FALSE(regtest::takesTaps(step->submitButton()));
    // Rows end in their grey line, as the window draws it.
    TableCell* row = step->tableView()->cellForRowAtIndexPath(IndexPath{1, 0});
    ASSERT_NE(row, nullptr);
    // The line is checked by sampling the grabbed window at the line's centre, so a line that is
    // hidden or covered fails the check.
    const QRect line = ui::frameInWindow(row->findChild<QWidget*>("grayLine"));
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(shot.pixelColor(line.center()), QColor("#D4D4D4"));
}

// ticks() strings hold one digit per row, in section order, with sections of 1, 3, 2, 2, 1 and 1
// rows. Tapping hot Beijing {1,0} also ticks both B rows, since they share bdcode 131. Ticking B's
// second row and then hot Beijing unticks all of them. Once two cities are chosen, a third tap
// such as S at {4,0} is refused. In {3,0},{1,1},{3,0},{5,0}, Chaoyang is ticked and then unticked,
// leaving 289 and 9001. After a tick is undone, the counter keeps its brackets. Tapping the
// located row changes nothing.
TEST_F(WorkCityStepTest, TapsTickAtMostTwoCitiesAndMirrorTheSameCity) {
    struct Case {
        QList<QPair<int, int>> taps;
        const char* ticks;
        QStringList chosen;
        const char* counter;
    } cases[] = {
        {{}, "1|000|00|00|0|0", {}, "最多选2项"},
        {{{1, 0}}, "1|100|11|00|0|0", {"131"}, "(已选 1/2 项)"},
        {{{2, 1}, {1, 0}}, "1|000|00|00|0|0", {}, "(最多选2项)"},
        {{{3, 0}}, "1|000|00|10|0|0", {"280"}, "(已选 1/2 项)"},
        {{{3, 0}, {3, 1}, {4, 0}}, "1|000|00|11|0|0", {"280", "1100"}, "(已选 2/2 项)"},
        {{{3, 0}, {1, 1}, {3, 0}, {5, 0}}, "1|010|00|00|1|1", {"289", "9001"}, "(已选 2/2 项)"},
        {{{0, 0}}, "1|000|00|00|0|0", {}, "最多选2项"},
    };
    for (const Case& c : cases) {
        ChoseRegionViewController* step = open();
        for (const auto& [section, row] : c.taps) tapRow(step->tableView(), section, row);
        EXPECT_EQ(ticks(step), c.ticks);
        EXPECT_EQ(step->submitArray(), c.chosen);
        EXPECT_EQ(plainText(step->quantityLabel()), c.counter);
        // The submit button takes taps, and turns orange, exactly when at least one city is
        // chosen.
        EXPECT_EQ(regtest::takesTaps(step->submitButton()), !c.chosen.isEmpty());
        EXPECT_EQ(regtest::styleColour(step->submitButton(), "background-color"),
                  c.chosen.isEmpty() ? "#CECECE" : "#FF7403");
        EXPECT_TRUE(drawnAsTicked(step));
    }
}

TEST_F(WorkCityStepTest, SubmitSavesTheBranchAndEndsTheWizardWithTheRightNotification) {
    for (bool onMainTabBar : {false, true}) {
        // type starts as "NO" so that reading "master" afterwards proves the save stored the role.
        UserDefaults::standardUserDefaults().setObject("NO", "type");
        backend->replyEnvelope("User/saveIdentityInfo", 0);
        ChoseRegionViewController* step = open(onMainTabBar);
        // Shanghai (289) and then the test city (9001) are ticked, which gives cityList
        // "289,9001".
        tapRow(step->tableView(), 4, 0);
        tapRow(step->tableView(), 5, 0);
        bool presentedAtPost = false;
        NotificationRecorder recorder({"ChangeRoot", "dismissView"});
        QObject watcher;
        // The observers record whether the wizard is still shown when each notification is posted,
        // so presentedAtPost shows the post came before the wizard closed.
        for (const char* name : {"ChangeRoot", "dismissView"})
            NotificationCenter::defaultCenter().addObserver(
                &watcher, name, [&](const Notification&) { presentedAtPost = wizardShown(); });
        regtest::tapInWindow(step->submitButton());
        ASSERT_TRUE(ui::waitUntil([&] { return !wizardShown(); }));
        EXPECT_EQ(backend->lastApiBody("User/saveIdentityInfo"),
                  (QJsonObject{{"userId", 42},
                               {"mobile", "13912345678"},
                               {"type", "master"},
                               {"userName", "张三"},
                               {"sex", "0"},
                               {"birth", "1990-01-02"},
                               {"skuList", "3,5"},
                               {"cityList", "289,9001"},
                               {"workTime", 2},
                               {"headPortrait", "upload/20240101/image1_42.jpg"}}));
        EXPECT_EQ(backend->apiCount("User/saveIdentityInfo"), 1);
        EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("type"), "master");
        EXPECT_TRUE(ui::toasts().contains("提交成功"));
        // A wizard off the main tab bar swaps the root with ChangeRoot. One on the main tab bar
        // posts dismissView instead.
        EXPECT_EQ(recorder.count("ChangeRoot"), onMainTabBar ? 0 : 1);
        EXPECT_EQ(recorder.count("dismissView"), onMainTabBar ? 1 : 0);
        EXPECT_TRUE(presentedAtPost);
        // Clearing the log lets the next round's apiCount and lastApiBody see only that round's
        // save.
        backend->clearLog();
    }
}

// A wizard closed by the app while its final save is on its way (the user cannot reach it
// under the busy overlay): the role is still stored and the toast shown, but only for the
// sign-in the save was sent for.
TEST_F(WorkCityStepTest, ASaveAnsweredAfterTheWizardClosedStillStoresTheRole) {
    struct Case {
        const char* name;
        bool signedOutMeanwhile;
        QString type;
    } cases[] = {{"signed out meanwhile", true, "NO"}, {"same sign-in", false, "master"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgetting toasts keeps the first case's 提交成功 from satisfying the second case's check.
        ui::forgetToasts();
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        defaults.setObject("NO", "type");
        defaults.setObject("YES", "isOnline");
        // The answer is held back until releaseHeld(), so the wizard can be dismissed while the
        // save is still pending.
        backend->holdBack("User/saveIdentityInfo", Response::envelope(0));
        const QPointer<ChoseRegionViewController> step(open());
        tapRow(step->tableView(), 1, 0);
        regtest::tapInWindow(step->submitButton());
        ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
        presenter->dismissViewController(false);
        // The QPointer turns null once the step is destroyed, which proves the answer arrives with
        // no screen left.
        ASSERT_TRUE(ui::waitUntil([&] { return step.isNull(); }));
        // Setting isOnline to "NO" between the send and the answer stands for signing out. The
        // role must then stay "NO", and no toast may appear.
        if (c.signedOutMeanwhile) defaults.setObject("NO", "isOnline");

        backend->releaseHeld();
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        EXPECT_EQ(defaults.stringForKey("type"), c.type);
        EXPECT_EQ(ui::toasts().contains("提交成功"), !c.signedOutMeanwhile);
        backend->clearLog();
    }
}

TEST_F(WorkCityStepTest, ARefusedOrLostSaveKeepsTheStepAndItsTicks) {
    Response lost;
    lost.dropConnection = true;
    // Two failures are tried: a refusal with code "3" and a message, and a connection dropped with
    // no answer at all.
    for (const Response& answer : {Response::envelope("3", "保存失败"), lost}) {
        UserDefaults::standardUserDefaults().setObject("NO", "type");
        backend->reply("User/saveIdentityInfo", answer);
        ChoseRegionViewController* step = open();
        tapRow(step->tableView(), 1, 0);
        // Only toasts raised after this submit are examined. A dropped connection gives no 保存失败
        // toast.
        const qsizetype toastsBefore = ui::toasts().size();
        regtest::tapInWindow(step->submitButton());
        ui::waitForRequestsToFinish();
        EXPECT_TRUE(ui::waitUntil([&] { return regtest::takesTaps(step->submitButton()); }));
        EXPECT_TRUE(wizardShown());
        EXPECT_EQ(step->submitArray(), QStringList{"131"});
        EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("type"), "NO");
        EXPECT_EQ(ui::toasts().mid(toastsBefore).contains("保存失败"), !answer.dropConnection);
    }
}

TEST_F(WorkCityStepTest, WithoutLocationTheAlertLetsTheUserSaveAnywayOrGoToSettings) {
    LocationKit::shared().setAuthorizationStatusForTesting(
        LocationKit::AuthorizationStatus::Denied);
    backend->replyEnvelope("User/saveIdentityInfo", 0);
    ChoseRegionViewController* step = open();
    // Shanghai is ticked; that is why the save sent at the end carries cityList "289".
    tapRow(step->tableView(), 1, 1);
    regtest::tapInWindow(step->submitButton());
    // The alert is looked for right after the tap without waiting, so it must be added
    // synchronously.
    VTAlertView* alert = step->view()->findChild<VTAlertView*>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "定位服务未开启");
    // Choosing 去开启 opens one URL and sends no save, and the submit button becomes usable again.
    regtest::tapInWindow(ui::findAllByText<QPushButton>(alert, "去开启").value(0));
    EXPECT_EQ(Application::shared().openedURLs().size(), 1);
    EXPECT_EQ(backend->apiCount("User/saveIdentityInfo"), 0);
    EXPECT_TRUE(ui::waitUntil([&] { return regtest::takesTaps(step->submitButton()); }));

    regtest::tapInWindow(step->submitButton());
    alert = nullptr;
    // The first alert may still be a child of the view. Only an alert that is shown and takes
    // mouse events counts as the new one.
    ASSERT_TRUE(ui::waitUntil([&] {
        for (VTAlertView* a : step->view()->findChildren<VTAlertView*>())
            if (ui::isShown(a) && !a->testAttribute(Qt::WA_TransparentForMouseEvents)) alert = a;
        return alert != nullptr;
    }));
    regtest::tapInWindow(ui::findAllByText<QPushButton>(alert, "忽略").value(0));
    ASSERT_TRUE(ui::waitUntil([&] { return !wizardShown(); }));
    EXPECT_EQ(backend->lastApiBody("User/saveIdentityInfo").value("cityList"), "289");
}

TEST_F(WorkCityStepTest, ARefusedOrMalformedCityListLeavesTheListEmpty) {
    struct Case {
        Response answer;
        QString toast;
    } cases[] = {{Response::envelope("5", "城市列表暂不可用"), "城市列表暂不可用"},
                 {Response::envelope("0", "", QJsonObject{{"id", 1}}), QString()},
                 {Response::envelope("0", "", "北京"), QString()}};
    for (const Case& c : cases) {
        ui::forgetToasts();
        backend->reply("Frame/GetCityOrder", c.answer);
        auto* step = present<ChoseRegionViewController>(0, individualRecord());
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        EXPECT_TRUE(step->dataSourceArray().isEmpty());
        EXPECT_EQ(step->tableView()->numberOfSections(), 0);
        if (!c.toast.isEmpty()) {
            EXPECT_TRUE(ui::toasts().contains(c.toast));
        }
        EXPECT_FALSE(regtest::takesTaps(step->submitButton()));
    }
}
