// Exporting a 200-page book as EPUB 3, side by side with saving the same package as a document
// file: both walk every part, encode the same pictures as PNG, copy the same four faces and hold
// every entry until the archive is closed. The export's own cost is its XML: a document per page,
// one element per word. Peak memory is the high-water mark of a child process that runs the step
// once; "ratio" is the export's median over the save's, from rounds timed alternately.

#include "../tests/common/FakeFontManager.h"
#include "../tests/common/FakePlatformImage.h"
#include "PeakMemory.h"

#include "base/FileDesc.h"
#include "doc/Cell.h"
#include "doc/CoreBook.h"
#include "doc/CoreImage.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "doc/Path.h"
#include "doc/TwoPoint.h"
#include "epub/BookExport.h"
#include "file/PackageBuilder.h"
#include "geom/Boundary.h"
#include "geom/FrameBoundary.h"
#include "geom/PathSegments.h"
#include "style/GraphStyle.h"
#include "style/TextStyle.h"
#include "text/BottomLine.h"
#include "text/PadTokens.h"
#include "text/TextCanvas.h"
#include "text/TextStream.h"
#include "text/VisibleLine.h"
#include "text/VisibleToken.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace varnel::testing {
namespace {

constexpr int pageCount = 200;
constexpr int imageCount = 4;

struct Face {
    const char* name;
    const char* file;
};

// Four faces the build's font packages install; a face that is missing is left out of the book.
const Face faces[] = {
    { "Tinos Regular", "/usr/share/fonts/truetype/croscore/Tinos-Regular.ttf" },
    { "Arimo Regular", "/usr/share/fonts/truetype/croscore/Arimo-Regular.ttf" },
    { "Cousine Regular", "/usr/share/fonts/truetype/croscore/Cousine-Regular.ttf" },
    { "DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" },
};

ArgbPixels picture(int seed)
{
    ArgbPixels p = ArgbPixels::filled(400, 300, 0);
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 300; ++y)
            p.at(x, y) = 0xff000000u | uint32_t((x + seed * 50) & 0xff) << 16 | uint32_t(y & 0xff) << 8
                | uint32_t((x * y / 64 + seed) & 0xff);
    return p;
}

void appendText(TextCanvas& canvas, const QString& text, std::shared_ptr<TextStyle> style)
{
    TextStream stream(text, std::move(style));
    while (!stream.atEnd()) {
        const auto token = stream.nextToken();
        VisibleLine* line = canvas.bottomLine()->prevVisLine();
        token->insertYourselfBefore(*line->rightPad(), *line);
    }
}

struct Book {
    QTemporaryDir dir;
    std::shared_ptr<CorePackage> pack = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
    std::shared_ptr<FileDesc> file = FileDesc::newDesc(dir.path() + QStringLiteral("/bench.vnl"));
    std::unique_ptr<PackageBuilder> builder;
    std::shared_ptr<FileDesc> savedCopy = FileDesc::newDesc(dir.path() + QStringLiteral("/copy.vnl"));

    Book()
    {
        auto* fonts = static_cast<FakeFontManager*>(pack->fontManager());
        std::vector<QString> names;
        for (const Face& f : faces) {
            const QString path = QString::fromLatin1(f.file);
            if (!QFileInfo::exists(path))
                continue;
            names.push_back(QString::fromLatin1(f.name));
            fonts->records[names.back()] = std::make_shared<AbsExtFont>(QFileInfo(path).fileName(), path,
                names.back(), AbsExtFont::packagedSource(), QByteArray(), false);
        }
        if (names.empty())
            names.push_back(QStringLiteral("Tinos Regular"));
        std::vector<std::shared_ptr<FakePlatformImage>> pictures;
        for (int i = 0; i < imageCount; ++i)
            pictures.push_back(std::make_shared<FakePlatformImage>(picture(i)));

        auto book = pack->books().first();
        book->name(QStringLiteral("Bench"));
        const auto fill = GraphStyle::newGraphStyle(VnlColor(250, 235, 215, 255), VnlColor(0, 0, 0, 255), 1.0, 1.0);
        for (int n = 0; n < pageCount; ++n) {
            auto page = n == 0 ? book->pages().first() : book->addNewPage();
            for (int c = 0; c < 8; ++c) {
                auto cell = Cell::brandNew(40, 40 + c * 80, 560, 110 + c * 80);
                page->add(cell);
                const auto style = FragmentStyle::newFragmentStyle(names[size_t(c) % names.size()], std::nullopt,
                    9.0 + c, Inherit::wordSpace, c % 3 == 0 ? 0.5 : Inherit::charSpace, Inherit::underline);
                appendText(*cell->textCanvas(),
                    QStringLiteral("Page %1, cell %2: a paragraph of ordinary words set in one of four faces, "
                                   "long enough to wrap over a few lines of its cell.")
                        .arg(n + 1)
                        .arg(c + 1),
                    style);
                cell->shift33(nullptr);
            }
            auto rect = RectPart::brandNew(20, 700, 200, 760);
            rect->graphStyle(fill);
            rect->rotation(n % 2 ? 15 : 0);
            page->add(rect);
            auto ellipse = EllipsePart::brandNew(220, 700, 380, 760);
            ellipse->graphStyle(fill);
            page->add(ellipse);
            auto path = Path::brandNew();
            path->startNewSubpath();
            path->appendSegment(MoveSegment::make(400, 700));
            path->appendSegment(LineSegment::make(500, 700));
            path->appendSegment(std::make_shared<QuadSegment>(560, 730, 500, 760));
            path->appendSegment(std::make_shared<CubicSegment>(470, 780, 430, 740, 400, 760));
            path->closeSubpath();
            path->graphStyle(fill);
            page->add(path);
            if (n % 50 == 0) {
                const int i = n / 50 % imageCount;
                const QString id = QStringLiteral("image-%1").arg(i);
                auto image = CoreImage::vnlNew(pictures[size_t(i)], id);
                image->identifier(id);
                image->boundary(FrameBoundary::make(image.get(), RectBoundary::make(image.get(), 300, 20, 560, 200)));
                page->add(image);
            }
        }
        builder = std::make_unique<PackageBuilder>(pack, file, true);
        builder->saveToFileZip(file); // the export reads its settings and embedded faces beside this file
    }

    bool save() const { return builder->saveToFileZip(savedCopy); }
    bool exportEpub() const
    {
        return exportBook(*builder, *pack->books().first(), ExportFlavour::Epub3,
            [] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC); });
    }
    QString exportPath() const { return dir.path() + QStringLiteral("/Bench-0.0-EPUB3.epub"); }
};

const Book& book()
{
    static const Book b;
    return b;
}

double seconds(const std::function<bool()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_ExportTwoHundredPagesAsEpub3(benchmark::State& state)
{
    const Book& b = book();
    for (auto _ : state) {
        if (!b.exportEpub())
            state.SkipWithError("export failed");
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(b.exportPath()).size());
    state.counters["peak_growth_MiB"] = peakGrowthMiB([&b] { b.exportEpub(); });
    // Alternate rounds of both, so a loaded machine weighs on each alike.
    std::vector<double> exports, saves;
    for (int i = 0; i < 5; ++i) {
        exports.push_back(seconds([&b] { return b.exportEpub(); }));
        saves.push_back(seconds([&b] { return b.save(); }));
    }
    state.counters["ratio_to_save"] = median(exports) / median(saves);
}

void BM_SaveTheSamePackageAsADocumentFile(benchmark::State& state)
{
    const Book& b = book();
    for (auto _ : state) {
        if (!b.save())
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(b.savedCopy->fullPath()).size());
    state.counters["peak_growth_MiB"] = peakGrowthMiB([&b] { b.save(); });
}

BENCHMARK(BM_ExportTwoHundredPagesAsEpub3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveTheSamePackageAsADocumentFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace varnel::testing
