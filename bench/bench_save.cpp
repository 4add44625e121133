// Saving a package of ten 3000 × 2000 photographs and 200 text cells, side by side with the
// encoding of the same ten pictures alone: the first save encodes every image, later ones store
// the PNG each unchanged picture kept, and every entry is held until the archive is closed. Peak
// memory is the high-water mark of a child process that runs the step once.
// Then the shared 200-page book saved beside deflating the bytes of its entries as its file holds
// them (with their checksums): the rest of a save is the writer's walk and its XML.

#include "../tests/common/FakeFontManager.h"
#include "../tests/common/FakePlatformImage.h"
#include "BenchBook.h"
#include "PeakMemory.h"

#include "base/FileDesc.h"
#include "doc/Cell.h"
#include "doc/CoreBook.h"
#include "doc/CoreImage.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "file/PackageBuilder.h"
#include "geom/Boundary.h"
#include "geom/FrameBoundary.h"
#include "text/BottomLine.h"
#include "text/PadTokens.h"
#include "text/TextCanvas.h"
#include "text/TextStream.h"
#include "text/VisibleLine.h"
#include "text/VisibleToken.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <functional>
#include <memory>
#include <vector>

namespace varnel::testing {
namespace {

constexpr int imageCount = 10;
constexpr int imageWidth = 3000;
constexpr int imageHeight = 2000;
constexpr int cellCount = 200;

// A picture with smooth gradients and some noise, as a photograph compresses: the same on every run.
ArgbPixels photograph(int seed)
{
    ArgbPixels p = ArgbPixels::filled(imageWidth, imageHeight, 0);
    uint32_t state = 2463534242u + static_cast<uint32_t>(seed);
    for (int x = 0; x < imageWidth; ++x) {
        for (int y = 0; y < imageHeight; ++y) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const uint32_t noise = state & 0x0f;
            const uint32_t r = (x * 255 / imageWidth + noise) & 0xff;
            const uint32_t g = (y * 255 / imageHeight + noise) & 0xff;
            const uint32_t b = ((x + y + seed * 40) / 20 + noise) & 0xff;
            p.at(x, y) = 0xff000000u | r << 16 | g << 8 | b;
        }
    }
    return p;
}

struct Document {
    QTemporaryDir dir;
    std::shared_ptr<CorePackage> pack = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
    std::vector<std::shared_ptr<FakePlatformImage>> images;

    Document()
    {
        auto book = pack->books().first();
        auto page = book->pages().first();
        for (int i = 0; i < imageCount; ++i) {
            auto picture = std::make_shared<FakePlatformImage>(photograph(i));
            images.push_back(picture);
            const QString id = QStringLiteral("image-%1").arg(i);
            auto part = CoreImage::vnlNew(picture, id);
            part->identifier(id);
            part->boundary(FrameBoundary::make(part.get(), RectBoundary::make(part.get(), 0, 0, 300, 200)));
            page->add(part);
        }
        for (int i = 0; i < cellCount; ++i) {
            if (i % 20 == 0)
                page = book->addNewPage();
            auto cell = Cell::brandNew(10, 10 + (i % 20) * 30, 400, 35 + (i % 20) * 30);
            page->add(cell);
            TextStream stream(QStringLiteral("Cell %1 holds a short line of text.").arg(i),
                FragmentStyle::nullFragmentStyle());
            TextCanvas& canvas = *cell->textCanvas();
            while (!stream.atEnd()) {
                const auto token = stream.nextToken();
                VisibleLine* line = canvas.bottomLine()->prevVisLine();
                token->insertYourselfBefore(*line->rightPad(), *line);
            }
            cell->shift33(nullptr);
        }
    }

    bool save() const
    {
        PackageBuilder builder(pack, nullptr, true);
        return builder.saveToFileZip(FileDesc::newDesc(dir.path() + QStringLiteral("/bench.vnl")));
    }

    bool encodeOnly() const
    {
        bool ok = true;
        for (const auto& image : images) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            ok = image->writePNG(buffer) && ok;
        }
        return ok;
    }
};

const Document& document()
{
    static const Document doc;
    return doc;
}

void BM_SaveTenPhotographsAndCells(benchmark::State& state)
{
    const Document& doc = document();
    for (auto _ : state) {
        if (!doc.save())
            state.SkipWithError("save failed");
    }
    state.counters["peak_growth_MiB"] = peakGrowthMiB([&doc] { doc.save(); });
}

void BM_EncodeTheTenPhotographsOnly(benchmark::State& state)
{
    const Document& doc = document();
    for (auto _ : state) {
        if (!doc.encodeOnly())
            state.SkipWithError("encoding failed");
    }
    state.counters["peak_growth_MiB"] = peakGrowthMiB([&doc] { doc.encodeOnly(); });
}

BENCHMARK(BM_SaveTenPhotographsAndCells)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EncodeTheTenPhotographsOnly)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SaveTheTwoHundredPageBook(benchmark::State& state)
{
    const BenchBook& b = benchBook();
    const auto target = FileDesc::newDesc(b.dir.path() + QStringLiteral("/saved-again.vnl"));
    for (auto _ : state) {
        if (!b.saveAs(target))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveTheTwoHundredPageBook)->Unit(benchmark::kMillisecond);

// Raw deflate at the writer's level 6 and CRC-32 of every entry the file holds compressed; the
// stored ones only summed.
void BM_DeflateTheSameBytes(benchmark::State& state)
{
    const auto entries = unzipAll(benchBook().file->fullPath());
    if (entries.empty()) {
        state.SkipWithError("the book did not unzip");
        return;
    }
    QByteArray out;
    for (auto _ : state) {
        for (const UnzippedEntry& e : entries) {
            const auto* in = reinterpret_cast<const Bytef*>(e.bytes.constData());
            benchmark::DoNotOptimize(crc32(0, in, uInt(e.bytes.size())));
            if (!e.deflated)
                continue;
            z_stream z {};
            deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
            out.resize(qsizetype(deflateBound(&z, uLong(e.bytes.size()))));
            z.next_in = const_cast<Bytef*>(in);
            z.avail_in = uInt(e.bytes.size());
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            if (deflate(&z, Z_FINISH) != Z_STREAM_END)
                state.SkipWithError("deflate failed");
            deflateEnd(&z);
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_DeflateTheSameBytes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace varnel::testing
