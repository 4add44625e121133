/*
 * Asks about unsaved changes before the program exits or the active package closes. Exit goes
 * through the root panel's packages, Close looks only at the active one, and both send a Yes
 * through saveAnswered. Neither assumes that a save worked: they loop and test the state again, so
 * a failed save brings the question back. A package never saved ends the loop with a refusal.
 * canExit and canClose may show boxes and save, but only the action bodies exit or close.
 */
#include "commands/ExitCommands.h"

#include "controls/FX_AbsAppDialog.h"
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

UserActions* facadeOf(AbsAppMainWindow* window)
{
    return window ? dynamic_cast<UserActions*>(window->userActions()) : nullptr;
}

// The warning box over the main window.
std::shared_ptr<QuestionBoxI> windowQuestions(AbsAppMainWindow* owner)
{
    const auto* host = dynamic_cast<FX_WindowHostI*>(owner);
    return std::make_shared<FxQuestionBox>(host ? host->mainWindowWidget() : nullptr);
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
    // Read before saving, since the save itself may change the answer.
    const bool neverSaved = builder && builder->neverSaved();
    if (neverSaved && ua.activePackPanel() != &panel)
        ua.activatePackPanelAction(&panel);
    // The target must be set before saveFileAction, which is given no panel.
    if (FileManagerI* files = ua.fileManager())
        files->packagePanelToSave(&panel);
    ua.saveFileAction();
    // True says only that a save was run, not that it succeeded; the callers test that themselves.
    return !neverSaved;
}

QString questionAbout(const AbsAppPackagePanel& panel)
{
    const PackageBuilder* builder = panel.builder().get();
    // Without a builder or a file description the path is empty and the question reads "Save
    // Package: ?".
    const QString path = builder && builder->fileDesc() ? builder->fileDesc()->fullPath() : QString();
    return QStringLiteral("Save Package: ") + path + QStringLiteral("?");
}

} // namespace

// --- Exit ---

FX_ExitAction::FX_ExitAction(AbsAppMainWindow* owner)
    : FX_AbsButtonAction(owner, QStringLiteral("Exit"), nullptr, commandId, QStringLiteral("Exit"))
    , questions_(windowQuestions(owner))
{
    makeMenuItem(QStringLiteral("Exit"));
}

bool FX_ExitAction::canExit()
{
    UserActions* ua = facadeOf(owner());
    const AbsAppRootPanel* root = ua ? ua->rootPanel() : nullptr;
    // No facade or no root panel means no packages to ask about.
    if (!root)
        return true;
    // The packages answered No: their changes are given up, and they are not asked about again.
    std::vector<std::weak_ptr<AbsAppPackagePanel>> givenUp;
    const auto answered = [&givenUp](const AbsAppPackagePanel* panel) {
        // The weak links do not keep a given-up panel alive; one that is gone locks to null and
        // matches no panel.
        for (const auto& p : givenUp)
            if (p.lock().get() == panel)
                return true;
        return false;
    };
    for (;;) {
        std::shared_ptr<AbsAppPackagePanel> next;
        // The search starts over after each answer, because a save can change what is modified.
        // With A, B and C modified, No to A and a successful Yes to B leave C as the next
        // question.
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

FX_CloseAction::FX_CloseAction(AbsAppMainWindow* owner)
    : FX_AbsButtonAction(owner, QStringLiteral("Close"), nullptr, commandId, QStringLiteral("Close"))
    , questions_(windowQuestions(owner))
{
    makeMenuItem(QStringLiteral("Close"));
}

bool FX_CloseAction::canClose()
{
    UserActions* ua = facadeOf(owner());
    for (;;) {
        // Tested again after a Yes: a save that worked leaves the loop here.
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
    // canClose is also true without a facade, so the facade is tested on its own before the call.
    if (UserActions* ua = facadeOf(owner()); ua && canClose())
        ua->closeCurrentBook();
}

void FX_CloseAction::updateUI()
{
    setEnabled(bookOpen());
}

} // namespace varnel
