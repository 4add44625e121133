// Reading an image part of a 3000 x 2000 picture back from the clipboard, as every paste does:
// the current path gives the copy its own pixel image over the same pixels, against flattening
// the picture and rebuilding it from its matrix, pixel by pixel.

#include "FxBenchMain.h"

#include "FX_Clipboard.h"
#include "VnlFxImage.h"

#include "doc/CoreImage.h"

#include <QImage>

namespace varnel {
namespace {

std::shared_ptr<CoreImage> photoPart()
{
    QImage p(3000, 2000, QImage::Format_ARGB32);
    for (int y = 0; y < p.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(p.scanLine(y));
        for (int x = 0; x < p.width(); ++x)
            row[x] = qRgba(x % 256, y % 256, (x + y) % 256, 255);
    }
    return CoreImage::brandNew(std::make_shared<VnlFxImage>(p), 0, 0, 300, 200);
}

void BM_ReadImagePart_SharedPixels(benchmark::State& state)
{
    const auto part = photoPart();
    const PartTransfer snapshot = AbsClipboard::snapshotParts(PartTransfer{{part}, 0}, &FX_Clipboard::rehome);
    for (auto _ : state) {
        PartTransfer read = AbsClipboard::readParts(snapshot, &FX_Clipboard::rehome);
        benchmark::DoNotOptimize(read.parts.front().get());
    }
}

void BM_ReadImagePart_FlattenAndRebuild(benchmark::State& state)
{
    const auto part = photoPart();
    for (auto _ : state) {
        const auto copy = std::dynamic_pointer_cast<CoreImage>(part->cloneVNL());
        copy->image(std::make_shared<VnlFxImage>(static_cast<const VnlFxImage&>(*part->image()).image()));
        copy->preSerlialize();
        copy->postSerialize();
        benchmark::DoNotOptimize(copy.get());
    }
}

BENCHMARK(BM_ReadImagePart_SharedPixels)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_ReadImagePart_FlattenAndRebuild)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly();

} // namespace
} // namespace varnel

int main(int argc, char** argv) { return runFxBenchmarks(argc, argv); }
