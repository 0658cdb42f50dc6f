// Compressing a 12-megapixel photo to the upload size limit, beside one JPEG encoding of the
// same picture at quality 0.9 (the floor: what a photo that already fits costs), paired in
// each round.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "services/JpegCompressor.h"
#include "services/VTImageUploadTool.h"

namespace {
// 4000 x 3000 with smooth gradients under fine grain, about as hard to compress as a photo.
const QImage& photo() {
    static const QImage image = [] {
        QImage img(4000, 3000, QImage::Format_RGB32);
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
    }();
    return image;
}

using Clock = std::chrono::steady_clock;

double millisOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Each round compresses the photo and encodes it once, back to back, so both meet the same
// load of the machine; the figure is the median of the rounds' ratios.
void BM_CompressPairedWithOneEncode(benchmark::State& state) {
    JpegCompressor::Result result;
    std::vector<double> ratios;
    std::vector<double> compressMs;
    std::vector<double> encodeMs;
    for (auto _ : state) {
        const double encode = millisOf([] {
            const QByteArray data = JpegCompressor::encode(photo(), JpegCompressor::kFirstQuality);
            benchmark::DoNotOptimize(data.data());
        });
        const double compress = millisOf([&result] {
            result = JpegCompressor::compress(photo(), VTImageUploadTool::kMaxFileSize);
            benchmark::DoNotOptimize(result.data.data());
        });
        encodeMs.push_back(encode);
        compressMs.push_back(compress);
        ratios.push_back(compress / encode);
    }
    state.counters["tries"] = result.tries;
    state.counters["quality"] = result.quality;
    state.counters["bytes"] = double(result.data.size());
    state.counters["compress_ms"] = median(compressMs);
    state.counters["encode_ms"] = median(encodeMs);
    state.counters["ratio"] = median(ratios);
    std::printf("compress %.0f ms, one encode %.0f ms: %.2fx (median of %zu paired rounds)\n",
                median(compressMs), median(encodeMs), median(ratios), ratios.size());
}
BENCHMARK(BM_CompressPairedWithOneEncode)->Unit(benchmark::kMillisecond)->Iterations(7);
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    photo();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
