// Compressing a 12-megapixel photo to the upload size limit, beside one JPEG encoding of the
// same picture at quality 0.9 (the floor: what a photo that already fits costs).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>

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

void BM_CompressToUploadLimit(benchmark::State& state) {
    JpegCompressor::Result result;
    for (auto _ : state) {
        result = JpegCompressor::compress(photo(), VTImageUploadTool::kMaxFileSize);
        benchmark::DoNotOptimize(result.data.data());
    }
    state.counters["tries"] = result.tries;
    state.counters["quality"] = result.quality;
    state.counters["bytes"] = double(result.data.size());
}
BENCHMARK(BM_CompressToUploadLimit)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SingleEncodeAtQuality90(benchmark::State& state) {
    QByteArray data;
    for (auto _ : state) {
        data = JpegCompressor::encode(photo(), JpegCompressor::kFirstQuality);
        benchmark::DoNotOptimize(data.data());
    }
    state.counters["bytes"] = double(data.size());
}
BENCHMARK(BM_SingleEncodeAtQuality90)->Unit(benchmark::kMillisecond)->Iterations(3);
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
