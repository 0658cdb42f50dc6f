/*
 * Tests JobCycleView, a 375 by 146 banner carousel that keeps its scroll view at offset 375 and
 * changes the pictures around the centre. The fixture builds each carousel in a fresh window and
 * records the indexes passed to its banner click callback. drag fakes a swipe with a press, ten
 * moves and a release on the scroll viewport. The tests cover the 3000 ms timer stepping and
 * wrapping, swipes wrapping both ways and restarting the timer, taps logging an analytics event
 * and reporting the shown index, and pictures loaded from the test backend with a placeholder for
 * empty addresses.
 */
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "HomeOrderFixtures.h"
#include "kits/AnalyticsKit.h"
#include "market/JobCycleView.h"
#include "platform/PageControl.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"
#include "services/AppImages.h"
#include "support/AppTest.h"

using homeFixtures::png;
using homeFixtures::shownColour;

class JobCycleViewTest : public AppTest {
protected:
    // clicks is cleared on each call, so a test that makes a second carousel sees only that
    // carousel's taps.
    JobCycleView* carousel(const QStringList& urls) {
        Window* window = makeWindow();
        auto* view = new JobCycleView(QRect(0, 0, 375, 146), urls, window);
        view->show();
        clicks.clear();
        view->setBannerClick([this](qint64 index) { clicks.append(index); });
        return view;
    }
    static QStringList four() {
        return {"http://h/1.png", "http://h/2.png", "http://h/3.png", "http://h/4.png"};
    }
    // A horizontal drag across the carousel by dx points.
    static void drag(JobCycleView* view, int dx) {
        QWidget* port = view->scroll()->viewport();
        const QPoint start(180, 70);
        QTest::mousePress(port, Qt::LeftButton, {}, start);
        // Ten moves of dx * step / 10 with the left button held, so dx 200 moves 20, 40, up to
        // 200. The release then lands exactly at start + dx.
        for (int step = 1; step <= 10; ++step) {
            QMouseEvent move(QEvent::MouseMove, start + QPoint(dx * step / 10, 0),
                             port->mapToGlobal(start + QPoint(dx * step / 10, 0)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(port, &move);
        }
        QTest::mouseRelease(port, Qt::LeftButton, {}, start + QPoint(dx, 0));
    }
    QList<qint64> clicks;
};

TEST_F(JobCycleViewTest, StepsEveryThreeSecondsAndWrapsToTheFirstPicture) {
    JobCycleView* view = carousel(four());
    EXPECT_EQ(view->timer()->interval(), 3000);
    EXPECT_TRUE(view->timer()->isActive());
    // Before any step the view rests at offset 375, one full width in.
    EXPECT_EQ(view->scroll()->contentOffset(), QPointF(375, 0));
    EXPECT_EQ(view->pageControl()->numberOfPages(), 4);
    // The page control is 60 by 20, placed 10 points in from the right edge and flush with the
    // bottom: x = 375 − 70 = 305, y = 146 − 20 = 126.
    EXPECT_EQ(view->pageControl()->geometry(), QRect(375 - 70, 146 - 20, 60, 20));
    view->autoScroll();
    EXPECT_EQ(view->currentIndex(), 1);
    EXPECT_EQ(view->pageControl()->currentPage(), 1);
    // The centre image is tagged with the index it shows.
    EXPECT_EQ(ViewTag::tag(view->centerImageView()), 1);
    // After a step the offset is back at 375, so the content is recentred rather than left
    // scrolled.
    EXPECT_EQ(view->scroll()->contentOffset(), QPointF(375, 0));
    // Three more steps go to 2, then 3, then wrap from the last of four pictures back to 0.
    for (int i = 0; i < 3; ++i) view->autoScroll();
    EXPECT_EQ(view->currentIndex(), 0);

    // The timer goes with its carousel.
    const QPointer<QTimer> timer = view->timer();
    delete view;
    // QPointer goes null when the timer is destroyed, which shows that deleting the carousel also
    // deletes its timer.
    EXPECT_TRUE(timer.isNull());
}

TEST_F(JobCycleViewTest, SwipesWrapBothWaysAndRestartTheTimerWhenLifted) {
    JobCycleView* view = carousel(four());
    // Dragging right by 200 from index 0 brings in the previous picture, which wraps round to
    // index 3.
    drag(view, 200);
    ASSERT_TRUE(ui::waitUntil([&] { return view->currentIndex() == 3; }));
    EXPECT_EQ(view->pageControl()->currentPage(), 3);
    EXPECT_TRUE(view->timer()->isActive());
    // More than 2500 ms remaining shows the timer was started again on release, not left counting
    // down.
    EXPECT_GT(view->timer()->remainingTime(), 2500);
    EXPECT_EQ(view->scroll()->contentOffset(), QPointF(375, 0));
    EXPECT_TRUE(clicks.isEmpty());

    drag(view, -200);
    ASSERT_TRUE(ui::waitUntil([&] { return view->currentIndex() == 0; }));
    // A short drag that ends on the centre changes nothing.
    drag(view, 30);
    ui::processEvents();
    EXPECT_EQ(view->currentIndex(), 0);
    EXPECT_TRUE(view->timer()->isActive());
}

TEST_F(JobCycleViewTest, TapsLogTheirBannerAndReportTheIndexShown) {
    // Five addresses, and two steps land on index 2.
    JobCycleView* view = carousel(four() << "http://h/5.png");
    view->autoScroll();
    view->autoScroll();
    ui::tap(view->centerImageView());
    EXPECT_EQ(clicks, QList<qint64>{2});
    ASSERT_EQ(AnalyticsKit::events().size(), 1);
    EXPECT_EQ(AnalyticsKit::events()[0].name, "click_banner");
    // The label is banner followed by the index plus one, so index 2 logs banner3.
    EXPECT_EQ(AnalyticsKit::events()[0].label, "banner3");
    view->autoScroll();
    view->autoScroll();
    ui::tap(view->centerImageView());
    EXPECT_EQ(clicks, (QList<qint64>{2, 4}));
    // After two more steps the index is 4, and this second event carries an empty label.
    EXPECT_EQ(AnalyticsKit::events()[1].label, "");
}

TEST_F(JobCycleViewTest, PicturesLoadEscapedAndEmptyAddressesShowThePlaceholder) {
    // Every request under /images/ is answered with a blue PNG.
    backend->route("/images/*", [](const backend::Request&) { return png(Qt::blue); });
    // The placeholder is sampled at the same pixel as the shown images below, so a match means the
    // placeholder is on screen.
    const QColor placeholder = AppImages::imageNamed("banner_defaule").toImage().pixelColor(10, 10);
    JobCycleView* view = carousel({backend->baseUrl() + "images/横幅 一.png", ""});
    ASSERT_TRUE(
        ui::waitUntil([&] { return shownColour(view->centerImageView()) == QColor(Qt::blue); }));
    const QString path = backend->requests().last().path;
    // The file name with a space and non-ASCII characters must reach the server either decoded as
    // is or with the space percent-encoded.
    EXPECT_TRUE(path.endsWith("横幅 一.png") || path.contains("%20")) << path.toStdString();
    // The second address is empty, so the right-hand image, the next picture, shows the
    // placeholder.
    EXPECT_EQ(view->rightImageView()->pixmap().toImage().pixelColor(10, 10), placeholder);
    ui::tap(view->centerImageView());
    view->autoScroll();
    ui::tap(view->centerImageView());
    // Taps report 0 and then 1, even though picture 1 has no address.
    EXPECT_EQ(clicks, (QList<qint64>{0, 1}));

    // No address at all still makes a working carousel of one placeholder.
    JobCycleView* empty = carousel({});
    // An empty list still yields one image, and stepping stays on index 0.
    EXPECT_EQ(empty->imageCount(), 1);
    empty->autoScroll();
    EXPECT_EQ(empty->currentIndex(), 0);
}
