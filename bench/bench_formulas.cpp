// Forms whose formulas read one another in long chains, side by side in one run: opening a
// ledger of 2000 rows (each row's formula reads the row after it) and the ring file of
// bench_open, each beside the same file with plain text in place of the formulas; and a
// keystroke in the ledger's base field, one wave over its 2000 formulas, beside evaluating the
// 2000 formulas once each in order.

#include "../tests/common/GeneratedFiles.h"
#include "../tests/common/TextFixtures.h"
#include "../tests/common/ZipFixture.h"

#include "base/FileDesc.h"
#include "doc/Cell.h"
#include "doc/CorePackage.h"
#include "expr/Expressions.h"
#include "expr/Value.h"
#include "file/PackageBuilder.h"
#include "text/ExpToken.h"

#include <benchmark/benchmark.h>

namespace varnel::testing {
namespace {

constexpr int ledgerRows = 2000;
constexpr int ringPages = 500;

enum class Shape { Ledger, Ring };

const ZipFixture& fileOf(Shape shape, bool formulas)
{
    const auto make = [](const QByteArray& content) {
        return std::make_unique<ZipFixture>(std::vector<std::pair<QString, QByteArray>>{{QStringLiteral("content.xml"), content}});
    };
    static const auto ledger = make(ledgerContent(ledgerRows));
    static const auto ledgerPlain = make(ledgerContent(ledgerRows, false));
    static const auto ring = make(ringContent(ringPages));
    static const auto ringPlain = make(ringContent(ringPages, false));
    if (shape == Shape::Ledger)
        return formulas ? *ledger : *ledgerPlain;
    return formulas ? *ring : *ringPlain;
}

std::shared_ptr<CorePackage> opened(const QString& path)
{
    PackageBuilder builder(nullptr, FileDesc::newDesc(path), false);
    builder.buildPackageFromVNL(std::make_shared<FakePlatformFactory>());
    return builder.package();
}

template <Shape shape, bool formulas>
void openFile(benchmark::State& state)
{
    const QString path = fileOf(shape, formulas).path();
    for (auto _ : state) {
        const auto pack = opened(path);
        if (!pack) {
            state.SkipWithError("the generated file did not open");
            return;
        }
        state.PauseTiming();
        pack->removeYourExp(*pack);
        state.ResumeTiming();
    }
}

void BM_OpenLedger(benchmark::State& state) { openFile<Shape::Ledger, true>(state); }
void BM_OpenLedgerPlainText(benchmark::State& state) { openFile<Shape::Ledger, false>(state); }
void BM_OpenRing(benchmark::State& state) { openFile<Shape::Ring, true>(state); }
void BM_OpenRingPlainText(benchmark::State& state) { openFile<Shape::Ring, false>(state); }
BENCHMARK(BM_OpenLedger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLedgerPlainText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRingPlainText)->Unit(benchmark::kMillisecond);

// The ledger's first field, which shows the number of rows plus what the base field adds.
double firstField(CorePackage& pack)
{
    return pack.evalOf(QStringLiteral("n0"))->number();
}

void BM_LedgerKeystroke(benchmark::State& state)
{
    const auto pack = opened(fileOf(Shape::Ledger, true).path());
    auto* base = dynamic_cast<Cell*>(pack->registry().names().at(QStringLiteral("n%1").arg(ledgerRows - 1)));
    int digit = 1;
    for (auto _ : state) {
        // The edit itself is not timed: only the wave it starts.
        state.PauseTiming();
        digit = 3 - digit;
        for (VisibleToken* t = base->textCanvas()->firstToken()->nextVisToken(); t;
             t = base->textCanvas()->firstToken()->nextVisToken())
            ownerOf(t)->deleteSelf();
        VisibleLine* line = base->textCanvas()->bottomLine()->prevVisLine();
        for (const auto& token : tokensOf(QString::number(digit)))
            token->insertYourselfBefore(*line->rightPad(), *line);
        state.ResumeTiming();
        base->propagateUp();
    }
    if (firstField(*pack) != ledgerRows - 1 + digit)
        state.SkipWithError("the first field is wrong");
    pack->removeYourExp(*pack);
}
BENCHMARK(BM_LedgerKeystroke)->Unit(benchmark::kMillisecond);

// The floor: each formula parsed and evaluated once, from the base field up, so each reads the
// value of the row after it as the wave left it.
[[gnu::noinline]] void evaluateInOrder(const std::vector<QString>& sources, NamedValues* values)
{
    for (const QString& source : sources)
        benchmark::DoNotOptimize(Expressions::evaluate(source, values));
}

void BM_LedgerEvaluateEachOnce(benchmark::State& state)
{
    const auto pack = opened(fileOf(Shape::Ledger, true).path());
    std::vector<QString> sources;
    const auto& holders = pack->registry().expressions();
    for (auto it = holders.rbegin(); it != holders.rend(); ++it)
        sources.push_back(dynamic_cast<ExpToken*>(*it)->expression()->source().value_or(QString()));
    for (auto _ : state)
        evaluateInOrder(sources, &pack->registry());
    pack->removeYourExp(*pack);
}
BENCHMARK(BM_LedgerEvaluateEachOnce)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace varnel::testing
