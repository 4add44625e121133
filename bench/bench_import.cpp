// Appending 1000 pages to a book of 100 pages shown whole (the whole-book view), side by side:
// the page import (the file read, one paste step per page with the view held, one layout of the
// view at the end); the same paste steps over pages already in memory without the hold, each of
// which lays out the view's frames again and re-fits (the road before the hold); and the pages
// put in directly with one layout at the end: the least the view must do.

#include "../tests/common/FakeFontManager.h"

#include "base/FileDesc.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "file/PackageBuilder.h"
#include "ops/BookOperations.h"
#include "ops/CompositeOperation.h"
#include "ops/OperationsManager.h"
#include "ops/PackageOperations.h"
#include "select/Tooltip.h"
#include "tools/Tool.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/AbsAppPackagePanel.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace varnel::testing {
namespace {

// The import must end at 100 + 1000 = 1100 pages, the sum BM_ImportFromFile checks after each
// pass.
constexpr int bookPages = 100;
constexpr int addedPages = 1000;

// A tool state that ignores the mouse and has no parent and no clone, so no input handling of its
// own mixes with the work being timed.
class QuietState final : public Tooltip {
public:
    std::shared_ptr<Tooltip> parentPrimaryTip() const override { return nullptr; }
    void mousePressed(double, double, const CoreMouseEvent&) override {}
    void mouseDragged(double, double, const CoreMouseEvent&) override {}
    void mouseReleased(double, double, const CoreMouseEvent&) override {}
    QString shortName() const override { return QStringLiteral("QuietState"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }
};

// Fills in the default state alone and leaves the other fields of ToolStates as they are
// constructed. The Tool passed in is not used.
class QuietStates final : public ToolStateFactory {
public:
    ToolStates newStates(Tool&) override
    {
        ToolStates states;
        states.defaultTip = std::make_shared<QuietState>();
        return states;
    }
};

class Window final : public AbsAppMainWindow {
public:
    bool bookOpen() const override { return true; }
    void updateUI() override {}
    AbsAppRootPanel* rootPanel() const override { return root; }
    std::shared_ptr<AbsPlatformFactory> newPlatformFactory() const override
    {
        return std::make_shared<FakePlatformFactory>();
    }
    // Not owned: Shown keeps the root alive and sets this pointer before it wires the panels.
    // Until then rootPanel() returns null.
    AbsAppRootPanel* root = nullptr;
};

class Root final : public AbsAppRootPanel {
public:
    AbsAppMainWindow* win() const override { return window; }
    AbsAppMainWindow* window = nullptr;
};

// A fixed canvas size, so that every pass fits the pages into the same 1200 x 900 area without a
// real window.
class Panel final : public AbsAppBookPanel {
public:
    double bookCanvas_w() const override { return 1200; }
    double bookCanvas_h() const override { return 900; }
};

// A package of one book of 100 pages, open and shown whole.
struct Shown {
    Shown()
        : package(CorePackage::newPackage(std::make_shared<FakePlatformFactory>()))
        , root(std::make_shared<Root>())
        , pack(std::make_shared<AbsAppPackagePanel>())
        , panel(std::make_shared<Panel>())
    {
        // The window and the root point at each other by raw pointer, so both links are set before
        // any panel is added or activated.
        window.root = root.get();
        root->window = &window;
        book = package->books().first();
        // Tops the book up to the count rather than adding 100, so pages a new package already has
        // are included.
        while (book->pages().size() < bookPages)
            book->addNewPage();
        pack->package(package);
        panel->toolFactory(std::make_shared<ToolFactory>(std::make_shared<QuietStates>()));
        AbsAppBookPanel::newBookPanelFor(*panel, book);
        pack->insertBookPanel(panel, -1);
        root->add(pack);
        root->activatePackage(*pack);
        pack->activateBookPanel(*panel);
        panel->setView(5);
        // Lays the view out once during setup, with the same two calls that
        // BM_AppendThenLayOutOnce times, so the timed work starts from a view that already shows
        // the first 100 pages.
        panel->activeAdapter()->view()->loadPages();
        panel->activeAdapter()->setView_XY_WH_Value();
    }
    ~Shown()
    {
        root->remove(*pack);
        window.stopTicker();
    }
    // The cast result is used unchecked, so the active adapter must hold a Tool. The benchmarks
    // call this only after the constructor has activated the panel.
    std::shared_ptr<TooltipI> tip() const
    {
        return dynamic_cast<Tool*>(panel->activeAdapter()->tool())->sharedCurrent();
    }

    // Declared first and therefore destroyed last: the root holds a raw pointer to the window and
    // must not outlive it.
    Window window;
    std::shared_ptr<CorePackage> package;
    std::shared_ptr<Root> root;
    std::shared_ptr<AbsAppPackagePanel> pack;
    std::shared_ptr<Panel> panel;
    std::shared_ptr<CoreBook> book;
};

// Pages that belong to no book. Each is taken out of the source before it is handed on, and the
// returned pointers keep the pages alive once the source is gone.
std::vector<std::shared_ptr<CorePage>> loosePages()
{
    auto source = CoreBook::brandNew();
    for (int i = 0; i < addedPages; ++i)
        source->addNewPage();
    std::vector<std::shared_ptr<CorePage>> pages;
    for (const auto& page : source->pages()) {
        source->removePage(page.get());
        pages.push_back(page);
    }
    return pages;
}

void BM_ImportFromFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/pages.vnl");
    {
        // The file is written once per run of the function, before the timed loop, and this scope
        // releases the writing package and its builder before timing starts.
        auto package = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
        auto book = package->books().first();
        while (book->pages().size() < addedPages)
            book->addNewPage();
        PackageBuilder builder(package, FileDesc::newDesc(path), true);
        builder.saveToFileZip(FileDesc::newDesc(path));
    }
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh book for each pass, because the import changes it: a second import into the same
        // book would start from 1100 pages instead of 100.
        auto shown = std::make_unique<Shown>();
        state.ResumeTiming();
        shown->pack->opMan()->exec(
            std::make_shared<AddPagesFromBookOperation>(shown->tip(), FileDesc::newDesc(path), shown->root.get()));
        state.PauseTiming();
        if (shown->book->pages().size() != bookPages + addedPages)
            state.SkipWithError("pages missing");
        shown.reset();
        state.ResumeTiming();
    }
}

void BM_PasteStepPerPage(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<Shown>();
        const auto pages = loosePages();
        auto composite = std::make_shared<CompositeOperation>(shown->tip());
        // Positions are fixed while the composite is built: the first page goes to index 100, the
        // next to 101 and so on. Each index is the end of the book only once the steps before it
        // have run, so the order of the steps matters.
        int32_t n = bookPages;
        for (const auto& page : pages)
            composite->add(std::make_shared<PastePageOperation>(shown->tip(), shown->book, page, n++));
        state.ResumeTiming();
        // Runs the composite directly, not through the package panel's opMan() as the import does.
        // Building the steps stays outside the timing.
        composite->midExec();
        state.PauseTiming();
        // The steps were given the tip and the book, so they are dropped before the panels and the
        // book they refer to, all untimed.
        composite.reset();
        shown.reset();
        state.ResumeTiming();
    }
}

void BM_AppendThenLayOutOnce(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<Shown>();
        const auto pages = loosePages();
        state.ResumeTiming();
        int32_t n = bookPages;
        for (const auto& page : pages) {
            // The index grows with the book, from 100 upward, so every page lands at the end. No
            // view call is made inside this loop; the two calls after it lay out all the added
            // pages together.
            shown->book->addPage(n++, page);
            page->shiftCells(nullptr);
        }
        BookAdapter& adapter = *shown->panel->activeAdapter();
        adapter.view()->loadPages();
        adapter.setView_XY_WH_Value();
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
}

// The count is fixed because the library would otherwise choose it from the timed part alone,
// while each pass also pays for an untimed setup. Three iterations in five repetitions give 15
// passes, reported only as aggregates, and the same settings on all three benchmarks keep their
// rows comparable.
BENCHMARK(BM_ImportFromFile)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PasteStepPerPage)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AppendThenLayOutOnce)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace varnel::testing
