#pragma once
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <functional>

class QLabel;
class QNetworkAccessManager;

// Loads pictures from http and https addresses into views, with a memory cache and a disk
// cache under Library/Caches/ImageCache. Loads run on the GUI thread's network manager;
// the newest load asked for a view wins, older answers for it are dropped. A picture over
// 20 MiB, or a load that lasts over 60 s in all, fails (cut off as it arrives).
class ImageLoader : public QObject {
    Q_OBJECT
public:
    // The picture, or a null image when it could not be had.
    using Completion = std::function<void(const QImage& image)>;

    static ImageLoader& shared();
    static void resetForTesting();

    // Shows `placeholder` in `view` at once (clearing what it showed), then the picture
    // when it arrives. Addresses other than http and https load nothing.
    void setImage(QLabel* view, const QUrl& url, const QPixmap& placeholder = QPixmap(),
                  Completion done = {});
    // The same for any owner that draws the picture itself.
    void load(QObject* owner, const QUrl& url, Completion done);
    // Fetches the picture from the network even when a cache holds it (the caches take the
    // new copy); for an owner that needs what the address gives now.
    void fetch(QObject* owner, const QUrl& url, Completion done);
    // Forgets the owner's pending load; its answer will be dropped.
    void cancel(QObject* owner);

    // The cached picture of `url` (memory, then disk), or a null image.
    QImage cachedImage(const QUrl& url);
    void clearMemory() { memory_.clear(); }
    static QString diskCacheFolder();

private:
    ImageLoader() = default;
    QNetworkAccessManager* manager();
    void start(QObject* owner, const QUrl& url, bool useCache, Completion done);
    void store(const QUrl& url, const QByteArray& data, const QImage& image);
    static QString diskPath(const QUrl& url);

    QNetworkAccessManager* manager_ = nullptr;
    QCache<QString, QImage> memory_{64 * 1024 * 1024};
    // The ticket of the newest load of each owner.
    QHash<QObject*, quint64> tickets_;
    quint64 nextTicket_ = 1;
};
