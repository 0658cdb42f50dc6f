/*
 * Renders the app's picker and photo-browser screens into gallery images. SetUp applies the
 * navigation theme and makes a window whose root is a plain grey screen. thumbnail() places scaled
 * labels on that screen, and the browsers open from those labels as their source views. Each test
 * draws its pictures with scenery() and supplies them in one of three ways: as in-memory pixmaps,
 * as PNGs served by the test backend, or as files written into the photo album folder. It then
 * opens a picker or browser, waits for the images it needs to load and saves the window. The
 * picker test runs in a fixed order, sheet then album grid then confirm screen, and reaches each
 * one by tapping something on the one before.
 */
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include "kits/ImagePickerController.h"
#include "kits/PhotoAlbum.h"
#include "platform/FitImageView.h"
#include "platform/Window.h"
#include "services/KRMultiplePhotoBrower.h"
#include "services/KRPhotoBrower.h"
#include "services/KRPhotoBrowerCell.h"
#include "services/QWDatePicker.h"
#include "shell/ImgViewController.h"
#include "shell/LMImagePicker.h"
#include "shell/VTNavigationController.h"
#include "support/AppTest.h"
#include "support/Gallery.h"
#include "support/TestImages.h"

namespace {
// A landscape picture with a gradient sky and a sun, so that fitting and scaling show.
QImage scenery(const QSize& size, const QColor& sky) {
    // fillRect below covers the whole rect, so the uninitialised pixels of the new image never
    // show.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, sky);
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor("#FF7403"));
    painter.setPen(Qt::NoPen);
    // Sun centre is at three quarters of the width and a third of the height, with a radius of a
    // sixth of the height; for 640x400 that is centre (480,133), radius 66.
    painter.drawEllipse(QPoint(size.width() * 3 / 4, size.height() / 3), size.height() / 6,
                        size.height() / 6);
    // Ground band is the bottom quarter; for a height of 400 it starts at y=300 and is 100 tall.
    painter.fillRect(0, size.height() * 3 / 4, size.width(), size.height() / 4,
                     QColor(60, 140, 60));
    return image;
}
}  // namespace

class PickersGalleryTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The pickers are opened from screens of a tab's stack, whose first making gives
        // every navigation bar the app's look; without it their bars would look as they do
        // only when another test of the run made a stack before.
        VTNavigationController::setupTheme();
        window = makeWindow();
        screen = new ViewController();
        window->setRootViewController(screen);
        screen->view()->setStyleSheet("background-color: #f0f0f0;");
    }
    // The label is parented to the screen's view, so it goes with it; scaled contents stretch the
    // image to the frame, e.g. a 640x400 scenery into 100x60.
    QLabel* thumbnail(const QRect& frame, const QImage& image) {
        auto* view = new QLabel(screen->view());
        view->setGeometry(frame);
        view->setScaledContents(true);
        view->setPixmap(QPixmap::fromImage(image));
        view->show();
        return view;
    }
    Window* window = nullptr;
    ViewController* screen = nullptr;
};

TEST_F(PickersGalleryTest, DatePicker) {
    // Parented to the window rather than the screen, so it floats above the root screen, 40 px
    // narrower than the window.
    auto* picker = new QWDatePicker(window);
    picker->resize(window->width() - 40, 200);
    picker->appearance().setRadius(5);
    picker->appearance().setCurrentDate(QDateTime(QDate(2017, 6, 18), QTime(14, 30)));
    picker->appearance().setDatePickerMode(2);
    picker->show();
    EXPECT_FALSE(saveToGallery(window, "pickers_date_picker").isEmpty());
}

TEST_F(PickersGalleryTest, SinglePhotoBrowser) {
    QLabel* view =
        thumbnail(QRect(20, 120, 100, 60), scenery(QSize(640, 400), QColor(90, 160, 230)));
    // Opened from the thumbnail with an empty URL; the shot is taken straight after, with no wait
    // for a load.
    KRPhotoBrower::showImageWithUrl(QString(), view);
    EXPECT_FALSE(saveToGallery(window, "pickers_photo_browser").isEmpty());
}

TEST_F(PickersGalleryTest, MultiPhotoBrowser) {
    QStringList urls;
    QList<QLabel*> views;
    const QColor skies[] = {QColor(90, 160, 230), QColor(230, 150, 90), QColor(120, 90, 200)};
    for (int i = 0; i < 3; ++i) {
        // Widths 400, 500 and 600 against a height of 600 give each picture a different aspect.
        const QImage image = scenery(QSize(400 + 100 * i, 600), skies[i]);
        const QByteArray bytes = testImages::pngBytes(image);
        // path.mid(1) drops the route's leading slash before the path is joined to baseUrl().
        const QString path = QString("/images/g%1.png").arg(i);
        // bytes is captured by value, so the route keeps serving it after this loop iteration
        // ends.
        backend->route(path, [bytes](const backend::Request&) {
            return backend::Response::bytes(bytes, "image/png");
        });
        urls.append(backend->baseUrl() + path.mid(1));
        // Thumbnails sit at x 20, 100 and 180, each 70 square, with 10 px gaps.
        views.append(thumbnail(QRect(20 + 80 * i, 200, 70, 70), image));
    }
    // Opens at index 1, the middle picture, which is why the wait below checks cell 1.
    KRMultiplePhotoBrower::showImageWithUrls(urls, views, 1);
    auto* browser = window->findChild<KRMultiplePhotoBrower*>();
    // The shot waits until the middle cell's image has arrived from the backend route.
    ASSERT_TRUE(
        ui::waitUntil([&] { return !browser->cells()[1]->targetImgView()->pixmap().isNull(); }));
    EXPECT_FALSE(saveToGallery(window, "pickers_multi_photo_browser").isEmpty());
}

TEST_F(PickersGalleryTest, PickerSheetAlbumAndConfirmScreen) {
    // Makes the album folder first so that the saves below cannot fail for lack of it.
    QDir().mkpath(PhotoAlbum::path());
    const QColor skies[] = {QColor(90, 160, 230), QColor(230, 150, 90), QColor(120, 90, 200),
                            QColor(60, 200, 180), QColor(200, 80, 120)};
    // Each picture a minute newer than the one before: pictures written within the same
    // moment would take the album's newest-first places in a different order in each run.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-3600);
    for (int i = 0; i < 5; ++i) {
        const QString path = PhotoAlbum::path() + QString("/p%1.png").arg(i);
        // Heights 200 to 360 in steps of 40, so the grid cells show different shapes.
        ASSERT_TRUE(scenery(QSize(300, 200 + 40 * i), skies[i]).save(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // p0 is the oldest at start and p4 the newest at start plus four minutes.
        ASSERT_TRUE(file.setFileTime(start.addSecs(60 * i), QFileDevice::FileModificationTime));
    }
    LMImagePicker::showImagePickerFromViewController(screen, false, true, [](const QImage&) {});
    EXPECT_FALSE(saveToGallery(window, "pickers_image_picker_sheet").isEmpty());

    ui::tap(ui::findByText(window, "从相册选择"));
    auto* picker = qobject_cast<ImagePickerController*>(screen->presentedViewController());
    ASSERT_NE(picker, nullptr);
    QList<QPushButton*> cells;
    // The list is re-read each round, because cells may still be added while the album loads; the
    // wait ends only when at least one exists and every one has its icon.
    ASSERT_TRUE(ui::waitUntil([&] {
        cells = picker->view()->findChildren<QPushButton*>("AlbumPicture");
        return !cells.isEmpty() &&
               std::all_of(cells.begin(), cells.end(),
                           [](const QPushButton* cell) { return !cell->icon().isNull(); });
    }));
    EXPECT_FALSE(saveToGallery(window, "pickers_image_picker_album").isEmpty());

    // cells holds the list from the last round of the wait above.
    ui::tap(cells.first());
    // The confirm screen is pushed onto the picker's own stack.
    ASSERT_TRUE(ui::waitUntil(
        [&] { return qobject_cast<ImgViewController*>(picker->topViewController()) != nullptr; }));
    EXPECT_FALSE(saveToGallery(window, "pickers_image_confirm").isEmpty());
}
