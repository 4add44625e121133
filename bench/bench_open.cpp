// Opening a generated file of 500 pages, 2000 named cells (each read by a formula in another
// cell), 20000 spans and 1000 text styles, side by side with parsing its content.xml alone: the
// difference is the readers' own share (style lookups, tokens, chains, the registry and the
// passes after the last book). Beside it, registering the named values of smaller files of the
// same shape one name at a time (a wave for each name) and in one wave. Then the shared 200-page
// book: its open beside unzipping every entry and parsing those that are XML, and the peak memory
// of opening it beside the size of its unzipped entries.

#include "BenchBook.h"
#include "PeakMemory.h"

#include "../tests/common/FakeFontManager.h"
#include "../tests/common/GeneratedFiles.h"
#include "../tests/common/ZipFixture.h"

#include "base/FileDesc.h"
#include "base/XmlDom.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "file/PackageBuilder.h"

#include <benchmark/benchmark.h>

namespace varnel::testing {
namespace {

constexpr int pageCount = 500;

struct GeneratedFile {
    QByteArray content;
    ZipFixture zip;
    QString path = zip.path();

    explicit GeneratedFile(int pages)
        : content(ringContent(pages))
        , zip({{QStringLiteral("content.xml"), content}})
    {
    }
};

const GeneratedFile& generated()
{
    static const GeneratedFile file(pageCount);
    return file;
}

std::shared_ptr<CorePackage> opened(const QString& path)
{
    PackageBuilder builder(nullptr, FileDesc::newDesc(path), false);
    builder.buildPackageFromVNL(std::make_shared<FakePlatformFactory>());
    return builder.package();
}

void BM_ParseContentOnly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(XmlDom::parse(generated().content));
}
BENCHMARK(BM_ParseContentOnly)->Unit(benchmark::kMillisecond);

void BM_OpenWholeFile(benchmark::State& state)
{
    auto factory = std::make_shared<FakePlatformFactory>();
    for (auto _ : state) {
        PackageBuilder builder(nullptr, FileDesc::newDesc(generated().path), false);
        if (!builder.buildPackageFromVNL(factory))
            state.SkipWithError("the generated file did not open");
        state.PauseTiming();
        if (builder.package())
            builder.package()->removeYourExp(*builder.package());
        builder.package(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWholeFile)->Unit(benchmark::kMillisecond);

// The argument is the page count (four named cells a page); each iteration registers the whole
// tree of an opened file again after it left the registry.
template <bool oneWave>
void registerAgain(benchmark::State& state)
{
    const GeneratedFile file(static_cast<int>(state.range(0)));
    const auto pack = opened(file.path);
    if (!pack) {
        state.SkipWithError("the generated file did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        pack->removeYourExp(*pack);
        state.ResumeTiming();
        if (oneWave) {
            pack->addYourExp(*pack);
        } else {
            for (const auto& book : pack->books())
                book->addYourExp(*pack); // a book propagates each name as it registers
        }
    }
    pack->removeYourExp(*pack);
}

void BM_RegisterOneNameAtATime(benchmark::State& state) { registerAgain<false>(state); }
void BM_RegisterInOneWave(benchmark::State& state) { registerAgain<true>(state); }
BENCHMARK(BM_RegisterOneNameAtATime)->Arg(25)->Arg(100)->Arg(pageCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterInOneWave)->Arg(25)->Arg(100)->Arg(pageCount)->Unit(benchmark::kMillisecond);

// The 200-page book's file opened as the program opens it (fresh platform objects each time), the
// package dropped outside the time. Beside it: the growth of the peak memory while one open runs,
// the book's unzipped size and their ratio.
void BM_OpenTheTwoHundredPageBook(benchmark::State& state)
{
    const QString path = benchBook().file->fullPath();
    for (auto _ : state) {
        auto pack = opened(path);
        if (!pack)
            state.SkipWithError("the book did not open");
        state.PauseTiming();
        if (pack)
            pack->removeYourExp(*pack);
        pack.reset();
        state.ResumeTiming();
    }
    double unzipped = 0;
    for (const UnzippedEntry& e : unzipAll(path))
        unzipped += double(e.bytes.size());
    const double peak = peakGrowthMiB([&path] {
        auto pack = opened(path);
        if (pack)
            pack->removeYourExp(*pack);
    });
    state.counters["peak_growth_MiB"] = peak;
    state.counters["unzipped_MiB"] = unzipped / (1024.0 * 1024.0);
    state.counters["memory_ratio"] = peak / (unzipped / (1024.0 * 1024.0));
}
BENCHMARK(BM_OpenTheTwoHundredPageBook)->Unit(benchmark::kMillisecond);

// The least an open does: every entry unzipped and every XML entry parsed into a tree.
void BM_UnzipAndParseTheSameEntries(benchmark::State& state)
{
    const QString path = benchBook().file->fullPath();
    for (auto _ : state) {
        const auto entries = unzipAll(path);
        if (entries.empty())
            state.SkipWithError("the book did not unzip");
        for (const UnzippedEntry& e : entries)
            if (e.name.endsWith(QLatin1String(".xml")))
                benchmark::DoNotOptimize(XmlDom::parse(e.bytes));
    }
}
BENCHMARK(BM_UnzipAndParseTheSameEntries)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace varnel::testing
