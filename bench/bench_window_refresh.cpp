// The whole-window refresh that every key and every command ends with, on the real window: one
// package of a 200-page book, ten parts selected on its first page. Beside it the floor: the
// same enable rules and shown numbers asked of the same facade into vectors, with no widget
// touched.

#include "FxBenchMain.h"

#include "commands/CommandBases.h"
#include "commands/NavigationCommands.h"
#include "commands/PageCommands.h"
#include "controls/FX_AppToolBar.h"
#include "window/FX_VarnelFX.h"
#include "window/VarnelFX.h"

#include "VnlFxFactory.h"
#include "base/FileDesc.h"
#include "base/VarnelSettings.h"
#include "base/VnlFileSystem.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "doc/TwoPoint.h"
#include "file/PackageBuilder.h"
#include "select/Marquee.h"
#include "tools/Tool.h"
#include "view/BookAdapter.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace varnel {
namespace {

// Opens a saved 200-page book in the real window and times two things on it: updateUI(), and a
// loop that asks the same questions without touching a widget. The constructor sets everything up
// in a fixed order: the book is saved, settings naming it are written, the program starts, the
// parts are selected, and only then are the rules read off the live bars and menus. Both
// benchmarks reach this scene through scene(), so they measure the same book and selection.
struct RefreshScene {
    RefreshScene()
    {
        // Set before appDir() is asked for and the settings are written, so that these go to the
        // temporary folder.
        qputenv("HOME", QFile::encodeName(home.path()));
        VnlFileSystem::resetForTesting();
        const QString path = dir.filePath(QStringLiteral("long.vnl"));
        auto package = CorePackage::newPackage(std::make_shared<VnlFxFactory>());
        auto book = package->books().first();
        while (book->pages().size() < 200)
            book->addNewPage();
        // Neighbours leave a gap of 10: 20 to 50, then 60 to 90, up to 380 to 410.
        for (int i = 0; i < 10; ++i)
            book->pages().first()->add(RectPart::brandNew(20 + 40 * i, 40, 50 + 40 * i, 90));
        PackageBuilder(package, FileDesc::newDesc(path), true).saveToFileZip(FileDesc::newDesc(path));

        QDir().mkpath(VnlFileSystem::appDir());
        VarnelSettings settings;
        // With the path as the only recent file, start() opens the book; the lines below need its
        // adapter and pages.
        settings.autoOpen = true;
        settings.recentFiles = QStringList{ path };
        settings.writer().writeToFile();
        program.start();

        FX_VarnelFX& w = window();
        auto* tool = dynamic_cast<Tool*>(w.activeAdapter()->tool());
        marquee = Marquee::make(tool);
        tool->push(marquee);
        const auto& parts = w.ua().activeBook()->pages().first()->children();
        for (int i = 0; i < parts->count(); ++i)
            if (auto part = std::dynamic_pointer_cast<Part>(parts->get(i)))
                marquee->addPart(part);
        w.updateUI();

        // Actions that are not window commands carry no rule and are passed over.
        for (const FX_AppToolBar* bar : { w.topBar(), w.leftBar(), w.rightBar(), w.bottomBar(), w.cornerBar() })
            for (FX_AbsAction* a : bar->actions())
                if (auto* c = dynamic_cast<FX_WindowCommand*>(a))
                    rules.push_back(c->rule());
        for (const auto& a : w.menuOnlyCommands())
            if (auto* c = dynamic_cast<FX_WindowCommand*>(a.get()))
                rules.push_back(c->rule());
        rules.push_back(FX_PageSetupAction::rule);
        for (int orientation : { 0, 1 })
            for (const auto& c : w.pageNavigation(orientation))
                paging.push_back({ orientation, queryOf(c->code()) });
    }
    // The paging command's own query, by its id.
    static bool (UserActions::*queryOf(int32_t id))() const
    {
        switch (id) {
        case FX_PageFirstAction::commandId:
            return &UserActions::canPageFirst;
        case FX_PageLeftAction::commandId:
            return &UserActions::canPageLeft;
        case FX_PageMinLeftAction::commandId:
            return &UserActions::canPageLeftMin;
        case FX_PageLastAction::commandId:
            return &UserActions::canPageLast;
        // Any id without a case above is asked canPageRight, so a new paging command needs its own
        // case.
        default:
            return &UserActions::canPageRight;
        }
    }
    FX_VarnelFX& window() const { return *program.mainWindow(); }

    // Members are destroyed in reverse order, so the program goes before the folders holding its
    // files are removed.
    QTemporaryDir home;
    QTemporaryDir dir;
    VarnelFX program;
    std::shared_ptr<Marquee> marquee;
    std::vector<CommandRule> rules;
    struct Paging {
        int orientation;
        bool (UserActions::*can)() const;
    };
    std::vector<Paging> paging;
};

RefreshScene& scene()
{
    return fxScene<RefreshScene>();
}

void BM_WindowRefresh(benchmark::State& state)
{
    FX_VarnelFX& w = scene().window();
    for (auto _ : state)
        w.updateUI();
    state.counters["parts"] = double(scene().marquee->selections().size());
}
BENCHMARK(BM_WindowRefresh)->Unit(benchmark::kMicrosecond);

void BM_RefreshRulesFloor(benchmark::State& state)
{
    FX_VarnelFX& w = scene().window();
    const auto& rules = scene().rules;
    std::vector<char> out;
    // clear() keeps the capacity, so once the first pass has grown the vectors, later passes do
    // not allocate.
    out.reserve(rules.size());
    std::vector<int32_t> numbers;
    const UserActions& ua = w.ua();
    for (auto _ : state) {
        out.clear();
        numbers.clear();
        for (CommandRule r : rules)
            out.push_back(ruleHolds(r, w, ua));
        // The paging sets, the toggle, the three fields and the spinner, asked as their
        // refresh asks.
        const bool open = w.bookOpen();
        for (const auto& p : scene().paging) {
            // Orientation 1 is shown for "vert", orientation 0 for any other direction. With
            // "horz", set 0 is asked its queries, while set 1 records false without a call.
            const bool shown = open && ua.isPageMode() && (p.orientation == 0) == (ua.pageScrollDirection() != "vert");
            out.push_back(shown && (ua.*p.can)());
        }
        out.push_back(open && ua.isPageMode() && ua.pageScrollDirection() == "horz");
        if (open) {
            // A pageFrom() of 0 is recorded as 1; pageTo() goes in unchanged.
            numbers.push_back(ua.pageFrom() + 1);
            numbers.push_back(ua.pageTo());
            numbers.push_back(ua.pageTotal());
            numbers.push_back(ua.numOfRowsUI());
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(numbers.data());
    }
    // Counts the answers of the last pass: the rules, the paging entries, the toggle and, with a
    // book open, four numbers.
    state.counters["rules"] = double(out.size() + numbers.size());
}
BENCHMARK(BM_RefreshRulesFloor)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace varnel

int main(int argc, char** argv)
{
    // Widgets need a live QApplication, so dropping the scene is passed in as a callback, not done
    // after the call returns.
    return runFxBenchmarks<QApplication>(argc, argv, [] { dropFxScene<varnel::RefreshScene>(); });
}
