// The reflow after one edit, measured with the deterministic metrics of the tests, the full
// reflow (from the start line through every later cell) and the engine's reflow after a text
// edit side by side: (a) a character typed mid-paragraph early in a chain of 20 exactly full
// cells, (b) the same with ten times as much text after it, (c) Enter early on, which hands a
// line on through every later cell, (d) a character typed in the last cell, (e) a paragraph
// pasted into an empty cell. Each iteration times the edit and its reflow only: the caret is
// placed, and the edit undone, outside the timed region.

#include "../tests/common/TextFixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace varnel::testing {
namespace {

constexpr double width = 300;     // 75 characters of 8-point text
constexpr double lineHeight = 10; // 8-point text
constexpr int wordsPerParagraph = 100;

// Words of 3 to 7 characters, the same on every run.
QString paragraph(int index, int words = wordsPerParagraph)
{
    QStringList list;
    for (int w = 0; w < words; ++w)
        list << QString(3 + (index * 7 + w * 3) % 5, QChar(u'a' + (index + w) % 26));
    return list.join(QLatin1Char(' '));
}

void fill(const Chain& chain, int words)
{
    for (int p = 0; p * wordsPerParagraph < words; ++p)
        appendText(chain, (p > 0 ? QStringLiteral("\n") : QString()) + paragraph(p));
    chain.reflow();
}

// A chain of `cells` cells holding `words` words, each cell but the last exactly full (none
// when the layout does not come out so).
std::unique_ptr<Chain> fullChain(int cells, int words)
{
    Chain probe(1, width, 1e6);
    probe.style(sizedStyle(8));
    fill(probe, words);
    const double lines = std::round(probe.canvas(0).linesHeightSumDyna() / lineHeight);
    const double perCell = std::ceil(lines / cells);
    auto chain = std::make_unique<Chain>(cells, width, perCell * lineHeight);
    chain->style(sizedStyle(8));
    fill(*chain, words);
    for (int c = 0; c + 1 < cells; ++c)
        if (visibleLineCount(chain->canvas(c)) != static_cast<int>(perCell))
            return nullptr;
    return chain;
}

// The character position in the middle of the paragraph that opens the chain's cell `cell`.
int middleOfCell(const Chain& chain, int cell)
{
    int n = 0;
    for (const VisibleToken* t = &chain.first(); t; t = t->nextVisToken()) {
        if (t->line()->canvas() == &chain.canvas(cell))
            return n + 3 * wordsPerParagraph / 2 + 1;
        n += t->isFirst() ? 0 : t->length();
    }
    return n / 2;
}

Reflow reflowOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? Reflow::full : Reflow::afterEdit;
}

void typeCharacter(benchmark::State& state, int cells, int words, int cell)
{
    static std::unique_ptr<Chain> chain;
    static int made = 0;
    if (made != cells * 1000000 + words) {
        chain = fullChain(cells, words);
        made = cells * 1000000 + words;
    }
    if (!chain) {
        state.SkipWithError("the cells are not exactly full");
        return;
    }
    const int at = middleOfCell(*chain, cell);
    const Reflow how = reflowOf(state);
    FakeTextSelection sel;
    // The first edit after a layout from scratch also gives their pass to the canvases whose
    // pull-up trial read text laid out after it: one untimed edit first, so that the iterations
    // time the edit a user types in a text already edited.
    placeAt(sel, *chain, at);
    insertTokens(sel, tokensOf(QStringLiteral("x")), how);
    refAt(sel.anchor, *chain, at);
    refAt(sel.other, *chain, at + 1);
    deleteSelected(sel);
    sel.records.clear();
    for (auto _ : state) {
        state.PauseTiming();
        placeAt(sel, *chain, at);
        auto tokens = tokensOf(QStringLiteral("x"));
        state.ResumeTiming();
        insertTokens(sel, tokens, how);
        state.PauseTiming();
        refAt(sel.anchor, *chain, at);
        refAt(sel.other, *chain, at + 1);
        deleteSelected(sel);
        sel.records.clear();
        state.ResumeTiming();
    }
}

// (a) a character typed mid-paragraph early in a chain of 20 full cells, 20,000 words
void BM_a_TypeEarlyIn20Cells(benchmark::State& state)
{
    typeCharacter(state, 20, 20000, 1);
}

// (b) the same with ten times as much text after it: 200 cells, 200,000 words
void BM_b_TypeEarlyIn200Cells(benchmark::State& state)
{
    typeCharacter(state, 200, 200000, 1);
}

// (d) a character typed in the last cell of the 20
void BM_d_TypeInTheLastCell(benchmark::State& state)
{
    typeCharacter(state, 20, 20000, 19);
}

// The position right after the first paragraph mark of the chain's second cell.
int earlyParagraphStart(const Chain& chain)
{
    int n = 0;
    for (const VisibleToken* t = &chain.first(); t; t = t->nextVisToken()) {
        n += t->isFirst() ? 0 : t->length();
        if (t->isCR() && t->line()->canvas() == &chain.canvas(1))
            return n;
    }
    return 0;
}

// (c) Enter at the start of a paragraph early in the chain: one more (empty) line, so every
// later cell hands one line on to the next
void BM_c_EnterPushesALineThroughEveryCell(benchmark::State& state)
{
    const auto chain = fullChain(20, 20000);
    if (!chain) {
        state.SkipWithError("the cells are not exactly full");
        return;
    }
    const int at = earlyParagraphStart(*chain);
    const int lastLines = visibleLineCount(chain->canvas(19));
    const Reflow how = reflowOf(state);
    int reachedLast = 0;
    FakeTextSelection sel;
    for (auto _ : state) {
        state.PauseTiming();
        placeAt(sel, *chain, at);
        std::vector<std::shared_ptr<VisibleToken>> mark{CarriageReturn::make(sel.anchor.token()->paragStyle())};
        state.ResumeTiming();
        insertTokens(sel, mark, how);
        state.PauseTiming();
        reachedLast += visibleLineCount(chain->canvas(19)) == lastLines + 1 ? 1 : 0;
        refAt(sel.anchor, *chain, at);
        refAt(sel.other, *chain, at + 1);
        deleteSelected(sel);
        sel.records.clear();
        state.ResumeTiming();
    }
    // Every iteration should count: the new line reached the last cell.
    state.counters["reachedLast"] = reachedLast;
}

// (e) a paragraph of range(1) words pasted into an empty cell 80 lines high
void BM_e_PasteAParagraph(benchmark::State& state)
{
    const Reflow how = reflowOf(state);
    const QString text = paragraph(0, static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        auto chain = std::make_unique<Chain>(1, width, 80 * lineHeight);
        chain->style(sizedStyle(8));
        chain->reflow();
        FakeTextSelection sel;
        placeAt(sel, *chain, 0);
        auto tokens = tokensOf(text);
        state.ResumeTiming();
        insertTokens(sel, tokens, how);
        state.PauseTiming();
        chain.reset();
        state.ResumeTiming();
    }
}

// Argument 0: the full reflow; 1: the reflow after a text edit. The quick paths get more
// iterations, so that one slow iteration on a busy machine moves their medians little.
BENCHMARK(BM_a_TypeEarlyIn20Cells)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_a_TypeEarlyIn20Cells)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(500)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_b_TypeEarlyIn200Cells)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_b_TypeEarlyIn200Cells)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(500)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_c_EnterPushesALineThroughEveryCell)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_d_TypeInTheLastCell)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_d_TypeInTheLastCell)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(500)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_e_PasteAParagraph)->Args({0, 1000})->Args({1, 1000})->Args({0, 2000})->Args({1, 2000})->Unit(benchmark::kMicrosecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

} // namespace
} // namespace varnel::testing
