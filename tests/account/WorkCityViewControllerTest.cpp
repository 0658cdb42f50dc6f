/*
 * Tests the work city picker, which loads its city list from the back end and saves the chosen
 * cities as a profile update. The fixture registers the list reply, opens the picker with the
 * stored cities, and records each array handed to the save callback. The table puts a fixed,
 * always-ticked location row first, then a hot section, then one section per initial letter. The
 * title counts ticks out of 3 including the fixed row, so at most two cities can be added. The
 * tests cover section building, the limit, stored cities missing from the list, refused requests
 * and the location warning.
 */
#include <QLabel>

#include "account/ProfileEditorsSupport.h"
#include "account/ProfileUpdatePath.h"
#include "account/WorkCityViewController.h"
#include "kits/LocationKit.h"
#include "platform/Application.h"
#include "services/VTAlertView.h"

using backend::Response;

namespace {
// Back-end path of the city list.
constexpr const char* kCities = "Frame/GetCityOrder";

// The code is sent as a string and the id as a number. On save, bdcode becomes the saved cityCode
// and the value sent to the back end: 成都市 gives 75.
QJsonObject city(const char* name, const char* nameen, const char* bdcode, int code, int hot) {
    return {{"name", name}, {"nameen", nameen}, {"bdcode", bdcode}, {"code", QString::number(code)},
            {"hot", hot},   {"id", code}};
}

// Hot cities out of their code order, two cities under B in the answer's order, a city
// without a Latin name and one whose name starts with a digit.
QJsonArray cityList() {
    return {city("上海市", "Shanghai", "289", 2, 1),   city("北京市", "Beijing", "131", 1, 1),
            city("保定市", "Baoding", "307", 30, 0),   city("无名城", "", "900", 40, 0),
            city("三号城", "3haocheng", "901", 41, 0), city("成都市", "Chengdu", "75", 6, 0)};
}
}  // namespace

class WorkCityViewControllerTest : public ProfileEditorsTest {
protected:
    // The list reply and the stored cities are both set before the screen opens, so the first load
    // sees them. Every callback call appends the saved array to saved.
    void openWith(const QJsonArray& stored) {
        backend->replyEnvelope(kCities, 0, "", cityList());
        screen = new WorkCityViewController();
        screen->setCityArray(stored);
        screen->setJbCitiesSaveCallBack([this](const QJsonArray& cities) { saved.append(cities); });
        ASSERT_NO_FATAL_FAILURE(open(screen));
        ASSERT_TRUE(ui::waitUntil([&] { return screen->tableView() != nullptr; }));
    }
    // Scrolls the row to the middle first so its cell is on screen when it is read or tapped.
    TableCell* cellFor(int section, int row) {
        screen->tableView()->scrollToRowAtIndexPath(IndexPath{section, row},
                                                    TableView::ScrollPositionMiddle, false);
        return screen->tableView()->cellForRowAtIndexPath(IndexPath{section, row});
    }
    bool ticked(int section, int row) {
        return cellFor(section, row)->accessoryType() == TableCell::AccessoryCheckmark;
    }
    void tapCity(int section, int row) { ui::tapOnWindow(cellFor(section, row)); }
    // The title is rich text that holds the tick count in a coloured span, so the tests check
    // fragments of it.
    QString count() const { return screen->titleLabel()->text(); }

    QPointer<WorkCityViewController> screen;
    QList<QJsonArray> saved;
};

TEST_F(WorkCityViewControllerTest, HotCitiesByCodeThenLettersInTheAnswersOrder) {
    ASSERT_NO_FATAL_FAILURE(openWith({}));
    EXPECT_EQ(backend->apiCount(kCities), 1);
    // A city without a Latin name, or whose initial is no letter, shows under no letter.
    EXPECT_EQ(screen->sectionArray(), (QStringList{"热门城市", "B", "C", "S"}));
    QStringList hot, underB;
    for (const WorkCityModel& c : screen->citiesOfSection("热门城市")) hot.append(c.name);
    for (const WorkCityModel& c : screen->citiesOfSection("B")) underB.append(c.name);
    // Hot cities are ordered by code, 1 before 2, even though the answer lists 上海市 first.
    EXPECT_EQ(hot, (QStringList{"北京市", "上海市"}));
    EXPECT_EQ(underB, (QStringList{"北京市", "保定市"}));
    EXPECT_EQ(cellFor(0, 0)->textLabel()->text(), "以手机定位为准");
    // The fixed row is ticked from the start, so the count begins at 1.
    EXPECT_TRUE(ticked(0, 0));
    // Only the fixed row's section has no header; every listed section has a 30-point header.
    EXPECT_EQ(screen->tableView()->rectForHeaderInSection(0).height(), 0);
    EXPECT_EQ(screen->tableView()->rectForHeaderInSection(1).height(), 30);
    EXPECT_TRUE(count().contains("已选 ") && count().contains("/3 个"));
    EXPECT_TRUE(count().contains("#FF7403;\">1</span>")) << count().toStdString();
    // The count label sits directly under the 64-point bar, across the whole width.
    EXPECT_EQ(ui::frameInWindow(screen->titleLabel()), QRect(0, 64, 375, 40));
}

TEST_F(WorkCityViewControllerTest, AtMostTwoCitiesAndAHotCityTicksInBothPlaces) {
    ASSERT_NO_FATAL_FAILURE(openWith({}));
    // 北京市 in the hot section ticks it under B as well.
    tapCity(1, 0);
    EXPECT_TRUE(ticked(1, 0));
    EXPECT_TRUE(ticked(2, 0));
    EXPECT_TRUE(count().contains(">2</span>"));
    tapCity(3, 0);  // 成都市
    EXPECT_TRUE(count().contains(">3</span>"));
    // A third city cannot be ticked, without a message.
    tapCity(1, 1);
    EXPECT_FALSE(ticked(1, 1));
    EXPECT_TRUE(ui::toasts().isEmpty());
    // Unticking under B unticks the hot row too; the fixed row stays.
    tapCity(2, 0);
    EXPECT_FALSE(ticked(1, 0));
    // Tapping the fixed row never unticks it.
    tapCity(0, 0);
    EXPECT_TRUE(ticked(0, 0));
    EXPECT_TRUE(count().contains(">2</span>"));

    tapCity(1, 1);  // 上海市, after 成都市
    tapButton("保存");
    ASSERT_TRUE(waitForRequests(kProfileUpdate, 1));
    ASSERT_TRUE(ui::waitUntil([&] { return top() == opener; }));
    // The codes are joined by commas in the order the cities were ticked, so 成都市 comes before 上海市.
    EXPECT_EQ(backend->lastApiBody(kProfileUpdate),
              (QJsonObject{{"userId", 10001}, {"userJdAddress", "75,289"}}));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0], (QJsonArray{QJsonObject{{"cityCode", 75}, {"cityName", "成都市"}},
                                    QJsonObject{{"cityCode", 289}, {"cityName", "上海市"}}}));
}

TEST_F(WorkCityViewControllerTest, StoredCitiesStayChosenEvenWhenTheListLacksThem) {
    // Stored cities keep their order and may give their code as a string. 5555 is in no section of
    // the list.
    const QJsonArray stored{QJsonObject{{"cityCode", "131"}, {"cityName", "北京市"}},
                            QJsonObject{{"cityCode", 5555}, {"cityName", "远方"}},
                            QJsonObject{{"cityCode", 75}, {"cityName", "成都市"}}};
    ASSERT_NO_FATAL_FAILURE(openWith(stored));
    // Three stored cities plus the fixed row make 4, above the usual 3, and all are kept.
    EXPECT_TRUE(count().contains(">4</span>"));
    EXPECT_TRUE(ticked(1, 0));
    EXPECT_TRUE(ticked(3, 0));
    tapCity(1, 1);  // no room: nothing
    EXPECT_FALSE(ticked(1, 1));
    tapCity(3, 0);  // remove 成都市
    tapButton("保存");
    ASSERT_TRUE(waitForRequests(kProfileUpdate, 1));
    // Removing 成都市 leaves the stored order, including the city absent from the list.
    EXPECT_EQ(backend->lastApiBody(kProfileUpdate).value("userJdAddress"), "131,5555");
}

TEST_F(WorkCityViewControllerTest, NothingChosenOrARefusedListOrSaveSendsNothingOrStays) {
    // The list request fails with code 3, so the picker has no cities to offer.
    backend->replyEnvelope(kCities, 3, "坏了");
    auto* empty = new WorkCityViewController();
    ASSERT_NO_FATAL_FAILURE(open(empty));
    ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains("获取城市列表失败,请重试!"); }));
    // Saving with nothing ticked shows a toast and sends nothing.
    tapButton("保存");
    EXPECT_TRUE(ui::toasts().contains("尚未选择工作城市，无法保存"));
    EXPECT_EQ(backend->apiCount(kProfileUpdate), 0);
    navigation->popToRootViewController(false);

    // The second screen gets a working list but still has nothing ticked, so save again sends
    // nothing.
    ASSERT_NO_FATAL_FAILURE(openWith({}));
    tapButton("保存");
    EXPECT_EQ(backend->apiCount(kProfileUpdate), 0);
    tapCity(1, 0);
    // Code 2 refuses the save: the picker stays open, the callback is not called and the tick
    // stays.
    backend->replyEnvelope(kProfileUpdate, 2);
    tapButton("保存");
    ASSERT_TRUE(waitForRequests(kProfileUpdate, 1));
    EXPECT_TRUE(ui::toasts().contains("保存失败,请重试!"));
    EXPECT_EQ(top(), screen);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(ticked(1, 0));
}

TEST_F(WorkCityViewControllerTest, PositioningOffWarnsFirst) {
    // With location access denied, save warns before sending anything.
    LocationKit::shared().setAuthorizationStatusForTesting(
        LocationKit::AuthorizationStatus::Denied);
    ASSERT_NO_FATAL_FAILURE(openWith({}));
    tapCity(1, 0);
    tapButton("保存");
    ASSERT_TRUE(ui::waitUntil([&] { return window->findChild<VTAlertView*>() != nullptr; }));
    EXPECT_NE(ui::findByText(window, "定位服务未开启"), nullptr);
    // 去设置 opens the app settings URL, closes the warning, sends nothing and keeps the picker open.
    tapButton("去设置");
    ASSERT_TRUE(ui::waitUntil([&] { return window->findChild<VTAlertView*>() == nullptr; }));
    EXPECT_EQ(backend->apiCount(kProfileUpdate), 0);
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(Application::shared().openedURLs(), QList<QUrl>{QUrl("app-settings:")});

    // The warning appears again on the next save; 忽略 continues with the save and closes the
    // picker.
    tapButton("保存");
    ASSERT_TRUE(ui::waitUntil([&] { return ui::findByText(window, "忽略") != nullptr; }));
    tapButton("忽略");
    ASSERT_TRUE(waitForRequests(kProfileUpdate, 1));
    ASSERT_TRUE(ui::waitUntil([&] { return top() == opener; }));
    EXPECT_EQ(saved.size(), 1);
}
