// Opening a big book in the program's real window (offscreen) until its first frame is painted:
// the file read, the panels made, the view fitted to the whole canvas and painted, the paint
// events delivered. Beside it the floor: the same open with every paint held, so nothing is
// painted. The 200-page book and the same pages repeated to 1,000. The package is closed outside
// the time.

#include "BenchBook.h"
#include "FxBenchMain.h"

#include "app/AppRig.h"

#include "ui/AbsAppBookPanel.h"
#include "geom/Transform.h"
#include "view/BookAdapter.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>

namespace varnel::testing {
namespace {

struct OpeningWindow {
    OpeningWindow()
    {
        program.window().stopTicker();
        program.stage().activateWindow();
        active = QTest::qWaitForWindowActive(&program.stage());
    }
    Program program;
    bool active = false;
};

OpeningWindow& scene()
{
    return fxScene<OpeningWindow>();
}

const BenchBook& bookOf(int pages)
{
    return pages == benchBookPages ? benchBook() : thousandPageBook();
}

template <bool painted>
void BM_OpenUntilTheFirstFrame(benchmark::State& state)
{
    const BenchBook& book = bookOf(static_cast<int>(state.range(0)));
    const QString path = book.file->fullPath();
    OpeningWindow& w = scene();
    UserActions& ua = w.program.window().ua();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bool opened = false;
        if (painted) {
            opened = ua.openFileAction(path) != nullptr;
        } else {
            const AbsAppBookPanel::PaintHoldAll hold;
            opened = ua.openFileAction(path) != nullptr;
        }
        QCoreApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!opened || !w.program.bookPanel()) {
            state.SkipWithError("the book did not open");
            break;
        }
        if (painted && w.program.bookPanel()->paintsMade() == 0) {
            state.SkipWithError("the book was not painted");
            break;
        }
        state.counters["zoom"] = w.program.window().activeAdapter()->transform().zoom;
        ua.closeCurrentBook();
        QCoreApplication::processEvents();
    }
}

void BM_OpenAndPaint(benchmark::State& state) { BM_OpenUntilTheFirstFrame<true>(state); }
void BM_OpenWithoutPainting(benchmark::State& state) { BM_OpenUntilTheFirstFrame<false>(state); }
BENCHMARK(BM_OpenAndPaint)->Arg(200)->Arg(1000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWithoutPainting)->Arg(200)->Arg(1000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace varnel::testing

int main(int argc, char** argv)
{
    using namespace varnel::testing;
    return runFxBenchmarks<QApplication>(argc, argv, [] { dropFxScene<OpeningWindow>(); });
}
