/*
 * Tests the single-picture browser KRPhotoBrower on a 375×667 screen. It checks how the picture is
 * fitted to the screen and how it flies from its source view and back while the backdrop and
 * browser fade. It also checks that a remote picture replaces the source picture, that local files
 * are read, and that saving follows the album's permission. Animations run on the fixture's test
 * clock, so `opacity` and `progress` can measure state at half the flight. Each case closes the
 * browser by a tap and waits until it is gone before the next one opens.
 */
#include <QGraphicsOpacityEffect>

#include "platform/Application.h"
#include "platform/FitImageView.h"
#include "services/KRPhotoBrower.h"
#include "services/PhotoBrowserFixture.h"
#include "support/WarningRecorder.h"

namespace {
double opacity(QWidget* view) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    // A view with no opacity effect counts as fully opaque.
    return effect ? effect->opacity() : 1.0;
}
// How far a value has gone from `from` to `to`, from 0 to 1.
double progress(int value, int from, int to) {
    // For example, progress(200, 80, 375) = 120 / 295 ≈ 0.41.
    return double(value - from) / double(to - from);
}
}  // namespace

class KRPhotoBrowerTest : public PhotoBrowserFixture {
protected:
    KRPhotoBrower* browser() const { return window->findChild<KRPhotoBrower*>(); }
    bool closed() const { return browser() == nullptr; }
};

TEST_F(KRPhotoBrowerTest, FittedRectangleFollowsThePictureProportions) {
    struct Case {
        QSize picture;  // invalid: a view without a picture
        QRectF fitted;
    } cases[] = {
        {QSize(400, 100), QRectF(0, (667 - 93.75) / 2, 375, 93.75)},
        {QSize(100, 400), QRectF((375 - 166.75) / 2, 0, 166.75, 667)},
        {QSize(375, 667), QRectF(0, 0, 375, 667)},
        {QSize(750, 1334), QRectF(0, 0, 375, 667)},
        {QSize(), QRectF(0, 0, 375, 667)},
    };
    for (const Case& c : cases) {
        QLabel* view = sourceView(QRect(10, 10, 50, 50), c.picture);
        EXPECT_EQ(KRPhotoBrower::fittedRect(view), c.fitted) << c.picture.width();
        // The browser's end frame must equal the fitted rectangle computed without a browser.
        KRPhotoBrower::showLocalImageWithUrl(QString(), view);
        ASSERT_NE(browser(), nullptr);
        EXPECT_EQ(browser()->endTempFrame(), c.fitted);
        ui::tap(browser()->targetImageView());
        ASSERT_TRUE(ui::waitUntil([&] { return closed(); }));
    }
    // With no view, fittedRect gives the whole screen and sourceRect gives an empty rectangle.
    EXPECT_EQ(KRPhotoBrower::fittedRect(nullptr), QRectF(0, 0, 375, 667));
    EXPECT_EQ(KRPhotoBrower::sourceRect(nullptr), QRect());
}

TEST_F(KRPhotoBrowerTest, PictureFliesFromItsViewAndBack) {
    QLabel* view = sourceView(QRect(20, 100, 80, 60), QSize(400, 100));
    animateOnClock();
    KRPhotoBrower::showImageWithUrl(QString(), view);
    KRPhotoBrower* shown = browser();
    ASSERT_NE(shown, nullptr);
    QWidget* flying = flyingView();
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->geometry(), QRect(20, 100, 80, 60));
    // Among siblings, later children of the window are drawn above earlier ones.
    EXPECT_GT(window->children().indexOf(flying), window->children().indexOf(shown))
        << "the flying picture lies above the browser";
    EXPECT_FALSE(shown->targetImageView()->isVisible());
    EXPECT_FALSE(shown->toolBar()->isVisible()) << "no saving before the picture has arrived";
    QWidget* backdrop = shown->findChild<QWidget*>("KRPhotoBrowerBackdrop");
    // toRect rounds each part, giving (0, 287, 375, 94).
    const QRect fitted = QRectF(0, 286.625, 375, 93.75).toRect();

    // Ease-in: half the time covers about a third of the way.
    clock->advanceBy(KRPhotoBrower::kFlightMs / 2);
    EXPECT_NEAR(progress(flying->geometry().width(), 80, fitted.width()), 0.32, 0.03);
    // The backdrop ends at opacity 0.8, so dividing by 0.8 gives its progress.
    EXPECT_NEAR(opacity(backdrop) / 0.8, 0.32, 0.03);
    clock->advanceBy(KRPhotoBrower::kFlightMs / 2 - 1);
    EXPECT_TRUE(flying->isVisible()) << "still flying a moment before 0.3 s";
    EXPECT_FALSE(shown->toolBar()->isVisible());
    clock->advanceBy(1);
    EXPECT_FALSE(flying->isVisible());
    EXPECT_TRUE(shown->targetImageView()->isVisible());
    EXPECT_TRUE(shown->toolBar()->isVisible());
    EXPECT_DOUBLE_EQ(opacity(backdrop), 0.8);
    const QRect shownPicture = shown->targetImageView()->pictureRect();
    EXPECT_EQ(shownPicture.width(), 375);
    // The shown picture fills the width and is centred vertically, at half of 667.
    EXPECT_NEAR(shownPicture.center().y(), 333, 1);
    ASSERT_TRUE(ui::waitUntil([&] { return flyingView() == nullptr; }));

    // The view is moved before closing, so the flight must aim at where it is now.
    view->move(30, 200);
    ui::tap(shown->targetImageView());
    flying = flyingView();
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->geometry(), fitted);
    EXPECT_FALSE(shown->targetImageView()->isVisible());
    clock->advanceBy(KRPhotoBrower::kFlightMs / 2);
    EXPECT_NEAR(progress(flying->geometry().width(), fitted.width(), 80), 0.32, 0.03);
    // While closing, the browser's own opacity falls from 1, so 1 - opacity is the progress of the
    // fade.
    EXPECT_NEAR(1.0 - opacity(shown), 0.32, 0.03);
    clock->advanceBy(KRPhotoBrower::kFlightMs / 2 - 1);
    EXPECT_TRUE(shown->isVisible());
    clock->advanceBy(1);
    EXPECT_EQ(flying->geometry(), QRect(30, 200, 80, 60)) << "back where the view is now";
    EXPECT_FALSE(shown->isVisible());
    ASSERT_TRUE(ui::waitUntil([&] { return closed() && flyingView() == nullptr; }));
}

// The browser, backdrop and all, fades as one while it closes: drawing any frame of the way
// in and out upsets no painter.
TEST_F(KRPhotoBrowerTest, OpeningAndClosingDrawCleanly) {
    // Records warnings for the length of the test; "aint" matches "paint" and "Painter" whatever
    // the case of the first letter.
    const WarningRecorder warnings;
    QLabel* view = sourceView(QRect(20, 100, 80, 60), QSize(400, 100));
    animateOnClock();
    KRPhotoBrower::showImageWithUrl(QString(), view);
    KRPhotoBrower* shown = browser();
    ASSERT_NE(shown, nullptr);
    // Frames are drawn at 0, half and full flight, and once past the end, to catch painter
    // warnings during the fly-in.
    for (int step = 0; step < 3; ++step) {
        window->grab();
        clock->advanceBy(KRPhotoBrower::kFlightMs / 2);
    }
    ASSERT_TRUE(shown->targetImageView()->isVisible());
    const QImage open = window->grab().toImage();

    ui::tap(shown->targetImageView());
    const QImage closing = window->grab().toImage();
    clock->advanceBy(KRPhotoBrower::kFlightMs / 2);
    const QImage halfway = window->grab().toImage();
    EXPECT_NEAR(1.0 - opacity(shown), 0.32, 0.03);
    clock->advanceBy(KRPhotoBrower::kFlightMs / 2);
    ASSERT_TRUE(ui::waitUntil([&] { return closed() && flyingView() == nullptr; }));

    // Away from the picture the screen shows through the dark backdrop, less so as it fades.
    const QPoint corner(5, 5);
    // The corner is darker with the browser open than halfway through closing, and darker than
    // grey 80 when open.
    EXPECT_LT(qGray(open.pixel(corner)), qGray(halfway.pixel(corner)));
    EXPECT_LT(qGray(open.pixel(corner)), 80);
    EXPECT_NEAR(qGray(closing.pixel(corner)), qGray(open.pixel(corner)), 2)
        << "the backdrop keeps its shade as the closing starts";
    const QStringList upset = warnings.containing("aint");
    EXPECT_TRUE(upset.isEmpty()) << upset.join('\n').toStdString();
}

TEST_F(KRPhotoBrowerTest, RemotePictureReplacesTheSourcePictureWhenItArrives) {
    QLabel* view = sourceView(QRect(20, 100, 80, 60), QSize(40, 30));
    // The served 300×200 picture must replace the 40×30 source picture, and be fetched exactly
    // once.
    const QString url = serve("big.png", png(picture(QSize(300, 200), Qt::blue)));
    KRPhotoBrower::showImageWithUrl(url, view);
    ASSERT_NE(browser(), nullptr);
    ASSERT_TRUE(ui::waitUntil(
        [&] { return browser()->targetImageView()->pixmap().size() == QSize(300, 200); }));
    EXPECT_EQ(backend->requests("/images/big.png").size(), 1);
}

TEST_F(KRPhotoBrowerTest, EmptyOrFailingAddressKeepsTheSourcePicture) {
    serve("broken.png", "not a picture");
    // Null, empty, undecodable, unrouted and file-scheme addresses all keep the 40×30 source
    // picture.
    const QString cases[] = {QString(), QString(""), backend->baseUrl() + "images/broken.png",
                             backend->baseUrl() + "images/missing.png", "file:///etc/passwd"};
    for (const QString& url : cases) {
        QLabel* view = sourceView(QRect(20, 100, 80, 60), QSize(40, 30));
        backend->clearLog();
        KRPhotoBrower::showImageWithUrl(url, view);
        ASSERT_NE(browser(), nullptr);
        // Only the http cases reach the back end, so only they wait for a request before the
        // picture is checked.
        if (url.startsWith("http")) {
            ASSERT_TRUE(ui::waitUntil([&] { return !backend->requests().isEmpty(); }));
        }
        ui::processEvents();
        EXPECT_EQ(browser()->targetImageView()->pixmap().size(), QSize(40, 30))
            << url.toStdString();
        // A non-http address must cause no request at all.
        if (!url.startsWith("http")) {
            EXPECT_TRUE(backend->requests().isEmpty());
        }
        ui::tap(browser()->targetImageView());
        ASSERT_TRUE(ui::waitUntil([&] { return closed(); }));
    }
}

TEST_F(KRPhotoBrowerTest, LocalFileWithoutSourceViewFillsTheScreen) {
    const QString path = homePath() + "/Library/Caches/attachment.png";
    QDir().mkpath(homePath() + "/Library/Caches");
    picture(QSize(200, 100), Qt::green).save(path);
    // With no source view the picture fills the screen and is shown at once, without a flight.
    KRPhotoBrower::showLocalImageWithUrl(path, nullptr);
    ASSERT_NE(browser(), nullptr);
    EXPECT_EQ(browser()->endTempFrame(), QRectF(0, 0, 375, 667));
    EXPECT_EQ(browser()->targetImageView()->pixmap().size(), QSize(200, 100));
    EXPECT_TRUE(browser()->targetImageView()->isVisible());
    ui::tap(button("保存"));
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("保存图片成功"); }));
    EXPECT_EQ(albumPictures().size(), 1);
}

TEST_F(KRPhotoBrowerTest, UnreadableLocalFilesShowNothingAndSaveNothing) {
    QDir().mkpath(homePath() + "/files");
    const QString empty = homePath() + "/files/empty.jpg";
    QFile(empty).open(QIODevice::WriteOnly);
    const QString broken = homePath() + "/files/broken.png";
    QFile file(broken);
    file.open(QIODevice::WriteOnly);
    file.write("\x89PNG\r\n\x1a\n broken");
    file.close();
    const QString huge = homePath() + "/files/huge.png";
    // A missing file, an empty file, a PNG signature with no valid data and a 12000×6000 image
    // must each give no picture. A save attempt must then give no toast.
    QImage(12000, 6000, QImage::Format_Mono).save(huge);
    for (const QString& path : {homePath() + "/files/missing.png", empty, broken, huge}) {
        KRPhotoBrower::showLocalImageWithUrl(path, nullptr);
        ASSERT_NE(browser(), nullptr);
        EXPECT_TRUE(browser()->targetImageView()->pixmap().isNull()) << path.toStdString();
        ui::tap(button("保存"));
        ui::processEvents();
        EXPECT_TRUE(ui::toasts().isEmpty());
        ui::tap(browser()->targetImageView());
        ASSERT_TRUE(ui::waitUntil([&] { return closed(); }));
    }
    EXPECT_TRUE(albumPictures().isEmpty());
}

TEST_F(KRPhotoBrowerTest, SavingTellsTheOutcome) {
    QLabel* view = sourceView(QRect(20, 100, 80, 60), QSize(40, 30));
    KRPhotoBrower::showImageWithUrl(QString(), view);
    // With the status not yet determined, saving still goes ahead: two taps give two writes and
    // two success toasts.
    PhotoAlbum::setAuthorizationStatusForTesting(PhotoAlbum::AuthorizationStatus::NotDetermined);
    ui::tap(button("保存"));
    ui::tap(button("保存"));
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().count("保存图片成功") == 2; }));
    EXPECT_EQ(albumPictures().size(), 2) << "each tap writes the picture";

    // The album folder is replaced by a plain file of the same path, so the write must fail and
    // the failure toast must appear.
    QDir(PhotoAlbum::path()).removeRecursively();
    QFile blocker(PhotoAlbum::path());
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    ui::tap(button("保存"));
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("保存图片失败"); }));
}

TEST_F(KRPhotoBrowerTest, WithoutAlbumPermissionTheAlertLeadsToSettings) {
    using Status = PhotoAlbum::AuthorizationStatus;
    struct Case {
        Status status;
        const char* choice;
        bool opensSettings;
    } cases[] = {{Status::Denied, "去设置", true},
                 {Status::Restricted, "去设置", true},
                 {Status::Denied, "知道了", false}};
    QLabel* view = sourceView(QRect(20, 100, 80, 60), QSize(40, 30));
    KRPhotoBrower::showImageWithUrl(QString(), view);
    for (const Case& c : cases) {
        // Only the URLs opened during this case are compared.
        const auto before = Application::shared().openedURLs().size();
        PhotoAlbum::setAuthorizationStatusForTesting(c.status);
        ui::tap(button("保存"));
        ASSERT_NE(ui::findByText(browser(), "提醒"), nullptr);
        EXPECT_NE(ui::findByText(browser(), "未设置相册访问权限，需要到系统【设置】中设置权限"),
                  nullptr);
        ui::tap(button(c.choice));
        ASSERT_TRUE(ui::waitUntil([&] { return ui::findByText(window, "提醒") == nullptr; }));
        const QList<QUrl> opened = Application::shared().openedURLs().mid(before);
        // Both denied and restricted lead to settings when that choice is tapped; the other choice
        // opens nothing.
        EXPECT_EQ(opened, c.opensSettings ? QList<QUrl>{QUrl("app-settings:")} : QList<QUrl>{});
    }
    ui::processEvents();
    EXPECT_TRUE(albumPictures().isEmpty());
    EXPECT_TRUE(ui::toasts().isEmpty());
}

TEST_F(KRPhotoBrowerTest, TapOnTheToolBarBesideSaveKeepsTheBrowser) {
    QLabel* view = sourceView(QRect(20, 100, 80, 60), QSize(40, 30));
    KRPhotoBrower::showImageWithUrl(QString(), view);
    // (20, 15) is a point in the toolbar away from the save button, so the tap must not close the
    // browser.
    ui::tapAt(browser()->toolBar(), QPoint(20, 15));
    ui::processEvents();
    ASSERT_NE(browser(), nullptr);
    EXPECT_TRUE(browser()->targetImageView()->isVisible());
}

TEST_F(KRPhotoBrowerTest, SourceViewGoneBeforeClosing) {
    QLabel* view = sourceView(QRect(20, 100, 80, 60), QSize(40, 30));
    KRPhotoBrower::showImageWithUrl(QString(), view);
    // The source view is deleted before closing; closing must still finish and remove the browser.
    delete view;
    ui::tap(browser()->targetImageView());
    ASSERT_TRUE(ui::waitUntil([&] { return closed(); }));
}
