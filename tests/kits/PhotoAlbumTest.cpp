#include <QFileInfo>
#include <QObject>
#include <memory>

#include "kits/Camera.h"
#include "kits/KitsTestSupport.h"
#include "kits/PhotoAlbum.h"
#include "kits/PictureReader.h"
#include "support/AppTest.h"

using kitsTest::albumFolder;
using kitsTest::setCameraSource;
using kitsTest::writeBytes;
using kitsTest::writeHugePicture;
using kitsTest::writePicture;

class PhotoAlbumTest : public AppTest {};

TEST_F(PhotoAlbumTest, ListsOnlyReadablePicturesOfSensibleSize) {
    writePicture(albumFolder() + "/a.png", QSize(40, 30), Qt::red);
    writePicture(albumFolder() + "/b.jpg", QSize(30, 40), Qt::blue);
    writeBytes(albumFolder() + "/empty.jpg", QByteArray());
    writeBytes(albumFolder() + "/broken.png", QByteArray("\x89PNG\r\n\x1a\n garbage", 17));
    writeBytes(albumFolder() + "/notes.txt", "not a picture");
    writeHugePicture(albumFolder() + "/huge.png");
    QDir(albumFolder()).mkdir("sub.png");

    QStringList names;
    for (const QString& path : PhotoAlbum::pictures()) names.append(QFileInfo(path).fileName());
    names.sort();
    EXPECT_EQ(names, (QStringList{"a.png", "b.jpg"}));
    EXPECT_TRUE(PictureReader::read(albumFolder() + "/huge.png").isNull());
    EXPECT_TRUE(PictureReader::read(albumFolder() + "/empty.jpg").isNull());
    EXPECT_EQ(PictureReader::read(albumFolder() + "/a.png").size(), QSize(40, 30));
}

TEST_F(PhotoAlbumTest, WritesANewJpegIntoTheAlbumFolderOnly) {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::green);
    QObject context;
    std::optional<bool> result;
    PhotoAlbum::writeImage(image, &context, [&](bool ok) { result = ok; });
    ASSERT_TRUE(ui::waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    const QStringList pictures = PhotoAlbum::pictures();
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(QFileInfo(pictures[0]).absolutePath(), QFileInfo(albumFolder()).absoluteFilePath());
    EXPECT_TRUE(pictures[0].endsWith(".jpg"));
    EXPECT_EQ(PictureReader::read(pictures[0]).size(), QSize(20, 10));
    EXPECT_EQ(QDir(homePath()).entryList(QDir::Files), QStringList());
}

TEST_F(PhotoAlbumTest, FailedWritesReportFailure) {
    QObject context;
    std::optional<bool> nullImage;
    PhotoAlbum::writeImage(QImage(), &context, [&](bool ok) { nullImage = ok; });
    ASSERT_TRUE(ui::waitUntil([&] { return nullImage.has_value(); }));
    EXPECT_FALSE(*nullImage);

    writeBytes(albumFolder(), "a file where the album folder belongs");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::optional<bool> blocked;
    PhotoAlbum::writeImage(image, &context, [&](bool ok) { blocked = ok; });
    ASSERT_TRUE(ui::waitUntil([&] { return blocked.has_value(); }));
    EXPECT_FALSE(*blocked);
}

TEST_F(PhotoAlbumTest, NoCompletionAfterItsContextIsGone) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    int calls = 0;
    auto context = std::make_unique<QObject>();
    PhotoAlbum::writeImage(image, context.get(), [&](bool) { ++calls; });
    context.reset();
    ASSERT_TRUE(ui::waitUntil([&] { return PhotoAlbum::pictures().size() == 1; }));
    ui::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST_F(PhotoAlbumTest, AuthorisationStatusIsAuthorisedUntilChanged) {
    EXPECT_EQ(PhotoAlbum::authorizationStatus(), PhotoAlbum::AuthorizationStatus::Authorized);
    PhotoAlbum::setAuthorizationStatusForTesting(PhotoAlbum::AuthorizationStatus::Denied);
    EXPECT_EQ(PhotoAlbum::authorizationStatus(), PhotoAlbum::AuthorizationStatus::Denied);
}

TEST_F(PhotoAlbumTest, CameraExistsOnlyWithAReadableSource) {
    EXPECT_FALSE(Camera::isAvailable());
    EXPECT_TRUE(Camera::takePicture().isNull());

    setCameraSource(homePath() + "/missing.jpg");
    EXPECT_FALSE(Camera::isAvailable());
    setCameraSource(writeBytes(homePath() + "/broken.jpg", "\xff\xd8 broken"));
    EXPECT_FALSE(Camera::isAvailable());

    setCameraSource(writePicture(homePath() + "/seen.png", QSize(64, 48), Qt::yellow));
    EXPECT_TRUE(Camera::isAvailable());
    EXPECT_EQ(Camera::takePicture().size(), QSize(64, 48));
}
