#include "services/JpegCompressor.h"

#include <QBuffer>
#include <QImageWriter>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>
#include <array>
#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>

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

constexpr int kBoundedTrials =
    (JpegCompressor::kFirstQuality - JpegCompressor::kLastQuality) / JpegCompressor::kStep;

// The threads the trials of one compression share; compressions wait on them, never on the
// pool they may run on themselves.
QThreadPool& trialThreads() {
    static QThreadPool* pool = [] {
        auto* threads = new QThreadPool();
        threads->setMaxThreadCount(qBound(1, QThread::idealThreadCount(), kBoundedTrials));
        waitAtQuit(threads);
        return threads;
    }();
    return *pool;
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

JpegCompressor::Result JpegCompressor::compress(const QImage& image, qint64 maxFileSize) {
    installStopWarningFilter();
    // The qualities 0.9 down to 0.2 are tried side by side, highest first, each stopped as
    // soon as it is too long or a higher one has ended the search (it fits, or encoding
    // fails); the answer is what trying them one after the other gives.
    std::atomic<int> ended{0};
    std::array<QFuture<Trial>, kBoundedTrials> trials;
    for (int i = 0; i < kBoundedTrials; ++i) {
        const int quality = kFirstQuality - i * kStep;
        trials[i] = QtConcurrent::run(&trialThreads(), [&image, &ended, quality, maxFileSize] {
            const auto wanted = [&ended, quality] { return ended.load() < quality; };
            if (!wanted()) return Trial{};
            Trial trial = encodeWithin(image, quality, maxFileSize, wanted);
            if (trial.outcome == Outcome::Fits || trial.outcome == Outcome::Failed)
                raiseTo(ended, quality);
            return trial;
        });
    }
    Result result;
    std::optional<Result> decided;
    for (int i = 0; i < kBoundedTrials; ++i) {
        const Trial trial = trials[i].result();
        if (decided) continue;
        result.quality = kFirstQuality - i * kStep;
        ++result.tries;
        // A picture that cannot be encoded at all ends the search with no data.
        if (trial.outcome != Outcome::TooLong) {
            result.data = trial.data;
            decided = result;
        }
    }
    if (decided) return *decided;
    // Nothing fits: the last quality's encoding is kept whole.
    result.quality = kLastQuality;
    ++result.tries;
    result.data = encode(image, kLastQuality);
    return result;
}
