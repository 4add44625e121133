// Exporting a 200-page book as EPUB 3, side by side with saving the same package as a document
// file: both walk every part, encode the same pictures as PNG, copy the same four faces and hold
// every entry until the archive is closed. The export's own cost is its XML: a document per page,
// one element per word. Peak memory is the high-water mark of a child process that runs the step
// once; "ratio" is the export's median over the save's, from rounds timed alternately.

#include "BenchBook.h"
#include "PeakMemory.h"

#include "epub/BookExport.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace varnel::testing {
namespace {

struct Book {
    const BenchBook& made = benchBook();
    std::shared_ptr<FileDesc> savedCopy = FileDesc::newDesc(made.dir.path() + QStringLiteral("/copy.vnl"));

    bool save() const { return made.saveAs(savedCopy); }
    bool exportEpub() const
    {
        return exportBook(*made.builder, *made.pack->books().first(), ExportFlavour::Epub3,
            [] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC); });
    }
    QString exportPath() const { return made.dir.path() + QStringLiteral("/Bench-0.0-EPUB3.epub"); }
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

// As many repetitions as the command line asks: bench/user_waits asks for its own.
BENCHMARK(BM_ExportTwoHundredPagesAsEpub3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveTheSamePackageAsADocumentFile)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace varnel::testing
