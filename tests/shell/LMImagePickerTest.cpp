/*
 * Tests LMImagePicker's flow: an action sheet of camera, album and cancel, then an
 * ImagePickerController presented over the root screen, and for album pictures without editing, an
 * ImgViewController that asks for confirmation. The finish callback appends each delivered image
 * to results, including the null image given on a cancel inside the picker. SetUp puts one 120x60
 * red picture in the album. withCamera adds a 90x160 blue camera picture by pointing a setting in
 * the home ini file at it. LMImagePicker::current() is expected to be cleared once a flow ends.
 */
#include <QPushButton>
#include <QSettings>

#include "kits/ImagePickerController.h"
#include "kits/PhotoAlbum.h"
#include "platform/FitImageView.h"
#include "platform/Home.h"
#include "platform/NavigationBar.h"
#include "platform/Window.h"
#include "shell/ImgViewController.h"
#include "shell/LMImagePicker.h"
#include "support/AppTest.h"

namespace {
// Creates the parent folder first, since the album folder may not exist yet in a fresh home.
void writePicture(const QString& path, const QSize& size, const QColor& color) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    image.save(path);
}
}  // namespace

class LMImagePickerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = makeWindow();
        screen = new ViewController();
        window->setRootViewController(screen);
        writePicture(PhotoAlbum::path() + "/wide.png", QSize(120, 60), Qt::red);
    }
    // Pointing the ini setting at this file makes the camera available. The sheet test removes the
    // ini file to make the camera unavailable.
    void withCamera() {
        const QString path = homePath() + "/camera.png";
        writePicture(path, QSize(90, 160), Qt::blue);
        QSettings ini(homePath() + "/vantiro.ini", QSettings::IniFormat);
        ini.setValue("VANTIRO_CAMERA_SOURCE", path);
    }
    void pick(bool editing, bool album) {
        LMImagePicker::showImagePickerFromViewController(
            screen, editing, album, [this](const QImage& image) { results.append(image); });
    }
    // The titles of the action sheet's buttons, top to bottom.
    QStringList sheet() const {
        // Only presence is checked; the fixed order of the three titles stands in for their
        // top-to-bottom order.
        QStringList titles;
        for (const char* title : {"拍照", "从相册选择", "取消"})
            if (ui::findByText(window, title)) titles.append(title);
        return titles;
    }
    void choose(const QString& title) { ui::tap(ui::findByText(window, title)); }
    ImagePickerController* picker() const {
        // Null once the picker is dismissed, or while anything other than an ImagePickerController
        // is presented.
        return qobject_cast<ImagePickerController*>(screen->presentedViewController());
    }
    void tapAlbumPicture() {
        ASSERT_NE(picker(), nullptr);
        QList<QPushButton*> cells;
        ASSERT_TRUE(ui::waitUntil([&] {
            cells = picker()->view()->findChildren<QPushButton*>("AlbumPicture");
            return !cells.isEmpty();
        }));
        // Exactly one cell is expected, matching the single picture written in SetUp.
        ASSERT_EQ(cells.size(), 1);
        ui::tap(cells[0]);
    }
    bool pickerGone() const { return screen->presentedViewController() == nullptr; }

    Window* window = nullptr;
    ViewController* screen = nullptr;
    QList<QImage> results;
};

TEST_F(LMImagePickerTest, SheetOffersOnlyTheSourcesThatMayBeUsed) {
    struct Case {
        bool camera;
        bool album;
        QStringList buttons;
    } cases[] = {{true, true, {"拍照", "从相册选择", "取消"}},
                 {true, false, {"拍照", "取消"}},
                 {false, true, {"从相册选择", "取消"}},
                 {false, false, {"取消"}}};
    for (const Case& c : cases) {
        if (c.camera)
            withCamera();
        else
            QFile::remove(homePath() + "/vantiro.ini");
        pick(false, c.album);
        EXPECT_EQ(sheet(), c.buttons) << c.camera << c.album;
        choose("取消");
        // A cancel in the sheet must end the flow without creating a picker.
        EXPECT_EQ(LMImagePicker::current(), nullptr);
        EXPECT_TRUE(pickerGone());
    }
    EXPECT_TRUE(results.isEmpty()) << "cancel in the sheet never calls the finish block";
}

TEST_F(LMImagePickerTest, CameraPhotoReturnsAtOnce) {
    withCamera();
    for (bool editing : {false, true}) {
        results.clear();
        pick(editing, true);
        choose("拍照");
        ASSERT_NE(picker(), nullptr);
        EXPECT_EQ(picker()->sourceType(), ImagePickerController::SourceType::Camera);
        // The second tap on "拍照" is the picker's own capture control, which takes the photo.
        EXPECT_TRUE(LMImagePicker::current()->isFromCarm());
        choose("拍照");
        ASSERT_TRUE(ui::waitUntil([&] { return !results.isEmpty(); }));
        ASSERT_EQ(results.size(), 1);
        // Editing crops to a square of the shorter side, so 90x160 becomes 90x90. Without editing,
        // the full picture comes back.
        EXPECT_EQ(results[0].size(), editing ? QSize(90, 90) : QSize(90, 160));
        ASSERT_TRUE(ui::waitUntil([&] { return pickerGone(); }));
        EXPECT_EQ(LMImagePicker::current(), nullptr);
    }
}

TEST_F(LMImagePickerTest, AlbumPictureWithEditingReturnsTheEditedPicture) {
    pick(true, true);
    choose("从相册选择");
    tapAlbumPicture();
    ASSERT_TRUE(ui::waitUntil([&] { return !results.isEmpty(); }));
    ASSERT_EQ(results.size(), 1);
    // The same square crop applies to the 120x60 album picture: its shorter side gives 60x60.
    EXPECT_EQ(results[0].size(), QSize(60, 60));
    ASSERT_TRUE(ui::waitUntil([&] { return pickerGone(); }));
}

TEST_F(LMImagePickerTest, AlbumPictureWithoutEditingIsConfirmedFirst) {
    pick(false, true);
    choose("从相册选择");
    tapAlbumPicture();
    const auto confirmShown = [&] {
        return qobject_cast<ImgViewController*>(picker()->topViewController()) != nullptr;
    };
    ASSERT_TRUE(ui::waitUntil(confirmShown));
    // Without editing, tapping a picture only opens the confirmation; nothing is delivered yet.
    EXPECT_TRUE(results.isEmpty());
    auto* confirm = qobject_cast<ImgViewController*>(picker()->topViewController());
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(picker()->isNavigationBarHidden());
    EXPECT_EQ(confirm->imgView()->pixmap().size(), QSize(120, 60));
    EXPECT_TRUE(ui::isShown(confirm->imgView()));
    EXPECT_TRUE(ui::isShown(confirm->sureButton()));
    // The confirmation is expected to show the picture on a black background.
    EXPECT_TRUE(confirm->scrollView()->styleSheet().contains("black"));

    ui::tap(confirm->cancelButton());
    // Cancel in the confirmation pops back to the album only, leaving the picker open and its bar
    // visible again.
    ASSERT_TRUE(ui::waitUntil([&] { return picker()->viewControllers().size() == 1; }));
    EXPECT_FALSE(picker()->isNavigationBarHidden()) << "the album's bar shows again";
    EXPECT_TRUE(results.isEmpty());

    tapAlbumPicture();
    ASSERT_TRUE(ui::waitUntil(confirmShown));
    confirm = qobject_cast<ImgViewController*>(picker()->topViewController());
    ASSERT_NE(confirm, nullptr);
    ui::tap(confirm->sureButton());
    // The sure button is expected to deliver its result before the tap returns, so results is read
    // without waiting.
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].size(), QSize(120, 60));
    EXPECT_EQ(results[0].pixelColor(0, 0), QColor(Qt::red));
    ASSERT_TRUE(ui::waitUntil([&] { return pickerGone(); }));
    EXPECT_EQ(LMImagePicker::current(), nullptr);
}

// A cancel inside the picker differs from a cancel in the sheet: the callback runs exactly once,
// with a null image.
TEST_F(LMImagePickerTest, CancelInThePickerReturnsNothingOnce) {
    withCamera();
    for (const char* source : {"拍照", "从相册选择"}) {
        results.clear();
        pick(false, true);
        choose(source);
        ASSERT_NE(picker(), nullptr);
        ui::tap(ui::findByText(picker()->view(), "取消"));
        ASSERT_EQ(results.size(), 1);
        EXPECT_TRUE(results[0].isNull());
        ASSERT_TRUE(ui::waitUntil([&] { return pickerGone(); }));
        EXPECT_EQ(LMImagePicker::current(), nullptr);
    }
}

TEST_F(LMImagePickerTest, PresentingScreenGoneBeforeTheChoice) {
    pick(false, true);
    // Replacing the root takes away the presenting screen while the sheet is still up. Choosing
    // the album afterwards delivers no result.
    window->setRootViewController(new ViewController());
    ui::processEvents();
    choose("从相册选择");
    EXPECT_NE(LMImagePicker::current(), nullptr) << "kept for the next call";
    EXPECT_TRUE(results.isEmpty());
}
