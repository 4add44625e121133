#include "commands/ExitCommands.h"

#include "controls/FX_AppMainWindow.h"
#include "files/FX_FileChooserDialog.h"

#include "base/FileDesc.h"
#include "file/PackageBuilder.h"
#include "ops/OperationsManager.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/AbsAppPackagePanel.h"
#include "ui/UserActions.h"

#include <vector>

namespace varnel {
namespace {

// The warning box over the main window.
std::shared_ptr<QuestionBoxI> windowQuestions(FX_AppMainWindow* owner)
{
    return std::make_shared<FxQuestionBox>(owner ? owner->mainWindowWidget() : nullptr);
}

bool modified(const AbsAppPackagePanel& panel)
{
    return panel.opMan() && panel.opMan()->isModified();
}

// Saves the package after a Yes. False when it was never saved: its Save only opens the Save As
// chooser, on it as the active package, and the caller stops asking.
bool saveAnswered(UserActions& ua, AbsAppPackagePanel& panel)
{
    const PackageBuilder* builder = panel.builder().get();
    const bool neverSaved = builder && builder->neverSaved();
    if (neverSaved && ua.activePackPanel() != &panel)
        ua.activatePackPanelAction(&panel);
    if (FileManagerI* files = ua.fileManager())
        files->packagePanelToSave(&panel);
    ua.saveFileAction();
    return !neverSaved;
}

QString questionAbout(const AbsAppPackagePanel& panel)
{
    const PackageBuilder* builder = panel.builder().get();
    const QString path = builder && builder->fileDesc() ? builder->fileDesc()->fullPath() : QString();
    return QStringLiteral("Save Package: ") + path + QStringLiteral("?");
}

} // namespace

// --- Exit ---

FX_ExitAction::FX_ExitAction(FX_AppMainWindow* owner)
    : FX_AbsFileAction(owner, CommandText { "Exit", "", "Exit", nullptr, commandId }, CommandRule::always)
    , questions_(windowQuestions(owner))
{
}

bool FX_ExitAction::canExit()
{
    UserActions* ua = facade();
    const AbsAppRootPanel* root = ua ? ua->rootPanel() : nullptr;
    if (!root)
        return true;
    // The packages answered No: their changes are given up, and they are not asked about again.
    std::vector<std::weak_ptr<AbsAppPackagePanel>> givenUp;
    const auto answered = [&givenUp](const AbsAppPackagePanel* panel) {
        for (const auto& p : givenUp)
            if (p.lock().get() == panel)
                return true;
        return false;
    };
    for (;;) {
        std::shared_ptr<AbsAppPackagePanel> next;
        for (const auto& p : root->packagePanels())
            if (p && modified(*p) && !answered(p.get())) {
                next = p;
                break;
            }
        if (!next)
            return true;
        switch (questions_->ask(questionAbout(*next))) {
        case QuestionBoxI::Answer::Yes:
            // Saved, it is not found again; a failed save is asked about once more.
            if (!saveAnswered(*ua, *next))
                return false;
            break;
        case QuestionBoxI::Answer::No:
            givenUp.push_back(next);
            break;
        case QuestionBoxI::Answer::Cancel:
            return false;
        }
    }
}

void FX_ExitAction::myActionPerformed(const FxActionEvent&)
{
    if (canExit() && owner())
        owner()->exitApp();
}

// --- Close ---

FX_CloseAction::FX_CloseAction(FX_AppMainWindow* owner)
    : FX_AbsFileAction(owner, CommandText { "Close", "", "Close", nullptr, commandId }, CommandRule::open)
    , questions_(windowQuestions(owner))
{
}

bool FX_CloseAction::canClose()
{
    UserActions* ua = facade();
    for (;;) {
        if (!ua || !bookOpen() || !ua->needSave())
            return true;
        switch (questions_->ask(QStringLiteral("Save Current Package?"))) {
        case QuestionBoxI::Answer::Yes:
            if (AbsAppPackagePanel* panel = ua->activePackPanel(); !panel || !saveAnswered(*ua, *panel))
                return false;
            break;
        case QuestionBoxI::Answer::No:
            return true;
        case QuestionBoxI::Answer::Cancel:
            return false;
        }
    }
}

void FX_CloseAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade(); ua && canClose())
        ua->closeCurrentBook();
}

} // namespace varnel
