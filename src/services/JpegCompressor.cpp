#include "services/JpegCompressor.h"

#include <QBuffer>
#include <QImageWriter>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "platform/WaitAtQuit.h"

namespace {
// Set on a thread while its encoder is being stopped on purpose: the image library reports
// the stop as a warning ("Bogus message code 0"), which is no fault here.
thread_local bool stoppingEncoder = false;
std::atomic<QtMessageHandler> previousHandler{nullptr};

void dropStopWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (stoppingEncoder && qstrcmp(context.category, "qt.gui.imageio.jpeg") == 0) return;
    if (const QtMessageHandler previous = previousHandler.load())
        previous(type, context, message);
    else
        std::fputs(qPrintable(qFormatLogMessage(type, context, message) + '\n'), stderr);
}

// Puts the filter in front of whatever handles messages now (once is not enough: a handler
// installed later would pass it by).
void installStopWarningFilter() {
    const QtMessageHandler current = qInstallMessageHandler(dropStopWarnings);
    if (current != dropStopWarnings) previousHandler.store(current);
}

// Takes an encoding's bytes up to a limit and refuses the write that would pass it, which
// stops the encoder: what it has written already is too long, so the whole would be too. It
// also refuses once `wanted` says the encoding is no longer needed.
class BoundedBuffer : public QIODevice {
public:
    BoundedBuffer(qint64 limit, std::function<bool()> wanted)
        : limit_(limit), wanted_(std::move(wanted)) {}
    const QByteArray& data() const { return data_; }
    bool overflowed() const { return overflowed_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* bytes, qint64 length) override {
        if (!wanted_()) {
            stoppingEncoder = true;
            return -1;
        }
        if (data_.size() + length > limit_) {
            overflowed_ = true;
            stoppingEncoder = true;
            return -1;
        }
        data_.append(bytes, length);
        return length;
    }

private:
    qint64 limit_;
    std::function<bool()> wanted_;
    QByteArray data_;
    bool overflowed_ = false;
};

enum class Outcome { Fits, TooLong, Failed, NotNeeded };

struct Trial {
    Outcome outcome = Outcome::NotNeeded;
    QByteArray data;
};

Trial encodeWithin(const QImage& image, int quality, qint64 limit,
                   const std::function<bool()>& wanted) {
    BoundedBuffer buffer(limit, wanted);
    buffer.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    const bool written = writer.write(image);
    stoppingEncoder = false;
    if (written) return {Outcome::Fits, buffer.data()};
    if (buffer.overflowed()) return {Outcome::TooLong, {}};
    return {wanted() ? Outcome::Failed : Outcome::NotNeeded, {}};
}

// Raises the value to `to` unless it is higher already.
void raiseTo(std::atomic<int>& value, int to) {
    int seen = value.load();
    while (seen < to && !value.compare_exchange_weak(seen, to)) {
        // `seen` now holds the value another thread stored; look again.
    }
}

constexpr int kQualities =
    (JpegCompressor::kFirstQuality - JpegCompressor::kLastQuality) / JpegCompressor::kStep + 1;

constexpr int qualityAt(int index) {
    return JpegCompressor::kFirstQuality - index * JpegCompressor::kStep;
}

// The threads the trials of one compression share; compressions wait on them, never on the
// pool they may run on themselves.
QThreadPool& trialThreads() {
    static QThreadPool* pool = [] {
        auto* threads = new QThreadPool();
        threads->setMaxThreadCount(qBound(1, QThread::idealThreadCount(), kQualities - 1));
        waitAtQuit(threads);
        return threads;
    }();
    return *pool;
}

// The sample the sizes are estimated from: runs of blocks spread over the picture, each run a
// few of the largest blocks the encoder codes (16 x 16 pixels) side by side, so that every
// block of the sample is coded as it is in the whole picture.
constexpr int kBlock = 16;
constexpr int kRunBlocks = 4;
constexpr int kRunEveryBlocks = 32;  // across
constexpr int kRowEveryBlocks = 8;   // down
constexpr int kFewestRuns = 16;
// An estimate errs by some percent either way. Erring high would begin qualities below the
// one that fits, whose work is thrown away; erring low only leaves a lower one for later.
constexpr double kEstimateRoom = 1.1;

// The encoded length of a picture at each quality, estimated from an encoding of its sample.
class SizeEstimate {
public:
    explicit SizeEstimate(const QImage& image)
        : parts_(JpegCompressor::sampledParts(image.size())) {
        if (parts_.isEmpty() || image.depth() < 8) return;
        const int across = image.width() / (kRunEveryBlocks * kBlock);
        const int runWidth = kRunBlocks * kBlock;
        sample_ = QImage(across * runWidth, int(parts_.size()) / across * kBlock, image.format());
        sample_.setColorTable(image.colorTable());
        const int pixelBytes = image.depth() / 8;
        for (int i = 0; i < parts_.size(); ++i) {
            const QRect& part = parts_[i];
            for (int y = 0; y < kBlock; ++y)
                std::memcpy(
                    sample_.scanLine(i / across * kBlock + y) +
                        std::size_t(i % across) * runWidth * pixelBytes,
                    image.constScanLine(part.top() + y) + std::size_t(part.left()) * pixelBytes,
                    std::size_t(runWidth) * pixelBytes);
        }
        // One flat block: the headers, near enough.
        headers_ = sample_.copy(0, 0, kBlock, kBlock);
        headers_.fill(0);
        scale_ =
            double(image.width()) * image.height() / (double(sample_.width()) * sample_.height());
    }
    bool usable() const { return !sample_.isNull(); }
    qint64 at(int quality) const {
        const qint64 headers = JpegCompressor::encode(headers_, quality).size();
        const qint64 sampled = JpegCompressor::encode(sample_, quality).size();
        return headers + qint64(double(sampled - headers) * scale_);
    }

private:
    QList<QRect> parts_;
    QImage sample_;
    QImage headers_;
    double scale_ = 1;
};

// The index of the highest quality the estimate lets fit within the limit (with room for its
// error), the last one if none does; the first when the picture is too small to sample.
int likelyFit(const QImage& image, qint64 maxFileSize) {
    const SizeEstimate estimate(image);
    if (!estimate.usable()) return 0;
    const double room = double(maxFileSize) * kEstimateRoom;
    // The length falls with the quality: the first index that fits, found by halves.
    int low = 0;
    int high = kQualities - 1;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (double(estimate.at(qualityAt(middle))) <= room)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Tries the qualities of indexes `first` to `last` side by side, each stopped as soon as it is
// too long or a higher one has ended the search (it fits, or encoding fails); the outcome is
// what trying them one after the other gives, none if all are too long. The last quality of
// all is kept whatever its length.
std::optional<JpegCompressor::Result> sideBySide(const QImage& image, qint64 maxFileSize, int first,
                                                 int last, int& encodings) {
    std::atomic<int> ended{0};
    std::atomic<int> begun{0};
    const auto trial = [&image, &ended, &begun, maxFileSize](int quality) {
        const auto wanted = [&ended, quality] { return ended.load() < quality; };
        if (!wanted()) return Trial{};
        ++begun;
        const qint64 limit = quality == JpegCompressor::kLastQuality
                                 ? std::numeric_limits<qint64>::max()
                                 : maxFileSize;
        Trial tried = encodeWithin(image, quality, limit, wanted);
        if (tried.outcome == Outcome::Fits || tried.outcome == Outcome::Failed)
            raiseTo(ended, quality);
        return tried;
    };
    // The lowest, which takes longest when the estimate is right, runs on this thread.
    std::vector<QFuture<Trial>> higher;
    higher.reserve(std::size_t(last - first));
    for (int index = first; index < last; ++index)
        higher.push_back(QtConcurrent::run(&trialThreads(), trial, qualityAt(index)));
    const Trial lowest = trial(qualityAt(last));
    std::vector<Trial> trials;
    trials.reserve(higher.size() + 1);
    for (QFuture<Trial>& future : higher) trials.push_back(future.result());
    trials.push_back(lowest);
    encodings += begun;
    for (int index = first; index <= last; ++index) {
        const Trial& tried = trials[std::size_t(index - first)];
        if (tried.outcome == Outcome::TooLong) continue;
        // A picture that cannot be encoded at all ends the search with no data.
        return JpegCompressor::Result{tried.data, qualityAt(index), index + 1, encodings};
    }
    return std::nullopt;
}
}  // namespace

QByteArray JpegCompressor::encode(const QImage& image, int quality) {
    if (image.isNull()) return QByteArray();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image)) return QByteArray();
    return data;
}

QList<QRect> JpegCompressor::sampledParts(const QSize& size) {
    const int across = size.width() / (kRunEveryBlocks * kBlock);
    const int down = size.height() / (kRowEveryBlocks * kBlock);
    if (across * down < kFewestRuns) return {};
    QList<QRect> parts;
    for (int row = 0; row < down; ++row)
        for (int run = 0; run < across; ++run)
            parts.append(
                QRect(((run * kRunEveryBlocks) + (kRunEveryBlocks - kRunBlocks) / 2) * kBlock,
                      (row * kRowEveryBlocks + kRowEveryBlocks / 2) * kBlock, kRunBlocks * kBlock,
                      kBlock));
    return parts;
}

JpegCompressor::Result JpegCompressor::compress(const QImage& image, qint64 maxFileSize) {
    installStopWarningFilter();
    // Trying the qualities in turn, each one above the one that fits must be found too long,
    // and nothing below it is needed. So the qualities from the first down to the one the
    // estimate expects to fit are tried side by side, then each lower one in turn; the last
    // always decides.
    int encodings = 0;
    int first = 0;
    int last = likelyFit(image, maxFileSize);
    std::optional<Result> decided;
    while (!(decided = sideBySide(image, maxFileSize, first, last, encodings)))
        first = last = last + 1;
    return *decided;
}
