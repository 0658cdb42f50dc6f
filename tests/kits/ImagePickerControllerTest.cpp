/*
 * Exercises the image picker through its public surface. Each test writes pictures into the album
 * folder, or names a camera source file in the test home, and then presents a picker with
 * present(). It drives the picker by tapping widgets it finds by object name or by text, and
 * checks what the onFinishPicking and onCancel callbacks left in picked and cancels. Album cells
 * are QPushButtons named "AlbumPicture" that carry a "path" property, and the scrolling grid is a
 * CollectionView named "AlbumGrid". Pictures load asynchronously, so every check that needs
 * decoded pictures first waits with ui::waitUntil.
 */
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "kits/ImagePickerController.h"
#include "kits/KitsTestSupport.h"
#include "kits/PhotoAlbum.h"
#include "platform/CollectionView.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "support/AppTest.h"

using kitsTest::albumFolder;
using kitsTest::setCameraSource;
using kitsTest::writeBytes;
using kitsTest::writePicture;

// One window whose root controller presents every picker; picked and cancels collect across
// presentations within a test, so the looping tests reset them before each round.
class ImagePickerControllerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The base setup runs first, then the window is made and given the presenter as its root,
        // so every picker is presented from the same controller.
        window = makeWindow();
        presenter = new ViewController();
        window->setRootViewController(presenter);
    }
    // Shows a picker of the source and records what it reports.
    ImagePickerController* present(ImagePickerController::SourceType source, bool editing) {
        auto* picker = new ImagePickerController();
        picker->setSourceType(source);
        picker->setAllowsEditing(editing);
        // The callback appends instead of replacing, so a second report from one tap would show as
        // picked.size() == 2, which the tests assert against.
        picker->onFinishPicking = [this](ImagePickerController*, const auto& info) {
            picked.append(info);
        };
        picker->onCancel = [this](ImagePickerController*) { ++cancels; };
        presenter->presentViewController(picker, true);
        return picker;
    }

    Window* window = nullptr;
    ViewController* presenter = nullptr;
    QList<ImagePickerController::MediaInfo> picked;
    int cancels = 0;
};

// The photo library needs no setup, but the camera counts as available only once a source picture
// is named in the home's settings.
TEST_F(ImagePickerControllerTest, CameraSourceNeedsACamera) {
    using Source = ImagePickerController::SourceType;
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary));
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(Source::Camera));
    // setCameraSource stores the 80x40 cyan file's path under VANTIRO_CAMERA_SOURCE in the home's
    // ini file.
    setCameraSource(writePicture(homePath() + "/seen.png", QSize(80, 40), Qt::cyan));
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(Source::Camera));
}

TEST_F(ImagePickerControllerTest, AlbumTapChoosesThePictureWithOrWithoutEditing) {
    writePicture(albumFolder() + "/wide.png", QSize(90, 30), Qt::red);
    // A .jpg file that does not decode as a picture; the album must leave it out rather than show
    // an empty cell.
    writeBytes(albumFolder() + "/broken.jpg", "\xff\xd8 nothing");
    // The same flow runs without and then with editing; picked is cleared and the picker dismissed
    // each round, so each round sees only its own report.
    for (bool editing : {false, true}) {
        picked.clear();
        auto* picker = present(ImagePickerController::SourceType::PhotoLibrary, editing);
        QList<QPushButton*> cells;
        ASSERT_TRUE(ui::waitUntil([&] {
            cells = picker->view()->findChildren<QPushButton*>("AlbumPicture");
            return !cells.isEmpty();
        }));
        // One cell for two files: only the decodable picture is offered.
        ASSERT_EQ(cells.size(), 1) << "the broken file is not offered";
        EXPECT_TRUE(ui::isShown(cells[0]));
        ui::tap(cells[0]);
        ASSERT_TRUE(ui::waitUntil([&] { return !picked.isEmpty(); }));
        ASSERT_EQ(picked.size(), 1);
        EXPECT_EQ(picked[0].originalImage.size(), QSize(90, 30));
        if (editing) {
            // With editing the edited image is a square whose side is the picture's shorter side:
            // 90x30 gives 30x30.
            EXPECT_EQ(picked[0].editedImage.size(), QSize(30, 30));
        } else {
            EXPECT_TRUE(picked[0].editedImage.isNull());
        }
        // Dismissing without animation and then processing events removes the picker before the
        // next round presents a new one.
        presenter->dismissViewController(false);
        ui::processEvents();
    }
}

TEST_F(ImagePickerControllerTest, CancelButtonsReportCancel) {
    // The camera source must be set, or the Camera round would present a source that is not
    // available.
    setCameraSource(writePicture(homePath() + "/seen.png", QSize(80, 40), Qt::cyan));
    for (auto source : {ImagePickerController::SourceType::PhotoLibrary,
                        ImagePickerController::SourceType::Camera}) {
        cancels = 0;
        auto* picker = present(source, false);
        ui::tap(ui::findByText(picker->view(), "取消"));
        // The count is checked right after the tap with no wait, so the cancel report must arrive
        // during the tap itself.
        EXPECT_EQ(cancels, 1);
        EXPECT_TRUE(picked.isEmpty());
        presenter->dismissViewController(false);
        ui::processEvents();
    }
}

TEST_F(ImagePickerControllerTest, ShutterTakesTheCameraPicture) {
    setCameraSource(writePicture(homePath() + "/seen.png", QSize(80, 40), Qt::cyan));
    auto* picker = present(ImagePickerController::SourceType::Camera, true);
    EXPECT_TRUE(picker->isNavigationBarHidden());
    // The preview shows what the camera sees, as large as fits above the shutter.
    auto* preview = picker->view()->findChild<QLabel*>("CameraPreview");
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(ui::waitUntil([&] { return !preview->pixmap().isNull(); }));
    // The preview keeps the picture's shape inside the screen minus 120 pixels of height: on a
    // 400x900 screen the box is 400x780, and 80x40 becomes 400x200.
    EXPECT_EQ(preview->pixmap().size(),
              QSize(80, 40).scaled(Screen::width(), Screen::height() - 120, Qt::KeepAspectRatio));
    // A cyan pixel shows that the preview draws the source file's contents, not a placeholder.
    EXPECT_EQ(preview->pixmap().toImage().pixelColor(10, 10), QColor(Qt::cyan));
    ui::tap(ui::findByText(picker->view(), "拍照"));
    // The shutter's result arrives asynchronously, hence the wait before reading picked.
    ASSERT_TRUE(ui::waitUntil([&] { return !picked.isEmpty(); }));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0].originalImage.size(), QSize(80, 40));
    // Editing crops the 80x40 shot to its shorter side, giving 40x40.
    EXPECT_EQ(picked[0].editedImage.size(), QSize(40, 40));
    EXPECT_EQ(picked[0].originalImage.pixelColor(0, 0), QColor(Qt::cyan));
}

// A large album: only the rows on screen get cells, their thumbnails arrive at the size
// shown, and scrolling reuses the cells for the pictures further down.
TEST_F(ImagePickerControllerTest, ALargeAlbumShowsOnlyTheRowsOnScreen) {
    // Names are zero-padded to three digits, p000 to p599, so the file order matches i. Hues run
    // from 0 to 359 in integer steps, and neighbours can share one: i=0 and i=1 both give hue 0.
    const int count = 600;
    for (int i = 0; i < count; ++i)
        writePicture(albumFolder() + QString("/p%1.png").arg(i, 3, 10, QChar('0')), QSize(60, 40),
                     QColor::fromHsv(i * 360 / count, 255, 255));
    // Read after writing, so album.first() and album.last() are the pictures the grid should show
    // at its top and bottom.
    const QStringList album = PhotoAlbum::pictures();
    auto* picker = present(ImagePickerController::SourceType::PhotoLibrary, false);
    const auto shownCells = [&] {
        QList<QPushButton*> shown;
        for (QPushButton* cell : picker->view()->findChildren<QPushButton*>("AlbumPicture"))
            if (ui::isShown(cell)) shown.append(cell);
        return shown;
    };
    ASSERT_TRUE(ui::waitUntil([&] { return !shownCells().isEmpty(); }));
    // At most 40 cell widgets for 600 pictures shows that cells are made only for the rows in
    // view.
    EXPECT_LE(picker->view()->findChildren<QPushButton*>("AlbumPicture").size(), 40);
    const auto thumbnailsShown = [&] {
        for (QPushButton* cell : shownCells())
            if (cell->icon().isNull()) return false;
        return true;
    };
    ASSERT_TRUE(ui::waitUntil(thumbnailsShown));
    const QPushButton* first = shownCells().first();
    EXPECT_EQ(first->property("path").toString(), album.first());
    // The icon's first stored size equals the size it is drawn at, so the thumbnail was decoded at
    // the shown size. An icon with no sizes yields an empty QSize and fails.
    EXPECT_EQ(first->icon().availableSizes().value(0), first->iconSize());

    auto* grid = picker->view()->findChild<CollectionView*>("AlbumGrid");
    ASSERT_NE(grid, nullptr);
    // Content height minus visible height is the largest offset, which scrolls to the very end.
    grid->setContentOffset(QPointF(0, grid->contentSize().height() - grid->boundsSize().height()));
    ui::processEvents();
    // Still at most 40 widgets after scrolling: the cells were reused for the lower pictures, not
    // added.
    EXPECT_LE(picker->view()->findChildren<QPushButton*>("AlbumPicture").size(), 40);
    ASSERT_TRUE(ui::waitUntil(thumbnailsShown));
    QPushButton* last = nullptr;
    for (QPushButton* cell : shownCells())
        if (cell->property("path").toString() == album.last()) last = cell;
    ASSERT_NE(last, nullptr) << "the last picture is shown at the end";
    ui::tap(last);
    ASSERT_TRUE(ui::waitUntil([&] { return !picked.isEmpty(); }));
    // The chosen image is checked against the last file decoded directly, proving the tap picked
    // the picture that the reused cell now shows.
    EXPECT_EQ(picked[0].originalImage.pixelColor(0, 0), QImage(album.last()).pixelColor(0, 0));
}

// Pictures of both shapes, each with a band of its own colour across its middle third: each
// cell shows the middle of its picture filling it, decoded at the cell's size in the
// window's pixels, so the icon is drawn without scaling.
TEST_F(ImagePickerControllerTest, ThumbnailsShowTheMiddleOfThePictureAtTheCellsSize) {
    const QColor wideMiddle(Qt::magenta);
    const QColor tallMiddle(Qt::darkCyan);
    // QImage::save does not create folders, so the album folder is made first.
    QDir().mkpath(albumFolder());
    for (const bool wide : {true, false}) {
        QImage picture(wide ? QSize(90, 30) : QSize(30, 90), QImage::Format_RGB32);
        picture.fill(Qt::black);
        // The middle third is coloured: in the wide 90x30 picture x=45 gives 45/30 = 1, so it is
        // in the band, while x=15 and x=75 stay black. In the tall picture the same rule applies
        // along y.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if ((wide ? x : y) / 30 == 1)
                    picture.setPixelColor(x, y, wide ? wideMiddle : tallMiddle);
        picture.save(albumFolder() + (wide ? "/wide.png" : "/tall.png"));
    }
    auto* picker = present(ImagePickerController::SourceType::PhotoLibrary, false);
    QList<QPushButton*> cells;
    ASSERT_TRUE(ui::waitUntil([&] {
        cells = picker->view()->findChildren<QPushButton*>("AlbumPicture");
        // The wait ends only when both cells exist, are shown and have icons, so the pixel checks
        // below never read a cell that is still loading.
        return cells.size() == 2 && std::all_of(cells.begin(), cells.end(), [](QPushButton* cell) {
                   return ui::isShown(cell) && !cell->icon().isNull();
               });
    }));
    for (QPushButton* cell : cells) {
        const qreal ratio = cell->devicePixelRatioF();
        const QImage shown = cell->icon().pixmap(cell->iconSize(), ratio).toImage();
        // A cell of 100x100 at ratio 2 must yield a 200x200 image, so drawing it needs no scaling.
        EXPECT_EQ(shown.size(), cell->size() * ratio);
        const QColor middle =
            cell->property("path").toString().endsWith("wide.png") ? wideMiddle : tallMiddle;
        // All four corners fall in the band only if the cell shows the picture's central square
        // stretched to fill it; showing the whole picture would put black at the corners.
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(shown.width() - 1, 0), QPoint(0, shown.height() - 1),
              QPoint(shown.width() - 1, shown.height() - 1)})
            EXPECT_EQ(shown.pixelColor(corner).name().toStdString(), middle.name().toStdString());
    }
}

TEST_F(ImagePickerControllerTest, EmptyAlbumShowsNoPictures) {
    auto* picker = present(ImagePickerController::SourceType::PhotoLibrary, false);
    // EXPECT rather than ASSERT lets the check for no cells still run if the label never shows.
    EXPECT_TRUE(ui::waitUntil([&] { return ui::findByText(picker->view(), "无照片") != nullptr; }));
    EXPECT_TRUE(picker->view()->findChildren<QPushButton*>("AlbumPicture").isEmpty());
}
