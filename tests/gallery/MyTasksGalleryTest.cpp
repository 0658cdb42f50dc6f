/*
 * Saves screenshots of the My Tasks area: a proof photo stamped with its watermark, the tab's four
 * case lists plus an empty one, and the review detail screen in five states. galleryCase builds
 * every case record from shared defaults that each call can override. The list test swaps in its
 * own home screen class and restores the registration at the end. It also fixes the clock so
 * deadlines compare against a known time, and answers Case/getMyCase according to the requested
 * list type. The detail test serves a form, its answers and one photo, then opens a new window for
 * each state.
 */
#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>

#include "app/ScreenRegistry.h"
#include "cases/FormDataManager.h"
#include "mytasks/MissionDetailViewController.h"
#include "mytasks/MissionViewController.h"
#include "mytasks/PickPhotoViewController.h"
#include "platform/ClassRegistry.h"
#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ScrollView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/VTNetworkingTool.h"
#include "shell/RootViewController.h"
#include "shell/VTTabBar.h"
#include "shell/VTTabbarController.h"
#include "support/AppTest.h"
#include "support/Gallery.h"

class MyTasksGalleryTest : public AppTest {};

TEST_F(MyTasksGalleryTest, ProofPhotoWithItsWatermark) {
    // A 1200 by 1600 picture painted with a light rectangle and a darker one inside it, giving the
    // watermark a plain background to sit on.
    QImage shop(1200, 1600, QImage::Format_RGB32);
    shop.fill(QColor("#6b8caf"));
    QPainter painter(&shop);
    painter.fillRect(150, 300, 900, 700, QColor("#f3e2c7"));
    painter.fillRect(450, 650, 300, 350, QColor("#8a5a3c"));
    painter.end();

    Window* window = makeWindow();
    auto* form = new ViewController();
    window->setRootViewController(form);
    auto* screen = new PickPhotoViewController();
    screen->setImage(
        PickPhotoViewController::addText(shop, "2024-12-31 23:59\n深圳市南山区科技园科苑路15号"));
    // Presented without animation on a blank root, so the capture shows the finished screen.
    form->presentViewController(screen, false);
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "mytasks_proof_photo").isEmpty());
}

namespace {
// Every field has a default, and keys in extra are inserted afterwards, so they replace those
// defaults; for example, {"isStop", 1} turns the stop flag on. The case number appends the id,
// giving NO.20261201101 for id 101.
QJsonObject galleryCase(const QString& id, const QString& nid, const QString& name,
                        const QJsonObject& extra = {}) {
    QJsonObject entry{{"instanceId", id},
                      {"NId", nid},
                      {"busiName", name},
                      {"comm", 1250},
                      {"commDes", "每张2元"},
                      {"compName", "星火推广团队"},
                      {"compLogo", "logo/none.png"},
                      {"pid", 31},
                      {"cpId", 41},
                      {"inside", 1},
                      {"isStop", 0},
                      {"caseNbr", "NO.20261201" + id},
                      {"deadLine", "2026/12/15 18:30:00"},
                      {"subTime", "2026/12/10 09:30:00"},
                      {"completeTime", "2026/12/12 18:00:00"},
                      {"disposeInfo", "门头照片模糊，请重新拍摄并确认店招完整入镜"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) entry.insert(it.key(), it.value());
    return entry;
}
}  // namespace

TEST_F(MyTasksGalleryTest, MyTasksTabWithEachList) {
    // The original home screen factory is saved first so the next line can replace it with
    // RootViewController for this test; the last line of the test registers the saved factory
    // again.
    ScreenRegistry::registerScreens();
    const ClassRegistry::Factory home = ClassRegistry::factory("HomeViewController");
    ClassRegistry::registerClass<RootViewController>("HomeViewController");
    UserDefaults::standardUserDefaults().setObject("7", "userID");
    UserDefaults::standardUserDefaults().setObject("master", "type");
    // With now fixed at 12:00 on 13 December 2026, case 104's deadline of 1 December has passed,
    // while the default deadline of 15 December has not.
    Clock::setNowForTesting(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)));
    // A saved draft for order 101 and user 7, matching case 101 and the userID set above.
    FormDataModel draft;
    draft.orderID = "101";
    draft.userID = "7";
    draft.bussinessDataStr = "{}";
    FormDataManager::saveFormDataModel(draft);
    // Keyed by the list type the request sends: type 1 holds five cases, type 2 two, type 3 one
    // and type 4 two, each mixing NIds and overrides.
    const QHash<int, QJsonArray> lists{
        {1,
         {galleryCase("101", "2", "门店海报张贴"),
          galleryCase("102", "2", "新品试吃推广（周末场）", {{"inside", 0}, {"unit", "场"}}),
          galleryCase("103", "2", "社区地推扫码", {{"isStop", 1}}),
          galleryCase("104", "2", "过期的扫码任务", {{"deadLine", "2026/12/01 00:00:00"}}),
          galleryCase("105", "5", "需修改的门头拍照")}},
        {2, {galleryCase("201", "3", "门店海报张贴"), galleryCase("202", "4", "便利店陈列检查")}},
        {3, {galleryCase("301", "0", "门店海报张贴", {{"unit", "份"}})}},
        {4, {galleryCase("401", "-3", "新品试吃推广"), galleryCase("402", "-2", "社区地推扫码")}},
    };
    backend->onApi("Case/getMyCase", [&lists](const backend::Request& request) {
        // Any type not in the map gets an empty list, because QHash::value returns a
        // default-constructed array.
        return backend::Response::envelope(
            0, "",
            QJsonObject{{"caseList", lists.value(int(request.json.value("type").toInteger()))}});
    });
    backend->replyEnvelope("News/number", 0, "", QJsonObject{{"unreadNum", 3}});
    Window* window = makeWindow();
    auto* tabs = new VTTabbarController();
    window->setRootViewController(tabs);
    ui::processEvents();
    // Taps the second tab bar button; the tab it opens has a navigation controller whose first
    // screen is the mission list.
    ui::tap(tabs->myView()->buttons().value(1));
    auto* navigation = qobject_cast<NavigationController*>(tabs->viewControllers().value(1));
    auto* mission = qobject_cast<MissionViewController*>(navigation->viewControllers().value(0));
    ASSERT_TRUE(mission);
    const QStringList names{"pending", "in_review", "done", "failed"};
    for (int i = 0; i < 4; ++i) {
        // The first list is already showing after the tab opens; the later ones need their button
        // tapped.
        if (i > 0) ui::tap(mission->tabButtons().value(i));
        // Index i loads type i + 1, so the sizes waited for are 5, 2, 1 and 2.
        ASSERT_TRUE(
            ui::waitUntil([&] { return mission->midArray().size() == lists.value(i + 1).size(); }));
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        // Not asserted: a HUD still counted after the timeout only affects the picture.
        ui::waitUntil([] { return VTNetworkingTool::sharedInstance()->showHudCount() == 0; });
        ui::processEvents();
        EXPECT_FALSE(saveToGallery(window, "mytasks_list_" + names[i]).isEmpty());
    }
    // Replacing the handler makes the next load return no cases.
    backend->onApi("Case/getMyCase", [](const backend::Request&) {
        return backend::Response::envelope(0, "", QJsonObject{{"caseList", QJsonArray{}}});
    });
    NotificationCenter::defaultCenter().post("MissionRefreshNoti", false);
    // After the refresh notification, the test waits for the mission screen's array to empty,
    // which shows it has reloaded with the new reply.
    ASSERT_TRUE(ui::waitUntil([&] { return mission->midArray().isEmpty(); }));
    ui::waitForRequestsToFinish();
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "mytasks_list_empty").isEmpty());
    ClassRegistry::registerClass("HomeViewController", home);
}

TEST_F(MyTasksGalleryTest, ReviewDetailInEachState) {
    Clock::setNowForTesting(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)));
    // Five fields: two single-line texts, a drop-down with two items and two photo fields.
    const QJsonArray form{
        QJsonObject{{"id", "t1"}, {"type", "txtline"}, {"title1", "门店名称"}},
        QJsonObject{{"id", "c1"},
                    {"type", "ddldown"},
                    {"title1", "门店类型"},
                    {"items", QJsonArray{QJsonObject{{"id", "1"}, {"text", "便利店"}},
                                         QJsonObject{{"id", "2"}, {"text", "商超"}}}}},
        QJsonObject{{"id", "t2"}, {"type", "txtline"}, {"title1", "备注"}},
        QJsonObject{{"id", "p1"}, {"type", "img"}, {"title1", "门头照"}},
        QJsonObject{{"id", "p2"}, {"type", "img"}, {"title1", "陈列照"}}};
    const QJsonObject answers{
        {"t1", "星火便利店（科技园店）"}, {"c1", "1"}, {"p1", "shop.png"}, {"p2", ""}};
    backend->replyEnvelope(
        "Case/getCaseJsons", 0, "",
        QJsonObject{{"caseJson", QString::fromUtf8(QJsonDocument(answers).toJson())},
                    {"formJosn", QString::fromUtf8(QJsonDocument(form).toJson())},
                    {"imgUrl", backend->baseUrl() + "gallery/"}});
    QImage shop(400, 300, QImage::Format_RGB32);
    shop.fill(QColor("#6b8caf"));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    shop.save(&buffer, "PNG");
    // The encoded bytes are captured by value, so the route still has them after this scope ends.
    backend->route("/gallery/shop.png", [png](const backend::Request&) {
        return backend::Response::bytes(png, "image/png");
    });
    // Each NId is paired with a file name suffix; for example, "-3" saves mytasks_detail_failed.
    const std::pair<const char*, const char*> states[] = {{"-3", "failed"},
                                                          {"-2", "stopped"},
                                                          {"0", "done"},
                                                          {"3", "in_review"},
                                                          {"5", "needs_changes"}};
    for (const auto& [nid, name] : states) {
        Window* window = makeWindow();
        auto* navigation = new NavigationController(new ViewController());
        window->setRootViewController(navigation);
        auto* screen = new MissionDetailViewController();
        screen->setOrderModel(OrderModel::orderModelWithDictionary(
            galleryCase("9001", nid, "新品试吃推广（周末场）", {{"unit", "场"}})));
        navigation->pushViewController(screen, false);
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        // Waits, without asserting, until the first label named photo holds a pixmap.
        ui::waitUntil([&] {
            const auto photos = screen->scrollView()->findChildren<QLabel*>("photo");
            return !photos.isEmpty() && !photos.first()->pixmap().isNull();
        });
        ui::processEvents();
        EXPECT_FALSE(saveToGallery(window, QString("mytasks_detail_") + name).isEmpty());
    }
}
