/*
 * Drives a PickPhotoViewController through its own UI inside a test window. It checks the layout,
 * Ctrl+wheel zoom, the retake flow through the camera sheet, the text stamped onto the new photo,
 * and what happens when an upload fails, is cancelled or is still running when the screen closes.
 * SetUp saves a blue kPhoto-sized image, points the VANTIRO_CAMERA_SOURCE setting at it, pins the
 * clock and installs a bare ViewController as root. open() then presents the screen over that root
 * with a green 100x100 old photo and a RecordingPhotoForm as delegate. Tests judge outcomes from
 * the recorded reports, the fake storage and pixel colours: green means the old photo, blue the
 * camera shot, and red/white the stamped text.
 */
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QWheelEvent>

#include "kits/ImagePickerController.h"
#include "mytasks/PickPhotoViewController.h"
#include "platform/Clock.h"
#include "platform/FitImageView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/ProgressHUD.h"
#include "shell/LMImagePicker.h"
#include "support/AppTest.h"
#include "support/FakeStorage.h"

using backend::Response;

namespace {
// Size of the fake camera shot; the stamp box and the size checks below are derived from it.
const QSize kPhoto(600, 400);

// One delegate call captured by value, so it can still be inspected after the screen has gone
// away.
struct PhotoReport {
    QString widgetID;
    QImage image;
    QString url;
    QString time;
    QString location;
};

class RecordingPhotoForm : public PickPhotoViewControllerDelegate {
public:
    QList<PhotoReport> reports;
    void didChangeImageForView(WidgetView*, const WidgetModel& widgetModel, const QImage& image,
                               const QString& url, const QString& time,
                               const QString& location) override {
        reports.append({widgetModel.WidgetID, image, url, time, location});
    }
};

// The thresholds are loose because anti-aliased text edges blend into the background; the blue
// background (0,0,255) fails the red test, so it never counts.
bool isRed(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}
// Blue fails the red and green checks here too, so only outline pixels count as white.
bool isWhite(QRgb p) {
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
}

class PickPhotoViewControllerTest : public AppTest {
protected:
    // The camera file and setting are written before any screen exists; 23:59:30 on the last day
    // of the year sits 30 seconds before the date rollover that the retake test crosses.
    void SetUp() override {
        AppTest::SetUp();
        storage = std::make_unique<FakeStorage>(*backend);
        UserDefaults::standardUserDefaults().setObject("7", "userID");
        const QString camera = homePath() + "/camera.png";
        QImage shot(kPhoto, QImage::Format_RGB32);
        shot.fill(Qt::blue);
        shot.save(camera);
        QSettings(homePath() + "/vantiro.ini", QSettings::IniFormat)
            .setValue("VANTIRO_CAMERA_SOURCE", camera);
        Clock::setNowForTesting(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 30)));

        window = makeWindow();
        form = new ViewController();
        window->setRootViewController(form);
        ui::processEvents();
    }
    // Opens the photo screen the way the form does for a filled photo slot.
    void open(bool isShowMark, bool allowFromPhone = true) {
        screen = new PickPhotoViewController();
        QImage old(100, 100, QImage::Format_RGB32);
        old.fill(Qt::green);
        // With the old photo green, pixel (50,50) of the image view tells whether it still shows
        // the old photo or the blue shot.
        screen->setImage(old);
        screen->setIsShowMark(isShowMark);
        screen->setAllowFromPhone(allowFromPhone);
        // The id "photo1" is what comes back as widgetID in reports; isshowmark is given both in
        // the dictionary and through setIsShowMark.
        screen->setWidgetModel(WidgetModel::widgetModelWithDictionary(
            {{"id", "photo1"}, {"type", "img"}, {"isshowmark", isShowMark}}));
        screen->setDelegate(&recorder);
        form->presentViewController(screen, true);
        // Waits for the present to finish so that later taps land on a visible screen.
        ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(screen->view()); }));
    }
    // "重拍", then the camera in the sheet, then the shutter.
    void retakeWithCamera() {
        // "重拍" opens a sheet whose "拍照" entry presents the ImagePickerController checked next;
        // that picker's shutter carries the same label, which is why shutter() taps "拍照" once
        // more.
        ui::tap(ui::findByText(window, "重拍"));
        ui::tap(ui::findByText(window, "拍照"));
        ASSERT_TRUE(qobject_cast<ImagePickerController*>(screen->presentedViewController()));
    }
    void shutter() { ui::tap(ui::findByText(window, "拍照")); }
    // A hud that was never created counts as gone, just like one that is hidden.
    bool overlayGone() { return !screen->hud() || !screen->hud()->isShowing(); }

    std::unique_ptr<FakeStorage> storage;
    Window* window = nullptr;
    ViewController* form = nullptr;
    PickPhotoViewController* screen = nullptr;
    // Owned by the fixture, so the delegate pointer handed over in open() outlives every screen.
    RecordingPhotoForm recorder;
};

TEST_F(PickPhotoViewControllerTest, LaysOutTheBarTheButtonsAndTheZoomArea) {
    open(false);
    // The expected frames follow a 375x667 window: 40-point buttons inset 20 from the top corners,
    // and a zoom area filling the height between 80-point bands at top and bottom (667 - 160 =
    // 507).
    EXPECT_EQ(ui::frameInWindow(screen->closeBtn()), QRect(20, 20, 40, 40));
    EXPECT_EQ(ui::frameInWindow(screen->pickBtn()), QRect(375 - 60, 20, 40, 40));
    EXPECT_EQ(ui::frameInWindow(screen->scrollView()), QRect(0, 80, 375, 667 - 160));
    EXPECT_EQ(screen->imageView()->pixmap().toImage().pixel(50, 50), QColor(Qt::green).rgb());

    // Ctrl and the wheel zoom between the fitted size and twice that.
    QWidget* area = screen->scrollView()->viewport();
    // Each event is one 120-unit notch with Ctrl held; the sign of delta picks zoom in or out.
    auto wheel = [&](int delta, int times) {
        for (int i = 0; i < times; ++i) {
            QWheelEvent event(QPointF(100, 100), area->mapToGlobal(QPointF(100, 100)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(area, &event);
        }
    };
    // Twenty notches in and then forty out overshoot both ends, so the checks show the scale
    // clamped at 2.0 (image 750 wide) and at 1.0 (the 375-wide fit).
    wheel(120, 20);
    EXPECT_DOUBLE_EQ(screen->scrollView()->zoomScale(), 2.0);
    EXPECT_EQ(screen->imageView()->width(), 2 * 375);
    wheel(-120, 40);
    EXPECT_DOUBLE_EQ(screen->scrollView()->zoomScale(), 1.0);
    EXPECT_EQ(screen->imageView()->width(), 375);

    // Waiting for presentedViewController to become null confirms that "返回" fully dismissed the
    // screen.
    ui::tap(ui::findByText(window, "返回"));
    ASSERT_TRUE(ui::waitUntil([&] { return form->presentedViewController() == nullptr; }));
}

TEST_F(PickPhotoViewControllerTest, RetakeUploadsTheNewPhotoShowsItAndTellsTheForm) {
    // The cases cover a mark with an address, a mark with the Address key missing (the location is
    // reported as empty), and no mark, where the location is still reported although nothing is
    // drawn.
    struct Case {
        bool isShowMark;
        QString address;  // none: the key is missing
    } cases[] = {{true, "深圳市南山区科技园"}, {true, ""}, {false, "深圳市南山区科技园"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isShowMark);
        SCOPED_TRACE(c.address.toStdString());
        recorder.reports.clear();
        // An empty address stands for the missing key, so the key is removed rather than stored as
        // "".
        if (c.address.isEmpty())
            UserDefaults::standardUserDefaults().removeObjectForKey("Address");
        else
            UserDefaults::standardUserDefaults().setObject(c.address, "Address");
        open(c.isShowMark);
        // Re-pinned before each tap because the previous iteration moved the clock past midnight.
        Clock::setNowForTesting(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 30)));
        retakeWithCamera();
        // The photo is taken a minute later; the text keeps the minute of the tap.
        Clock::setNowForTesting(QDateTime(QDate(2025, 1, 1), QTime(0, 0, 40)));
        shutter();
        // Both conditions are awaited together, so the checks do not depend on whether the report
        // or the overlay hiding comes first.
        ASSERT_TRUE(ui::waitUntil([&] { return recorder.reports.size() == 1 && overlayGone(); }));

        const PhotoReport& report = recorder.reports[0];
        EXPECT_EQ(report.widgetID, "photo1");
        // Formatted to the minute with seconds dropped: 23:59:30 becomes "23:59".
        EXPECT_EQ(report.time, "2024-12-31 23:59");
        EXPECT_EQ(report.location, c.address);
        // The reported url must be a key holding an object in the "tk-image" bucket of the fake
        // storage, so the upload finished before the report.
        ASSERT_TRUE(storage->object("tk-image", report.url).has_value());
        EXPECT_EQ(report.image.size(), kPhoto);
        // The screen stays open and shows the new photo.
        EXPECT_EQ(form->presentedViewController(), screen);
        EXPECT_EQ(screen->imageView()->pixmap().toImage().size(), kPhoto);

        // Red text outlined in white inside (10, 300, 580, 90), nothing outside it.
        int red = 0, white = 0, changedOutside = 0;
        // For 600x400 this is (10, 300, 580, 90), a 10-pixel margin at the sides and bottom; every
        // pixel outside it must still be exact blue.
        const QRect box(10, kPhoto.height() - 100, kPhoto.width() - 20, 90);
        for (int y = 0; y < kPhoto.height(); ++y)
            for (int x = 0; x < kPhoto.width(); ++x) {
                const QRgb p = report.image.pixel(x, y);
                if (!box.contains(x, y)) {
                    changedOutside += p != QColor(Qt::blue).rgb();
                    continue;
                }
                red += isRed(p);
                white += isWhite(p);
            }
        EXPECT_EQ(changedOutside, 0);
        // With the mark, more than 300 red pixels and some white outline pixels are expected;
        // without it the box stays blue and both counts are 0.
        if (c.isShowMark) {
            EXPECT_GT(red, 300);
            EXPECT_GT(white, 10);
        } else {
            EXPECT_EQ(red, 0);
            EXPECT_EQ(white, 0);
        }
        // Closes the screen so the next case can open a fresh one on the same form.
        screen->dismission();
        ASSERT_TRUE(ui::waitUntil([&] { return form->presentedViewController() == nullptr; }));
    }
}

TEST_F(PickPhotoViewControllerTest, TheAddressGoesOnTheSecondLine) {
    QImage plain(kPhoto, QImage::Format_RGB32);
    plain.fill(Qt::blue);
    // The trailing "\n" gives an empty second line, so the only difference between the two images
    // is the address text.
    const QImage oneLine = PickPhotoViewController::addText(plain, "2024-12-31 23:59\n");
    const QImage twoLines = PickPhotoViewController::addText(plain, "2024-12-31 23:59\n未知区域");
    // Returns the lowest row that holds a red pixel, or -1 when there is none.
    const auto redRows = [](const QImage& image) {
        int lowest = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (isRed(image.pixel(x, y))) lowest = y;
        return lowest;
    };
    // The second line reaches further down than the time alone, inside the box.
    EXPECT_GT(redRows(twoLines), redRows(oneLine));
    // The two-line text ends above row 390 (400 - 10), and even one line reaches row 300 or below,
    // matching the stamp box in the retake test.
    EXPECT_LT(redRows(twoLines), kPhoto.height() - 10);
    EXPECT_GE(redRows(oneLine), kPhoto.height() - 100);
}

TEST_F(PickPhotoViewControllerTest, AFailedUploadKeepsTheOldPhotoAndTellsNobody) {
    // Every put answers 403 with an XML error body.
    storage->failPuts(Response::bytes("<Error/>", "application/xml", 403));
    open(true);
    retakeWithCamera();
    shutter();
    ASSERT_TRUE(ui::waitUntil([&] {
        const QStringList toasts = ui::toasts();
        // One failed upload must raise both toasts, and the overlay must be gone.
        return toasts.contains("图片上传失败") && toasts.contains("上传失败") && overlayGone();
    }));
    // No report is sent and the image view still shows green, so the old photo stays.
    EXPECT_TRUE(recorder.reports.isEmpty());
    EXPECT_EQ(screen->imageView()->pixmap().toImage().pixel(50, 50), QColor(Qt::green).rgb());
    EXPECT_EQ(form->presentedViewController(), screen);
}

// The busy overlay of a retake lies over the whole window: a screen closed (by the app: the
// overlay keeps the worker from "返回") while its photo is still uploading takes the overlay
// with it, whenever the upload then ends.
TEST_F(PickPhotoViewControllerTest, AScreenClosedDuringAnUploadTakesItsOverlayWithIt) {
    // The held response keeps the upload in flight until releaseHeld(), which leaves time to close
    // the screen mid-upload.
    Response held = Response::bytes("", "text/plain");
    held.held = true;
    storage->failPuts(held, 1);
    open(true);
    retakeWithCamera();
    shutter();
    ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
    // QPointer turns null when its object is deleted, so the test can observe the overlay and the
    // screen being destroyed without dangling pointers.
    const QPointer<ProgressHUD> overlay(screen->hud());
    ASSERT_TRUE(overlay && overlay->isShowing());
    const QPointer<PickPhotoViewController> watch(screen);
    // Closed from the form without animation while the upload is still held.
    form->dismissViewController(false);
    ASSERT_TRUE(ui::waitUntil([&] { return watch.isNull(); }));

    // Once the upload ends, the overlay must be deleted or hidden even though its screen is
    // already gone.
    backend->releaseHeld();
    EXPECT_TRUE(ui::waitUntil([&] { return !overlay || !overlay->isShowing(); }));
    EXPECT_EQ(form->presentedViewController(), nullptr);
}

TEST_F(PickPhotoViewControllerTest, CancelUploadsNothing) {
    open(true);
    ui::tap(ui::findByText(window, "重拍"));
    // "取消" closes the sheet without picking, so no put and no report may follow.
    ui::tap(ui::findByText(window, "取消"));
    ASSERT_TRUE(ui::waitUntil([&] { return screen->presentedViewController() == nullptr; }));
    EXPECT_TRUE(storage->puts().isEmpty());
    EXPECT_TRUE(recorder.reports.isEmpty());
    EXPECT_TRUE(overlayGone());
}

TEST_F(PickPhotoViewControllerTest, TheAlbumIsOfferedOnlyWhenTheWidgetAllowsIt) {
    // Both values run on fresh screens within one fixture, each closed before the next opens.
    for (bool allow : {true, false}) {
        open(false, allow);
        ui::tap(ui::findByText(window, "重拍"));
        EXPECT_EQ(ui::findByText(window, "从相册选择") != nullptr, allow);
        ui::tap(ui::findByText(window, "取消"));
        // The sheet must be gone before the screen is dismissed, or the next iteration could find
        // its buttons.
        ASSERT_TRUE(ui::waitUntil([&] { return LMImagePicker::current() == nullptr; }));
        screen->dismission();
        ASSERT_TRUE(ui::waitUntil([&] { return form->presentedViewController() == nullptr; }));
    }
}
}  // namespace
