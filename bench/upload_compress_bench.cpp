// Compressing a 12-megapixel photo to the upload size limit, beside one JPEG encoding of the
// same picture at quality 0.9 (the floor: what a photo that already fits costs), paired in
// each round (goal: 3x). Three photos: a grainy one that fits only at 0.2, a textured one that
// fits at 0.6 and a smooth one that fits at once. Each is timed on the wall's clock and by the
// processor time the whole process spent (the compression's trials run side by side on
// threads of their own); and the same pairs once more with the process held to one core,
// where the trials take their turns on it as on a phone whose other cores are busy.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iterator>
#include <vector>

#include "services/JpegCompressor.h"
#include "services/VTImageUploadTool.h"

namespace {
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Smooth gradients under fine grain, about as hard to compress as a photo can be.
QImage grainy() {
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    QRandomGenerator random(12);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int grain = int(random.bounded(48u)) - 24;
            line[x] = qRgb(qBound(0, x * 255 / img.width() + grain, 255),
                           qBound(0, y * 255 / img.height() + grain, 255),
                           qBound(0, 128 + grain * 2, 255));
        }
    }
    return img;
}

// Thousands of flat shapes of every size under light grain: edges everywhere.
QImage textured() {
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    QRandomGenerator random(5);
    QPainter painter(&img);
    for (int i = 0; i < 3000; ++i)
        painter.fillRect(
            int(random.bounded(kWidth)), int(random.bounded(kHeight)), int(random.bounded(400)),
            int(random.bounded(300)),
            QColor(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256))));
    painter.end();
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int grain = int(random.bounded(12u)) - 6;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + grain, 255), qBound(0, qGreen(c) + grain, 255),
                           qBound(0, qBlue(c) + grain, 255));
        }
    }
    return img;
}

// A sky and a sun, as the camera of the picture roads sees them.
QImage smooth() {
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&img);
    QLinearGradient sky(0, 0, kWidth, kHeight);
    sky.setColorAt(0, QColor::fromHsv(333, 160, 230));
    sky.setColorAt(1, Qt::white);
    painter.fillRect(img.rect(), sky);
    painter.setBrush(QColor("#FF7403"));
    painter.drawEllipse(QPoint(kWidth * 3 / 4, kHeight / 3), kHeight / 6, kHeight / 6);
    painter.end();
    return img;
}

struct Photo {
    const char* name;
    QImage (*make)();
};
const Photo kPhotos[] = {{"grainy", grainy}, {"textured", textured}, {"smooth", smooth}};

const QImage& photo(int kind) {
    static QImage made[std::size(kPhotos)];
    if (made[kind].isNull()) made[kind] = kPhotos[kind].make();
    return made[kind];
}

using Clock = std::chrono::steady_clock;

// The processor time of every thread of the process so far, in milliseconds.
double processMillis() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

struct Cost {
    double wall = 0;       // ms
    double processor = 0;  // ms, all threads
};

Cost costOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    const double processor = processMillis();
    work();
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
            processMillis() - processor};
}

// Holds every thread of the process (the pool's threads included) to the core the calling
// thread runs on while it lives.
class OnOneCore {
public:
    OnOneCore() {
        sched_getaffinity(0, sizeof saved_, &saved_);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        setForAllThreads(one);
    }
    ~OnOneCore() { setForAllThreads(saved_); }
    OnOneCore(const OnOneCore&) = delete;
    OnOneCore& operator=(const OnOneCore&) = delete;

private:
    static void setForAllThreads(const cpu_set_t& cores) {
        const QStringList threads =
            QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& thread : threads)
            sched_setaffinity(thread.toInt(), sizeof cores, &cores);
    }
    cpu_set_t saved_{};
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Each round compresses the photo and encodes it once, back to back, so both meet the same
// load of the machine; the figures are the medians of the rounds' ratios.
void pairedRounds(benchmark::State& state, const char* how) {
    const int kind = int(state.range(0));
    const QImage& image = photo(kind);
    JpegCompressor::Result result;
    std::vector<double> wallRatios;
    std::vector<double> processorRatios;
    std::vector<double> compressMs;
    std::vector<double> encodeMs;
    for (auto _ : state) {
        const Cost encode = costOf([&image] {
            const QByteArray data = JpegCompressor::encode(image, JpegCompressor::kFirstQuality);
            benchmark::DoNotOptimize(data.data());
        });
        const Cost compress = costOf([&result, &image] {
            result = JpegCompressor::compress(image, VTImageUploadTool::kMaxFileSize);
            benchmark::DoNotOptimize(result.data.data());
        });
        encodeMs.push_back(encode.wall);
        compressMs.push_back(compress.wall);
        wallRatios.push_back(compress.wall / encode.wall);
        processorRatios.push_back(compress.processor / encode.processor);
    }
    state.counters["tries"] = result.tries;
    state.counters["encodings"] = result.encodings;
    state.counters["quality"] = result.quality;
    state.counters["bytes"] = double(result.data.size());
    state.counters["compress_ms"] = median(compressMs);
    state.counters["encode_ms"] = median(encodeMs);
    state.counters["ratio"] = median(wallRatios);
    state.counters["processor_ratio"] = median(processorRatios);
    std::printf(
        "%s photo (fits at 0.%d), %s: compress %.0f ms, one encode %.0f ms: %.2fx on the wall's "
        "clock, %.2fx in processor time (goal 3x; medians of %zu paired rounds)\n",
        kPhotos[kind].name, result.quality / 10, how, median(compressMs), median(encodeMs),
        median(wallRatios), median(processorRatios), wallRatios.size());
}

void BM_CompressPairedWithOneEncode(benchmark::State& state) {
    pairedRounds(state, "free cores");
}
BENCHMARK(BM_CompressPairedWithOneEncode)
    ->DenseRange(0, int(std::size(kPhotos)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

void BM_CompressPairedWithOneEncodeOnOneCore(benchmark::State& state) {
    const OnOneCore held;
    pairedRounds(state, "one core");
}
BENCHMARK(BM_CompressPairedWithOneEncodeOnOneCore)
    ->DenseRange(0, int(std::size(kPhotos)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (std::size_t kind = 0; kind < std::size(kPhotos); ++kind) photo(int(kind));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
