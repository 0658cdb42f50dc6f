/*
 * Tests the multi-picture browser that KRMultiplePhotoBrower::showImageWithUrls opens over a list
 * of addresses and their source views. It covers paging, the "n/total" title, the fly-in and
 * fly-back animations, and saving the current picture to the photo album. The fixture serves five
 * PNGs and places five 60×60 source views in a row. Pages are 375 px wide, so page i sits at pager
 * value 375 * i. animateOnClock drives animations from a test clock, so clock->advanceBy can check
 * geometry at exact milliseconds. PhotoAlbum's writer can be replaced so a save's completion is
 * held and finished later by the test.
 */
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "platform/Application.h"
#include "platform/FitImageView.h"
#include "services/KRMultiplePhotoBrower.h"
#include "services/KRPhotoBrower.h"
#include "services/KRPhotoBrowerCell.h"
#include "services/PhotoBrowserFixture.h"

class KRMultiplePhotoBrowerTest : public PhotoBrowserFixture {
protected:
    // Five pictures side by side on the screen, each served by the back end.
    void SetUp() override {
        PhotoBrowserFixture::SetUp();
        const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
        for (int i = 0; i < 5; ++i) {
            // Picture sizes run 100×100, 150×100, 200×100, 250×100 and 300×100, each with a colour
            // of its own.
            const QSize size(100 + 50 * i, 100);
            urls.append(serve(QString("p%1.png").arg(i), png(picture(size, colors[i]))));
            // Views sit at x = 10, 80, 150, 220 and 290 with y = 300, each 60×60. For example,
            // views[2] is (150, 300, 60, 60).
            views.append(sourceView(QRect(10 + 70 * i, 300, 60, 60), size, colors[i]));
        }
    }
    // Looked up afresh on each call, so it returns null once the browser has been deleted.
    KRMultiplePhotoBrower* browser() const { return window->findChild<KRMultiplePhotoBrower*>(); }
    QScrollBar* pager() const { return browser()->collectionView()->horizontalScrollBar(); }
    QString label() const { return browser()->titleLabel()->text(); }
    // Press at (200, 300), move halfway, then the full distance, then release. A negative dx drags
    // towards the next page.
    void swipe(int dx) {
        QWidget* viewport = browser()->collectionView()->viewport();
        const QPoint start(200, 300);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QTest::mouseMove(viewport, start + QPoint(dx / 2, 0));
        QTest::mouseMove(viewport, start + QPoint(dx, 0));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(dx, 0));
        ui::processEvents();
    }

    // Where the flying picture is going.
    QRect flightEnd() const {
        // Returns an empty rectangle when the flying view has no animation.
        auto* flight = flyingView()->findChild<QPropertyAnimation*>();
        return flight ? flight->endValue().toRect() : QRect();
    }

    QStringList urls;
    QList<QLabel*> views;
};

TEST_F(KRMultiplePhotoBrowerTest, OpensOnTheTappedPicture) {
    // Index 2 is the third picture, so the title reads "3/5" and the pager sits at 2 * 375 = 750.
    KRMultiplePhotoBrower::showImageWithUrls(urls, views, 2);
    ASSERT_NE(browser(), nullptr);
    EXPECT_EQ(label(), "3/5");
    EXPECT_EQ(pager()->value(), 2 * 375);
    EXPECT_EQ(browser()->endTempFrame(), KRPhotoBrower::fittedRect(views[2]));
    EXPECT_TRUE(browser()->collectionView()->isVisible());
    EXPECT_EQ(browser()->titleLabel()->geometry(), QRect(0, 20, 375, 44));
    EXPECT_EQ(browser()->saveButton()->geometry(), QRect(280, 617, 75, 30));
    EXPECT_EQ(browser()->saveButton()->text(), "保  存");
    ASSERT_EQ(browser()->cells().size(), 5);
    ASSERT_TRUE(ui::waitUntil([&] {
        // The fifth cell getting its served 300×100 picture shows pages other than the open one
        // load too.
        return browser()->cells()[4]->targetImgView()->pixmap().size() == QSize(300, 100);
    }));
}

TEST_F(KRMultiplePhotoBrowerTest, StartIndexIsKeptWithinThePictures) {
    struct Case {
        QStringList urls;
        // Out-of-range indices are clamped: 9 shows the last of five pictures and -3 the first.
        qint64 index;
        QString label;
    } cases[] = {{urls.mid(0, 1), 0, "1/1"},
                 {urls, 9, "5/5"},
                 {urls, -3, "1/5"},
                 {urls.mid(0, 3), 2, "3/3"}};
    for (const Case& c : cases) {
        // Only one source view is given, whatever the number of addresses.
        KRMultiplePhotoBrower::showImageWithUrls(c.urls, views.mid(0, 1), c.index);
        ASSERT_NE(browser(), nullptr);
        EXPECT_EQ(label(), c.label);
        // A tap on the title closes the browser; the wait makes sure it is gone before the next
        // case opens one.
        ui::tap(browser()->titleLabel());
        ASSERT_TRUE(ui::waitUntil([&] { return browser() == nullptr; }));
    }
    // An empty address list opens no browser at all.
    KRMultiplePhotoBrower::showImageWithUrls({}, views, 0);
    EXPECT_EQ(browser(), nullptr);
}

TEST_F(KRMultiplePhotoBrowerTest, LabelFollowsTheSwipes) {
    KRMultiplePhotoBrower::showImageWithUrls(urls, views, 0);
    // A 200 px swipe turns the page, a 40 px one snaps back, and a swipe before the first page
    // bounces back to value 0.
    swipe(-200);
    EXPECT_EQ(label(), "2/5");
    EXPECT_EQ(pager()->value(), 375);
    swipe(-40);
    EXPECT_EQ(label(), "2/5") << "a short swipe settles back";
    EXPECT_EQ(pager()->value(), 375);
    swipe(200);
    EXPECT_EQ(label(), "1/5");
    swipe(300);
    EXPECT_EQ(label(), "1/5") << "a bounce before the first page keeps it";
    EXPECT_EQ(pager()->value(), 0);

    // The title follows the page at value / 375 rounded down, plus one: 749 gives "2/5" and 750
    // gives "3/5", whichever way the pager moves.
    pager()->setValue(2 * 375 - 1);
    EXPECT_EQ(label(), "2/5") << "forward: the number changes when the next page has arrived";
    pager()->setValue(2 * 375);
    EXPECT_EQ(label(), "3/5");
    pager()->setValue(2 * 375 - 1);
    EXPECT_EQ(label(), "2/5") << "back: the number changes as soon as the page leaves";
    // selectIndex counts from zero, so "2/5" is index 1.
    EXPECT_EQ(browser()->selectIndex(), 1);
}

TEST_F(KRMultiplePhotoBrowerTest, ClosingFliesTheCurrentPictureIntoItsView) {
    KRMultiplePhotoBrower::showImageWithUrls(urls, views, 1);
    // The fitted rectangle of the page the browser opened on, index 1. The closing flight starts
    // from here even after the swipe.
    const QRectF startFitted = browser()->endTempFrame();
    swipe(-200);
    EXPECT_EQ(label(), "3/5");
    animateOnClock();
    ui::tapAt(browser()->collectionView()->viewport(), QPoint(100, 100));
    QLabel* flying = qobject_cast<QLabel*>(flyingView());
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->geometry(), startFitted.toRect()) << "from the start page's rectangle";
    // 200×100 is the picture served for index 2, the page reached by the swipe.
    EXPECT_EQ(flying->pixmap().size(), QSize(200, 100)) << "with the current page's picture";
    // (150, 300, 60, 60) is views[2], the view of the current page rather than of the start page.
    EXPECT_EQ(flightEnd(), QRect(150, 300, 60, 60)) << "into the current page's view";
    EXPECT_FALSE(browser()->collectionView()->isVisible());
    // One millisecond before the flight ends the browser is still shown; it ends at exactly
    // kFlightMs.
    clock->advanceBy(KRPhotoBrower::kFlightMs - 1);
    EXPECT_TRUE(browser()->isVisible()) << "fading for 0.3 s";
    clock->advanceBy(1);
    EXPECT_EQ(flying->geometry(), QRect(150, 300, 60, 60));
    ASSERT_TRUE(ui::waitUntil([&] { return browser() == nullptr && flyingView() == nullptr; }));
}

TEST_F(KRMultiplePhotoBrowerTest, PageWithoutSourceViewShrinksIntoTheCentre) {
    // Only two views are given, so page index 2 has no view to fly back into.
    KRMultiplePhotoBrower::showImageWithUrls(urls, views.mid(0, 2), 1);
    swipe(-200);
    EXPECT_EQ(label(), "3/5");
    animateOnClock();
    ui::tap(browser()->titleLabel());
    ASSERT_NE(flyingView(), nullptr);
    // A zero-size rectangle at the screen centre: 375 / 2 = 187 and 667 / 2 = 333, rounded down.
    EXPECT_EQ(flightEnd(), QRect(187, 333, 0, 0));
    clock->advanceBy(KRPhotoBrower::kFlightMs);
    ASSERT_TRUE(ui::waitUntil([&] { return browser() == nullptr; }));
}

TEST_F(KRMultiplePhotoBrowerTest, OpeningFliesFromTheTappedView) {
    animateOnClock();
    KRMultiplePhotoBrower::showImageWithUrls(urls, views, 3);
    QWidget* flying = flyingView();
    ASSERT_NE(flying, nullptr);
    // The flight starts from views[3] at (220, 300).
    EXPECT_EQ(flying->geometry(), QRect(220, 300, 60, 60));
    EXPECT_FALSE(browser()->collectionView()->isVisible());
    const QRect fitted = browser()->endTempFrame().toRect();
    // Ease-in: half the time covers about a third of the way.
    clock->advanceBy(KRPhotoBrower::kFlightMs / 2);
    // Width progress from the 60 px view to the fitted width must be 0.32 ± 0.03 at half time.
    EXPECT_NEAR(double(flying->width() - 60) / (fitted.width() - 60), 0.32, 0.03);
    clock->advanceBy(KRPhotoBrower::kFlightMs / 2 - 1);
    EXPECT_FALSE(browser()->collectionView()->isVisible());
    clock->advanceBy(1);
    EXPECT_EQ(flying->geometry(), fitted);
    EXPECT_TRUE(browser()->collectionView()->isVisible());
    ASSERT_TRUE(ui::waitUntil([&] { return flyingView() == nullptr; }));
}

TEST_F(KRMultiplePhotoBrowerTest, SavingFetchesTheCurrentPictureOnceAtATime) {
    // The replaced writer records each image and holds its completion until the test calls it.
    QList<PhotoAlbum::Completion> pending;
    QList<QImage> written;
    PhotoAlbum::setWriterForTesting([&](const QImage& image, PhotoAlbum::Completion done) {
        written.append(image);
        pending.append(done);
    });
    KRMultiplePhotoBrower::showImageWithUrls(urls, views, 2);
    ASSERT_TRUE(
        ui::waitUntil([&] { return !browser()->cells()[2]->targetImgView()->pixmap().isNull(); }));
    // The address gives another picture now: the page's copy is not what is saved.
    serve("p2.png", png(picture(QSize(120, 90), Qt::magenta)));
    ui::tap(browser()->saveButton());
    ASSERT_TRUE(ui::waitUntil([&] { return written.size() == 1; }));
    EXPECT_EQ(written[0].size(), QSize(120, 90));
    // isSaving stays true until the held completion is called.
    EXPECT_TRUE(browser()->isSaving());

    ui::tap(browser()->saveButton());
    // Waiting for a request to the address, then one more round of events, gives a stray second
    // fetch time to reach the writer.
    ASSERT_TRUE(ui::waitUntil([&] { return backend->requests("/images/p2.png").size() >= 1; }));
    ui::processEvents();
    EXPECT_EQ(written.size(), 1) << "a tap while a write runs is ignored";

    // Finishing the held write with true ends saving and shows the success toast; a later write
    // finished with false shows the failure toast.
    pending.takeFirst()(true);
    EXPECT_FALSE(browser()->isSaving());
    EXPECT_TRUE(ui::toasts().contains("保存图片成功"));
    ui::tap(browser()->saveButton());
    ASSERT_TRUE(ui::waitUntil([&] { return written.size() == 2; }));
    pending.takeFirst()(false);
    EXPECT_TRUE(ui::toasts().contains("保存图片失败"));
}

TEST_F(KRMultiplePhotoBrowerTest, PictureThatCannotBeHadIsNotSaved) {
    const QString broken = serve("broken.png", "<html>not a picture</html>", "text/html");
    const QString empty = serve("empty.png", QByteArray());
    // An HTML body, an empty body and an address with no route: none of them may reach the album
    // or raise any toast.
    KRMultiplePhotoBrower::showImageWithUrls({broken, empty, backend->baseUrl() + "images/none"},
                                             views, 0);
    for (int page = 0; page < 3; ++page) {
        browser()->setSelectIndex(page);
        // The log is cleared so the wait below sees the save's own fetch and not an earlier page
        // load.
        backend->clearLog();
        ui::tap(browser()->saveButton());
        ASSERT_TRUE(ui::waitUntil([&] { return !backend->requests().isEmpty(); }));
        ui::processEvents();
    }
    ui::processEvents();
    EXPECT_TRUE(albumPictures().isEmpty());
    EXPECT_TRUE(ui::toasts().isEmpty());
}

TEST_F(KRMultiplePhotoBrowerTest, WithoutAlbumPermissionNothingIsFetched) {
    PhotoAlbum::setAuthorizationStatusForTesting(PhotoAlbum::AuthorizationStatus::Denied);
    KRMultiplePhotoBrower::showImageWithUrls(urls, views, 0);
    // The five requests are the page loads. The log is cleared after them, so any later request
    // could only come from saving.
    ASSERT_TRUE(ui::waitUntil([&] { return backend->requests().size() == 5; }));
    backend->clearLog();
    ui::tap(browser()->saveButton());
    EXPECT_NE(ui::findByText(browser(), "未设置相册访问权限，需要到系统【设置】中设置权限"),
              nullptr);
    ui::tap(button("去设置"));
    // The alert's settings button opens exactly "app-settings:".
    EXPECT_EQ(Application::shared().openedURLs(), QList<QUrl>{QUrl("app-settings:")});
    ui::processEvents();
    EXPECT_TRUE(backend->requests().isEmpty());
    EXPECT_TRUE(albumPictures().isEmpty());
}

// A browser that goes while it flies in (its window closes it) leaves no flying picture on
// the window, and its end of flight touches nothing of it.
TEST_F(KRMultiplePhotoBrowerTest, ABrowserGoneMidFlightLeavesNoFlyingPicture) {
    animateOnClock();
    KRMultiplePhotoBrower::showImageWithUrls(urls, views, 1);
    ASSERT_NE(flyingView(), nullptr);
    clock->advanceBy(KRPhotoBrower::kFlightMs / 2);
    // The browser is deleted at half flight; the rest of the flight must then end without leaving
    // its picture on the window.
    delete browser();
    clock->advanceBy(KRPhotoBrower::kFlightMs);
    ASSERT_TRUE(ui::waitUntil([&] { return flyingView() == nullptr; }));
    EXPECT_EQ(browser(), nullptr);

    // The same while it flies back after a tap that closes it.
    KRMultiplePhotoBrower::showImageWithUrls(urls, views, 1);
    // The whole fly-in runs first, so the second deletion happens during the fly-back.
    clock->advanceBy(KRPhotoBrower::kFlightMs);
    ASSERT_TRUE(ui::waitUntil([&] { return flyingView() == nullptr; }));
    ui::tap(browser()->titleLabel());
    ASSERT_NE(flyingView(), nullptr);
    clock->advanceBy(KRPhotoBrower::kFlightMs / 2);
    delete browser();
    clock->advanceBy(KRPhotoBrower::kFlightMs);
    ASSERT_TRUE(ui::waitUntil([&] { return flyingView() == nullptr; }));
}

// A picture whose save ends after the user closed the browser is still reported.
TEST_F(KRMultiplePhotoBrowerTest, ASaveEndingAfterTheBrowserClosedIsReported) {
    QList<PhotoAlbum::Completion> pending;
    PhotoAlbum::setWriterForTesting(
        [&](const QImage&, PhotoAlbum::Completion done) { pending.append(done); });
    KRMultiplePhotoBrower::showImageWithUrls(urls, views, 0);
    ui::tap(browser()->saveButton());
    ASSERT_TRUE(ui::waitUntil([&] { return pending.size() == 1; }));
    ui::tap(browser()->titleLabel());
    ASSERT_TRUE(ui::waitUntil([&] { return browser() == nullptr; }));
    pending.takeFirst()(true);
    // The success toast still appears although no browser is left.
    EXPECT_TRUE(ui::toasts().contains("保存图片成功"));
}
