/*
 * Checks how the chat room sends pictures and files. Each test opens a room through
 * ChatRoomFixture and sets up its input: pictures written into the album folder, a picture set as
 * the camera's source in vantiro.ini, or a file placed in a profile's documents. The test then
 * drives the room's add panel and pickers and decodes the "send" frames the test service received
 * back into images, so it can compare sizes, order and bytes. Helpers open the add panel, open the
 * album picker, find tiles by object name and read the sent sizes.
 */
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QSettings>

#include "ChatRoomFixture.h"
#include "chat/files/KFFileTabbarView.h"
#include "chat/files/KFFileTableCell.h"
#include "chat/files/KFPickedDocViewController.h"
#include "chat/files/KFProfileManager.h"
#include "chat/input/KFChatRoomMoreView.h"
#include "kits/ImagePickerController.h"
#include "kits/MultiImagePickerController.h"
#include "kits/PhotoAlbum.h"
#include "platform/Home.h"
#include "platform/RotatingImageView.h"
#include "support/TestImages.h"

namespace {
// Writes a solid PNG of the given size; the ASSERT_TRUE returns only from this helper, so a failed
// open reaches the caller as a missing file.
void writePicture(const QString& path, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testImages::pngBytes(image));
}
}  // namespace

class ChatRoomPicturesTest : public ChatRoomFixture {
protected:
    void openMore() {
        ui::tap(room->chatInputView()->addButton());
        ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(room->addView()); }));
    }
    // The album's picker, opened from the room, once it shows the album's `count` pictures.
    MultiImagePickerController* openAlbumPicker(int count) {
        ui::tap(room->chatInputView()->addButton());
        EXPECT_TRUE(ui::waitUntil([&] { return ui::isShown(room->addView()); }));
        ui::tap(room->addView()->takePicBtn());
        // If the presented controller is not a MultiImagePickerController, the cast gives null,
        // the && skips the wait and null is returned for the caller's ASSERT_NE.
        auto* picker = qobject_cast<MultiImagePickerController*>(room->presentedViewController());
        // Tiles are named picture0 up to picture(count-1), so for count 6 the wait is for
        // "picture5", the last tile to appear.
        const QString last = QStringLiteral("picture%1").arg(count - 1);
        const bool ready =
            picker && ui::waitUntil([&] {
                // Also waits for onFinishPicking to be set, so that tapping "完成" has a handler
                // that reaches the room.
                return picker->onFinishPicking && picker->view()->findChild<QWidget*>(last);
            });
        return ready ? picker : nullptr;
    }
    QWidget* pictureTile(MultiImagePickerController* picker, int index) const {
        return picker->view()->findChild<QWidget*>(QStringLiteral("picture%1").arg(index));
    }
    // The camera "takes" a picture of the given size from now on.
    void takeCameraPicturesOf(const QSize& size) {
        // The picture goes under homePath and the ini key points at it; sync writes the setting to
        // disk before the room next reads it.
        const QString source = homePath() + "/camera.png";
        writePicture(source, size);
        QSettings ini(homePath() + "/vantiro.ini", QSettings::IniFormat);
        ini.setValue("VANTIRO_CAMERA_SOURCE", source);
        ini.sync();
    }
    // The sizes of the pictures sent, in sending order.
    QList<QSize> sentSizes() const {
        QList<QSize> sizes;
        // Each "send" frame carries the picture base64-encoded in "data"; data that doesn't decode
        // leaves an empty image, whose size is appended all the same.
        for (const QJsonObject& frame : chat->frames("send")) {
            QImage image;
            image.loadFromData(QByteArray::fromBase64(frame.value("data").toString().toLatin1()));
            sizes.append(image.size());
        }
        return sizes;
    }
};

TEST_F(ChatRoomPicturesTest, ThreeAlbumPicturesAreSentInTheOrderChosen) {
    // Widths 40, 50 … 90 at height 30 give each picture its own size, so a sent size names the
    // picture that went out.
    QDir().mkpath(PhotoAlbum::path());
    for (int i = 0; i < 6; ++i)
        writePicture(PhotoAlbum::path() + QStringLiteral("/p%1.png").arg(i),
                     QSize(40 + 10 * i, 30));
    openRoom();
    auto* picker = openAlbumPicker(6);
    ASSERT_NE(picker, nullptr);
    const QStringList album = PhotoAlbum::pictures();
    // The second tap on 5 unchooses it, leaving 2, 0 and 4 in tap order, hence three sends.
    for (int index : {2, 0, 5, 5, 4}) ui::tap(pictureTile(picker, index));
    ui::tap(ui::findByText(picker->view(), "完成"));
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("send") == 3; }));
    QList<QSize> expected;
    // Sizes are read through the paths PhotoAlbum::pictures lists, so the indexes follow the
    // album's order, not the file names.
    for (int index : {2, 0, 4}) expected.append(QImageReader(album[index]).size());
    EXPECT_EQ(sentSizes(), expected);
    ASSERT_TRUE(ui::waitUntil([&] { return rows() == 3; }));
    EXPECT_EQ(room->presentedViewController(), nullptr);
}

TEST_F(ChatRoomPicturesTest, AtMostFivePicturesAreChosen) {
    QDir().mkpath(PhotoAlbum::path());
    for (int i = 0; i < 7; ++i)
        writePicture(PhotoAlbum::path() + QStringLiteral("/p%1.png").arg(i), QSize(20, 20));
    openRoom();
    auto* picker = openAlbumPicker(7);
    ASSERT_NE(picker, nullptr);
    // Toggles all seven; only five stay chosen.
    for (int i = 0; i < 7; ++i) picker->toggle(i);
    EXPECT_EQ(picker->chosenPaths().size(), 5);
}

TEST_F(ChatRoomPicturesTest, ACameraPictureIsKeptInTheAlbumAndSent) {
    takeCameraPicturesOf(QSize(90, 160));
    openRoom();
    openMore();
    // Counted before the shot, so the camera picture must add exactly one to the album.
    const int before = int(PhotoAlbum::pictures().size());
    ui::tap(room->addView()->photoBtn());
    auto* picker = qobject_cast<ImagePickerController*>(room->presentedViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->sourceType(), ImagePickerController::SourceType::Camera);
    ui::tap(ui::findByText(picker->view(), "拍照"));
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("send") == 1; }));
    EXPECT_EQ(sentSizes(), QList<QSize>({QSize(90, 160)}));
    ASSERT_TRUE(ui::waitUntil([&] { return PhotoAlbum::pictures().size() == before + 1; }));
    const ChatMessage stored = ChatKit::sharedInstance()->newestMessages(1).first();
    // The stored image message's text is a path relative to Home::documents.
    EXPECT_TRUE(QFile::exists(Home::documents() + "/" + stored.text));
}

// "注销" tapped while the service's answer to a picture just sent is on its way: the
// service took the picture, and back in the room it shows sent, not failed.
TEST_F(ChatRoomPicturesTest, APictureSentJustBeforeLoggingOutShowsSentOnReturn) {
    takeCameraPicturesOf(QSize(90, 160));
    openRoom();
    openMore();
    // The service holds its answer to the send, so logout starts while that answer is pending.
    chat->holdAnswers("send");
    ui::tap(room->addView()->photoBtn());
    // A QPointer, because the picker may be deleted once it is dismissed.
    QPointer<ImagePickerController> picker =
        qobject_cast<ImagePickerController*>(room->presentedViewController());
    ASSERT_NE(picker, nullptr);
    ui::tap(ui::findByText(picker->view(), "拍照"));
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("send") == 1; }));
    ASSERT_TRUE(ui::waitUntil([&] { return !picker || !ui::isShown(picker->view()); }));
    ui::tapOnWindow(room->logoutButton());
    ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("logout") == 1; }));
    // Released only after the logout frame arrived, so the held answer reaches the app after it
    // asked to log out.
    chat->releaseHeld();
    ASSERT_TRUE(ui::waitUntil([] { return !ChatKit::sharedInstance()->isSignedIn(); }));

    ASSERT_TRUE(signIn());
    openRoom();
    ASSERT_EQ(rows(), 1);
    const ChatMessage shown = room->dataArray().first();
    EXPECT_EQ(shown.kind, "image");
    // "0" is the sent status, the same value the large test expects for every message.
    EXPECT_EQ(shown.sendStatus, "0");
    auto* cell = qobject_cast<KFChatRoomBaseCell*>(room->chatTableView()->visibleCells().value(0));
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(ui::isShown(cell->sendStatus()));
    // The service took exactly this message and no other.
    EXPECT_EQ(chat->takenIds(), QStringList({shown.id}));
}

TEST_F(ChatRoomPicturesTest, WithoutACameraTheItemDoesNothing) {
    openRoom();
    openMore();
    ui::tap(room->addView()->photoBtn());
    // With no camera source in the ini, tapping the item presents nothing.
    EXPECT_EQ(room->presentedViewController(), nullptr);
}

// Five album pictures of about 5 MB each, picked together, and right after them the largest
// file the kit sends: about 42 MB go out at once, more than the connection may hold.
TEST_F(ChatRoomPicturesTest, FiveLargePicturesPickedTogetherAndTheLargestFileAllArrive) {
    // Noise keeps each picture at about 5 MB as the kit encodes it.
    QImage noise(3200, 2400, QImage::Format_RGB32);
    // The fixed seed makes the noise, and so the encoded sizes, the same on every run.
    QRandomGenerator random(56);
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        random.fillRange(line, noise.width());
        // Setting the top byte makes every pixel opaque, as RGB32 requires.
        for (int x = 0; x < noise.width(); ++x) line[x] |= 0xff000000u;
    }
    QDir().mkpath(PhotoAlbum::path());
    // Each copy is 16 px narrower (3200, 3184 … 3136 wide), so the five sizes differ and the order
    // of arrival can be checked.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(
            noise.copy(0, 0, noise.width() - 16 * i, noise.height())
                .save(PhotoAlbum::path() + QStringLiteral("/big%1.jpg").arg(i), "JPEG", 80));
    // Frees the large image before the file buffer is allocated.
    noise = QImage();
    // The largest file the kit sends, of noise too.
    ASSERT_TRUE(KFProfileManager::sharedInstance().loadProfile("42"));
    // kMaxFileBytes / 4 random words are filled; the QByteArray copies kMaxFileBytes bytes from
    // them.
    std::vector<quint32> words(ChatKit::kMaxFileBytes / 4);
    random.fillRange(words.data(), qsizetype(words.size()));
    const QByteArray largest(reinterpret_cast<const char*>(words.data()), ChatKit::kMaxFileBytes);
    QDir().mkpath(Home::documents() + "/42/Doc");
    QFile file(Home::documents() + "/42/Doc/largest.bin");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(largest), largest.size());
    file.close();

    openRoom();
    auto* picker = openAlbumPicker(5);
    ASSERT_NE(picker, nullptr);
    const QStringList album = PhotoAlbum::pictures();
    QList<QSize> picked;
    // Tapped in the order 3, 0, 4, 1, 2; picked records the sizes in that same order.
    for (int index : {3, 0, 4, 1, 2}) {
        ui::tap(pictureTile(picker, index));
        picked.append(QImageReader(album[index]).size());
    }
    ui::tap(ui::findByText(picker->view(), "完成"));
    // The long timeout covers encoding the five large pictures before the picker is dismissed.
    ASSERT_TRUE(ui::waitUntil([&] { return room->presentedViewController() == nullptr; }, 60000));

    auto* files = new KFPickedDocViewController();
    nav->pushViewController(files, false);
    KFFileTableCell* row = nullptr;
    // Scans the shown cells on each poll until the row for largest.bin appears.
    ASSERT_TRUE(ui::waitUntil([&] {
        for (auto* cell : files->view()->findChildren<KFFileTableCell*>())
            if (ui::isShown(cell) && cell->fileName()->text() == "largest.bin") row = cell;
        return row != nullptr;
    }));
    ui::tap(row);
    ui::tap(files->tabbarView()->doneButton());
    ASSERT_TRUE(ui::waitUntil([&] { return nav->topViewController() == room; }));

    // Every message ends, taken by the service.
    auto statuses = [] {
        QStringList list;
        for (const ChatMessage& m : ChatKit::sharedInstance()->newestMessages(100))
            list.append(m.sendStatus);
        return list;
    };
    // Up to 300 s: six messages are stored and none is still sending.
    ASSERT_TRUE(ui::waitUntil(
        [&] { return statuses().size() == 6 && !statuses().contains(ChatSendStatus::kSending); },
        300000))
        << qPrintable(statuses().join(","));
    EXPECT_EQ(statuses().join(",").toStdString(), "0,0,0,0,0,0");
    EXPECT_TRUE(ui::waitUntil([&] {
        const QList<TableCell*> shown = room->chatTableView()->visibleCells();
        // At least one row must be visible, and each visible row must be a KFChatRoomBaseCell
        // whose status indicator is hidden.
        return rows() == 6 && !shown.isEmpty() &&
               std::none_of(shown.cbegin(), shown.cend(), [](TableCell* row) {
                   auto* cell = qobject_cast<KFChatRoomBaseCell*>(row);
                   return !cell || ui::isShown(cell->sendStatus());
               });
    })) << "every row shows sent";
    const QList<QJsonObject> sent = chat->frames("send");
    ASSERT_EQ(sent.size(), 6);
    QList<QSize> arrived;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(sent[i].value("kind").toString(), "image");
        const QByteArray jpeg = QByteArray::fromBase64(sent[i].value("data").toString().toLatin1());
        // Over 4.5 MB each shows that the noise kept the pictures large after encoding.
        EXPECT_GT(jpeg.size(), 4'500'000) << "a picture of about 5 MB";
        QImage image;
        image.loadFromData(jpeg);
        arrived.append(image.size());
    }
    EXPECT_EQ(arrived, picked);
    EXPECT_EQ(sent[5].value("fileName").toString(), "largest.bin");
    // The file must arrive byte for byte as written.
    EXPECT_TRUE(QByteArray::fromBase64(sent[5].value("data").toString().toLatin1()) == largest);
    EXPECT_EQ(chat->takenIds().size(), 6);
}
