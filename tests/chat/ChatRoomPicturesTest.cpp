#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSettings>

#include "ChatRoomFixture.h"
#include "chat/input/KFChatRoomMoreView.h"
#include "kits/ImagePickerController.h"
#include "kits/MultiImagePickerController.h"
#include "kits/PhotoAlbum.h"
#include "platform/Home.h"
#include "platform/RotatingImageView.h"
#include "support/TestImages.h"

namespace {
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
    // The camera "takes" a picture of the given size from now on.
    void takeCameraPicturesOf(const QSize& size) {
        const QString source = homePath() + "/camera.png";
        writePicture(source, size);
        QSettings ini(homePath() + "/vantiro.ini", QSettings::IniFormat);
        ini.setValue("VANTIRO_CAMERA_SOURCE", source);
        ini.sync();
    }
    // The sizes of the pictures sent, in sending order.
    QList<QSize> sentSizes() const {
        QList<QSize> sizes;
        for (const QJsonObject& frame : chat->frames("send")) {
            QImage image;
            image.loadFromData(QByteArray::fromBase64(frame.value("data").toString().toLatin1()));
            sizes.append(image.size());
        }
        return sizes;
    }
};

TEST_F(ChatRoomPicturesTest, ThreeAlbumPicturesAreSentInTheOrderChosen) {
    QDir().mkpath(PhotoAlbum::path());
    for (int i = 0; i < 6; ++i)
        writePicture(PhotoAlbum::path() + QStringLiteral("/p%1.png").arg(i),
                     QSize(40 + 10 * i, 30));
    openRoom();
    openMore();
    ui::tap(room->addView()->takePicBtn());
    auto* picker = qobject_cast<MultiImagePickerController*>(room->presentedViewController());
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(ui::waitUntil([&] { return bool(picker->onFinishPicking); }));
    ASSERT_TRUE(
        ui::waitUntil([&] { return picker->view()->findChild<QWidget*>("picture5") != nullptr; }));
    const QStringList album = PhotoAlbum::pictures();
    ui::tap(picker->view()->findChild<QWidget*>("picture2"));
    ui::tap(picker->view()->findChild<QWidget*>("picture0"));
    ui::tap(picker->view()->findChild<QWidget*>("picture5"));
    ui::tap(picker->view()->findChild<QWidget*>("picture5"));
    ui::tap(picker->view()->findChild<QWidget*>("picture4"));
    ui::tap(ui::findByText(picker->view(), "完成"));
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("send") == 3; }));
    QList<QSize> expected;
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
    openMore();
    ui::tap(room->addView()->takePicBtn());
    auto* picker = qobject_cast<MultiImagePickerController*>(room->presentedViewController());
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(
        ui::waitUntil([&] { return picker->view()->findChild<QWidget*>("picture6") != nullptr; }));
    for (int i = 0; i < 7; ++i) picker->toggle(i);
    EXPECT_EQ(picker->chosenPaths().size(), 5);
}

TEST_F(ChatRoomPicturesTest, ACameraPictureIsKeptInTheAlbumAndSent) {
    takeCameraPicturesOf(QSize(90, 160));
    openRoom();
    openMore();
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
    EXPECT_TRUE(QFile::exists(Home::documents() + "/" + stored.text));
}

// "注销" tapped while the service's answer to a picture just sent is on its way: the
// service took the picture, and back in the room it shows sent, not failed.
TEST_F(ChatRoomPicturesTest, APictureSentJustBeforeLoggingOutShowsSentOnReturn) {
    takeCameraPicturesOf(QSize(90, 160));
    openRoom();
    openMore();
    chat->holdAnswers("send");
    ui::tap(room->addView()->photoBtn());
    QPointer<ImagePickerController> picker =
        qobject_cast<ImagePickerController*>(room->presentedViewController());
    ASSERT_NE(picker, nullptr);
    ui::tap(ui::findByText(picker->view(), "拍照"));
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("send") == 1; }));
    ASSERT_TRUE(ui::waitUntil([&] { return !picker || !ui::isShown(picker->view()); }));
    ui::tapOnWindow(room->logoutButton());
    ASSERT_TRUE(ui::waitUntil([&] { return room.isNull(); }));
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("logout") == 1; }));
    chat->releaseHeld();
    ASSERT_TRUE(ui::waitUntil([] { return !ChatKit::sharedInstance()->isSignedIn(); }));

    ASSERT_TRUE(signIn());
    openRoom();
    ASSERT_EQ(rows(), 1);
    const ChatMessage shown = room->dataArray().first();
    EXPECT_EQ(shown.kind, "image");
    EXPECT_EQ(shown.sendStatus, "0");
    auto* cell = qobject_cast<KFChatRoomBaseCell*>(room->chatTableView()->visibleCells().value(0));
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(ui::isShown(cell->sendStatus()));
    EXPECT_EQ(chat->takenIds(), QStringList({shown.id}));
}

TEST_F(ChatRoomPicturesTest, WithoutACameraTheItemDoesNothing) {
    openRoom();
    openMore();
    ui::tap(room->addView()->photoBtn());
    EXPECT_EQ(room->presentedViewController(), nullptr);
}
