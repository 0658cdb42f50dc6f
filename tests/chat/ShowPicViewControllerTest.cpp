/*
 * Tests the picture viewer, which shows either a file in Documents (type "0") or a remote URL
 * (type "1"). It checks that a long press raises one save alert, that only its confirm button
 * hands the picture to the photo album, and that a tap closes the viewer. SetUp replaces the album
 * writer with one that appends to `saved` and reports success, so every completed save shows up
 * there. Pictures that cannot be read, or that lie outside Documents, leave the view empty and
 * save nothing.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "chat/cells/ShowPicViewController.h"
#include "kits/PhotoAlbum.h"
#include "platform/AlertController.h"
#include "platform/FitImageView.h"
#include "platform/Home.h"
#include "platform/Window.h"
#include "support/AppTest.h"
#include "support/TestImages.h"

namespace {
using backend::Request;

class ShowPicViewControllerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = makeWindow();
        root = new ViewController();
        window->setRootViewController(root);
        // The writer calls `done(true)` at once, so a save never waits on a real album.
        PhotoAlbum::setWriterForTesting([this](const QImage& image, PhotoAlbum::Completion done) {
            saved.append(image);
            done(true);
        });
    }
    // The thumbnail goes in before presenting, so it is what shows while a remote picture is still
    // loading.
    ShowPicViewController* open(const QString& name, const QString& type,
                                const QImage& thumbnail = QImage()) {
        auto* viewer = new ShowPicViewController();
        viewer->setPicName(name);
        viewer->setPicType(type);
        viewer->setImage(thumbnail);
        root->presentViewController(viewer, true);
        EXPECT_TRUE(ui::waitUntil([&] { return ui::isShown(viewer->bigImageView()); }));
        return viewer;
    }
    // Alerts are looked up as children of the window, so a dismissed alert drops out of this list
    // once it is destroyed.
    QList<AlertController*> alerts() const { return window->findChildren<AlertController*>(); }
    // Holds a finger on the picture until the save alert shows, then lifts it.
    void longPress(QWidget* view) {
        // The press is held until the alert appears, which tests a long press rather than a press
        // of fixed length. Lifting the finger afterwards must not raise a second alert.
        QTest::mousePress(view, Qt::LeftButton, {}, view->rect().center());
        ASSERT_TRUE(ui::waitUntil([&] { return !alerts().isEmpty(); }));
        QTest::mouseRelease(view, Qt::LeftButton, {}, view->rect().center());
        ui::processEvents();
    }
    QColor centreColour(FitImageView* view) const {
        return view->pixmap().toImage().pixelColor(view->pixmap().rect().center());
    }

    Window* window = nullptr;
    ViewController* root = nullptr;
    QList<QImage> saved;
};

TEST_F(ShowPicViewControllerTest, ShowsADevicePictureSavesItOnConfirmAndClosesOnTap) {
    QFile file(Home::documents() + "/own.png");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testImages::pngBytes(QSize(40, 30), Qt::green));
    file.close();
    // The viewer is given just the file name, which it resolves inside Documents.
    ShowPicViewController* viewer = open("own.png", "0");
    EXPECT_EQ(viewer->bigImageView()->geometry(), QRect(0, 0, 375, 667));
    EXPECT_TRUE(
        ui::waitUntil([&] { return centreColour(viewer->bigImageView()) == QColor(Qt::green); }));

    longPress(viewer->bigImageView());
    ASSERT_EQ(alerts().size(), 1) << "one alert per press, none on lifting";
    EXPECT_EQ(alerts()[0]->title(), "提示");
    EXPECT_EQ(alerts()[0]->message(), "保存图片");
    // Cancelling dismisses the alert with nothing saved and leaves the viewer presented.
    ui::tap(ui::findByText(alerts()[0], "取消"));
    ASSERT_TRUE(ui::waitUntil([&] { return alerts().isEmpty(); }));
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(root->presentedViewController(), viewer);

    longPress(viewer->bigImageView());
    ui::tap(ui::findByText(alerts()[0], "确定"));
    ASSERT_TRUE(ui::waitUntil([&] { return saved.size() == 1; }));
    // The saved image keeps the file's 40 by 30 size.
    EXPECT_EQ(saved[0].size(), QSize(40, 30));
    EXPECT_EQ(root->presentedViewController(), viewer);

    ui::tap(viewer->bigImageView());
    EXPECT_TRUE(ui::waitUntil([&] { return root->presentedViewController() == nullptr; }));
}

TEST_F(ShowPicViewControllerTest, RemotePictureShowsThePlaceholderThenLoadsAndSavesAgain) {
    backend->route("/pics/p.png",
                   [](const Request&) { return testImages::pngResponse(Qt::blue, 300); });
    QImage thumbnail(10, 10, QImage::Format_RGB32);
    thumbnail.fill(Qt::red);
    ShowPicViewController* viewer = open(backend->baseUrl() + "pics/p.png", "1", thumbnail);
    // The red thumbnail shows at once, before the blue remote picture replaces it.
    EXPECT_EQ(centreColour(viewer->bigImageView()), QColor(Qt::red));
    ASSERT_TRUE(ui::waitUntil([&] { return centreColour(viewer->bigImageView()) == Qt::blue; }));

    longPress(viewer->bigImageView());
    ui::tap(ui::findByText(alerts()[0], "确定"));
    // The picture is fetched again for saving, also after the viewer has closed.
    ui::tap(viewer->bigImageView());
    ASSERT_TRUE(ui::waitUntil([&] { return saved.size() == 1; }));
    EXPECT_EQ(saved[0].pixelColor(0, 0), QColor(Qt::blue));
    // There are two requests: one to show the picture and one to fetch it again for saving.
    EXPECT_EQ(backend->requests("/pics/p.png").size(), 2);
}

TEST_F(ShowPicViewControllerTest, WhatIsNoPictureOrLeavesDocumentsShowsAndSavesNothing) {
    backend->route("/pics/junk.png", [](const Request&) {
        backend::Response response;
        response.contentType = "image/png";
        response.body = "<html>not a picture</html>";
        return response;
    });
    QFile outside(homePath() + "/secret.png");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(testImages::pngBytes(QSize(8, 8), Qt::black));
    outside.close();
    struct Case {
        QString name, type;
    } cases[] = {
        {"../secret.png", "0"},
        {"missing.png", "0"},
        {backend->baseUrl() + "pics/junk.png", "1"},
        {"file://" + homePath() + "/secret.png", "1"},
    };
    for (const Case& c : cases) {
        ShowPicViewController* viewer = open(c.name, c.type);
        EXPECT_TRUE(viewer->bigImageView()->pixmap().isNull()) << c.name.toStdString();
        longPress(viewer->bigImageView());
        ui::tap(ui::findByText(alerts()[0], "确定"));
        ui::tap(viewer->bigImageView());
        ASSERT_TRUE(ui::waitUntil([&] { return root->presentedViewController() == nullptr; }));
    }
    // Each viewer requests the junk picture twice, once to show it and once to save it. Waiting
    // for both requests, then pumping events, lets any save finish before `saved` is checked.
    ASSERT_TRUE(ui::waitUntil([&] { return backend->requests("/pics/junk.png").size() == 2; }));
    ui::processEvents();
    EXPECT_TRUE(saved.isEmpty());
}
}  // namespace
