// A rectangle inside groups of groups, nested 1 to 100 deep, side by side with a flat page of the
// same number of parts (the groups counted as rectangles): saving, opening and the top group's
// rectangle. A group reads each member's rectangle once, so the nest should cost about what the
// flat page does rather than growing with the depth.

#include "../tests/common/FakeFontManager.h"
#include "../tests/common/NestedGroups.h"

#include "base/FileDesc.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "file/PackageBuilder.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace varnel::testing {
namespace {

enum class Shape { Nested, Flat };

struct Document {
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/bench.vnl");
    std::shared_ptr<CorePackage> pack = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
    std::shared_ptr<Group> top;

    Document(Shape shape, int depth)
    {
        auto page = pack->books().first()->pages().first();
        if (shape == Shape::Nested) {
            top = nestedGroups(depth);
            page->add(top);
        } else {
            for (int i = 0; i <= depth; ++i) // the rectangle and one for each group
                page->add(RectPart::brandNew(nestX, nestY, nestX2, nestY2));
        }
    }

    bool save() const
    {
        PackageBuilder builder(pack, nullptr, true);
        return builder.saveToFileZip(FileDesc::newDesc(path));
    }
};

template <Shape shape> void saving(benchmark::State& state)
{
    const Document doc(shape, static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!doc.save())
            state.SkipWithError("save failed");
}

template <Shape shape> void opening(benchmark::State& state)
{
    const Document doc(shape, static_cast<int>(state.range(0)));
    if (!doc.save()) {
        state.SkipWithError("save failed");
        return;
    }
    auto factory = std::make_shared<FakePlatformFactory>();
    for (auto _ : state) {
        PackageBuilder builder(nullptr, FileDesc::newDesc(doc.path), false);
        if (!builder.buildPackageFromVNL(factory))
            state.SkipWithError("the saved file did not open");
        state.PauseTiming();
        if (builder.package())
            builder.package()->removeYourExp(*builder.package());
        builder.package(nullptr);
        state.ResumeTiming();
    }
}

void BM_TopGroupRect(benchmark::State& state)
{
    const Document doc(Shape::Nested, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.top->rect());
}

void depths(benchmark::internal::Benchmark* b)
{
    for (int depth : { 1, 5, 10, 20, 100 })
        b->Arg(depth);
    b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(saving<Shape::Nested>)->Name("BM_SaveNestedGroups")->Apply(depths);
BENCHMARK(saving<Shape::Flat>)->Name("BM_SaveFlatPage")->Apply(depths);
BENCHMARK(opening<Shape::Nested>)->Name("BM_OpenNestedGroups")->Apply(depths);
BENCHMARK(opening<Shape::Flat>)->Name("BM_OpenFlatPage")->Apply(depths);
BENCHMARK(BM_TopGroupRect)->Apply(depths);

} // namespace
} // namespace varnel::testing
