/*
 * Tests the multi-image picker's grid and marks. Cells are buttons named "picture" plus the album
 * index, each with a child "mark" that shows the pick order. The grid makes cells only for the
 * rows in view and reuses them when scrolling, and finishing reports the chosen images in pick
 * order. Pictures are written to the album folder before the picker is presented, and every check
 * waits for its cell to be shown.
 */
#include <QLabel>
#include <QPushButton>

#include "kits/KitsTestSupport.h"
#include "kits/MultiImagePickerController.h"
#include "kits/PhotoAlbum.h"
#include "platform/CollectionView.h"
#include "platform/Window.h"
#include "support/AppTest.h"

using kitsTest::albumFolder;
using kitsTest::writePicture;

// A long album: the grid has cells only for the rows on screen, and the marks follow the
// pictures, not the cells, when scrolling hands the cells to other pictures.
class MultiImagePickerControllerTest : public AppTest {};

TEST_F(MultiImagePickerControllerTest, MarksFollowThePicturesThroughScrolling) {
    const int count = 200;
    // Hue i gives each of the 200 pictures its own hue, so one pixel identifies which file an
    // image came from.
    for (int i = 0; i < count; ++i)
        writePicture(albumFolder() + QString("/p%1.png").arg(i, 3, 10, QChar('0')), QSize(30, 20),
                     QColor::fromHsv(i, 200, 200));
    Window* window = makeWindow();
    auto* presenter = new ViewController();
    window->setRootViewController(presenter);
    auto* picker = new MultiImagePickerController(5);
    QList<QImage> reported;
    picker->onFinishPicking = [&reported](const QList<QImage>& images) { reported = images; };
    presenter->presentViewController(picker, false);
    // Only an existing, shown button counts; a hidden button left over from reuse reads as absent.
    const auto cell = [&](int index) {
        auto* button = picker->view()->findChild<QPushButton*>(QString("picture%1").arg(index));
        return button && ui::isShown(button) ? button : nullptr;
    };
    // markOf dereferences without checking, so it is called only where the cell is known to be
    // shown.
    const auto markOf = [&](int index) { return cell(index)->findChild<QLabel*>("mark")->text(); };
    ASSERT_TRUE(ui::waitUntil([&] { return cell(0) != nullptr; }));
    // At most 60 cell widgets for 200 pictures means only the rows in view have cells.
    EXPECT_LE(picker->view()->findChildren<QPushButton*>(QRegularExpression("^picture")).size(),
              60);
    ui::tap(cell(1));
    EXPECT_EQ(markOf(1), "1");

    auto* grid = picker->view()->findChild<CollectionView*>();
    ASSERT_NE(grid, nullptr);
    // Content height minus visible height scrolls to the last row, handing cells to pictures near
    // the end.
    grid->setContentOffset(QPointF(0, grid->contentSize().height() - grid->boundsSize().height()));
    ui::processEvents();
    ASSERT_TRUE(ui::waitUntil([&] { return cell(count - 1) != nullptr; }));
    // Some of the last twelve pictures may be out of view, so only the shown ones are checked; any
    // of them may hold the cell that showed mark "1".
    for (int i = count - 12; i < count; ++i) {
        if (cell(i)) {
            EXPECT_EQ(markOf(i), "") << "a reused cell keeps no mark of another picture";
        }
    }
    ui::tap(cell(count - 1));
    // Marks number picks in order, so the second pick shows "2" wherever its cell came from.
    EXPECT_EQ(markOf(count - 1), "2");
    EXPECT_LE(picker->view()->findChildren<QPushButton*>(QRegularExpression("^picture")).size(),
              60);

    grid->setContentOffset(QPointF(0, 0));
    ui::processEvents();
    ASSERT_TRUE(ui::waitUntil([&] { return cell(1) != nullptr; }));
    // Back at the top, picture 1 keeps its mark and picture 0 has none, so marks are stored per
    // picture and redrawn onto whichever cell shows it.
    EXPECT_EQ(markOf(1), "1");
    EXPECT_EQ(markOf(0), "");
    ui::tap(ui::findByText(picker->view(), "完成"));
    ASSERT_TRUE(ui::waitUntil([&] { return reported.size() == 2; }));
    const QStringList album = PhotoAlbum::pictures();
    // Images are reported in pick order: album[1] first, then album[199].
    EXPECT_EQ(reported[0].pixelColor(0, 0), QImage(album[1]).pixelColor(0, 0));
    EXPECT_EQ(reported[1].pixelColor(0, 0), QImage(album[count - 1]).pixelColor(0, 0));
}

// Every picture fills its tile, so the mark in the tile's corner lies on the picture, and the
// mark shows on a white picture as on a dark one, chosen or not: within its square a good part
// of the pixels stand out from the picture.
TEST_F(MultiImagePickerControllerTest, TheMarkLiesOnThePictureAndShowsOnWhite) {
    const struct {
        const char* name;
        QSize size;
        QColor colour;
    } cases[] = {
        {"a white square picture", QSize(40, 40), Qt::white},
        {"a wide white picture", QSize(60, 20), Qt::white},
        {"a tall dark picture", QSize(20, 60), QColor(0x20, 0x30, 0x60)},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
        writePicture(albumFolder() + QString("/p%1.png").arg(i), cases[i].size, cases[i].colour);
    Window* window = makeWindow();
    auto* presenter = new ViewController();
    window->setRootViewController(presenter);
    auto* picker = new MultiImagePickerController(5);
    presenter->presentViewController(picker, false);
    const QStringList album = PhotoAlbum::pictures();
    ASSERT_EQ(album.size(), int(std::size(cases)));
    // A tile counts only once it is shown with its icon loaded, so pixel checks read the drawn
    // picture.
    const auto tile = [&](const QString& path) {
        auto* button =
            picker->view()->findChild<QPushButton*>(QString("picture%1").arg(album.indexOf(path)));
        return button && ui::isShown(button) && !button->icon().isNull() ? button : nullptr;
    };
    for (const auto& c : cases) {
        for (const bool chosen : {false, true}) {
            SCOPED_TRACE(
                QString("%1, %2").arg(c.name, chosen ? "chosen" : "not chosen").toStdString());
            // &c - cases gives the case's index, which matches the p0 to p2 file names written
            // above.
            const QString path = albumFolder() + QString("/p%1.png").arg(&c - cases);
            ASSERT_TRUE(ui::waitUntil([&] { return tile(path) != nullptr; }));
            QPushButton* button = tile(path);
            // The unchosen round runs first on the same button, so the chosen round taps a tile
            // already checked without a mark.
            if (chosen) ui::tap(button);
            auto* mark = button->findChild<QWidget*>("mark");
            ASSERT_NE(mark, nullptr);
            ASSERT_TRUE(button->rect().contains(mark->geometry()));
            const QImage drawn = button->grab().toImage();
            // The corner above and beside the mark is the picture's.
            const QPoint corner(mark->geometry().right() + 2, mark->geometry().top() - 2);
            EXPECT_EQ(drawn.pixelColor(corner).name(), c.colour.name());
            int standing = 0;
            const QRect square = mark->geometry();
            for (int y = square.top(); y <= square.bottom(); ++y)
                for (int x = square.left(); x <= square.right(); ++x)
                    standing +=
                        qAbs(drawn.pixelColor(x, y).lightness() - c.colour.lightness()) > 40;
            // For a 20x20 mark, more than 50 of its 400 pixels must differ in lightness from the
            // picture by more than 40.
            EXPECT_GT(standing, square.width() * square.height() / 8);
        }
    }
}
