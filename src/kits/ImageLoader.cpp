#include "kits/ImageLoader.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>

#include "platform/Home.h"
#include "platform/ReplyBounds.h"
#include "platform/Singletons.h"

namespace {
ImageLoader*& instance() {
    static ImageLoader* value = nullptr;
    return value;
}

constexpr int kTimeoutMs = 15000;
// No picture is longer, and no load lasts longer in all; over either, the load fails.
constexpr qint64 kMaxPictureBytes = 20 * 1024 * 1024;
constexpr int kOverallTimeoutMs = 60000;

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https");
}

qsizetype costOf(const QImage& image) {
    return qMax<qsizetype>(1, image.sizeInBytes());
}
}  // namespace

ImageLoader& ImageLoader::shared() {
    if (!instance()) {
        instance() = new ImageLoader();
        instance()->moveToThread(QCoreApplication::instance()->thread());
        Singletons::registerReset(&ImageLoader::resetForTesting);
    }
    return *instance();
}

void ImageLoader::resetForTesting() {
    delete instance();
    instance() = nullptr;
}

QNetworkAccessManager* ImageLoader::manager() {
    if (!manager_) manager_ = new QNetworkAccessManager(this);
    return manager_;
}

QString ImageLoader::diskCacheFolder() {
    return Home::caches() + "/ImageCache";
}

QString ImageLoader::diskPath(const QUrl& url) {
    const QByteArray key = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Md5);
    return diskCacheFolder() + "/" + QString::fromLatin1(key.toHex());
}

QImage ImageLoader::cachedImage(const QUrl& url) {
    const QString key = QString::fromUtf8(url.toEncoded());
    if (QImage* hit = memory_.object(key)) return *hit;
    QImage image;
    if (image.load(diskPath(url))) memory_.insert(key, new QImage(image), costOf(image));
    return image;
}

void ImageLoader::store(const QUrl& url, const QByteArray& data, const QImage& image) {
    memory_.insert(QString::fromUtf8(url.toEncoded()), new QImage(image), costOf(image));
    QDir().mkpath(diskCacheFolder());
    QSaveFile file(diskPath(url));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(data);
        file.commit();
    }
}

void ImageLoader::cancel(QObject* owner) {
    if (tickets_.contains(owner)) tickets_[owner] = 0;
}

void ImageLoader::load(QObject* owner, const QUrl& url, Completion done) {
    start(owner, url, true, std::move(done));
}

void ImageLoader::fetch(QObject* owner, const QUrl& url, Completion done) {
    start(owner, url, false, std::move(done));
}

void ImageLoader::start(QObject* owner, const QUrl& url, bool useCache, Completion done) {
    if (!owner) return;
    const quint64 ticket = nextTicket_++;
    if (!tickets_.contains(owner))
        connect(owner, &QObject::destroyed, this, [this, owner] { tickets_.remove(owner); });
    tickets_.insert(owner, ticket);
    const QPointer<QObject> guard(owner);
    auto finish = [this, guard, owner, ticket, done](const QImage& image) {
        if (!guard || tickets_.value(owner) != ticket) return;
        tickets_[owner] = 0;
        if (done) done(image);
    };
    if (!isWebAddress(url)) {
        finish(QImage());
        return;
    }
    if (useCache) {
        const QImage cached = cachedImage(url);
        if (!cached.isNull()) {
            finish(cached);
            return;
        }
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager()->get(request);
    ReplyBounds::apply(reply, kMaxPictureBytes, kOverallTimeoutMs);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, finish] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray data = reply->readAll();
        QImage image;
        if (reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299 &&
            image.loadFromData(data))
            store(url, data, image);
        finish(image);
    });
}

void ImageLoader::setImage(QLabel* view, const QUrl& url, const QPixmap& placeholder,
                           Completion done) {
    if (!view) return;
    view->setPixmap(placeholder);
    const QPointer<QLabel> guard(view);
    load(view, url, [guard, done](const QImage& image) {
        if (guard && !image.isNull()) guard->setPixmap(QPixmap::fromImage(image));
        if (done) done(image);
    });
}
