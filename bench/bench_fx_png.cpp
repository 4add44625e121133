// Encoding a 3000 x 2000 photo as the stored RGBA PNG (every save re-encodes every picture):
// rows read from the picture's scan lines (the current path) against pixels read one by one
// through QImage::pixel.

#include "FxBenchMain.h"

#include "PNGToolkitUtils.h"

#include "file/PNGWriter.h"

#include <QBuffer>
#include <QImage>

#include <cmath>

namespace varnel {
namespace {

// Smooth shading with a little grain, as a photo has: neither flat nor noise.
const QImage& photo()
{
    static const QImage image = [] {
        QImage p(3000, 2000, QImage::Format_ARGB32);
        quint32 grain = 1;
        for (int y = 0; y < p.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(p.scanLine(y));
            for (int x = 0; x < p.width(); ++x) {
                grain = grain * 1103515245u + 12345u;
                const int g = int(grain >> 28);
                const int r = int(127 + 100 * std::sin(x / 300.0)) + g;
                const int gr = int(127 + 100 * std::cos(y / 200.0)) + g;
                const int b = (x + y) / 20 % 256;
                row[x] = qRgba(std::clamp(r, 0, 255), std::clamp(gr, 0, 255), b, 255);
            }
        }
        return p;
    }();
    return image;
}

// The pixel-by-pixel reader.
class PixelByPixel final : public ArgbImage {
public:
    explicit PixelByPixel(const QImage& image)
        : image_(image)
    {
    }
    qint32 width() const override { return image_.width(); }
    qint32 height() const override { return image_.height(); }
    quint32 getArgb(qint32 x, qint32 y) const override { return image_.pixel(x, y); }

private:
    const QImage& image_;
};

void encode(benchmark::State& state, const ArgbImage& view)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        if (!PNGWriter::create(out, PNGType::RGBA, -1)->write(view))
            state.SkipWithError("encoding failed");
        bytes = out.size();
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}

void BM_EncodePhoto_ScanLines(benchmark::State& state) { encode(state, *PNGToolkitUtils::asArgbImage(photo())); }
void BM_EncodePhoto_PixelByPixel(benchmark::State& state) { encode(state, PixelByPixel(photo())); }

BENCHMARK(BM_EncodePhoto_ScanLines)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_EncodePhoto_PixelByPixel)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly();

} // namespace
} // namespace varnel

int main(int argc, char** argv) { return runFxBenchmarks(argc, argv); }
