/*
 * Tests the shared image loader. It fetches web pictures into labels through a placeholder, a
 * memory cache and a disk cache, decodes on worker threads, and runs callbacks on the GUI thread.
 * It drops answers whose owner is gone, has asked again, or was reset, and reads device files. It
 * skips made pictures no longer wanted, and refuses non-web addresses, non-pictures and bodies
 * over 20 MiB. Tests swap the decoder with setDecoderForTesting, either to record its threads or
 * to hold a worker mid-decode and force a race. Backend request counts show whether the network
 * was used.
 */
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMutex>
#include <QNetworkReply>
#include <QSemaphore>
#include <QThread>
#include <memory>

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
// Reads the top-left pixel of the label's pixmap. With no pixmap it returns an invalid QColor, so
// "nothing shown" compares equal to QColor().
QColor shown(const QLabel& label) {
    const QImage image = label.pixmap().toImage();
    return image.isNull() ? QColor() : image.pixelColor(0, 0);
}

// The threads a decoder ran on.
class Threads {
public:
    void add(QThread* thread) {
        QMutexLocker lock(&mutex_);
        threads_.append(thread);
    }
    qsizetype count() {
        QMutexLocker lock(&mutex_);
        return threads_.size();
    }
    bool sawGuiThread() {
        QMutexLocker lock(&mutex_);
        return threads_.contains(qApp->thread());
    }

private:
    // Guards the list: decoders append from worker threads while the test reads it on the GUI
    // thread.
    QMutex mutex_;
    QList<QThread*> threads_;
};

// Records the thread of every decode, then decodes as usual. The shared pointer keeps the record
// alive for as long as the loader holds the decoder.
ImageLoader::Decoder recordingDecoder(std::shared_ptr<Threads> threads) {
    return [threads](const QByteArray& data) {
        threads->add(QThread::currentThread());
        return QImage::fromData(data);
    };
}

// A decoder that holds the worker in the middle of decoding until the test lets it go (or
// half a minute passed, so a failed test cannot hang the loader's teardown).
class HeldDecoder {
public:
    HeldDecoder() {
        // The lambda captures the shared state, not this. A worker still inside it after the
        // HeldDecoder is destroyed therefore touches semaphores that still exist.
        ImageLoader::setDecoderForTesting([state = state_](const QByteArray& data) {
            state->started.release();
            // Blocks for up to 30000 ms waiting for release. The result is ignored, so it decodes
            // whether it was released or timed out.
            state->go.tryAcquire(1, 30000);
            return QImage::fromData(data);
        });
    }
    ~HeldDecoder() {
        // Releases before clearing the decoder, so a worker still held goes on and finishes.
        release();
        ImageLoader::setDecoderForTesting({});
    }
    bool waitUntilStarted() {
        // Takes one started token per call, so each decode start is seen exactly once.
        return ui::waitUntil([this] { return state_->started.tryAcquire(); });
    }
    void release() { state_->go.release(); }

private:
    struct State {
        QSemaphore started;
        QSemaphore go;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
}  // namespace

class ImageLoaderTest : public AppTest {
protected:
    QUrl url(const QString& path) const { return QUrl(backend->baseUrl() + path); }
};

TEST_F(ImageLoaderTest, LoadsIntoTheViewAndServesRepeatsFromTheDiskCacheOffTheGuiThread) {
    auto decodedOn = std::make_shared<Threads>();
    ImageLoader::setDecoderForTesting(recordingDecoder(decodedOn));
    backend->route("/images/a.png", [](const Request&) { return png(Qt::red); });
    QLabel label;
    QPixmap placeholder(4, 4);
    placeholder.fill(Qt::gray);
    QThread* completedOn = nullptr;
    ImageLoader::shared().setImage(&label, url("images/a.png"), placeholder,
                                   [&](const QImage&) { completedOn = QThread::currentThread(); });
    // The placeholder is set synchronously, before any request completes.
    EXPECT_EQ(shown(label), QColor(Qt::gray));
    ASSERT_TRUE(ui::waitUntil([&] { return shown(label) == QColor(Qt::red); }));
    // Exactly one file in the disk cache folder after the first load.
    EXPECT_EQ(QDir(ImageLoader::diskCacheFolder()).entryList(QDir::Files).size(), 1);
    // The completion ran on the GUI thread, even though decoding happens elsewhere.
    EXPECT_EQ(completedOn, qApp->thread());
    EXPECT_EQ(decodedOn->count(), 1);

    // After a restart only the disk holds it: read and decoded by a worker, shown later.
    ImageLoader::shared().clearMemory();
    QLabel again;
    ImageLoader::shared().setImage(&again, url("images/a.png"));
    // A disk hit is not immediate. With no placeholder given, the label stays empty until the
    // worker finishes.
    EXPECT_TRUE(again.pixmap().isNull());
    ASSERT_TRUE(ui::waitUntil([&] { return shown(again) == QColor(Qt::red); }));
    // Still one request for the path, so the second picture came from disk, not the network.
    EXPECT_EQ(backend->requests("/images/a.png").size(), 1);
    EXPECT_EQ(decodedOn->count(), 2);
    // Checks both recorded decodes, the network one included: neither ran on the GUI thread.
    EXPECT_FALSE(decodedOn->sawGuiThread());

    // Now in memory: shown at once, nothing decoded.
    QLabel third;
    ImageLoader::shared().setImage(&third, url("images/a.png"));
    // A memory hit is shown synchronously, so the colour is already there without waiting.
    EXPECT_EQ(shown(third), QColor(Qt::red));
    EXPECT_EQ(decodedOn->count(), 2);
}

// A picture comes in the format the screen draws from, its opaque pixels without an alpha
// channel and the others premultiplied, from the network as from the disk: making its pixmap
// on the GUI thread then neither converts it nor looks at every pixel for transparency.
TEST_F(ImageLoaderTest, PicturesComeReadyForTheScreen) {
    QImage opaqueWithAlpha(6, 4, QImage::Format_ARGB32);
    opaqueWithAlpha.fill(Qt::red);
    QImage translucent(6, 4, QImage::Format_ARGB32);
    translucent.fill(QColor(0, 0, 255, 128));
    QImage opaque(6, 4, QImage::Format_RGB32);
    opaque.fill(Qt::green);
    struct Case {
        const char* name;
        QImage picture;
        QImage::Format format;
    };
    // Expected formats: opaque pictures come as RGB32 whatever their source format (ARGB with full
    // alpha, RGB32, or palette), and translucent ones come as premultiplied ARGB.
    const Case cases[] = {
        {"opaque with an alpha channel", opaqueWithAlpha, QImage::Format_RGB32},
        {"translucent", translucent, QImage::Format_ARGB32_Premultiplied},
        {"opaque", opaque, QImage::Format_RGB32},
        {"of a palette", opaque.convertToFormat(QImage::Format_Indexed8), QImage::Format_RGB32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Spaces become dashes, e.g. "images/opaque-with-an-alpha-channel.png".
        const QString path = QString("images/%1.png").arg(QString(c.name).replace(' ', '-'));
        const QByteArray bytes = testImages::pngBytes(c.picture);
        backend->route("/" + path,
                       [bytes](const Request&) { return Response::bytes(bytes, "image/png"); });
        // The first pass fetches from the network. The second, after clearing memory, reads the
        // file the first pass wrote to disk.
        for (const char* from : {"network", "disk"}) {
            SCOPED_TRACE(from);
            ImageLoader::shared().clearMemory();
            QObject owner;
            QImage loaded;
            ImageLoader::shared().load(&owner, url(path),
                                       [&loaded](const QImage& image) { loaded = image; });
            ASSERT_TRUE(ui::waitUntil([&loaded] { return !loaded.isNull(); }));
            EXPECT_EQ(loaded.format(), c.format);
            // Compared after converting both to premultiplied ARGB, so the pixels must match even
            // though the formats differ.
            EXPECT_EQ(loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                      c.picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        // One request per case proves the "disk" pass did not refetch.
        EXPECT_EQ(backend->requests("/" + path).size(), 1);
    }
}

TEST_F(ImageLoaderTest, AnAnswerStillInAWorkerGoesOnlyToALiveOwnerThatAskedNothingSince) {
    backend->route("/images/red.png", [](const Request&) { return png(Qt::red); });
    backend->route("/images/blue.png", [](const Request&) { return png(Qt::blue); });
    // Both pictures in the disk cache only.
    for (const char* path : {"images/red.png", "images/blue.png"}) {
        QObject owner;
        bool done = false;
        ImageLoader::shared().load(&owner, url(path), [&](const QImage&) { done = true; });
        ASSERT_TRUE(ui::waitUntil([&] { return done; })) << path;
    }
    ImageLoader::shared().clearMemory();

    const QUrl red = url("images/red.png");
    // Two runs: in one the label is destroyed while red is held in the decoder, in the other it
    // switches to blue instead.
    for (const bool ownerGoes : {false, true}) {
        ImageLoader::shared().clearMemory();
        HeldDecoder held;
        auto label = std::make_unique<QLabel>();
        int calls = 0;
        ImageLoader::shared().setImage(label.get(), red, {}, [&](const QImage&) { ++calls; });
        ASSERT_TRUE(held.waitUntilStarted());
        if (ownerGoes) {
            label.reset();
        } else {
            // The view shows another address before the first picture is decoded.
            ImageLoader::setDecoderForTesting({});
            ImageLoader::shared().setImage(label.get(), url("images/blue.png"), {},
                                           [&](const QImage&) { ++calls; });
            ASSERT_TRUE(ui::waitUntil([&] { return shown(*label) == QColor(Qt::blue); }));
            // One call so far: blue's, since red is still held.
            EXPECT_EQ(calls, 1);
        }
        held.release();
        // The red answer is in once the memory cache holds it.
        ASSERT_TRUE(
            ui::waitUntil([&] { return !ImageLoader::shared().memoryImage(red).isNull(); }));
        ui::processEvents();
        // Red's answer reaches no callback in either run: its owner is gone, or its owner has
        // asked for blue since.
        EXPECT_EQ(calls, ownerGoes ? 0 : 1) << ownerGoes;
        if (label) {
            // Red, arriving later, must not overwrite the blue already shown.
            EXPECT_EQ(shown(*label), QColor(Qt::blue));
        }
    }
}

TEST_F(ImageLoaderTest, AResetWhileAPictureIsDecodedDropsItsAnswer) {
    backend->route("/images/a.png", [](const Request&) { return png(Qt::red); });
    HeldDecoder held;
    QObject owner;
    bool called = false;
    ImageLoader::shared().load(&owner, url("images/a.png"), [&](const QImage&) { called = true; });
    ASSERT_TRUE(held.waitUntilStarted());
    // Released just before the reset, so the decode may finish on either side of it. Either way
    // the old loader's answer is dropped.
    held.release();
    ImageLoader::resetForTesting();
    ui::processEvents();
    EXPECT_FALSE(called);
    // A new loader reads what the old one wrote, if it got that far, or loads it again.
    bool done = false;
    QImage loaded;
    ImageLoader::shared().load(&owner, url("images/a.png"), [&](const QImage& image) {
        done = true;
        loaded = image;
    });
    ASSERT_TRUE(ui::waitUntil([&] { return done; }));
    EXPECT_EQ(loaded.pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(ImageLoaderTest, DevicePictureFilesAreReadByAWorkerAndKeptInMemory) {
    const QString path = homePath() + "/own.png";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png(Qt::green).body);
    file.close();
    // Three cases: an existing file shows green, and a missing path and an empty name both
    // complete with a null image.
    for (const auto& [name, expected] : {std::pair{path, QColor(Qt::green)},
                                         {homePath() + "/missing.png", QColor()},
                                         {QString(), QColor()}}) {
        QObject owner;
        bool done = false;
        QImage loaded;
        ImageLoader::shared().loadFile(&owner, name, [&](const QImage& image) {
            done = true;
            loaded = image;
        });
        // The callback runs even for the failing cases, so a caller always learns the outcome.
        ASSERT_TRUE(ui::waitUntil([&] { return done; })) << name.toStdString();
        EXPECT_EQ(loaded.isNull() ? QColor() : loaded.pixelColor(0, 0), expected);
    }
    // Read again from memory, at once, even with the file gone.
    ASSERT_TRUE(QFile::remove(path));
    QObject owner;
    QImage again;
    ImageLoader::shared().loadFile(&owner, path, [&](const QImage& image) { again = image; });
    // No wait: a file already read is answered from memory synchronously, even after the file is
    // deleted.
    EXPECT_EQ(again.isNull() ? QColor() : again.pixelColor(0, 0), QColor(Qt::green));
}

// While the workers are busy, a cell that scrolls on to other pictures leaves only its
// newest one to be made: the ones it asked for before are skipped, not made and dropped.
TEST_F(ImageLoaderTest, APictureNoLongerWantedIsNotMade) {
    auto go = std::make_shared<QSemaphore>();
    auto started = std::make_shared<QSemaphore>();
    QObject busy[2];
    // Each busy owner gets a unique key from its address, and its maker blocks until released, so
    // both workers stay occupied.
    for (QObject& owner : busy)
        ImageLoader::shared().loadMade(&owner, QString("busy %1").arg(quintptr(&owner)),
                                       [go, started] {
                                           started->release();
                                           go->tryAcquire(1, 30000);
                                           return QImage();
                                       },
                                       {});
    // Both makers running at once shows two workers are busy, so everything queued next waits.
    ASSERT_TRUE(ui::waitUntil([&] { return started->available() == 2; }));
    auto made = std::make_shared<QStringList>();
    const auto maker = [made](const QString& name, const QColor& color) {
        return [made, name, color] {
            made->append(name);  // one worker left: no other thread appends meanwhile
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(color);
            return image;
        };
    };
    QObject cell;
    QList<QColor> shown;
    const auto show = [&shown](const QImage& image) { shown.append(image.pixelColor(0, 0)); };
    // Three requests from one cell: the second replaces the first and the third replaces the
    // second, so only "third" stays wanted.
    ImageLoader::shared().loadMade(&cell, "first", maker("first", Qt::red), show);
    ImageLoader::shared().loadMade(&cell, "second", maker("second", Qt::green), show);
    ImageLoader::shared().loadMade(&cell, "third", maker("third", Qt::blue), show);
    {
        QObject owner;
        // This owner is destroyed before any worker is free, so its request is no longer wanted.
        ImageLoader::shared().loadMade(&owner, "gone", maker("gone", Qt::black), {});
    }
    QObject other;
    ImageLoader::shared().loadMade(&other, "cancelled", maker("cancelled", Qt::gray), {});
    // Cancelled explicitly, a third way a queued request stops being wanted.
    ImageLoader::shared().cancel(&other);
    // Frees both busy workers; only then can the queued makers run.
    go->release(2);
    ASSERT_TRUE(ui::waitUntil([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(shown, QList<QColor>({QColor(Qt::blue)}));
    // "third" is the only maker run, so the skipped ones were never made, not made and then thrown
    // away.
    EXPECT_EQ(*made, QStringList({"third"}));
}

TEST_F(ImageLoaderTest, TheNewestLoadIntoAViewWins) {
    // Slow is asked first and answers 300 ms late; fast is asked second and answers at once.
    backend->route("/images/slow.png", [](const Request&) { return png(Qt::red, 300); });
    backend->route("/images/fast.png", [](const Request&) { return png(Qt::blue); });
    QLabel label;
    int calls = 0;
    ImageLoader::shared().setImage(&label, url("images/slow.png"), {},
                                   [&](const QImage&) { ++calls; });
    ImageLoader::shared().setImage(&label, url("images/fast.png"), {},
                                   [&](const QImage&) { ++calls; });
    // Waits until the slow request has really reached the backend, so it is in flight and not
    // merely queued.
    ASSERT_TRUE(ui::waitUntil([&] { return backend->requests("/images/slow.png").size() == 1; }));
    // Both answers are in once the loader has no reply left.
    ASSERT_TRUE(ui::waitUntil(
        [] { return ImageLoader::shared().findChildren<QNetworkReply*>().isEmpty(); }));
    EXPECT_EQ(shown(label), QColor(Qt::blue));
    // One callback only: the slow answer, arriving last, is dropped, not shown over blue.
    EXPECT_EQ(calls, 1);
}

TEST_F(ImageLoaderTest, OnlyWebAddressesAndRealPicturesAreShown) {
    backend->route("/images/bad.png",
                   [](const Request&) { return Response::bytes("{}", "image/png"); });
    QFile local(homePath() + "/local.png");
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write(png(Qt::red).body);
    local.close();
    // Four rejects: a local file URL, an ftp URL, an empty URL, and a PNG-typed body holding "{}".
    for (const QUrl& address : {QUrl::fromLocalFile(local.fileName()),
                                QUrl("ftp://127.0.0.1/a.png"), QUrl(), url("images/bad.png")}) {
        QLabel label;
        bool done = false;
        QImage result;
        ImageLoader::shared().setImage(&label, address, {}, [&](const QImage& image) {
            done = true;
            result = image;
        });
        // Each reject still completes its callback, with a null image and no pixmap.
        ASSERT_TRUE(ui::waitUntil([&] { return done; })) << address.toString().toStdString();
        EXPECT_TRUE(result.isNull());
        EXPECT_TRUE(label.pixmap().isNull());
    }
}

TEST_F(ImageLoaderTest, APictureOver20MiBLoadsNothing) {
    // A valid picture padded past the bound (a PNG reader stops at its end marker).
    QByteArray padded = testImages::pngBytes(QSize(8, 8), Qt::red);
    const QByteArray fits = padded;
    // Adds 20 × 1024 × 1024 = 20971520 zero bytes, so the body exceeds 20 MiB by the PNG's own
    // size while still decoding as that PNG.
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
        // 20 seconds allowed, since the padded body takes time to send.
        ASSERT_TRUE(ui::waitUntil([&] { return done; }, 20000)) << path;
        EXPECT_EQ(!loaded.isNull(), loads) << path;
    }

    // A chunked answer that never ends and has no length to check in advance, so the limit must
    // apply while the body is being read.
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
    // Waits for the loader to close the connection, not merely to report failure.
    ASSERT_TRUE(ui::waitUntil([&] { return stream.clientHungUp(); }));
    // Well under 64 MiB written shows the read stopped near the bound instead of draining the
    // stream.
    EXPECT_LT(stream.bodyBytesWritten(), 64 * 1024 * 1024);
}
