/*
 * Tests image upload. JPEG compression is checked through JpegCompressor and
 * VTImageUploadTool::compressImage, and the object key follows the form upload/<date>/image<17
 * digits>_<user id>.jpg. Each put is checked against a FakeStorage backend, and results and
 * progress are checked as they reach the tool's blocks. The fixture sets the user id to 7 and
 * installs the storage. upload() sets the shared tool's blocks and records each result with its
 * thread. It also counts results that arrived before uploadIamge returned. Compression tests
 * compare compress() with a plain walk from quality 90 down by 10, including large pictures, whose
 * sizes are estimated from sampled parts and whose qualities may be encoded side by side.
 */
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <memory>

#include "platform/UserDefaults.h"
#include "services/JpegCompressor.h"
#include "services/VTImageUploadTool.h"
#include "support/AppTest.h"
#include "support/FakeStorage.h"
#include "support/SharedPoolHeld.h"
#include "support/Toasts.h"

using backend::Response;

namespace {
// A picture without smooth areas, so it compresses badly like a detailed photo.
QImage noise(int width, int height, quint32 seed = 1) {
    // Each pixel is a random value with the alpha byte forced to opaque. The seed makes the
    // picture the same on every run.
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = random.generate() | 0xff000000u;
    }
    return image;
}

// A large photo-like picture: smooth light under grain.
QImage grainy(int width, int height) {
    // Red rises left to right, green rises top to bottom, and blue stays at 120. Each pixel adds
    // grain from -20 to 19, because bounded(40) gives 0 to 39, and the result is clamped to
    // 0..255.
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(40u)) - 20;
            line[x] = qRgb(qBound(0, x * 255 / width + grain, 255),
                           qBound(0, y * 255 / height + grain, 255), qBound(0, 120 + grain, 255));
        }
    }
    return image;
}

struct UploadResult {
    bool ok = false;
    QString key;
    QThread* thread = nullptr;
};

// Captures the 8-digit date, the 17-digit stamp and the user id part.
const QRegularExpression kKeyForm(R"(^upload/(\d{8})/image(\d{17})_(.*)\.jpg$)");

class VTImageUploadToolTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Storage is created after AppTest::SetUp because it wraps that fixture's backend.
        storage = std::make_unique<FakeStorage>(*backend);
        UserDefaults::standardUserDefaults().setObject("7", "userID");
    }

    // Starts an upload that records every result, and whether it came before the call returned.
    void upload(const QImage& image, VTImageUploadTool::ProgressCallBack progress = {}) {
        auto* tool = VTImageUploadTool::sharedInstance();
        tool->setProgressCallBack(std::move(progress));
        // The flag is shared so the block's copy stays valid after this function returns. It turns
        // true only after uploadIamge returns, so a result delivered during the call sees false
        // and is counted as early.
        auto returned = std::make_shared<bool>(false);
        tool->setUploadCallBack([this, returned](bool ok, const QString& key) {
            results.append({ok, key, QThread::currentThread()});
            earlyResults += *returned ? 0 : 1;
        });
        tool->uploadIamge(image);
        *returned = true;
    }

    // One more event pass after the wait lets any extra result arrive before the counts are
    // checked.
    bool waitForResults(int count, int timeoutMs = 10000) {
        const bool arrived = ui::waitUntil([&] { return results.size() >= count; }, timeoutMs);
        ui::processEvents();
        return arrived;
    }

    std::unique_ptr<FakeStorage> storage;
    QList<UploadResult> results;
    int earlyResults = 0;
};

TEST_F(VTImageUploadToolTest, LargePhotoIsCompressedAndPutUnderItsKey) {
    makeWindow();
    const QImage photo = noise(1600, 1200);
    // At quality 90 this noise is over the size limit, so the upload has to compress further.
    ASSERT_GT(JpegCompressor::encode(photo, 90).size(), VTImageUploadTool::kMaxFileSize);
    QList<double> progress;
    upload(photo, [&progress](double fraction) { progress.append(fraction); });
    // Nothing is reported synchronously: the result comes later through the event loop.
    EXPECT_TRUE(results.isEmpty());
    ASSERT_TRUE(waitForResults(1));

    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(earlyResults, 0);
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].thread, qApp->thread());
    const auto match = kKeyForm.match(results[0].key);
    ASSERT_TRUE(match.hasMatch()) << results[0].key.toStdString();
    EXPECT_EQ(match.captured(1), QDate::currentDate().toString("yyyyMMdd"));
    // The 17-digit stamp begins with the same date as the folder part.
    EXPECT_TRUE(match.captured(2).startsWith(match.captured(1)));
    EXPECT_EQ(match.captured(3), "7");

    const auto stored = storage->object("tk-image", results[0].key);
    ASSERT_TRUE(stored);
    EXPECT_LE(stored->body.size(), VTImageUploadTool::kMaxFileSize);
    // What was stored must be exactly compressImage's output for the same limit.
    EXPECT_EQ(stored->body,
              VTImageUploadTool::compressImage(photo, VTImageUploadTool::kMaxFileSize));
    EXPECT_EQ(storage->puts().size(), 1);
    EXPECT_TRUE(FakeStorage::signatureValid(stored->request));
    EXPECT_TRUE(ui::toasts().isEmpty());

    // Progress fractions must rise, begin above 0 and end at exactly 1.0.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);
    EXPECT_GT(progress.first(), 0.0);
}

TEST_F(VTImageUploadToolTest, CompressionLowersQualityInTenthsUntilTheDataFits) {
    const QImage small = noise(100, 100);
    const QImage large = noise(600, 400);
    const qint64 largeAt50 = JpegCompressor::encode(large, 50).size();
    struct Case {
        const char* name;
        QImage image;
        qint64 max;
        int quality;
        int tries;
    } cases[] = {
        {"fits at once", small, VTImageUploadTool::kMaxFileSize, 90, 1},
        {"fits at exactly the limit", small, JpegCompressor::encode(small, 90).size(), 90, 1},
        {"fits at 0.5", large, largeAt50, 50, 5},
        {"never fits", large, 1000, 10, 9},
    };
    for (const Case& c : cases) {
        const auto result = JpegCompressor::compress(c.image, c.max);
        EXPECT_EQ(result.quality, c.quality) << c.name;
        EXPECT_EQ(result.tries, c.tries) << c.name;
        EXPECT_EQ(result.data, JpegCompressor::encode(c.image, c.quality)) << c.name;
        EXPECT_EQ(VTImageUploadTool::compressImage(c.image, c.max), result.data) << c.name;
        EXPECT_FALSE(QImage::fromData(result.data, "JPG").isNull()) << c.name;
    }
}

// The plain walk the compressor must agree with: 0.9 down in tenths while the data is too
// long, down to 0.1.
std::pair<int, QByteArray> walk(const QImage& image, qint64 max) {
    // The walk also stops on empty data, so a picture that cannot be encoded ends at once.
    int quality = JpegCompressor::kFirstQuality;
    QByteArray data = JpegCompressor::encode(image, quality);
    while (!data.isEmpty() && data.size() > max && quality > JpegCompressor::kLastQuality) {
        quality -= JpegCompressor::kStep;
        data = JpegCompressor::encode(image, quality);
    }
    return {quality, data};
}

TEST_F(VTImageUploadToolTest, CompressionGivesWhatTheStepByStepWalkGives) {
    QImage flat(240, 160, QImage::Format_RGB32);
    flat.fill(qRgb(200, 120, 40));
    QImage gradient(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x) gradient.setPixel(x, y, qRgb(x % 256, y, 90));
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::black);
    // A flat picture's sizes barely change with quality (neighbours can be equal), the
    // others fall at different rates.
    const struct {
        const char* name;
        QImage image;
    } pictures[] = {{"noise", noise(300, 200, 5)},
                    {"flat", flat},
                    {"gradient", gradient},
                    {"one pixel", dot},
                    {"grey noise", noise(200, 300, 9).convertToFormat(QImage::Format_Grayscale8)},
                    {"large grain, sized from a sample", grainy(2048, 512)}};
    for (const auto& picture : pictures) {
        // Every size the walk meets, one byte either side, and limits nothing or all meets.
        QList<qint64> limits{0, 1, 1 << 30};
        for (int q = JpegCompressor::kFirstQuality; q >= JpegCompressor::kLastQuality;
             q -= JpegCompressor::kStep) {
            const qint64 size = JpegCompressor::encode(picture.image, q).size();
            limits << size - 1 << size << size + 1;
        }
        for (qint64 limit : limits) {
            const auto [quality, data] = walk(picture.image, limit);
            const auto result = JpegCompressor::compress(picture.image, limit);
            EXPECT_EQ(result.quality, quality) << picture.name << " within " << limit;
            EXPECT_EQ(result.data, data) << picture.name << " within " << limit;
        }
    }
}

// Noise where `noisy` holds for the part of the picture the sizes are estimated from, flat
// grey elsewhere (or the other way round): a picture whose estimate misleads.
QImage noiseOnlyWhereSampled(int width, int height, bool noisy) {
    const QImage grain = noise(width, height, 4);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(128, 128, 128));
    // A one-bit mask marks every pixel that falls inside a sampled part.
    QImage sampled(width, height, QImage::Format_Mono);
    sampled.fill(0);
    for (const QRect& part : JpegCompressor::sampledParts(image.size()))
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x) sampled.setPixel(x, y, 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((sampled.pixelIndex(x, y) == 1) == noisy) image.setPixel(x, y, grain.pixel(x, y));
    return image;
}

int triesOf(int quality) {
    // For example, quality 50 gives (90 - 50) / 10 + 1 = 5 tries.
    return (JpegCompressor::kFirstQuality - quality) / JpegCompressor::kStep + 1;
}

// A large picture's qualities are tried side by side where that can save time, yet the
// outcome is the walk's, and no quality below the kept one is begun unless the estimate of
// the sizes misleads.
TEST_F(VTImageUploadToolTest, LargePictureBeginsNoQualityBelowTheOneThatFits) {
    const QImage photo = grainy(2048, 1024);
    const QImage grey = photo.convertToFormat(QImage::Format_Grayscale8);
    const QImage misleadsLow = noiseOnlyWhereSampled(2048, 1024, false);
    const QImage misleadsHigh = noiseOnlyWhereSampled(2048, 1024, true);
    EXPECT_FALSE(JpegCompressor::sampledParts(photo.size()).isEmpty());
    const struct {
        const char* name;
        QImage image;
        qint64 max;
        bool onlyWhatTheWalkTries;
    } cases[] = {
        {"fits at once", photo, JpegCompressor::encode(photo, 90).size(), true},
        {"fits at 0.5", photo, JpegCompressor::encode(photo, 50).size(), true},
        {"grey, fits at 0.5", grey, JpegCompressor::encode(grey, 50).size(), true},
        {"fits only at 0.1", photo, JpegCompressor::encode(photo, 10).size(), true},
        {"never fits", photo, 1000, true},
        {"sample flat, the rest noisy", misleadsLow, JpegCompressor::encode(misleadsLow, 50).size(),
         true},
        {"sample noisy, the rest flat", misleadsHigh,
         JpegCompressor::encode(misleadsHigh, 90).size(), false},
        {"sample noisy, the rest flat, fits at 0.3", misleadsHigh,
         JpegCompressor::encode(misleadsHigh, 30).size(), false},
    };
    for (const auto& c : cases) {
        const auto [quality, data] = walk(c.image, c.max);
        const auto result = JpegCompressor::compress(c.image, c.max);
        EXPECT_EQ(result.quality, quality) << c.name;
        EXPECT_EQ(result.tries, triesOf(quality)) << c.name;
        EXPECT_EQ(result.data, data) << c.name;
        // encodings counts every encoding begun, including those run side by side, so it is never
        // below tries. It must equal tries whenever the estimate does not mislead.
        EXPECT_GE(result.encodings, result.tries) << c.name;
        if (c.onlyWhatTheWalkTries) {
            EXPECT_EQ(result.encodings, result.tries) << c.name;
        }
    }
}

// Filled by the handler below and cleared before use.
QStringList jpegWarnings;
void keepJpegWarnings(QtMsgType, const QMessageLogContext& context, const QString& message) {
    // Keeps only messages from the JPEG image plugin's category.
    if (qstrcmp(context.category, "qt.gui.imageio.jpeg") == 0) jpegWarnings.append(message);
}

// Qualities found too long are stopped on purpose: no warning says so, while a broken
// picture file still gets its own.
TEST_F(VTImageUploadToolTest, StoppedTrialsLogNothing) {
    const QtMessageHandler previous = qInstallMessageHandler(keepJpegWarnings);
    jpegWarnings.clear();
    // A limit of 20000 forces several tries, so stopped trial encodings occur.
    const auto result = JpegCompressor::compress(noise(600, 400), 20000);
    EXPECT_GT(result.tries, 1);
    EXPECT_EQ(jpegWarnings, QStringList());
    // Broken data must still produce a warning, which shows the handler does catch JPEG messages.
    EXPECT_TRUE(QImage::fromData(QByteArray("\xff\xd8\xff\xe0 broken"), "JPG").isNull());
    EXPECT_FALSE(jpegWarnings.isEmpty());
    qInstallMessageHandler(previous);
}

// The photo is compressed on the app's own workers: Qt's shared pool, which the GUI thread
// waits on while it paints a large fill, may be busy all along.
TEST_F(VTImageUploadToolTest, UploadNeedsNoThreadOfQtsSharedPool) {
    // SharedPoolHeld keeps Qt's global pool busy for as long as it exists.
    const SharedPoolHeld busy;
    ASSERT_TRUE(busy.held());
    upload(noise(400, 300));
    ASSERT_TRUE(waitForResults(1));
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(storage->objects().size(), 1);
}

TEST_F(VTImageUploadToolTest, FailedPutGivesNoWithTheKeyAndAToast) {
    Response dropped;
    dropped.dropConnection = true;
    struct Case {
        const char* name;
        std::optional<Response> fault;
        QByteArray endpoint;
    } cases[] = {
        {"refused", Response::bytes("<Error/>", "application/xml", 403), {}},
        {"dropped connection", dropped, {}},
        {"unreachable endpoint", std::nullopt, "http://127.0.0.1:1/storage/"},
    };
    makeWindow();
    for (const Case& c : cases) {
        ui::forgetToasts();
        results.clear();
        if (c.fault) storage->failPuts(*c.fault);
        if (!c.endpoint.isEmpty()) qputenv("VANTIRO_STORAGE_ENDPOINT", c.endpoint);
        upload(noise(64, 64));
        ASSERT_TRUE(waitForResults(1)) << c.name;
        ASSERT_EQ(results.size(), 1) << c.name;
        EXPECT_FALSE(results[0].ok) << c.name;
        // Even on failure, the result carries a well-formed key.
        EXPECT_TRUE(kKeyForm.match(results[0].key).hasMatch()) << c.name;
        EXPECT_EQ(results[0].thread, qApp->thread()) << c.name;
        EXPECT_TRUE(ui::toasts().contains("上传失败")) << c.name;
        EXPECT_TRUE(storage->objects().isEmpty()) << c.name;
    }
}

TEST_F(VTImageUploadToolTest, PictureThatCannotBeEncodedIsNotPut) {
    makeWindow();
    // These bytes do not decode, so the image is null and the encode step has nothing to work
    // with.
    const QImage broken = QImage::fromData(QByteArray("\xff\xd8\xff\xe0 not really a jpeg"));
    ASSERT_TRUE(broken.isNull());
    upload(broken);
    ASSERT_TRUE(waitForResults(1));
    EXPECT_FALSE(results[0].ok);
    EXPECT_TRUE(ui::toasts().contains("上传失败"));
    EXPECT_TRUE(storage->puts().isEmpty());
}

TEST_F(VTImageUploadToolTest, KeysAreNeverIssuedTwice) {
    auto* tool = VTImageUploadTool::sharedInstance();
    QSet<QString> keys;
    QString previous;
    // 2000 keys in a row must be distinct. Each stamp must start with its date and compare greater
    // as a string than the previous stamp.
    for (int i = 0; i < 2000; ++i) {
        const QString key = tool->imageName();
        const auto match = kKeyForm.match(key);
        ASSERT_TRUE(match.hasMatch()) << key.toStdString();
        EXPECT_EQ(match.captured(2).left(8), match.captured(1));
        EXPECT_GT(match.captured(2),
                  previous.isEmpty() ? QString() : kKeyForm.match(previous).captured(2));
        keys.insert(key);
        previous = key;
    }
    EXPECT_EQ(keys.size(), 2000);

    // Two uploads started together: two objects, and the block set last hears of both.
    upload(noise(32, 32, 1));
    upload(noise(32, 32, 2));
    ASSERT_TRUE(waitForResults(2));
    ASSERT_EQ(results.size(), 2);
    EXPECT_NE(results[0].key, results[1].key);
    EXPECT_TRUE(results[0].ok && results[1].ok);
    EXPECT_EQ(storage->objects().size(), 2);
}

TEST_F(VTImageUploadToolTest, OnlyADecimalUserIdNamesAnObject) {
    makeWindow();
    // Refused ids are a missing value, an empty value, path pieces, letters, a sign, a leading
    // space, percent-encoding, full-width digits, and too many digits. Each must leave imageName
    // empty and fail the upload with a toast, and nothing may be put.
    const std::optional<QString> refused[] = {
        std::nullopt,
        "",
        "a/../../b",
        "../other-bucket/x",
        "12a",
        "-5",
        " 7",
        "%2e%2e",
        QString::fromUtf8("\xEF\xBC\x91\xEF\xBC\x92"),  // full-width digits
        "123456789012345678901"};
    for (const auto& userId : refused) {
        SCOPED_TRACE(userId.value_or("(missing)").toStdString());
        results.clear();
        if (userId)
            UserDefaults::standardUserDefaults().setObject(*userId, "userID");
        else
            UserDefaults::standardUserDefaults().removeObjectForKey("userID");
        EXPECT_TRUE(VTImageUploadTool::sharedInstance()->imageName().isEmpty());
        upload(noise(32, 32));
        ASSERT_TRUE(waitForResults(1));
        EXPECT_FALSE(results[0].ok);
        // A refused id must not be reported synchronously either.
        EXPECT_EQ(earlyResults, 0);
        EXPECT_TRUE(ui::toasts().contains("上传失败"));
    }
    EXPECT_TRUE(storage->puts().isEmpty());

    results.clear();
    // A plain decimal id is accepted and appears as the last part of the key.
    UserDefaults::standardUserDefaults().setObject("10001", "userID");
    upload(noise(32, 32));
    ASSERT_TRUE(waitForResults(1));
    ASSERT_TRUE(results[0].ok);
    EXPECT_EQ(kKeyForm.match(results[0].key).captured(3), "10001");
    ASSERT_EQ(storage->objects().size(), 1);
    EXPECT_EQ(storage->objects()[0].key, results[0].key);
}

TEST_F(VTImageUploadToolTest, SharedInstanceClearsOnlyTheProgressBlock) {
    // Calling sharedInstance again returns the same tool. The expectations show the call clears
    // the progress block but keeps the upload block.
    auto* tool = VTImageUploadTool::sharedInstance();
    tool->setProgressCallBack([](double) {});
    tool->setUploadCallBack([](bool, const QString&) {});
    EXPECT_EQ(VTImageUploadTool::sharedInstance(), tool);
    EXPECT_FALSE(tool->progressCallBack());
    EXPECT_TRUE(tool->uploadCallBack());
}
}  // namespace
