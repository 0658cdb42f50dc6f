/*
 * Renders task detail in market and grabbed modes, its share sheet and the promotion-area map.
 * SetUp serves the step pictures from a wildcard route. richDescription() supplies the full
 * description: steps as a JSON string, links, notice, standard, attachments and an image base URL
 * that points at that route. The tests open the detail with it, scroll, wait for the pictures or
 * sheet they need and save each state. The map test serves a district outline and opens two maps,
 * the second after changing the stored city.
 */
#include <QLabel>
#include <algorithm>

#include "kits/MapView.h"
#include "platform/Clock.h"
#include "support/Gallery.h"
#include "support/TestImages.h"
#include "taskdetail/DetailFixture.h"
#include "taskdetail/MapViewController.h"
#include "taskdetail/OrderStepCell.h"
#include "taskdetail/StepDetailCell.h"

namespace {
// Step 2 lists four "label|path" attachments separated by commas, step 1 has one and step 3 has
// none. The array is returned as a compact JSON string because busiStep is given as text.
QString steps() {
    const QJsonArray list{
        QJsonObject{{"stepNo", "1"},
                    {"stepInfo", "到店后与店长沟通，说明来意。活动介绍见 www.example.com/intro"},
                    {"stepAttach", "门店|step/wide.png"}},
        QJsonObject{{"stepNo", "2"},
                    {"stepInfo", "张贴海报并拍照，照片需清晰完整。"},
                    {"stepAttach", "a|step/a.png,b|step/b.png,c|step/c.png,d|step/d.png"}},
        QJsonObject{{"stepNo", "3"}, {"stepInfo", "提交工单。"}}};
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}
}  // namespace

class TaskDetailGalleryTest : public DetailFixture {
protected:
    void SetUp() override {
        DetailFixture::SetUp();
        // wide.png gets a 400x200 blue picture; every other step path gets a 120-square green one.
        backend->route("/img/step/*", [](const backend::Request& request) {
            const bool wide = request.path.endsWith("wide.png");
            return backend::Response::bytes(
                testImages::pngBytes(wide ? QSize(400, 200) : QSize(120, 120),
                                     wide ? QColor("#3BA5F5") : QColor("#52C41A")),
                "image/png");
        });
    }
    QJsonObject richDescription() {
        return QJsonObject{
            {"busiProfile",
             "到指定门店完成推广，按步骤拍照提交。详情 http://www.example.com/rules"},
            {"busiStep", steps()},
            {"busiVideo", "http://v.example/video.html"},
            {"busiNotice", "请勿重复提交；照片不得翻拍。"},
            {"busiStandard", "照片清晰，海报完整可见。"},
            {"busiImgUrl", backend->baseUrl() + "img/"},
            {"busiAttachment",
             QJsonArray{QJsonObject{{"title", "任务说明.txt"}, {"url", "http://x/a.txt"}},
                        QJsonObject{{"title", "海报样张.png"}, {"url", "http://x/b.png"}}}}};
    }
};

TEST_F(TaskDetailGalleryTest, MarketModeDescriptionStepsAndMaterials) {
    OrderDetailViewController* detail = open(marketTask(), richDescription());
    ui::waitForRequestsToFinish();
    EXPECT_FALSE(saveToGallery(window, "taskdetail_market").isEmpty());
    scrollPastHeader(detail);
    // The steps' pictures come from the image loader after the rows show.
    ASSERT_TRUE(ui::waitUntil([&] {
        const QList<StepDetailCell*> steps = detail->view()->findChildren<StepDetailCell*>();
        return std::any_of(steps.begin(), steps.end(), ui::isShown) &&
               std::all_of(steps.begin(), steps.end(), [](const StepDetailCell* step) {
                   const QList<QLabel*> pictures = step->pictureViews();
                   return !ui::isShown(step) ||
                          std::none_of(pictures.begin(), pictures.end(),
                                       [](const QLabel* p) { return p->pixmap().isNull(); });
               });
    }));
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "taskdetail_steps").isEmpty());
    // tapText reports whether the text was found and tapped.
    ASSERT_TRUE(tapText("资料下载"));
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "taskdetail_materials").isEmpty());
}

TEST_F(TaskDetailGalleryTest, GrabbedModeAndShareSheet) {
    // The clock stands still, so the time left reads the same in every run.
    Clock::setNowForTesting(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)));
    // The deadline is 2 days, 3 hours and 5 minutes after the fixed now, so the time left shows
    // that amount.
    auto model = grabbedTask(
        Clock::now().addDays(2).addSecs(3 * 3600 + 300).toString("yyyy/MM/dd HH:mm:ss"));
    open(model, richDescription());
    EXPECT_FALSE(saveToGallery(window, "taskdetail_grabbed").isEmpty());
    // Queued after the page opens but before the tap that asks for it.
    backend->replyEnvelope(
        "MobileBusi/GetShareInfoResponse", 0, "",
        QJsonArray{QJsonObject{{"type", "100901"}, {"linkUrl", "http://s/$pId$"}, {"title", "t"}}});
    ui::tap(window->findChild<QPushButton*>("shareButton"));
    ASSERT_TRUE(ui::waitUntil([&] { return shows("分享到"); }));
    EXPECT_FALSE(saveToGallery(window, "taskdetail_share").isEmpty());
}

TEST_F(TaskDetailGalleryTest, PromotionAreaMapWithOutlineAndNotice) {
    const QPointF centre = MapPoint::fromCoordinate({39.915, 116.404});
    QStringList points;
    // 36 points, one every 10 degrees, trace an ellipse 30000 by 22000 map units around the
    // centre.
    for (int i = 0; i < 36; ++i) {
        const double a = i * 10 * 3.14159265 / 180;
        points.append(QString("%1,%2")
                          .arg(centre.x() + std::cos(a) * 30000)
                          .arg(centre.y() + std::sin(a) * 22000));
    }
    backend->route("/map/district", [points](const backend::Request&) {
        return backend::Response::json(QJsonObject{
            {"status", 0},
            {"result", QJsonObject{{"center", QJsonObject{{"lat", 39.915}, {"lng", 116.404}}},
                                   {"paths", QJsonArray{points.join(';')}}}}});
    });
    auto* map = new MapViewController();
    map->setAreaLists("131,289");
    navigation->pushViewController(map, false);
    ASSERT_TRUE(ui::waitUntil([&] { return !map->mapView()->overlays().isEmpty(); }));
    EXPECT_FALSE(saveToGallery(window, "taskdetail_map").isEmpty());
    ui::tap(map->topView());
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "taskdetail_map_cities").isEmpty());

    // The second map opens with the stored city set to "0" and a single area code.
    UserDefaults::standardUserDefaults().setObject("0", "CityID");
    auto* outside = new MapViewController();
    outside->setAreaLists("131");
    navigation->pushViewController(outside, false);
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "taskdetail_map_outside").isEmpty());
}
