#pragma once
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QNetworkAccessManager;

// Loads pictures from http and https addresses into views, with a memory cache and a disk
// cache under Library/Caches/ImageCache. Loads run on the GUI thread's network manager;
// reading the disk cache, decoding and writing cache files run on worker threads, and every
// completion is called on the GUI thread. The newest load asked for a view wins, older
// answers for it are dropped, and so is every answer for an owner already destroyed. A
// picture over 20 MiB, or a load that lasts over 60 s in all, fails (cut off as it arrives).
// When the app quits, work not started is dropped and running work ends before it goes.
class ImageLoader : public QObject {
    Q_OBJECT
public:
    // The picture, or a null image when it could not be had.
    using Completion = std::function<void(const QImage& image)>;
    // Turns downloaded or cached bytes into a picture; runs on a worker thread.
    using Decoder = std::function<QImage(const QByteArray& data)>;

    static ImageLoader& shared();
    // Deletes the loader once its workers have stopped (pending completions are dropped)
    // and restores the decoder.
    static void resetForTesting();
    // Decodes with `decoder` instead of the image formats' readers; an empty one restores them.
    static void setDecoderForTesting(Decoder decoder);

    ~ImageLoader() override;

    // Shows `placeholder` in `view` at once (clearing what it showed), then the picture
    // when it arrives. Addresses other than http and https load nothing.
    void setImage(QLabel* view, const QUrl& url, const QPixmap& placeholder = QPixmap(),
                  const Completion& done = {});
    // The same for any owner that draws the picture itself.
    void load(QObject* owner, const QUrl& url, Completion done);
    // Fetches the picture from the network even when a cache holds it (the caches take the
    // new copy); for an owner that needs what the address gives now.
    void fetch(QObject* owner, const QUrl& url, Completion done);
    // Reads a picture file of the device for the owner, kept in the memory cache.
    void loadFile(QObject* owner, const QString& path, Completion done);
    // Makes a picture of the device's files for the owner on a worker (a thumbnail decoded
    // at the size it is shown, say), kept in the memory cache under `key`. Work not started
    // before the owner asks for another picture, cancels or goes is skipped.
    void loadMade(QObject* owner, const QString& key, std::function<QImage()> make,
                  Completion done);
    // Forgets the owner's pending load; its answer will be dropped.
    void cancel(QObject* owner);

    // The picture of `url` in the memory cache, or a null image; never reads the disk.
    QImage memoryImage(const QUrl& url) const;
    void clearMemory() { memory_.clear(); }
    static QString diskCacheFolder();

private:
    ImageLoader();
    QNetworkAccessManager* manager();
    // Makes the owner's newest ticket and the completion that honours it.
    Completion ticketed(QObject* owner, Completion done);
    void start(QObject* owner, const QUrl& url, bool useCache, Completion done);
    void download(const QUrl& url, const Completion& finish);
    // Runs `work` on a worker; its picture comes back on the GUI thread to `then`, unless
    // the loader is gone by then.
    void inWorker(std::function<QImage()> work, std::function<void(const QImage&)> then);
    void remember(const QString& key, const QImage& image);
    // Marks the owner's pending made picture as no longer wanted.
    void unwant(QObject* owner);
    QString diskPath(const QUrl& url) const;

    // Made once: finding the home's folders touches the file system, which a list showing
    // a picture per row must not do on the GUI thread for every row.
    const QString cacheFolder_;
    QNetworkAccessManager* manager_ = nullptr;
    QThreadPool workers_;
    QCache<QString, QImage> memory_{64 * 1024 * 1024};
    // The ticket of the newest load of each owner.
    QHash<QObject*, quint64> tickets_;
    // Whether the owner's newest made picture is still wanted; a worker that finds it is
    // not (the owner asked for another, cancelled or went) skips making it.
    QHash<QObject*, std::shared_ptr<std::atomic<bool>>> wanted_;
    quint64 nextTicket_ = 1;
    // What to do with each worker's picture once it is back on the GUI thread.
    QHash<quint64, std::function<void(const QImage&)>> waiting_;
    quint64 nextJob_ = 1;
};
