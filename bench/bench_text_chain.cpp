// Long work in chains of real text cells, with the deterministic metrics of the tests, each wait
// beside its floor in the same run:
// - one long paragraph pasted at the start of the first of 12 (16) chained cells, beside the same
//   words pasted as paragraphs of a hundred into the same chain; the lines of both must equal a
//   layout from scratch (the counter sameAsFresh is 1 when they do);
// - a letter typed in the last cell of a chain of 220 cells, beside the same letter at the same
//   place of the same text in one cell, and in the last of two chained cells holding what the last
//   two of the 220 hold;
// - the bytes a word of a laid-out text of 200,000 words holds: the growth of the peak resident
//   size of a process that builds and lays out the text, per word, beside 1,000 bytes.
// Each iteration times the edit and its reflow only: the chain is made, the caret placed and the
// edit undone outside the timed region.

#include "../tests/common/RealCells.h"
#include "Paired.h"
#include "PeakMemory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace varnel::testing {
namespace {

using RealChain = ChainOf<RealCells>;

constexpr double width = 300;     // 75 characters of 8-point text
constexpr double lineHeight = 10; // 8-point text
constexpr int wordsPerParagraph = 100;

// Words of 3 to 7 characters, the same on every run; a line feed every `perParagraph` words
// (none when 0).
QString words(int count, int perParagraph)
{
    QString s;
    for (int w = 0; w < count; ++w) {
        if (w > 0)
            s += perParagraph > 0 && w % perParagraph == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
        s += QString(3 + (w * 3) % 5, QChar(u'a' + (w * 7) % 26));
    }
    return s;
}

// The tokens of text, paragraph marks in the null paragraph style as a document's are.
std::vector<std::shared_ptr<VisibleToken>> documentTokens(const QString& text)
{
    auto tokens = tokensOf(text);
    for (const auto& t : tokens)
        if (t->isParag())
            t->textStyle33(ParagStyle::nullParagStyle());
    return tokens;
}

// The height that shares a text of `count` words, laid out in one cell, over `cells` cells.
double cellHeightFor(int count, int cells)
{
    RealChain probe(1, width, 1e7);
    probe.style(sizedStyle(8));
    appendText(probe, words(count, 0));
    probe.reflow();
    const double lines = std::round(probe.canvas(0).linesHeightSumDyna() / lineHeight);
    return std::ceil(lines / cells) * lineHeight;
}

std::unique_ptr<RealChain> emptyChain(int cells, double height)
{
    auto chain = std::make_unique<RealChain>(cells, width, height);
    chain->style(sizedStyle(8));
    chain->reflow();
    return chain;
}

// The chain's lines equal those of the same text laid out from scratch in a chain of the same
// cells.
bool sameAsFresh(const RealChain& chain, int cells, double height)
{
    auto fresh = emptyChain(cells, height);
    appendTokens(*fresh, documentTokens(markedText(chain).replace(QStringLiteral("¶"), QStringLiteral("\n"))));
    fresh->reflow();
    return layoutOf(chain, true) == layoutOf(*fresh, true);
}

// Pastes `count` words at the start of the first of `cells` chained cells, in paragraphs of
// `perParagraph` words (one paragraph when 0).
void paste(benchmark::State& state, int count, int cells, int perParagraph)
{
    const double height = cellHeightFor(count, cells);
    const QString text = words(count, perParagraph);
    bool same = true;
    bool checked = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto chain = emptyChain(cells, height);
        FakeTextSelection sel;
        placeAt(sel, *chain, 0);
        auto tokens = documentTokens(text);
        state.ResumeTiming();
        insertTokens(sel, tokens);
        state.PauseTiming();
        if (!checked) {
            same = sameAsFresh(*chain, cells, height);
            checked = true;
        }
        chain.reset();
        state.ResumeTiming();
    }
    state.counters["sameAsFresh"] = same ? 1 : 0;
}

void BM_PasteOneParagraph(benchmark::State& state)
{
    paste(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0);
}

void BM_PasteParagraphsOfAHundred(benchmark::State& state)
{
    paste(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), wordsPerParagraph);
}

// A chain of `cells` cells each about full with `perCell` words in paragraphs of a hundred, laid
// out.
std::unique_ptr<RealChain> filledChain(int cells, int perCell)
{
    const int count = cells * perCell;
    RealChain probe(1, width, 1e7);
    probe.style(sizedStyle(8));
    appendTokens(probe, documentTokens(words(count, wordsPerParagraph)));
    probe.reflow();
    const double lines = std::round(probe.canvas(0).linesHeightSumDyna() / lineHeight);
    auto chain = emptyChain(cells, std::ceil(lines / cells) * lineHeight);
    appendTokens(*chain, documentTokens(words(count, wordsPerParagraph)));
    chain->reflow();
    return chain;
}

// The characters before the chain's last cell and in it.
std::pair<int, int> lastCellSpan(const RealChain& chain)
{
    const TextCanvas& last = chain.canvas(static_cast<int>(chain.cells.size()) - 1);
    int before = 0;
    int in = 0;
    for (const VisibleToken* t = &chain.first(); t; t = t->nextVisToken()) {
        const int n = t->isFirst() ? 0 : t->length();
        (t->line()->canvas() == &last ? in : before) += n;
    }
    return {before, in};
}

// A letter typed `at` characters into the text of the chain's last cell, then deleted. The caret
// is placed from that cell's first token, so that no walk over the whole chain between the keys
// leaves the caches cold for the timed edit.
class Typist {
public:
    Typist(const RealChain& chain, int at)
        : last_(chain.canvas(static_cast<int>(chain.cells.size()) - 1))
        , at_(at)
    {
        // The first edit after a layout from scratch may give later canvases their pass.
        place();
        insertTokens(sel_, tokensOf(QStringLiteral("x")));
        undo();
    }

    // One letter typed at the place, timed, then taken away untimed; in seconds.
    double letter()
    {
        place();
        auto tokens = tokensOf(QStringLiteral("x"));
        const auto start = std::chrono::steady_clock::now();
        insertTokens(sel_, tokens);
        const auto end = std::chrono::steady_clock::now();
        undo();
        return std::chrono::duration<double>(end - start).count();
    }

private:
    VisibleToken& head() const { return *last_.topLine()->nextVisLine()->leftPad()->nextVisToken(); }
    void place()
    {
        refAt(sel_.anchor, head(), at_);
        refAt(sel_.other, head(), at_);
    }
    void undo()
    {
        refAt(sel_.anchor, head(), at_);
        refAt(sel_.other, head(), at_ + 1);
        deleteSelected(sel_);
        sel_.records.clear();
    }

    const TextCanvas& last_;
    int at_;
    FakeTextSelection sel_;
};

void typeAt(benchmark::State& state, const RealChain& chain, int at)
{
    Typist typist(chain, at);
    for (auto _ : state)
        state.SetIterationTime(typist.letter());
}

// A chain of 220 cells of about a hundred words each; the letter goes in the middle of the
// last cell's text.
const RealChain& longChain()
{
    static const auto chain = filledChain(220, 100);
    return *chain;
}

void BM_LetterInTheLastOf220Cells(benchmark::State& state)
{
    const RealChain& chain = longChain();
    typeAt(state, chain, lastCellSpan(chain).second / 2);
}

// The same letter at the same place in a chain of two cells of the same size holding what the
// last two of the 220 hold: what the length of the chain adds.
void BM_LetterInTheLastOf2Cells(benchmark::State& state)
{
    const RealChain& chain = longChain();
    const int cells = static_cast<int>(chain.cells.size());
    int beforeLastTwo = 0;
    for (const VisibleToken* t = &chain.first(); t; t = t->nextVisToken())
        if (t->line()->canvas() != &chain.canvas(cells - 1) && t->line()->canvas() != &chain.canvas(cells - 2))
            beforeLastTwo += t->isFirst() ? 0 : t->length();
    const int in = lastCellSpan(chain).second;
    auto two = emptyChain(2, chain.canvas(0).height());
    appendTokens(*two, documentTokens(markedText(chain).mid(beforeLastTwo).replace(QStringLiteral("¶"), QStringLiteral("\n"))));
    two->reflow();
    typeAt(state, *two, in / 2);
}

// The last cell's text of the long chain, which one cell holds alone.
const RealChain& oneCell()
{
    static const auto one = [] {
        const RealChain& chain = longChain();
        const int before = lastCellSpan(chain).first;
        const QString text = markedText(chain).mid(before).replace(QStringLiteral("¶"), QStringLiteral("\n"));
        auto made = emptyChain(1, 1e7);
        appendTokens(*made, documentTokens(text));
        made->reflow();
        return made;
    }();
    return *one;
}

// The same letter at the same place of the same text, which one cell holds alone.
void BM_LetterInOneCell(benchmark::State& state)
{
    typeAt(state, oneCell(), lastCellSpan(longChain()).second / 2);
}

// The letter in the last of the 220 cells and in the one cell, in turns, so that both meet the
// same load: each repetition's ratio of the sums is the comparison.
void BM_LetterInTheLastOf220BesideOneCell(benchmark::State& state)
{
    const int at = lastCellSpan(longChain()).second / 2;
    Typist chained(longChain(), at);
    Typist alone(oneCell(), at);
    double ours = 0;
    double other = 0;
    for (auto _ : state) {
        const double t = chained.letter();
        other += alone.letter();
        ours += t;
        state.SetIterationTime(t);
    }
    pairedCounters(state, ours, other, "ours_us", "other_us");
}

// The bytes per word of a laid-out text of range(0) words in one cell, built a paragraph at a
// time; the wall time is that of the whole measurement.
void BM_BytesPerWord(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    double grown = 0.0;
    for (auto _ : state) {
        grown = peakGrowthMiB([count] {
            RealChain chain(1, width, 1e7);
            chain.style(sizedStyle(8));
            for (int p = 0; p * wordsPerParagraph < count; ++p) {
                QString para;
                for (int w = p * wordsPerParagraph; w < std::min(count, (p + 1) * wordsPerParagraph); ++w) {
                    if (!para.isEmpty())
                        para += QLatin1Char(' ');
                    para += QString(3 + (w * 3) % 5, QChar(u'a' + (w * 7) % 26));
                }
                appendTokens(chain, documentTokens((p > 0 ? QStringLiteral("\n") : QString()) + para));
            }
            chain.reflow();
        });
    }
    state.counters["bytes_per_word"] = grown * 1024.0 * 1024.0 / count;
    state.counters["floor_bytes_per_word"] = 1000.0;
}

// As many repetitions as the command line asks (bench/user_waits asks for its own), but for
// the bytes per word: a count, the same in every run, and seconds to take.
BENCHMARK(BM_PasteOneParagraph)->Args({8000, 12})->Args({12000, 16})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PasteParagraphsOfAHundred)->Args({8000, 12})->Args({12000, 16})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LetterInTheLastOf220Cells)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_LetterInTheLastOf2Cells)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_LetterInOneCell)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_LetterInTheLastOf220BesideOneCell)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_BytesPerWord)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

} // namespace
} // namespace varnel::testing

