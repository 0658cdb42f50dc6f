/*
 * Checks the service-region step of the registration wizard against a canned city list. It covers
 * how provinces and hot cities are filed into lettered sections, how taps tick rows and build the
 * chosen ids, and what the submit button sends and where it leads. regionFixture is the reply to
 * Frame/GetCity and record holds the answers earlier steps would have gathered. open presents the
 * step with both and waits until its sections are filled and its requests are done. The section
 * constants index into the listing the first test checks, so every tap in the later tests depends
 * on that order.
 */
#include <QJsonArray>

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"
#include "registration/SelectRegionViewController.h"
#include "registration/SuccessViewController.h"
#include "registration/WizardSupport.h"

using backend::Response;

namespace {
// Builds one city as the reply lists it: its own id is a number, but the parent province id goes
// out as a string, with the province name repeated in pname.
QJsonObject regionCity(int id, const char* name, int pid, const char* pname) {
    return {{"id", id}, {"name", name}, {"pid", QString::number(pid)}, {"pname", pname}};
}

// Builds a province holding its cities, each pointing back to this province's id and name; an
// empty list gives a province with no cities at all.
QJsonObject province(int id, const char* name, const QList<QPair<int, const char*>>& cities) {
    QJsonArray list;
    for (const auto& [cityId, cityName] : cities)
        list.append(regionCity(cityId, cityName, id, name));
    return {{"id", id}, {"name", name}, {"city", list}};
}

// Hot cities, provinces without cities, one city name in two provinces, and province names
// that begin with "#", a digit or nothing.
QJsonObject regionFixture() {
    // Provinces 6 and 15 both hold a 朝阳市, told apart only by ids 60 and 80. Provinces 32 and 33
    // have no cities. Provinces 91, 92 and 93 are absent from the listing the first test expects.
    const QJsonArray provinces{
        province(1, "北京", {{1, "北京市"}}),
        province(2, "上海", {{2, "上海市"}}),
        province(22, "重庆", {{22, "重庆市"}}),
        province(19, "广东省", {{3, "广州市"}, {4, "深圳市"}, {5, "珠海市"}}),
        province(11, "浙江省", {{6, "杭州市"}, {7, "宁波市"}, {8, "温州市"}}),
        province(6, "辽宁省", {{60, "朝阳市"}, {61, "沈阳市"}}),
        province(15, "内蒙古自治区", {{80, "朝阳市"}, {81, "呼和浩特市"}}),
        province(32, "台湾省", {}),
        province(33, "香港特别行政区", {}),
        province(90, "#其他地区", {{900, "其他"}}),
        province(91, "1号特区", {{910, "特区城"}}),
        QJsonObject{{"id", 92}, {"name", ""}, {"city", QJsonArray{}}},
        QJsonObject{{"id", 93}, {"city", QJsonArray{regionCity(930, "无省名", 93, "")}}},
    };
    // Hot cities reuse the ids of cities already in their provinces, so ticking one in the hot
    // section also ticks its twin further down, as the tap table shows.
    const QJsonArray hot{regionCity(1, "北京市", 1, "北京"), regionCity(2, "上海市", 2, "上海"),
                         regionCity(3, "广州市", 19, "广东省"),
                         regionCity(4, "深圳市", 19, "广东省"),
                         regionCity(22, "重庆市", 22, "重庆")};
    return {{"hot", hot}, {"province", provinces}};
}

// The answers earlier steps would have gathered; the employer save test expects exactly these
// fields back in its body, next to the role in type.
std::shared_ptr<IdentityModel> record(const char* type) {
    auto r = std::make_shared<IdentityModel>();
    r->setType(type);
    r->setUserName("李四");
    r->setSex("1");
    r->setPdName("四方传媒");
    r->setPosition("经理");
    r->setSkuList("12");
    r->setDemand("地推");
    return r;
}

// Section indexes in the order the first test lists them: 0 is the whole country, 1 the hot
// cities, then one per letter; S (7) and X (9) are not named because no case taps them.
constexpr int kNation = 0, kHot = 1, kB = 2, kC = 3, kG = 4, kL = 5, kN = 6, kT = 8, kZ = 10;
}  // namespace

class ServiceRegionStepTest : public WizardTest {
protected:
    // Queues the city list reply before presenting, so the step's request finds it; id 1 gets a
    // compB record and any other id a compA one, and the later tests show this picks the title,
    // button text and progress width.
    SelectRegionViewController* open(qint32 id, bool onMainTabBar = false) {
        backend->replyEnvelope("Frame/GetCity", 0, "", regionFixture());
        auto* step = present<SelectRegionViewController>(id, record(id == 1 ? "compB" : "compA"),
                                                         onMainTabBar);
        // Waiting for requests alone could return before the sections are built, so the data
        // source is polled first.
        EXPECT_TRUE(ui::waitUntil([&] { return !step->dataSourceArray().isEmpty(); }));
        ui::waitForRequestsToFinish();
        return step;
    }
};

TEST_F(ServiceRegionStepTest, ProvincesAreFiledUnderTheirLetterWithTheirCities) {
    SelectRegionViewController* step = open(2);
    QStringList names;
    for (const auto& section : step->dataSourceArray()) {
        QStringList rows;
        for (const auto& row : section.province) rows << row->name;
        names << section.title + ":" + rows.join(",");
    }
    // The nation and hot sections come first, with titles "" and 热门城市; each province section lists
    // the province row, then its cities; "#其他地区" is filed last under "#".
    EXPECT_EQ(names, (QStringList{":全国", "热门城市:北京市,上海市,广州市,深圳市,重庆市",
                                  "B:北京,北京市", "C:重庆,重庆市", "G:广东省,广州市,深圳市,珠海市",
                                  "L:辽宁省,朝阳市,沈阳市", "N:内蒙古自治区,朝阳市,呼和浩特市",
                                  "S:上海,上海市", "T:台湾省", "X:香港特别行政区",
                                  "Z:浙江省,杭州市,宁波市,温州市", "#:#其他地区,其他"}));
    // The index shows a space for the nation section and 热 for the hot section in place of their
    // titles.
    EXPECT_EQ(step->sectionIndexTitlesForTableView(step->tableView()),
              (QStringList{" ", "热", "B", "C", "G", "L", "N", "S", "T", "X", "Z", "#"}));
    EXPECT_EQ(step->customNavBar()->titleLabel()->text(), "我是雇主");
    EXPECT_EQ(step->submitButton()->text(), "提交");
    EXPECT_EQ(step->progressFill()->width(), 375);
    // Rows end in their grey line, as the window draws it.
    TableCell* row = step->tableView()->cellForRowAtIndexPath(IndexPath{kHot, 0});
    ASSERT_NE(row, nullptr);
    // The pixel is read from a grab of the whole window, so the line must lie inside the row and
    // not be covered by anything drawn over it.
    const QRect line = ui::frameInWindow(row->findChild<QWidget*>("grayLine"));
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(shot.pixelColor(line.center()), QColor("#D4D4D4"));
}

TEST_F(ServiceRegionStepTest, TapSequencesFollowTheSelectionRules) {
    // Each case starts a fresh step, taps rows in order, then checks the ticks, the submitted ids
    // and whether submit takes taps. ticks has one digit per row, grouped by '|' per section with
    // the listing's row counts 1, 5, 2, 2, 4, 3, 3, 2, 1, 1, 4, 2.
    struct Case {
        QList<QPair<int, int>> taps;
        const char* ticks;
        QStringList chosen;
    } cases[] = {
        {{}, "0|00000|00|00|0000|000|000|00|0|0|0000|00", {}},
        {{{kNation, 0}, {kG, 1}, {kHot, 0}}, "1|00000|00|00|0000|000|000|00|0|0|0000|00", {"0"}},
        {{{kNation, 0}, {kNation, 0}}, "0|00000|00|00|0000|000|000|00|0|0|0000|00", {}},
        {{{kG, 1}, {kNation, 0}}, "1|00000|00|00|0000|000|000|00|0|0|0000|00", {"0"}},
        {{{kHot, 2}}, "0|00100|00|00|0100|000|000|00|0|0|0000|00", {"3"}},
        {{{kG, 1}, {kG, 2}, {kG, 3}}, "0|00110|00|00|1111|000|000|00|0|0|0000|00", {"3", "4", "5"}},
        {{{kG, 1}, {kG, 2}, {kG, 3}, {kG, 2}},
         "0|00100|00|00|0101|000|000|00|0|0|0000|00",
         {"3", "5"}},
        {{{kG, 1}, {kG, 2}, {kG, 3}, {kHot, 3}},
         "0|00100|00|00|0101|000|000|00|0|0|0000|00",
         {"3", "5"}},
        {{{kG, 0}}, "0|00110|00|00|1111|000|000|00|0|0|0000|00", {"3", "4", "5"}},
        {{{kG, 0}, {kG, 0}}, "0|00000|00|00|0000|000|000|00|0|0|0000|00", {}},
        {{{kT, 0}}, "0|00000|00|00|0000|000|000|00|1|0|0000|00", {"32"}},
        {{{kT, 0}, {kT, 0}}, "0|00000|00|00|0000|000|000|00|0|0|0000|00", {}},
        {{{kHot, 4}}, "0|00001|00|11|0000|000|000|00|0|0|0000|00", {"22"}},
        {{{kB, 0}}, "0|10000|11|00|0000|000|000|00|0|0|0000|00", {"1"}},
        {{{kZ, 1}, {kZ, 0}}, "0|00000|00|00|0000|000|000|00|0|0|1111|00", {"6", "7", "8"}},
        {{{kL, 1}}, "0|00000|00|00|0000|010|000|00|0|0|0000|00", {"60"}},
        {{{kL, 1}, {kN, 1}, {kL, 1}}, "0|00000|00|00|0000|000|010|00|0|0|0000|00", {"80"}},
    };
    // The table encodes these rules. The whole country shuts out every other tap, and tapping it
    // again clears it. A city is ticked in both its hot and province rows, and ticking all of a
    // province's cities ticks the province row. Tapping a province row ticks all its cities, even
    // if one was ticked (Z), or clears them if all were. A city-less province submits its own id
    // (32). The two 朝阳市 rows stay apart by id, so L1, N1, L1 leaves only 80.
    for (const Case& c : cases) {
        SelectRegionViewController* step = open(2);
        for (const auto& [section, row] : c.taps) tapRow(step->tableView(), section, row);
        EXPECT_EQ(ticks(step), c.ticks);
        EXPECT_EQ(step->submitArray(), c.chosen);
        EXPECT_EQ(regtest::takesTaps(step->submitButton()), !c.chosen.isEmpty());
        EXPECT_TRUE(drawnAsTicked(step));
    }
}

TEST_F(ServiceRegionStepTest, TheEmployerSaveStoresTheRoleAndShowsTheSuccessScreen) {
    // Starts from type "NO", so the final check proves the save itself wrote compA.
    UserDefaults::standardUserDefaults().setObject("NO", "type");
    backend->replyEnvelope("User/saveIdentityInfo", "0");
    SelectRegionViewController* step = open(2);
    // G's province row ticks cities 3, 4 and 5, and T adds the city-less province 32, which gives
    // cityList "3,4,5,32".
    tapRow(step->tableView(), kG, 0);
    tapRow(step->tableView(), kT, 0);
    // The second tap lands while the first save runs; apiCount below expects only one request.
    regtest::tapInWindow(step->submitButton());
    regtest::tapInWindow(step->submitButton());
    ASSERT_TRUE(ui::waitUntil(
        [&] { return qobject_cast<SuccessViewController*>(wizard->topViewController()); }));
    EXPECT_EQ(backend->apiCount("User/saveIdentityInfo"), 1);
    EXPECT_EQ(backend->lastApiBody("User/saveIdentityInfo"),
              (QJsonObject{{"userId", 42},
                           {"mobile", "13912345678"},
                           {"type", "compA"},
                           {"userName", "李四"},
                           {"sex", "1"},
                           {"pdName", "四方传媒"},
                           {"position", "经理"},
                           {"skuList", "12"},
                           {"demand", "地推"},
                           {"cityList", "3,4,5,32"}}));
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("type"), "compA");
    EXPECT_TRUE(ui::toasts().contains("提交成功"));
}

TEST_F(ServiceRegionStepTest, TheTeamCreatorSendsTheChoiceAndGoesOnOnlyWhenAccepted) {
    // Registers a factory under that name, so the step's move on yields a RootViewController whose
    // id and record the test can read.
    ClassRegistry::registerClass("InviteMethodViewController",
                                 [] { return new RootViewController(); });
    SelectRegionViewController* step = open(1);
    EXPECT_EQ(step->customNavBar()->titleLabel()->text(), "团队注册");
    EXPECT_EQ(step->submitButton()->text(), "下一步");
    EXPECT_EQ(step->progressFill()->width(), 350);
    tapRow(step->tableView(), kHot, 0);

    // Code "6" with a message is a refusal: the message is toasted, the step stays on top, submit
    // still takes taps and the ticks are kept.
    backend->replyEnvelope("User/updateIdentityInfo", "6", "地域不可用");
    regtest::tapInWindow(step->submitButton());
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("地域不可用"); }));
    EXPECT_EQ(wizard->topViewController(), step);
    EXPECT_TRUE(regtest::takesTaps(step->submitButton()));
    EXPECT_EQ(ticks(step), "0|10000|11|00|0000|000|000|00|0|0|0000|00");

    // Code 0 accepts: only updateIdentityInfo is sent, with the role and cityList, and the next
    // screen gets id 1 and the same record.
    backend->replyEnvelope("User/updateIdentityInfo", 0);
    regtest::tapInWindow(step->submitButton());
    ASSERT_TRUE(ui::waitUntil([&] { return wizard->topViewController() != step; }));
    EXPECT_EQ(
        backend->lastApiBody("User/updateIdentityInfo"),
        (QJsonObject{
            {"userId", 42}, {"mobile", "13912345678"}, {"type", "compB"}, {"cityList", "1"}}));
    auto* next = qobject_cast<RootViewController*>(wizard->topViewController());
    EXPECT_EQ(next->ID(), 1);
    EXPECT_EQ(next->identityModel(), step->identityModel());
    EXPECT_EQ(backend->apiCount("User/saveIdentityInfo"), 0);
    ClassRegistry::unregisterClass("InviteMethodViewController");
}

TEST_F(ServiceRegionStepTest, AChoiceEmptiedWhileTheAnswerRunsLeavesNothingToSend) {
    SelectRegionViewController* step = open(1);
    tapRow(step->tableView(), kHot, 0);
    // The refusal is delayed 300 ms so that the untick below happens while the request is still
    // out.
    Response refused = Response::envelope("6", "地域不可用");
    refused.delayMs = 300;
    backend->reply("User/updateIdentityInfo", refused);
    regtest::tapInWindow(step->submitButton());
    ASSERT_TRUE(step->isSending());
    tapRow(step->tableView(), kHot, 0);
    // Unticking during the send empties the choice at once, yet the body already sent keeps
    // cityList "1".
    EXPECT_TRUE(step->submitArray().isEmpty());
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("地域不可用"); }));
    ui::waitForRequestsToFinish();
    // Once the refusal lands with nothing chosen, the button shows the disabled grey and ignores
    // even a direct click(), so no second request goes out.
    EXPECT_EQ(regtest::styleColour(step->submitButton(), "background-color"), "#CECECE");
    EXPECT_FALSE(regtest::takesTaps(step->submitButton()));
    step->submitButton()->click();
    ui::waitForRequestsToFinish();
    EXPECT_EQ(backend->apiCount("User/updateIdentityInfo"), 1);
    EXPECT_EQ(backend->lastApiBody("User/updateIdentityInfo").value("cityList"), "1");
}

TEST_F(ServiceRegionStepTest, TheSuccessScreenEndsTheWizardOnTheMainScreens) {
    for (bool onMainTabBar : {false, true}) {
        // Both ends are checked on a 320 by 480 window, small enough that the page has to scroll.
        auto* success =
            present<SuccessViewController>(2, record("compA"), onMainTabBar, QSize(320, 480));
        EXPECT_EQ(success->customNavBar()->titleLabel()->text(), "我是雇主");
        EXPECT_EQ(success->customNavBar()->backButton(), nullptr);
        ScrollView* page = success->scrollView();
        EXPECT_GT(page->contentSize().height(), page->height());
        // The content ends 36 past the home button; geometry().bottom() is the button's last pixel
        // row, hence the + 1.
        EXPECT_EQ(page->contentSize().height(),
                  success->homeButton()->geometry().bottom() + 1 + 36);
        // Off the tab bar the end posts ChangeRoot to switch the root; on it the end posts
        // dismissView instead. Each run expects exactly one of the two.
        NotificationRecorder recorder({"ChangeRoot", "dismissView"});
        // Scrolled to the bottom so the home button is on screen before the tap.
        page->setContentOffset(page->maximumContentOffset());
        ui::processEvents();
        regtest::tapInWindow(success->homeButton());
        ASSERT_TRUE(ui::waitUntil([&] { return !wizardShown(); }));
        EXPECT_EQ(recorder.count("ChangeRoot"), onMainTabBar ? 0 : 1);
        EXPECT_EQ(recorder.count("dismissView"), onMainTabBar ? 1 : 0);
    }
}
