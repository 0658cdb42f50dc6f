/*
 * Checks the steps row of the task detail screen. The fixture's backend serves generated PNGs
 * under "/img/". Each test opens a task whose busiStep is a JSON text of steps, waits for the
 * OrderStepCell to be shown, then inspects its StepDetailCell rows. The first test checks picture
 * layout against the number of pictures and, for a single picture, the size of the served image.
 * The second covers the timeline masks, the tappable links and the photo viewer opened from a
 * tile.
 */
#include "platform/NotificationCenter.h"
#include "services/KRMultiplePhotoBrower.h"
#include "support/TestImages.h"
#include "taskdetail/DetailFixture.h"
#include "taskdetail/OrderStepCell.h"
#include "taskdetail/StepDetailCell.h"

// Extends DetailFixture with a picture route, a counter of picture requests and a helper that
// opens a task showing given steps.
class OrderStepCellTest : public DetailFixture {
protected:
    void SetUp() override {
        DetailFixture::SetUp();
        // The file name picks the reply: "wide.png" 400x200, "tall.png" 200x400, "broken.png"
        // bytes that are not an image, and anything else a 120x120 square.
        backend->route("/img/*", [this](const backend::Request& request) {
            // Counts every picture request, including the one for the broken picture.
            ++pictureRequests;
            // section('/', -1) keeps the text after the last slash, so "/img/wide.png" gives
            // "wide.png".
            const QString name = request.path.section('/', -1);
            QSize size(120, 120);
            if (name == "wide.png") size = QSize(400, 200);
            if (name == "tall.png") size = QSize(200, 400);
            if (name == "broken.png") return backend::Response::bytes("not a picture", "image/png");
            return backend::Response::bytes(testImages::pngBytes(size, QColor("#52C41A")),
                                            "image/png");
        });
    }
    // Opens a task whose steps row holds the steps and returns its step rows once built.
    QList<StepDetailCell*> openSteps(const QJsonArray& steps) {
        // busiStep is sent as a JSON text, and busiImgUrl points the step pictures at the route
        // above.
        QJsonObject info{{"busiStep", QString::fromUtf8(QJsonDocument(steps).toJson())},
                         {"busiImgUrl", backend->baseUrl() + "img/"}};
        detail = open(marketTask(), info);
        scrollPastHeader(detail);
        OrderStepCell* cell = nullptr;
        // Only the first OrderStepCell in the window is used, and it must be shown, not just
        // created.
        EXPECT_TRUE(ui::waitUntil([&] {
            const auto cells = window->findChildren<OrderStepCell*>();
            cell = cells.isEmpty() ? nullptr : cells.first();
            return cell && ui::isShown(cell);
        }));
        // An empty list comes back if no cell appeared, so the callers' size checks fail instead
        // of crashing.
        return cell ? cell->stepCells() : QList<StepDetailCell*>();
    }
    OrderDetailViewController* detail = nullptr;
    int pictureRequests = 0;
};

TEST_F(OrderStepCellTest, PicturesAreLaidOutByTheirNumberAndTheSizeOfASinglePicture) {
    // The tile side for a 375-point-wide screen.
    const qreal s = 70;  // 375 points wide
    struct Case {
        const char* attach;  // nullptr: no "stepAttach"
        int pictures;
        QSize single;  // the single picture's frame once its size is known
        qreal height;
    };
    // Attach strings are comma-separated name|path entries. Empty entries and one without a path
    // are skipped, and text after the path is ignored. A single picture takes its aspect: 400x200
    // becomes 140x70, 200x400 becomes 70x140, and square or undecodable ones 140x140.
    const Case cases[] = {
        {"", 0, {}, 0},
        {",", 0, {}, 0},
        {"a|wide.png", 1, {140, 70}, 70},
        {"a|tall.png", 1, {70, 140}, 140},
        {"a|square.png", 1, {140, 140}, 140},
        {"a|broken.png", 1, {140, 140}, 140},
        {"a|x.png,,b|y.png", 2, {}, s},
        {"a|x.png,b|y.png,c|z.png", 3, {}, s},
        {"a|x.png,b|y.png,c|z.png,d|w.png", 4, {}, 2 * s + 8},
        {"a|x.png,nopath,c|z.png|extra", 3, {}, s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attach);
        const QList<StepDetailCell*> steps = openSteps(
            {QJsonObject{{"stepNo", "1"}, {"stepInfo", "步骤"}, {"stepAttach", c.attach}}});
        ASSERT_EQ(steps.size(), 1);
        StepDetailCell* step = steps.first();
        // A single picture's frame changes once its image has loaded, so the test waits for the
        // final size.
        if (c.single.isValid()) {
            ASSERT_TRUE(ui::waitUntil([&] {
                const auto views = step->pictureViews();
                return views.size() == 1 && views.first()->size() == c.single;
            }));
        }
        EXPECT_EQ(step->pictureViews().size(), c.pictures);
        EXPECT_EQ(step->imgViewHeight(), c.height);
        // The label bottom is the picture height plus 15, or 10 when there are no pictures.
        EXPECT_EQ(step->labelBottom(), c.pictures ? c.height + 15 : 10);
        EXPECT_EQ(ui::isShown(step->imgView()), c.pictures > 0);
        // Tiles run three to a row with an 8-point gap. For four pictures the last tile is at
        // column 0, row 1, so at (0, 78), and the height is 2 × 70 + 8 = 148.
        if (c.pictures > 1) {
            const auto views = step->pictureViews();
            EXPECT_EQ(views.last()->geometry(),
                      QRect(int(((c.pictures - 1) % 3) * (s + 8)),
                            int(((c.pictures - 1) / 3) * (s + 8)), int(s), int(s)));
        }
        navigation->popToRootViewController(false);
        ui::processEvents();
    }
}

TEST_F(OrderStepCellTest, StepsShowTheirTimelineCoversAndOpenTheViewerAtTheTappedPicture) {
    const QList<StepDetailCell*> steps =
        openSteps({QJsonObject{{"stepNo", "1"}, {"stepInfo", "看 www.a.com 和 http://b.cn/x"}},
                   QJsonObject{{"stepNo", "2"}, {"stepAttach", "a|x.png,b|y.png,c|z.png"}},
                   QJsonObject{{"stepNo", "3"}}});
    ASSERT_EQ(steps.size(), 3);
    // The top mask shows only on the first step and the bottom mask only on the last, while a
    // middle step shows neither.
    EXPECT_TRUE(steps[0]->topMaskView()->isVisibleTo(steps[0]));
    EXPECT_FALSE(steps[0]->bottomMaskView()->isVisibleTo(steps[0]));
    EXPECT_FALSE(steps[1]->topMaskView()->isVisibleTo(steps[1]));
    EXPECT_FALSE(steps[1]->bottomMaskView()->isVisibleTo(steps[1]));
    EXPECT_TRUE(steps[2]->bottomMaskView()->isVisibleTo(steps[2]));
    // The number label shows the step's stepNo text.
    EXPECT_EQ(steps[2]->setpNumLabel()->text(), "3");

    // Each link posts its own text.
    NotificationRecorder links({"LinkAccess"});
    TappableRangeLabel* info = steps[0]->stepInfoLabel();
    ASSERT_EQ(info->selectableRanges().size(), 2);
    // Each link is tapped at the centre of its own rectangle.
    for (const auto& range : info->selectableRanges())
        ui::tapAt(info, info->rectForRange(range).center());
    ASSERT_EQ(links.count("LinkAccess"), 2);
    EXPECT_EQ(links.posts[0].object.toString(), "www.a.com");
    EXPECT_EQ(links.posts[1].object.toString(), "http://b.cn/x");

    // The third tile opens the viewer at index 2 with every picture of the step.
    const auto tiles = steps[1]->pictureViews();
    ASSERT_EQ(tiles.size(), 3);
    ui::tap(tiles[2]);
    KRMultiplePhotoBrower* viewer = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] {
        viewer = window->findChild<KRMultiplePhotoBrower*>();
        return viewer != nullptr;
    }));
    // The viewer opens at the tapped tile's index and gets every picture of the step, with the
    // image base in front of each path.
    EXPECT_EQ(viewer->selectIndex(), 2);
    const QString base = backend->baseUrl() + "img/";
    EXPECT_EQ(viewer->imgURLs(), QStringList({base + "x.png", base + "y.png", base + "z.png"}));
}
