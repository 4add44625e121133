// A picture of a few dozen bytes that declares an 11272 x 12800 canvas, read from a document's
// image entry and from picture bytes another program put on the clipboard: refused from its
// header, side by side with its floor, the decode of a whole 1 x 1 GIF.

#include "FxBenchMain.h"

#include "FX_Clipboard.h"
#include "VnlFxImage.h"

#include "fx/PictureBounds.h"

#include <QByteArray>
#include <QMimeData>

namespace varnel {
namespace {

const QByteArray hugeCanvas = testing::hugeCanvasGif();
const QByteArray onePixel
    = QByteArray::fromHex("47494638396101000100800000FF000000000021F90400000000002C00000000010001000002024401003B");

void BM_HugeCanvas_DocumentEntry(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(VnlFxImage::fromBytes(hugeCanvas));
}

void BM_HugeCanvas_ClipboardBytes(benchmark::State& state)
{
    QMimeData offered;
    offered.setData(QStringLiteral("image/gif"), hugeCanvas);
    for (auto _ : state)
        benchmark::DoNotOptimize(FX_Clipboard::foreignPicture(offered));
}

void BM_Floor_OnePixelGif(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(VnlFxImage::fromBytes(onePixel));
}

BENCHMARK(BM_HugeCanvas_DocumentEntry)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_HugeCanvas_ClipboardBytes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_Floor_OnePixelGif)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
} // namespace varnel

int main(int argc, char** argv) { return runFxBenchmarks(argc, argv); }
