// Macro Undo and Macro Redo of about 1,200 mixed steps in the program's real window (offscreen):
// typing in two chained cells, font sizes, rectangles, six added pages, zooms and page modes.
// Timed: a click on the command's item of the open Operation menu, or on its tool bar button,
// until the window's events have run. Beside them the floor: the same undo (redo) steps run on the undo
// list with every paint held and nothing painted after. Each run starts from the end it needs,
// reached outside the time.

#include "FxBenchMain.h"

#include "app/MixedSteps.h"

#include "ops/OperationsManager.h"
#include "ui/AbsAppBookPanel.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>

namespace varnel::testing {
namespace {

constexpr qsizetype stepCount = 1200;

struct MacroWindow {
    MacroWindow()
    {
        if (w.written && w.opened)
            addMixedSteps(w, stepCount);
        last = w.opMan().topIndex();
    }
    // The list at its end (everything in effect) or at its start (everything undone).
    void from(bool end)
    {
        if (end && w.opMan().topIndex() != last)
            w.ua().redoAllAction();
        if (!end && w.opMan().topIndex() != -1)
            w.ua().undoAllAction();
        QCoreApplication::processEvents();
    }
    TypingWindow w;
    int32_t last = -1;
};

MacroWindow& scene()
{
    return fxScene<MacroWindow>();
}

enum class Way { menu, button, stepsUnpainted };

void run(benchmark::State& state, bool undo, Way way)
{
    MacroWindow& m = scene();
    FX_VarnelFX& window = m.w.program.window();
    FX_AbsButtonAction* command = topBarCommand(window, undo ? 43 : 44);
    if (!command || m.last < stepCount - 1) {
        state.SkipWithError("the steps were not made");
        return;
    }
    const QString menu = QStringLiteral("Operation");
    for (auto _ : state) {
        m.from(undo);
        OperationsManager& list = m.w.opMan();
        if (way == Way::menu && !openMenu(window, menu)) {
            state.SkipWithError("the menu did not open");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        switch (way) {
        case Way::menu:
            clickMenuItem(window, menu, command->menuItem());
            break;
        case Way::button:
            QTest::mouseClick(command->button(), Qt::LeftButton);
            break;
        case Way::stepsUnpainted: {
            const AbsAppBookPanel::PaintHoldAll hold;
            if (undo)
                while (list.topIndex() != -1)
                    list.undo();
            else
                while (list.topIndex() != list.topMost())
                    list.redo();
            break;
        }
        }
        QCoreApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (list.topIndex() != (undo ? -1 : m.last)) {
            state.SkipWithError("the steps did not all run");
            break;
        }
    }
    state.counters["steps"] = double(m.last + 1);
}

void BM_MacroUndoFromTheMenu(benchmark::State& s) { run(s, true, Way::menu); }
void BM_MacroUndoButton(benchmark::State& s) { run(s, true, Way::button); }
void BM_UndoStepsUnpainted(benchmark::State& s) { run(s, true, Way::stepsUnpainted); }
void BM_MacroRedoFromTheMenu(benchmark::State& s) { run(s, false, Way::menu); }
void BM_MacroRedoButton(benchmark::State& s) { run(s, false, Way::button); }
void BM_RedoStepsUnpainted(benchmark::State& s) { run(s, false, Way::stepsUnpainted); }
BENCHMARK(BM_MacroUndoFromTheMenu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MacroUndoButton)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoStepsUnpainted)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MacroRedoFromTheMenu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MacroRedoButton)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoStepsUnpainted)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace varnel::testing

int main(int argc, char** argv)
{
    using namespace varnel::testing;
    return runFxBenchmarks<QApplication>(argc, argv, [] { dropFxScene<MacroWindow>(); });
}
