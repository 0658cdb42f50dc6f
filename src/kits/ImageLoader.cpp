#include "kits/ImageLoader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkReply>
#include <QSaveFile>

#include "kits/PictureReader.h"
#include "platform/BoundedNetwork.h"
#include "platform/Home.h"
#include "platform/LogCategories.h"
#include "platform/SingleInstance.h"
#include "platform/WaitAtQuit.h"

namespace {
ImageLoader::Decoder& testDecoder() {
    static ImageLoader::Decoder value;
    return value;
}

constexpr int kPictureTimeoutMs = 15000;
// No picture is longer (nor a cached one); the network manager fails a longer load.
constexpr qint64 kMaxPictureBytes = BoundedNetworkAccessManager::kMaxPictureBytes;
// Decoding is short work; a few threads keep a scrolling list fed without taking every core.
constexpr int kMaxWorkers = 2;

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https");
}

qsizetype costOf(const QImage& image) {
    return qMax<qsizetype>(1, image.sizeInBytes());
}

QString keyOf(const QUrl& url) {
    return QString::fromUtf8(url.toEncoded());
}

bool isOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}

// The picture in the format the screen's pixmaps keep: opaque pixels without an alpha channel,
// the others premultiplied. Made so on the worker, its pixmap on the GUI thread shares its
// pixels instead of looking at each for transparency and converting or copying them.
QImage readyForScreen(QImage image) {
    if (image.isNull()) return image;
    if (!image.hasAlphaChannel()) {
        image.convertTo(QImage::Format_RGB32);
        return image;
    }
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (isOpaque(image)) image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

ImageLoader::Decoder currentDecoder() {
    const ImageLoader::Decoder decode = testDecoder() ? testDecoder() : [](const QByteArray& data) {
        return QImage::fromData(data);
    };
    return [decode](const QByteArray& data) { return readyForScreen(decode(data)); };
}

// Writes the cache file whole: QSaveFile writes a temporary file of its own and renames it
// over the old one, so loads of one address finishing together each leave a whole file and
// a reader meets either the old or the new one.
void writeCacheFile(const QString& folder, const QString& path, const QByteArray& data) {
    QDir().mkpath(folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        qCWarning(lcKits) << "cache file not written:" << file.errorString();
}
}  // namespace

ImageLoader& ImageLoader::shared() {
    return *SingleInstance<ImageLoader>::get([] { return onMainThread(new ImageLoader()); },
                                             &ImageLoader::resetForTesting);
}

void ImageLoader::resetForTesting() {
    SingleInstance<ImageLoader>::reset();
    testDecoder() = {};
}

void ImageLoader::setDecoderForTesting(Decoder decoder) {
    testDecoder() = std::move(decoder);
}

ImageLoader::ImageLoader() : cacheFolder_(diskCacheFolder()) {
    workers_.setMaxThreadCount(kMaxWorkers);
    // Pictures still waiting to be decoded when the app quits are not wanted any more.
    waitAtQuit(&workers_, true);
}

ImageLoader::~ImageLoader() {
    // Work not started is dropped; running work ends before the loader goes, and what it
    // posted back is discarded with the loader's pending events.
    workers_.clear();
    workers_.waitForDone();
}

QNetworkAccessManager* ImageLoader::manager() {
    if (!manager_) manager_ = new BoundedNetworkAccessManager(kMaxPictureBytes, this);
    return manager_;
}

QString ImageLoader::diskCacheFolder() {
    return Home::caches() + "/ImageCache";
}

QString ImageLoader::diskPath(const QUrl& url) const {
    const QByteArray key = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Md5);
    return cacheFolder_ + "/" + QString::fromLatin1(key.toHex());
}

QImage ImageLoader::memoryImage(const QUrl& url) const {
    const QImage* hit = memory_.object(keyOf(url));
    return hit ? *hit : QImage();
}

void ImageLoader::remember(const QString& key, const QImage& image) {
    memory_.insert(key, new QImage(image), costOf(image));
}

void ImageLoader::inWorker(std::function<QImage()> work, std::function<void(const QImage&)> then) {
    // The continuation stays here on the GUI thread: the worker holds only plain values, so
    // nothing of an owner's completion is copied or destroyed on another thread.
    const quint64 job = nextJob_++;
    waiting_.emplace(job, std::move(then));
    workers_.start([this, job, work = std::move(work)] {
        const QImage image = work();
        // The loader outlives every running worker (its destructor waits for them), and an
        // event posted to it is dropped if it is deleted before the event is handled.
        QMetaObject::invokeMethod(
            this,
            [this, job, image] {
                if (const auto then = waiting_.take(job)) then(image);
            },
            Qt::QueuedConnection);
    });
}

void ImageLoader::unwant(QObject* owner) {
    if (const auto wanted = wanted_.value(owner)) wanted->store(false);
}

void ImageLoader::cancel(QObject* owner) {
    if (tickets_.contains(owner)) tickets_[owner] = 0;
    unwant(owner);
}

void ImageLoader::load(QObject* owner, const QUrl& url, Completion done) {
    start(owner, url, true, std::move(done));
}

void ImageLoader::fetch(QObject* owner, const QUrl& url, Completion done) {
    start(owner, url, false, std::move(done));
}

ImageLoader::Completion ImageLoader::ticketed(QObject* owner, Completion done) {
    const quint64 ticket = nextTicket_++;
    // The owner's picture in the making, if any, is not wanted any more.
    unwant(owner);
    if (!tickets_.contains(owner))
        connect(owner, &QObject::destroyed, this, [this, owner] {
            tickets_.remove(owner);
            unwant(owner);
            wanted_.remove(owner);
        });
    tickets_.insert(owner, ticket);
    const QPointer<QObject> guard(owner);
    return [this, guard, owner, ticket, done = std::move(done)](const QImage& image) {
        if (!guard || tickets_.value(owner) != ticket) return;
        tickets_[owner] = 0;
        if (done) done(image);
    };
}

void ImageLoader::start(QObject* owner, const QUrl& url, bool useCache, Completion done) {
    if (!owner) return;
    Completion finish = ticketed(owner, std::move(done));
    if (!isWebAddress(url)) {
        finish(QImage());
        return;
    }
    if (!useCache) {
        download(url, finish);
        return;
    }
    const QImage cached = memoryImage(url);
    if (!cached.isNull()) {
        finish(cached);
        return;
    }
    const QString path = diskPath(url);
    inWorker(
        [path, decode = currentDecoder()] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPictureBytes) return QImage();
            return decode(file.readAll());
        },
        [this, url, finish](const QImage& image) {
            if (image.isNull()) {
                download(url, finish);
                return;
            }
            remember(keyOf(url), image);
            finish(image);
        });
}

void ImageLoader::download(const QUrl& url, const Completion& finish) {
    QNetworkRequest request(url);
    request.setTransferTimeout(kPictureTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager()->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, finish] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
            finish(QImage());
            return;
        }
        inWorker(
            [data = reply->readAll(), folder = cacheFolder_, path = diskPath(url),
             decode = currentDecoder()] {
                QImage image = decode(data);
                if (!image.isNull()) writeCacheFile(folder, path, data);
                return image;
            },
            [this, url, finish](const QImage& image) {
                if (!image.isNull()) remember(keyOf(url), image);
                finish(image);
            });
    });
}

void ImageLoader::loadFile(QObject* owner, const QString& path, Completion done) {
    // No path, no key: the owner hears of a null picture at once.
    const QString key = path.isEmpty() ? QString() : keyOf(QUrl::fromLocalFile(path));
    loadMade(
        owner, key, [path] { return PictureReader::read(path); }, std::move(done));
}

void ImageLoader::loadMade(QObject* owner, const QString& key, std::function<QImage()> make,
                           Completion done) {
    if (!owner) return;
    Completion finish = ticketed(owner, std::move(done));
    if (key.isEmpty()) {
        finish(QImage());
        return;
    }
    if (const QImage* hit = memory_.object(key)) {
        finish(*hit);
        return;
    }
    auto wanted = std::make_shared<std::atomic<bool>>(true);
    wanted_.insert(owner, wanted);
    auto makeIfWanted = [wanted, make = std::move(make)] {
        return wanted->load() ? make() : QImage();
    };
    inWorker(std::move(makeIfWanted), [this, key, finish](const QImage& image) {
        if (!image.isNull()) remember(key, image);
        finish(image);
    });
}

void ImageLoader::setImage(QLabel* view, const QUrl& url, const QPixmap& placeholder,
                           const Completion& done) {
    if (!view) return;
    view->setPixmap(placeholder);
    const QPointer<QLabel> guard(view);
    load(view, url, [guard, done](const QImage& image) {
        if (guard && !image.isNull()) guard->setPixmap(QPixmap::fromImage(image));
        if (done) done(image);
    });
}
