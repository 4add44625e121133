#pragma once

// What the typing benchmarks share: the long chained book they type in, the keys and places of
// their cases, and the floor of one key (the edit, the reflow after it and one paint of the area
// it marked).

#include "common/RealCells.h"

#include "VnlFxFactory.h"

#include "ops/TextOperations.h"
#include "text/EditReflow.h"
#include "tools/TextSelection.h"
#include "tools/TextTips.h"
#include "ui/AbsAppBookPanel.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varnel::testing {

constexpr int typingWordsPerParagraph = 100;

// Words of 3 to 7 letters, the same on every run, in paragraphs of a hundred.
inline QString typingWords(int count)
{
    QStringList paragraphs;
    QStringList list;
    for (int w = 0; w < count; ++w) {
        list << QString(3 + (w * 3) % 5, QChar(u'a' + (w * 7) % 26));
        if (list.size() == typingWordsPerParagraph) {
            paragraphs << list.join(QLatin1Char(' '));
            list.clear();
        }
    }
    if (!list.isEmpty())
        paragraphs << list.join(QLatin1Char(' '));
    return paragraphs.join(QLatin1Char('\n'));
}

// A book of `cells` cells chained over as many pages in the packaged face, each cell but the last
// about full, holding the text (paragraphs split at LF). The fonts must be loaded.
inline std::shared_ptr<CorePackage> chainedBook(int cells, const QString& text)
{
    constexpr double width = 320;
    // The height of the whole text in one cell, to share it out.
    RealCells probe(std::make_shared<VnlFxFactory>());
    auto one = probe.newCell(width, 1e7);
    fillCell(*one, text);
    one->shift33(nullptr);
    const double perCell = std::ceil(one->textCanvas()->linesHeightSumDyna() / cells) + 1;

    RealCells made(std::make_shared<VnlFxFactory>());
    const auto book = made.pack->books().first();
    book->pageSizeStyle(AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Custom"), std::nullopt,
        AbsPageSizeStyle::notApplicable, width + 40, perCell + 40));
    std::vector<std::shared_ptr<Cell>> chain;
    for (int i = 0; i < cells; ++i) {
        auto page = i == 0 ? made.page : CorePage::brandNew();
        if (i > 0)
            book->add(page);
        auto cell = Cell::brandNew(20, 20, 20 + width, 20 + perCell);
        cell->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, 1.0));
        page->add(cell);
        if (!chain.empty())
            chain.back()->chainTo(*cell);
        chain.push_back(cell);
    }
    fillCell(*chain.front(), text);
    chain.front()->shift33(nullptr);
    return made.pack;
}

inline std::shared_ptr<CorePackage> chainedTypingBook(int cells, int wordCount)
{
    return chainedBook(cells, typingWords(wordCount));
}

enum class TypingKey { letter, enter, backspace };

struct TypingCase {
    const char* name;
    int cells;
    int words;
    double at; // where in the text, 0 to 1
    TypingKey key;
};

inline constexpr TypingCase typingCases[] = {
    {"LetterEarly", 20, 20000, 0.001, TypingKey::letter},
    {"LetterLastCell", 20, 20000, 0.99, TypingKey::letter},
    {"EnterEarly", 20, 20000, 0.001, TypingKey::enter},
    {"BackspaceLate", 20, 20000, 0.99, TypingKey::backspace},
    {"LetterShortBook", 1, 200, 0.5, TypingKey::letter},
    {"LetterLastOf220", 220, 22000, 0.995, TypingKey::letter},
};

// The least a key at the caret of sel costs: the edit, its reflow from the span rule's start
// and one paint of what that marked on the panel's canvas. Undone and reflowed back outside
// the time; the answer is in seconds.
inline double typingFloor(TextSelection& sel, AbsAppBookPanel& panel, TypingKey key)
{
    const auto tip = sel.sharedTip();
    const bool paragraphMoved = key != TypingKey::letter;
    const auto reflow = [&] {
        VisibleToken* start = sel.spanTip().spanRuleStart();
        VisibleToken* last = sel.lastToken();
        VisibleToken* end = last->nextVisToken() ? last->nextVisToken() : last;
        if (paragraphMoved)
            for (VisibleToken* t = end; t && !t->isParag(); t = t->nextVisToken())
                end = t;
        const auto stop = reflowAfterTextEdit(*firstLineSafe(*start), *end, &sel);
        if (stop.lastLine)
            stop.lastLine->repaint();
        panel.paintCanvas_FX();
    };
    std::shared_ptr<TextEditOperation> op;
    if (key == TypingKey::backspace)
        op = std::make_shared<BackspaceCharOperation>(tip);
    else if (key == TypingKey::enter)
        op = std::make_shared<InsertCharOperation>(tip, CarriageReturn::make(sel.anchor().token()->paragStyle()));
    else
        op = std::make_shared<InsertCharOperation>(tip, tokensOf(QStringLiteral("e"), sel.anchor().token()->textStyle()).front());
    const auto start = std::chrono::steady_clock::now();
    op->midExec();
    reflow();
    const auto end = std::chrono::steady_clock::now();
    op->midUndo();
    reflow();
    QCoreApplication::sendPostedEvents();
    return std::chrono::duration<double>(end - start).count();
}

// Registers a typing benchmark's runs: per case the key, its floor and the key with the range
// from the chain's first token; then the first key after opening.
inline void registerTypingBenchmarks(void (*key)(benchmark::State&, int, TextSelection::EditRange),
                                     void (*floor)(benchmark::State&, int), void (*firstKey)(benchmark::State&))
{
    for (int i = 0; i < static_cast<int>(std::size(typingCases)); ++i) {
        const std::string name = typingCases[i].name;
        // As many repetitions as the command line asks: bench/user_waits asks for its own.
        benchmark::RegisterBenchmark(("BM_Key/" + name).c_str(), key, i, TextSelection::EditRange::nearTheEdit)
            ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);
        benchmark::RegisterBenchmark(("BM_Floor/" + name).c_str(), floor, i)
            ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);
        benchmark::RegisterBenchmark(("BM_KeyWholeTextRange/" + name).c_str(), key, i,
            TextSelection::EditRange::wholeText)
            ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly();
    }
    benchmark::RegisterBenchmark("BM_FirstKeyAfterOpening/LetterLastCell", firstKey)
        ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
}

// A typing benchmark's main: an application object under the offscreen platform, ready run once
// it is there, the runs registered and run, atEnd run while the object still lives.
inline int runTypingBenchmarks(int argc, char** argv, void (*key)(benchmark::State&, int, TextSelection::EditRange),
                               void (*floor)(benchmark::State&, int), void (*firstKey)(benchmark::State&),
                               const std::function<void()>& ready, const std::function<void()>& atEnd)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (ready)
        ready();
    registerTypingBenchmarks(key, floor, firstKey);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atEnd)
        atEnd();
    return 0;
}

} // namespace varnel::testing
