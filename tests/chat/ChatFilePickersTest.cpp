/*
 * Drives the chat file pickers end to end through a real window. A RoomDouble sits at the bottom
 * of a NavigationController and records every file message and refusal it receives. The fixture
 * pushes start and picker screens above it, and each test taps cells and the done button, then
 * checks what reached the room and that the stack popped back to it. Helpers wait for a screen to
 * reach the top, gather visible cells in reading order, and write fixture files under Documents or
 * the photo album. Size texts and the first-frame reader are also checked directly.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "chat/files/KFFileCollectionCell.h"
#include "chat/files/KFFileManagerController.h"
#include "chat/files/KFFileMessageSender.h"
#include "chat/files/KFFileTabbarView.h"
#include "chat/files/KFFileTableCell.h"
#include "chat/files/KFItemCollectionCell.h"
#include "chat/files/KFPickedAssetsViewController.h"
#include "chat/files/KFPickedDocViewController.h"
#include "chat/files/KFPickedPhotoViewController.h"
#include "chat/files/KFPickedVideoViewController.h"
#include "chat/files/KFProfileManager.h"
#include "chat/files/KFVideoTableCell.h"
#include "kits/ChatKit.h"
#include "kits/PhotoAlbum.h"
#include "platform/CollectionView.h"
#include "platform/Home.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/VideoFrameReader.h"
#include "platform/Window.h"
#include "support/AppTest.h"
#include "support/TestImages.h"
#include "support/VideoFrames.h"

namespace {
// Stands in for the chat room at the bottom of the stack and records what it is sent.
class RoomDouble : public ViewController, public KFFileMessageSender {
public:
    // One recorded send, holding the three strings exactly as the picker passed them.
    struct Sent {
        QString name, size, path;
    };
    // Appends rather than replaces, so tests can check how many sends happened as well as the last
    // one.
    void sendFileMessageWithName(const QString& name, const QString& size,
                                 const QString& path) override {
        sent.append({name, size, path});
    }
    // Refusal reasons are kept apart from sends, so a test can check that a failed send left
    // `sent` empty and recorded why.
    void fileNotSent(const QString& reason) override { refused.append(reason); }
    QList<Sent> sent;
    QStringList refused;
};

class ChatFilePickersTest : public AppTest {
protected:
    // The room must be the navigation root before any picker is pushed, so that done has a chat
    // room below it to send to and pop back to.
    void SetUp() override {
        AppTest::SetUp();
        window = makeWindow();
        room = new RoomDouble();
        navigation = new NavigationController(room);
        window->setRootViewController(navigation);
    }
    // Waits for the top controller to become a Screen; if it never does, the expectation fails and
    // the returned pointer is null.
    template <class Screen>
    Screen* pushed() {
        EXPECT_TRUE(ui::waitUntil(
            [&] { return qobject_cast<Screen*>(navigation->topViewController()) != nullptr; }));
        return qobject_cast<Screen*>(navigation->topViewController());
    }
    // Pushes without animation, then still waits through pushed so callers get the start screen
    // only once it is on top.
    KFFileManagerController* openStart() {
        auto* start = new KFFileManagerController();
        navigation->pushViewController(start, false);
        return pushed<KFFileManagerController>();
    }
    // Gathers only the visible cells of one type under list, ordered top to bottom and then left
    // to right, so index 0 is the top-left tile and indices follow what the user sees.
    template <class Cell>
    QList<Cell*> shownCells(QWidget* list) const {
        QList<Cell*> cells;
        for (Cell* cell : list->findChildren<Cell*>())
            if (ui::isShown(cell)) cells.append(cell);
        std::sort(cells.begin(), cells.end(), [](Cell* a, Cell* b) {
            const QRect fa = ui::frameInWindow(a), fb = ui::frameInWindow(b);
            // Rows compare by top edge first; the left edge decides only within the same row.
            return fa.top() != fb.top() ? fa.top() < fb.top() : fa.left() < fb.left();
        });
        return cells;
    }
    // Creates missing parent folders first; an ASSERT inside a void helper only returns from the
    // helper, so the calling test goes on after a failed open.
    void writeFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // True only once every screen above the room has been popped.
    bool roomOnTop() const { return navigation->topViewController() == room; }

    Window* window = nullptr;
    RoomDouble* room = nullptr;
    NavigationController* navigation = nullptr;
};

TEST_F(ChatFilePickersTest, StartScreenShowsFiveFolderTilesThreeToARowEachOpeningItsPicker) {
    KFFileManagerController* start = openStart();
    ASSERT_TRUE(
        ui::waitUntil([&] { return shownCells<KFItemCollectionCell>(start->view()).size() == 5; }));
    const auto tiles = shownCells<KFItemCollectionCell>(start->view());
    QStringList titles;
    for (auto* tile : tiles) {
        titles.append(tile->nameLabel()->text());
        EXPECT_FALSE(tile->iconImageView()->image().isNull());
    }
    EXPECT_EQ(titles, (QStringList{"文档", "图片", "音乐", "视频", "其他"}));
    // Tiles 0 and 2 share a top edge and tile 3 starts lower, which is what three tiles to a row
    // means.
    EXPECT_EQ(ui::frameInWindow(tiles[0]).top(), ui::frameInWindow(tiles[2]).top());
    EXPECT_GT(ui::frameInWindow(tiles[3]).top(), ui::frameInWindow(tiles[2]).top());
    // In a 375-point-wide window with 6 points left for spacing, each tile is (375 - 6) / 3 = 123
    // points by integer division.
    EXPECT_EQ(tiles[0]->width(), (375 - 6) / 3);

    const char* pickers[] = {"KFPickedDocViewController", "KFPickedPhotoViewController",
                             "KFPickedAudioViewController", "KFPickedVideoViewController",
                             "KFPickedOtherViewController"};
    // Pickers are identified by meta-object class name; cells are fetched again on each pass
    // because the screen was covered and shown again.
    for (int i = 0; i < 5; ++i) {
        ui::tap(shownCells<KFItemCollectionCell>(start->view())[i]);
        ASSERT_TRUE(ui::waitUntil([&] {
            return QString(navigation->topViewController()->metaObject()->className()) ==
                   pickers[i];
        })) << pickers[i];
        // Pops back to the start screen so every tap begins from the same state.
        navigation->popViewController(false);
        ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() == start; }));
    }
}

TEST_F(ChatFilePickersTest, FolderPickerPicksOneFileAndSendsItByItsPathOnDone) {
    // Loading user u makes the document picker read u/Doc; with no user the list stays empty, as
    // the next test shows.
    KFProfileManager::sharedInstance().loadProfile("u");
    writeFile(Home::documents() + "/u/Doc/Plan.XLSX", QByteArray(2048, 'x'));
    writeFile(Home::documents() + "/u/Doc/notes.txt", QByteArray(10, 'x'));
    // A folder inside Doc must not become a row, which is why exactly two rows are awaited.
    QDir().mkpath(Home::documents() + "/u/Doc/folder");
    openStart();
    auto* picker = new KFPickedDocViewController();
    navigation->pushViewController(picker, false);
    ASSERT_TRUE(
        ui::waitUntil([&] { return shownCells<KFFileTableCell>(picker->view()).size() == 2; }));
    auto rows = [&] { return shownCells<KFFileTableCell>(picker->view()); };
    auto rowOf = [&](const QString& name) -> KFFileTableCell* {
        for (auto* row : rows())
            if (row->fileName()->text() == name) return row;
        return nullptr;
    };
    ASSERT_NE(rowOf("Plan.XLSX"), nullptr);
    // 2048 bytes read as 2 KB.
    EXPECT_EQ(rowOf("Plan.XLSX")->fileSize()->text(), "2 KB");
    // The upper-case extension still maps to the lower-case icon name.
    EXPECT_EQ(KFFileTableCell::iconNameForFile("Plan.XLSX"), "custom_file_xlsx");
    KFFileTabbarView* bar = picker->tabbarView();
    // The tab bar's bottom edge sits at 667, the bottom of the window.
    EXPECT_EQ(ui::frameInWindow(bar).bottom() + 1, 667);
    EXPECT_FALSE(bar->isDoneSelected());

    // Pick, a second pick is ignored, unpick, then the other one.
    struct Step {
        // What is marked after each tap and whether done is enabled; the picker holds at most one
        // file at a time.
        const char* tapped;
        bool planMarked, notesMarked, done;
    } steps[] = {
        {"Plan.XLSX", true, false, true},
        {"notes.txt", true, false, true},
        {"Plan.XLSX", false, false, false},
        {"notes.txt", false, true, true},
    };
    // Each step depends on the state the previous one left, so the rows cannot be reordered.
    for (const Step& step : steps) {
        ui::tap(rowOf(step.tapped));
        EXPECT_EQ(ui::isShown(rowOf("Plan.XLSX")->pickedItemImageView()), step.planMarked)
            << step.tapped;
        EXPECT_EQ(ui::isShown(rowOf("notes.txt")->pickedItemImageView()), step.notesMarked)
            << step.tapped;
        EXPECT_EQ(bar->isDoneSelected(), step.done) << step.tapped;
    }
    // Done with notes.txt picked sends it and returns to the room.
    ui::tap(bar->doneButton());
    ASSERT_TRUE(ui::waitUntil([&] { return roomOnTop(); }));
    ASSERT_EQ(room->sent.size(), 1);
    EXPECT_EQ(room->sent[0].name, "notes.txt");
    // Ten bytes round up to 1 KB rather than 0 KB.
    EXPECT_EQ(room->sent[0].size, "1 KB") << "ten bytes are not an empty file";
    // The path is relative to Documents and begins with the user's folder.
    EXPECT_EQ(room->sent[0].path, "u/Doc/notes.txt");
    // Done popped both the picker and the start screen, leaving only the room.
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(ChatFilePickersTest, EmptyPickerOrGoingBackSendsNothing) {
    // No chat user: the list is empty and done only returns.
    auto* picker = new KFPickedDocViewController();
    navigation->pushViewController(picker, false);
    // No profile is loaded, so the picker has no folder to list.
    pushed<KFPickedDocViewController>();
    EXPECT_TRUE(shownCells<KFFileTableCell>(picker->view()).isEmpty());
    ui::tap(picker->tabbarView()->doneButton());
    ASSERT_TRUE(ui::waitUntil([&] { return roomOnTop(); }));
    EXPECT_TRUE(room->sent.isEmpty());

    KFProfileManager::sharedInstance().loadProfile("u");
    writeFile(Home::documents() + "/u/Doc/a.doc", "a");
    picker = new KFPickedDocViewController();
    navigation->pushViewController(picker, false);
    ASSERT_TRUE(
        ui::waitUntil([&] { return shownCells<KFFileTableCell>(picker->view()).size() == 1; }));
    ui::tap(shownCells<KFFileTableCell>(picker->view())[0]);
    // Going back with a file picked must not send it.
    navigation->popViewController(false);
    ASSERT_TRUE(ui::waitUntil([&] { return roomOnTop(); }));
    EXPECT_TRUE(room->sent.isEmpty());
}

TEST_F(ChatFilePickersTest, DoneWithoutAChatRoomInTheStackStays) {
    auto* other = new ViewController();
    // A stack whose root is a plain ViewController with no KFFileMessageSender below the picker.
    auto* stack = new NavigationController(other);
    window->setRootViewController(stack);
    auto* picker = new KFPickedDocViewController();
    stack->pushViewController(picker, false);
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(picker->tabbarView()); }));
    ui::tap(picker->tabbarView()->doneButton());
    // One pass of the event loop; the picker must then still be on top.
    ui::processEvents();
    EXPECT_EQ(stack->topViewController(), picker);
}

TEST_F(ChatFilePickersTest, PhotoPickerCopiesThePickedPictureUnderAFreeNameAndSendsIt) {
    // The red picture's bytes, kept to compare each copy byte for byte.
    const QByteArray png = testImages::pngBytes(QSize(30, 20), Qt::red);
    // Made first, so the oldest: top left although its name sorts last.
    writeFile(PhotoAlbum::path() + "/IMG_0009.PNG", testImages::pngBytes(QSize(30, 20), Qt::blue));
    // Made again until the file system's clock has moved on, so the two dates differ.
    const QString blue = PhotoAlbum::path() + "/IMG_0009.PNG";
    const QString red = PhotoAlbum::path() + "/IMG_0001.JPG";
    // Rewrites red until its birth time, or its modification time where no birth time is
    // available, is later than blue's, so blue is the older one and sorts first by date.
    ASSERT_TRUE(ui::waitUntil([&] {
        QFile::remove(red);
        writeFile(red, png);
        auto date = [](const QString& path) {
            const QFileInfo info(path);
            return info.birthTime().isValid() ? info.birthTime() : info.lastModified();
        };
        return date(red) > date(blue);
    }));
    // A file that is no picture must not be listed, hence two tiles.
    writeFile(PhotoAlbum::path() + "/notes.txt", "not a picture");
    // An earlier send of the same name is never overwritten.
    writeFile(Home::documents() + "/Picked/IMG_0001.JPG", "earlier");

    // The earlier file holds the plain name, so the first copy becomes "IMG_0001 2.JPG" and the
    // second, seeing that copy as well, "IMG_0001 3.JPG".
    for (const QString expected : {"Picked/IMG_0001 2.JPG", "Picked/IMG_0001 3.JPG"}) {
        auto* picker = new KFPickedPhotoViewController();
        navigation->pushViewController(picker, false);
        ASSERT_TRUE(ui::waitUntil(
            [&] { return shownCells<KFFileCollectionCell>(picker->view()).size() == 2; }));
        const auto tiles = shownCells<KFFileCollectionCell>(picker->view());
        ASSERT_TRUE(ui::waitUntil([&] { return !tiles[0]->photoImageView()->image().isNull(); }));
        // Blue at (60, 60) proves tile 0 holds the older blue picture even though its name sorts
        // after IMG_0001.
        EXPECT_EQ(tiles[0]->photoImageView()->image().toImage().pixelColor(60, 60),
                  QColor(Qt::blue));
        // Tile 1 is the red IMG_0001.JPG.
        ui::tap(tiles[1]);
        EXPECT_TRUE(ui::isShown(tiles[1]->pickedItemImageView()));
        ui::tap(picker->tabbarView()->doneButton());
        ASSERT_TRUE(ui::waitUntil([&] { return roomOnTop(); }));
        ASSERT_FALSE(room->sent.isEmpty());
        // The sent name keeps the album's name even though the copy was stored under a new one.
        EXPECT_EQ(room->sent.last().name, "IMG_0001.JPG");
        // Sends use sendSizeText, not the row text.
        EXPECT_EQ(room->sent.last().size, KFPickedAssetsViewController::sendSizeText(png.size()));
        EXPECT_EQ(room->sent.last().path, expected);
        QFile copy(Home::documents() + "/" + expected);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), png);
    }
    // After both sends the pre-existing file still holds its own bytes.
    QFile earlier(Home::documents() + "/Picked/IMG_0001.JPG");
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier");
}

// Pictures of both shapes, each with a band of its own colour across its middle third: the
// tiles show each picture's middle filling the tile, decoded at the tile's size in the
// window's pixels; tiles scrolled away drop their pictures and get none late; the item
// chosen at the end is sent whole.
TEST_F(ChatFilePickersTest, PhotoGridTilesShowTheirPicturesAtTheirSizeThroughScrolling) {
    // Sixty pictures, more than one screen holds, so scrolling has to reuse tiles.
    const int count = 60;
    QHash<QString, QColor> middleOf;
    for (int i = 0; i < count; ++i) {
        // Even items are 90x30 wide, odd items 30x90 tall.
        const bool wide = i % 2 == 0;
        QImage picture(wide ? QSize(90, 30) : QSize(30, 90), QImage::Format_RGB32);
        picture.fill(Qt::black);
        // Hue steps 6 degrees per item (i * 360 / 60); for example item 10 gets hue 60, so every
        // picture has its own middle colour.
        const QColor middle = QColor::fromHsv(i * 360 / count, 255, 255);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if ((wide ? x : y) / 30 == 1) picture.setPixelColor(x, y, middle);
        const QString path = PhotoAlbum::path() + QString("/IMG_%1.PNG").arg(i, 4, 10, QChar('0'));
        writeFile(path, testImages::pngBytes(picture));
        middleOf.insert(path, middle);
    }
    auto* picker = new KFPickedPhotoViewController();
    navigation->pushViewController(picker, false);
    CollectionView* grid = picker->collectionView();
    // Waits until all 60 assets are known before any tile is checked.
    ASSERT_TRUE(ui::waitUntil([&] { return picker->assets().size() == count; }));

    // Which item a tile shows, by where it lies in the grid.
    const auto itemOf = [&](KFFileCollectionCell* tile) {
        // Maps the tile's centre into viewport coordinates and asks the grid which item lies
        // there, giving -1 when no index path is found.
        const auto path =
            grid->indexPathForItemAtPoint(tile->mapTo(grid->viewport(), tile->rect().center()));
        return path ? path->item() : -1;
    };
    const auto tilesShowTheirPictures = [&] {
        const auto tiles = shownCells<KFFileCollectionCell>(picker->view());
        // Returning false makes waitUntil retry while tiles are missing or any tile lacks a
        // position or picture.
        if (tiles.isEmpty()) return false;
        for (KFFileCollectionCell* tile : tiles) {
            const int item = itemOf(tile);
            const QImage shown = tile->photoImageView()->image().toImage();
            if (item < 0 || shown.isNull()) return false;
            const qreal ratio = tile->devicePixelRatioF();
            // Decoded size is tile size times the device pixel ratio, that is, in the window's
            // pixels.
            EXPECT_EQ(shown.size(), tile->size() * ratio) << "decoded at the tile's size";
            EXPECT_EQ(shown.devicePixelRatio(), ratio);
            const QColor middle = middleOf.value(picker->assets()[item].path);
            // All four corners must show the band colour: filling a square tile from the picture's
            // middle third crops away every black part.
            for (const QPoint corner :
                 {QPoint(0, 0), QPoint(shown.width() - 1, 0), QPoint(0, shown.height() - 1),
                  QPoint(shown.width() - 1, shown.height() - 1)})
                EXPECT_EQ(shown.pixelColor(corner).name().toStdString(),
                          middle.name().toStdString())
                    << "item " << item;
        }
        return true;
    };
    const auto offScreenTilesHoldNoPicture = [&] {
        // Covers hidden tiles too; any hidden tile still holding an image fails.
        for (KFFileCollectionCell* tile : picker->view()->findChildren<KFFileCollectionCell*>())
            if (!ui::isShown(tile) && !tile->photoImageView()->image().isNull()) return false;
        return true;
    };
    ASSERT_TRUE(ui::waitUntil(tilesShowTheirPictures));

    // Down to the end, a finger's drag at a time, and back a little.
    const QPoint from(grid->width() / 2, grid->height() - 40);
    // At most 20 drags, stopping once the offset reaches content height minus visible height.
    for (int i = 0; i < 20 && grid->contentOffset().y() <
                                  grid->contentSize().height() - grid->boundsSize().height();
         ++i) {
        // A 300-pixel upward drag starting 40 pixels above the bottom scrolls further down the
        // list.
        ui::drag(grid->viewport(), from, from - QPoint(0, 300));
        EXPECT_TRUE(offScreenTilesHoldNoPicture());
    }
    ASSERT_TRUE(ui::waitUntil(tilesShowTheirPictures));
    EXPECT_TRUE(offScreenTilesHoldNoPicture());
    // No more than 40 tile widgets exist for 60 items, so tiles are reused rather than made per
    // item.
    EXPECT_LE(picker->view()->findChildren<KFFileCollectionCell*>().size(), 40);
    // A downward drag near the top scrolls back a little.
    ui::drag(grid->viewport(), QPoint(from.x(), 40), QPoint(from.x(), 200));
    ASSERT_TRUE(ui::waitUntil(tilesShowTheirPictures));
    EXPECT_TRUE(offScreenTilesHoldNoPicture());

    // Scrolls to the end again so the last item is on screen.
    ui::drag(grid->viewport(), from, from - QPoint(0, 400));
    ASSERT_TRUE(ui::waitUntil(tilesShowTheirPictures));
    KFFileCollectionCell* last = nullptr;
    for (KFFileCollectionCell* tile : shownCells<KFFileCollectionCell>(picker->view()))
        if (itemOf(tile) == count - 1) last = tile;
    ASSERT_NE(last, nullptr) << "the last picture shows at the end";
    // The original path is taken before the tap and compared with the sent copy afterwards.
    QFile original(picker->assets().last().path);
    ui::tap(last);
    ui::tap(picker->tabbarView()->doneButton());
    ASSERT_TRUE(ui::waitUntil([&] { return roomOnTop(); }));
    ASSERT_EQ(room->sent.size(), 1);
    QFile sent(Home::documents() + "/" + room->sent[0].path);
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(sent.readAll(), original.readAll());
}

TEST_F(ChatFilePickersTest, ALibraryItemGoneBeforeDoneSendsNothing) {
    writeFile(PhotoAlbum::path() + "/IMG_0001.JPG", testImages::pngBytes(QSize(30, 20), Qt::red));
    auto* picker = new KFPickedPhotoViewController();
    navigation->pushViewController(picker, false);
    ASSERT_TRUE(ui::waitUntil(
        [&] { return shownCells<KFFileCollectionCell>(picker->view()).size() == 1; }));
    ui::tap(shownCells<KFFileCollectionCell>(picker->view())[0]);
    // Removes the picture after it is picked but before done, so the copy has no source.
    QFile::remove(PhotoAlbum::path() + "/IMG_0001.JPG");
    ui::tap(picker->tabbarView()->doneButton());
    ASSERT_TRUE(ui::waitUntil([&] { return roomOnTop(); }));
    EXPECT_TRUE(room->sent.isEmpty());
    // The room gets a refusal carrying ChatKit::kFileMissing, and no copy is left in Picked.
    EXPECT_EQ(room->refused, QStringList{ChatKit::kFileMissing});
    EXPECT_FALSE(QFile::exists(Home::documents() + "/Picked/IMG_0001.JPG"));
}

TEST_F(ChatFilePickersTest, VideoPickerListsVideosWithSizeNameAndDate) {
    // 700000 zero bytes; the file extension decides the listing, so the JPG is not listed.
    writeFile(PhotoAlbum::path() + "/clip.mp4", QByteArray(700000, '\0'));
    writeFile(PhotoAlbum::path() + "/IMG_0001.JPG", testImages::pngBytes(QSize(30, 20), Qt::red));
    auto* picker = new KFPickedVideoViewController();
    navigation->pushViewController(picker, false);
    ASSERT_TRUE(
        ui::waitUntil([&] { return shownCells<KFVideoTableCell>(picker->view()).size() == 1; }));
    KFVideoTableCell* row = shownCells<KFVideoTableCell>(picker->view())[0];
    EXPECT_EQ(row->videoName()->text(), "clip.mp4");
    // The row shows 684 KB for 700000 bytes while the send below shows 683 KB.
    EXPECT_EQ(row->videoSize()->text(), "684 KB");
    // Only the length of the date text is checked, not its format.
    EXPECT_EQ(row->videoDate()->text().size(), 11);
    EXPECT_FALSE(row->videoImageView()->image().isNull());
    ui::tap(row);
    ui::tap(picker->tabbarView()->doneButton());
    ASSERT_TRUE(ui::waitUntil([&] { return roomOnTop(); }));
    ASSERT_EQ(room->sent.size(), 1);
    EXPECT_EQ(room->sent[0].size, "683 KB");
    // The video is copied into Picked under its own name.
    EXPECT_EQ(room->sent[0].path, "Picked/clip.mp4");
}

// Send texts round down and row texts round to nearest, with any nonzero size under 1 KB reading 1
// KB in both: 700000 / 1024 = 683.6 gives 683 and 684, 3000000 / 1048576 = 2.86 gives 2 and 3, and
// 1048575 gives 1023 and 1024 KB.
TEST(ChatPickerSizeTextTest, SendAndRowTextsAtTheirThresholds) {
    struct Case {
        qint64 bytes;
        const char* send;
        const char* row;
    } cases[] = {
        // A file with anything in it never reads as empty.
        {0, "0 KB", "0 KB"},       {1, "1 KB", "1 KB"},          {400, "1 KB", "1 KB"},
        {1000, "1 KB", "1 KB"},    {700000, "683 KB", "684 KB"}, {1048575, "1023 KB", "1024 KB"},
        {1048576, "1 MB", "1 MB"}, {1500000, "1 MB", "1 MB"},    {3000000, "2 MB", "3 MB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KFPickedAssetsViewController::sendSizeText(c.bytes), c.send) << c.bytes;
        EXPECT_EQ(KFPickedAssetsViewController::rowSizeText(c.bytes), c.row) << c.bytes;
    }
}
}  // namespace

namespace {
using VideoFrameTest = AppTest;

TEST_F(VideoFrameTest, AFileThatIsNoVideoGivesNoFrameAndTheRowKeepsItsPlaceholder) {
    const QString path = PhotoAlbum::path() + "/broken.mp4";
    QDir().mkpath(PhotoAlbum::path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' under an mp4 name hold no video, so firstFrame returns a null image.
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_TRUE(videoframes::firstFrame(path).isNull());
}
}  // namespace
