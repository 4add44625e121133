// The refresh after a selection change on the program's real window, where every console combo asks
// its value set over the range: a chain of 2000 paragraphs in 20 cells over 20 pages, the book
// fitted; each run drags a range anew (the press in the first paragraph, the release in the last,
// as the window tests send the pointer) and times the release with the refresh it ends with.
// Cases: the console's value controls; the same window whose console holds only placeholders (the
// floor); the value controls with every list emptied before the release, so that its refresh refills
// them all, as a refresh that never skipped an equal list would.

#include "FxBenchMain.h"
#include "TypingCases.h"

#include "app/TypingWindow.h"

#include "console/ConsoleRows.h"
#include "console/FX_ValueCombos.h"
#include "console/VarnelConsoleFX2.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace varnel::testing {
namespace {

constexpr int paragraphs = 2000;
constexpr int cells = 20;

QString chainText()
{
    QStringList list;
    for (int i = 0; i < paragraphs; ++i)
        list << QStringLiteral("line %1 of the long chain").arg(i);
    return list.join(QLatin1Char('\n'));
}

enum class Console { valueControls, placeholders };

// The window tests' window, with the long chain opened in it beside the fixture and fitted.
struct DragScene {
    explicit DragScene(Console kind)
    {
        useConsolePlaceholders(kind == Console::placeholders);
        window = std::make_unique<TypingWindow>();
        useConsolePlaceholders(false);
        const QString path = window->dir.filePath(QStringLiteral("long.vnl"));
        PackageBuilder(chainedBook(cells, chainText()), nullptr, true).saveToFileZip(FileDesc::newDesc(path));
        UserActions& ua = window->ua();
        opened = ua.openFileAction(path) != nullptr;
        ua.fitBookAction();
        window->program.window().updateUI();
        Program::settle();
        FirstToken& first = *std::dynamic_pointer_cast<Cell>(window->book().pages().first()->children()->get(0))
                                 ->textCanvas()
                                 ->firstToken();
        const auto length = static_cast<int>(markedText(CellChain(*static_cast<Cell*>(first.cell()))).size());
        from = TypingWindow::at(first, 3);
        to = TypingWindow::at(first, length - 3);
    }

    // One drag: the press and the moves untimed, then the release with its refresh.
    double drag(bool emptyLists)
    {
        window->press(from);
        window->moveTo((from + to) / 2);
        window->moveTo(to);
        QCoreApplication::sendPostedEvents();
        if (emptyLists)
            for (FX_AbsConsoleComboBoxAction* combo : combos())
                combo->removeAllItems();
        const auto start = std::chrono::steady_clock::now();
        window->release(to);
        QCoreApplication::sendPostedEvents();
        const auto end = std::chrono::steady_clock::now();
        Program::settle();
        return std::chrono::duration<double>(end - start).count();
    }

    std::vector<FX_AbsConsoleComboBoxAction*> combos() const
    {
        std::vector<FX_AbsConsoleComboBoxAction*> all;
        const VarnelConsoleFX2& console = *window->program.window().varnelConsole();
        for (size_t c = 0; c < consoleColumns().size(); ++c)
            for (const auto& control : console.controlArray(static_cast<int>(c)))
                if (auto* combo = dynamic_cast<FX_AbsConsoleComboBoxAction*>(control.get()))
                    all.push_back(combo);
        return all;
    }

    std::unique_ptr<TypingWindow> window;
    bool opened = false;
    QPoint from;
    QPoint to;
};

// One scene at a time: a program of the other kind is made when asked for.
std::unique_ptr<DragScene>& held()
{
    static std::unique_ptr<DragScene> s;
    return s;
}

DragScene& scene(Console kind)
{
    static Console current = Console::valueControls;
    if (!held() || current != kind) {
        held().reset();
        held() = std::make_unique<DragScene>(kind);
        current = kind;
    }
    return *held();
}

void run(benchmark::State& state, Console kind, bool emptyLists)
{
    DragScene& s = scene(kind);
    if (!s.opened || !s.window->opened) {
        state.SkipWithError("the chain did not open");
        return;
    }
    s.drag(emptyLists); // the first release lays out what the later ones reuse
    for (auto _ : state)
        state.SetIterationTime(s.drag(emptyLists));
    state.counters["combos"] = double(s.combos().size());
    state.counters["span"] = s.window->ua().atLeastOneSpanSelected();
}

void BM_ReleaseRefresh(benchmark::State& state) { run(state, Console::valueControls, false); }
void BM_ReleaseRefreshRefillingEveryList(benchmark::State& state) { run(state, Console::valueControls, true); }
void BM_ReleaseRefreshPlaceholders(benchmark::State& state) { run(state, Console::placeholders, false); }

BENCHMARK(BM_ReleaseRefresh)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReleaseRefreshRefillingEveryList)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReleaseRefreshPlaceholders)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace varnel::testing

int main(int argc, char** argv)
{
    return runFxBenchmarks<QApplication>(argc, argv, [] { varnel::testing::held().reset(); });
}
