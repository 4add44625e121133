// One key typed in a book of 20 chained cells over 20 pages (20,000 words in the packaged face),
// as the front end hands it on: the Qt key event translated, the facade's dispatch under its
// guard, the edit with its join, reflow and the synchronous repaint of the canvas's backing image,
// and the refresh; beside it the floor of the same key: the edit, the reflow after it and one
// paint of the area it marked. Cases: a letter early; a letter in the last cell; Enter early;
// Backspace late; a letter in a one-cell book of 200 words. Each timed key comes after an untimed
// one at that place, and each key is undone outside the timed region. Also timed, to be read as
// ratios: the first key in the last cell of a freshly opened file, and every key with the range
// from the chain's first token (the whole-text twin). The caret ticker does not run.

#include "fx/SurfaceSupport.h"
#include "tools/TextRig.h"

#include "FX_CoreEvent_From_FXEvent.h"
#include "FX_FontManager.h"
#include "FX_VnlCanvas.h"
#include "VnlFxFactory.h"

#include "base/VnlFileSystem.h"
#include "ops/TextOperations.h"
#include "text/EditReflow.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>

namespace varnel::testing {
namespace {

constexpr int wordsPerParagraph = 100;

// Words of 3 to 7 letters, the same on every run.
QString words(int count)
{
    QStringList paragraphs;
    QStringList list;
    for (int w = 0; w < count; ++w) {
        list << QString(3 + (w * 3) % 5, QChar(u'a' + (w * 7) % 26));
        if (list.size() == wordsPerParagraph) {
            paragraphs << list.join(QLatin1Char(' '));
            list.clear();
        }
    }
    if (!list.isEmpty())
        paragraphs << list.join(QLatin1Char(' '));
    return paragraphs.join(QLatin1Char('\n'));
}

// A book of `cells` cells chained over as many pages, each cell but the last about full.
std::shared_ptr<CorePackage> chainedBook(int cells, int wordCount)
{
    const QString text = words(wordCount);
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

// A saved book opened in a window whose canvas paints into its backing image.
struct Opened {
    Opened(const std::shared_ptr<CorePackage>& made, TextSelection::EditRange range)
        : file(made)
        , panel(std::make_shared<CanvasBookPanel>())
        , canvas(panel.get())
    {
        panel->canvas = &canvas;
        rig = std::make_unique<TextRig>(file.package, range, panel);
        rig->panel->setView(1);
        resizeNow(canvas, 1000, 800);
    }
    // The caret at character n of the chain's text, on a canvas showing its page.
    void caretAt(int n)
    {
        TokenRef ref;
        refAt(ref, rig->first(), n);
        const CorePage* page = ref.token()->page();
        const auto pages = rig->book().pages();
        for (int i = 0; i < pages.size(); ++i)
            if (pages[i].get() == page)
                rig->panel->currentPage(i);
        BookAdapter& adapter = *rig->panel->activeAdapter();
        adapter.view()->loadPages();
        adapter.setView_XY_WH_Value();
        rig->panel->repaint();
        rig->panel->paintCanvas_FX();
        rig->click(rig->atChar(n));
        TextRig::flush();
    }

    SavedTextPackage file;
    std::shared_ptr<CanvasBookPanel> panel;
    FX_VnlCanvas canvas;
    std::unique_ptr<TextRig> rig;
};

enum class Key { letter, enter, backspace };

struct Case {
    int cells;
    int words;
    double at; // where in the text, 0 to 1
    Key key;
};

const Case cases[] = {
    {20, 20000, 0.001, Key::letter},   // early
    {20, 20000, 0.99, Key::letter},    // in the last cell
    {20, 20000, 0.001, Key::enter},    // early
    {20, 20000, 0.99, Key::backspace}, // late
    {1, 200, 0.5, Key::letter},        // a short book
};

// One opened book per book shape and range, kept across the benchmarks that type in it.
Opened& opened(const Case& c, TextSelection::EditRange range)
{
    static std::map<std::tuple<int, int, int>, std::unique_ptr<Opened>> kept;
    auto& slot = kept[{c.cells, c.words, static_cast<int>(range)}];
    if (!slot)
        slot = std::make_unique<Opened>(chainedBook(c.cells, c.words), range);
    return *slot;
}

int placeOf(Opened& o, const Case& c)
{
    return static_cast<int>(o.rig->text().size() * c.at);
}

std::unique_ptr<QKeyEvent> eventFor(Key key)
{
    switch (key) {
    case Key::enter: return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    case Key::backspace: return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    default: return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
    }
}

// The key through the front end's translation and the facade.
double timedKey(Opened& o, Key key)
{
    const auto event = eventFor(key);
    const auto start = std::chrono::steady_clock::now();
    o.rig->window.ua.keyPressedUA(FX_CoreEvent_From_FXEvent::fxKeyEventToCoreInputEvent(*event));
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count();
}

void undoKey(Opened& o)
{
    o.rig->tool().undoAction();
    TextRig::flush();
}

void BM_Key(benchmark::State& state, int index, TextSelection::EditRange range)
{
    const Case& c = cases[index];
    Opened& o = opened(c, range);
    const int at = placeOf(o, c);
    o.caretAt(at);
    timedKey(o, c.key); // the untimed key at this place
    undoKey(o);
    for (auto _ : state) {
        state.SetIterationTime(timedKey(o, c.key));
        undoKey(o);
    }
}

// The edit, its reflow and one paint of what it marked: the least a key costs.
void BM_Floor(benchmark::State& state, int index)
{
    const Case& c = cases[index];
    Opened& o = opened(c, TextSelection::EditRange::nearTheEdit);
    o.caretAt(placeOf(o, c));
    TextSelection& sel = *o.rig->sel();
    const auto tip = sel.sharedTip();
    const auto reflow = [&](bool paragraphMoved) {
        VisibleToken* start = sel.spanTip().spanRuleStart();
        VisibleToken* last = sel.lastToken();
        VisibleToken* end = last->nextVisToken() ? last->nextVisToken() : last;
        if (paragraphMoved)
            for (VisibleToken* t = end; t && !t->isParag(); t = t->nextVisToken())
                end = t;
        const auto stop = reflowAfterTextEdit(*firstLineSafe(*start), *end, &sel);
        if (stop.lastLine)
            stop.lastLine->repaint();
        o.rig->panel->paintCanvas_FX();
    };
    for (auto _ : state) {
        std::shared_ptr<TextEditOperation> op;
        if (c.key == Key::backspace)
            op = std::make_shared<BackspaceCharOperation>(tip);
        else if (c.key == Key::enter)
            op = std::make_shared<InsertCharOperation>(tip, CarriageReturn::make(sel.anchor().token()->paragStyle()));
        else
            op = std::make_shared<InsertCharOperation>(tip, tokensOf(QStringLiteral("e"), sel.anchor().token()->textStyle()).front());
        const auto start = std::chrono::steady_clock::now();
        op->midExec();
        reflow(c.key != Key::letter);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        op->midUndo();
        reflow(c.key != Key::letter);
        TextRig::flush();
    }
}

// The first key in the last cell of a file just opened: no part of its text is laid out here yet.
void BM_FirstKeyAfterOpening(benchmark::State& state)
{
    const Case& c = cases[1];
    const auto made = chainedBook(c.cells, c.words);
    for (auto _ : state) {
        Opened o(made, TextSelection::EditRange::nearTheEdit);
        o.caretAt(placeOf(o, c));
        state.SetIterationTime(timedKey(o, c.key));
    }
}

void registerAll()
{
    static const char* names[] = {"LetterEarly", "LetterLastCell", "EnterEarly", "BackspaceLate", "LetterShortBook"};
    for (int i = 0; i < 5; ++i) {
        benchmark::RegisterBenchmark((std::string("BM_Key/") + names[i]).c_str(), BM_Key, i,
            TextSelection::EditRange::nearTheEdit)
            ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly();
        benchmark::RegisterBenchmark((std::string("BM_Floor/") + names[i]).c_str(), BM_Floor, i)
            ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly();
        benchmark::RegisterBenchmark((std::string("BM_KeyWholeTextRange/") + names[i]).c_str(), BM_Key, i,
            TextSelection::EditRange::wholeText)
            ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly();
    }
    benchmark::RegisterBenchmark("BM_FirstKeyAfterOpening/LetterLastCell", BM_FirstKeyAfterOpening)
        ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
}

} // namespace
} // namespace varnel::testing

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    varnel::VnlFileSystem::setResourcesDirForTesting(QStringLiteral(VARNEL_BUILD_RESOURCES));
    varnel::FX_FontManager::loadVarnelPackagedFonts();
    varnel::testing::registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
