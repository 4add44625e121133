// The reflow after one edit in a long chain of exactly full cells, measured with the
// deterministic metrics of the tests: a character typed mid-paragraph early in the chain, the
// same with ten times as much text after it, and an edit that pushes one line on through every
// later cell. Each iteration times the token insert and the reflow from the edited line; the
// edit is undone untimed.

#include "../tests/common/TextFixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace varnel::testing {
namespace {

constexpr double width = 300;    // 75 characters of 8-point text
constexpr double lineHeight = 10; // 8-point text
constexpr int wordsPerParagraph = 100;

// Words of 3 to 7 characters, the same on every run.
QString paragraph(int index)
{
    QStringList words;
    for (int w = 0; w < wordsPerParagraph; ++w)
        words << QString(3 + (index * 7 + w * 3) % 5, QChar(u'a' + (index + w) % 26));
    return words.join(QLatin1Char(' '));
}

void fill(const Chain& chain, int words)
{
    for (int p = 0; p * wordsPerParagraph < words; ++p)
        appendText(chain, (p > 0 ? QStringLiteral("\n") : QString()) + paragraph(p));
    chain.reflow();
}

int lineCount(const TextCanvas& canvas)
{
    int n = 0;
    for (const AbsLine* l = canvas.topLine()->nextLine(); l != canvas.bottomLine(); l = l->nextLine())
        ++n;
    return n;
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
        if (lineCount(chain->canvas(c)) != static_cast<int>(perCell))
            return nullptr;
    return chain;
}

// The character position in the middle of the paragraph that opens the chain's second cell.
int earlyMiddle(const Chain& chain)
{
    int n = 0;
    for (const VisibleToken* t = &chain.first(); t; t = t->nextVisToken()) {
        if (t->line()->canvas() == &chain.canvas(1))
            return n + 3 * wordsPerParagraph / 2 + 1;
        n += t->isFirst() ? 0 : t->length();
    }
    return n / 2;
}

void typeCharacter(benchmark::State& state, int cells, int words)
{
    const auto chain = fullChain(cells, words);
    if (!chain) {
        state.SkipWithError("the cells are not exactly full");
        return;
    }
    const int at = earlyMiddle(*chain);
    FakeTextSelection sel;
    for (auto _ : state) {
        placeAt(sel, *chain, at);
        insertTokens(sel, tokensOf(QStringLiteral("x")));
        state.PauseTiming();
        refAt(sel.anchor, *chain, at);
        refAt(sel.other, *chain, at + 1);
        deleteSelected(sel);
        state.ResumeTiming();
    }
}

// (a) a character typed mid-paragraph early in a chain of 20 full cells, 20,000 words
void BM_TypeEarlyInTwentyCells(benchmark::State& state)
{
    typeCharacter(state, 20, 20000);
}

// (b) the same with ten times as much text after it: 200 cells, 200,000 words
void BM_TypeEarlyInTwoHundredCells(benchmark::State& state)
{
    typeCharacter(state, 200, 200000);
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
void BM_EnterPushesALineThroughEveryCell(benchmark::State& state)
{
    const auto chain = fullChain(20, 20000);
    if (!chain) {
        state.SkipWithError("the cells are not exactly full");
        return;
    }
    const int at = earlyParagraphStart(*chain);
    const int lastLines = lineCount(chain->canvas(19));
    int reachedLast = 0;
    FakeTextSelection sel;
    for (auto _ : state) {
        placeAt(sel, *chain, at);
        insertTokens(sel, {CarriageReturn::make(sel.anchor.token()->paragStyle())});
        state.PauseTiming();
        reachedLast += lineCount(chain->canvas(19)) == lastLines + 1 ? 1 : 0;
        refAt(sel.anchor, *chain, at);
        refAt(sel.other, *chain, at + 1);
        deleteSelected(sel);
        state.ResumeTiming();
    }
    // Every iteration should count: the new line reached the last cell.
    state.counters["reachedLast"] = reachedLast;
}

BENCHMARK(BM_TypeEarlyInTwentyCells)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TypeEarlyInTwoHundredCells)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EnterPushesALineThroughEveryCell)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace varnel::testing
