#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QNetworkReply>

#include "kits/ImageLoader.h"
#include "support/AppTest.h"
#include "support/RawAnswerServer.h"
#include "support/TestImages.h"

using backend::Request;
using backend::Response;

namespace {
Response png(const QColor& color, int delayMs = 0) {
    return testImages::pngResponse(color, delayMs);
}
QColor shown(const QLabel& label) {
    return label.pixmap().toImage().pixelColor(0, 0);
}
}  // namespace

class ImageLoaderTest : public AppTest {
protected:
    QUrl url(const QString& path) const { return QUrl(backend->baseUrl() + path); }
};

TEST_F(ImageLoaderTest, LoadsIntoTheViewAndServesRepeatsFromTheDiskCache) {
    backend->route("/images/a.png", [](const Request&) { return png(Qt::red); });
    QLabel label;
    QPixmap placeholder(4, 4);
    placeholder.fill(Qt::gray);
    ImageLoader::shared().setImage(&label, url("images/a.png"), placeholder);
    EXPECT_EQ(shown(label), QColor(Qt::gray));
    ASSERT_TRUE(ui::waitUntil([&] { return shown(label) == QColor(Qt::red); }));
    EXPECT_EQ(QDir(ImageLoader::diskCacheFolder()).entryList(QDir::Files).size(), 1);

    ImageLoader::shared().clearMemory();
    QLabel again;
    ImageLoader::shared().setImage(&again, url("images/a.png"));
    EXPECT_EQ(shown(again), QColor(Qt::red));
    EXPECT_EQ(backend->requests("/images/a.png").size(), 1);
}

TEST_F(ImageLoaderTest, TheNewestLoadIntoAViewWins) {
    backend->route("/images/slow.png", [](const Request&) { return png(Qt::red, 300); });
    backend->route("/images/fast.png", [](const Request&) { return png(Qt::blue); });
    QLabel label;
    int calls = 0;
    ImageLoader::shared().setImage(&label, url("images/slow.png"), {},
                                   [&](const QImage&) { ++calls; });
    ImageLoader::shared().setImage(&label, url("images/fast.png"), {},
                                   [&](const QImage&) { ++calls; });
    ASSERT_TRUE(ui::waitUntil([&] { return backend->requests("/images/slow.png").size() == 1; }));
    // Both answers are in once the loader has no reply left.
    ASSERT_TRUE(ui::waitUntil(
        [] { return ImageLoader::shared().findChildren<QNetworkReply*>().isEmpty(); }));
    EXPECT_EQ(shown(label), QColor(Qt::blue));
    EXPECT_EQ(calls, 1);
}

TEST_F(ImageLoaderTest, OnlyWebAddressesAndRealPicturesAreShown) {
    backend->route("/images/bad.png",
                   [](const Request&) { return Response::bytes("{}", "image/png"); });
    QFile local(homePath() + "/local.png");
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write(png(Qt::red).body);
    local.close();
    for (const QUrl& address : {QUrl::fromLocalFile(local.fileName()),
                                QUrl("ftp://127.0.0.1/a.png"), QUrl(), url("images/bad.png")}) {
        QLabel label;
        bool done = false;
        QImage result;
        ImageLoader::shared().setImage(&label, address, {}, [&](const QImage& image) {
            done = true;
            result = image;
        });
        ASSERT_TRUE(ui::waitUntil([&] { return done; })) << address.toString().toStdString();
        EXPECT_TRUE(result.isNull());
        EXPECT_TRUE(label.pixmap().isNull());
    }
}

TEST_F(ImageLoaderTest, APictureOver20MiBLoadsNothing) {
    // A valid picture padded past the bound (a PNG reader stops at its end marker).
    QByteArray padded = testImages::pngBytes(QSize(8, 8), Qt::red);
    const QByteArray fits = padded;
    padded.append(QByteArray(20 * 1024 * 1024, '\0'));
    backend->route("/images/big.png",
                   [padded](const Request&) { return Response::bytes(padded, "image/png"); });
    backend->route("/images/fits.png",
                   [fits](const Request&) { return Response::bytes(fits, "image/png"); });
    for (const auto& [path, loads] :
         {std::pair{"images/fits.png", true}, {"images/big.png", false}}) {
        bool done = false;
        QImage loaded;
        QObject owner;
        ImageLoader::shared().load(&owner, url(path), [&](const QImage& image) {
            done = true;
            loaded = image;
        });
        ASSERT_TRUE(ui::waitUntil([&] { return done; }, 20000)) << path;
        EXPECT_EQ(!loaded.isNull(), loads) << path;
    }

    RawAnswerServer stream(
        "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nTransfer-Encoding: chunked\r\n\r\n",
        RawAnswerServer::Endless);
    bool done = false;
    QImage loaded;
    QObject owner;
    ImageLoader::shared().load(&owner, QUrl(stream.baseUrl() + "endless.png"),
                               [&](const QImage& image) {
                                   done = true;
                                   loaded = image;
                               });
    ASSERT_TRUE(ui::waitUntil([&] { return done; }, 20000));
    EXPECT_TRUE(loaded.isNull());
    ASSERT_TRUE(ui::waitUntil([&] { return stream.clientHungUp(); }));
    EXPECT_LT(stream.bodyBytesWritten(), 64 * 1024 * 1024);
}
