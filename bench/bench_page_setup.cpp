// OK of the real Page Setup dialog on a book of 200 pages of 20 parts each, turning Letter portrait
// to landscape, then Undo and Redo: with the add-space option, which moves every part of every
// page as one step, side by side with the same OK without it (the new size and the re-fit alone).

#include "FxBenchMain.h"

#include "dialogs/FX_PageSetupDialog.h"
#include "window/FX_VarnelFX.h"
#include "window/VarnelFX.h"

#include "base/VnlFileSystem.h"
#include "doc/CoreBook.h"
#include "doc/CorePage.h"
#include "doc/TwoPoint.h"
#include "ops/OperationsManager.h"
#include "style/PageSizeStyle.h"
#include "ui/AbsAppPackagePanel.h"
#include "ui/UserActions.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace varnel {
namespace {

constexpr int pages = 200;
constexpr int partsPerPage = 20;

// The program started in a home of its own, a new package of the big book open and the dialog
// showing Letter landscape over the book's Letter portrait.
struct BigBookSetup {
    BigBookSetup()
    {
        qputenv("HOME", QFile::encodeName(home.path()));
        VnlFileSystem::resetForTesting();
        program.start();
        UserActions& ua = program.mainWindow()->ua();
        ua.newPackageAction();
        CoreBook& book = *ua.activeBook();
        while (book.pages().size() < pages)
            book.addNewPage();
        for (const auto& page : book.pages())
            for (int i = 0; i < partsPerPage; ++i)
                page->add(RectPart::brandNew(20 + 25 * i, 40 + 30 * i, 60 + 25 * i, 70 + 30 * i));
        dialog = std::make_shared<FX_PageSetupDialog>(program.mainWindow());
        dialog->show(cloneAs<AbsPageSizeStyle>(*book.pageSizeStyle()));
        dialog->landscapeRadioClicked();
    }
    ~BigBookSetup()
    {
        dialog->setVisible(false);
        dialog.reset();
    }
    OperationsManager& undoList() const { return *program.mainWindow()->ua().activePackPanel()->opMan(); }

    QTemporaryDir home;
    VarnelFX program;
    std::shared_ptr<FX_PageSetupDialog> dialog;
};

BigBookSetup& setup()
{
    return fxScene<BigBookSetup>();
}

// Each round: OK, Undo, Redo, and Undo back to portrait (the next OK drops that step). The
// counters give the milliseconds of the OK, the first Undo and the Redo of a round.
void okUndoRedo(benchmark::State& state, bool addSpace)
{
    BigBookSetup& s = setup();
    if (s.dialog->addSpace() != addSpace)
        s.dialog->addSpaceClicked();
    OperationsManager& undo = s.undoList();
    double ms[3] = {};
    const auto timed = [&](int slot, const auto& step) {
        const auto start = std::chrono::steady_clock::now();
        step();
        ms[slot] += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        timed(0, [&] { s.dialog->okAction(); });
        timed(1, [&] { undo.undo(); });
        timed(2, [&] { undo.redo(); });
        undo.undo();
    }
    const double rounds = double(state.iterations());
    state.counters["okMs"] = ms[0] / rounds;
    state.counters["undoMs"] = ms[1] / rounds;
    state.counters["redoMs"] = ms[2] / rounds;
    state.counters["parts"] = double(pages * partsPerPage);
}

void BM_PageSetupOkAddingSpace(benchmark::State& state)
{
    okUndoRedo(state, true);
}
BENCHMARK(BM_PageSetupOkAddingSpace)->Unit(benchmark::kMillisecond);

void BM_PageSetupOkSizeOnly(benchmark::State& state)
{
    okUndoRedo(state, false);
}
BENCHMARK(BM_PageSetupOkSizeOnly)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace varnel

int main(int argc, char** argv)
{
    return runFxBenchmarks<QApplication>(argc, argv, [] { dropFxScene<varnel::BigBookSetup>(); });
}
