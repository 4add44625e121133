// OK of the real Page Setup dialog on a book of 200 pages of 20 parts each, turning Letter portrait
// to landscape, then Undo and Redo, and Undo again so every round starts from the same book: with
// the add-space option, which moves every part of every page as one step, side by side with
// the same OK without it (the new size and the re-fit alone).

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

#include <benchmark/benchmark.h>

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

std::unique_ptr<BigBookSetup>& held()
{
    static std::unique_ptr<BigBookSetup> s;
    return s;
}

BigBookSetup& setup()
{
    if (!held())
        held() = std::make_unique<BigBookSetup>();
    return *held();
}

void okUndoRedo(benchmark::State& state, bool addSpace)
{
    BigBookSetup& s = setup();
    if (s.dialog->addSpace() != addSpace)
        s.dialog->addSpaceClicked();
    OperationsManager& undo = s.undoList();
    for (auto _ : state) {
        s.dialog->okAction();
        undo.undo();
        undo.redo();
        // Back to portrait; the next OK drops this step.
        undo.undo();
    }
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
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    varnel::held().reset();
    return 0;
}
