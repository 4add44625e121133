/*
 * Adds a page through one facade call, and runs page setup by handing a copy of the active book's
 * size style to a dialog and then refreshing the window. The dialog comes from the injected maker
 * or the built-in class and stays cached in the command.
 */
#include "commands/PageCommands.h"

#include "controls/FX_AppMainWindow.h"
#include "dialogs/FX_PageSetupDialog.h"

#include "base/VnlObj.h"
#include "doc/CoreBook.h"
#include "style/PageSizeStyle.h"
#include "ui/UserActions.h"

namespace varnel {
FX_AddPageAction::FX_AddPageAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Add Page", "", "Add page", "Add24.gif", commandId }, CommandRule::open)
{
}

void FX_AddPageAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->addPageAction();
}

FX_PageSetupAction::FX_PageSetupAction(
    FX_AppMainWindow* owner, FX_AppMainWindow* dialogOwner, const DialogMaker& makeDialog)
    : FX_AbsPageAction(owner, QStringLiteral("Setup ..."), nullptr, commandId, QStringLiteral("Page Setup"))
    , dialogOwner_(dialogOwner)
    , makeDialog_(makeDialog)
{
    makeMenuItem(QStringLiteral("Page Setup ..."));
}

FX_PageSetupAction::~FX_PageSetupAction() = default;

const std::shared_ptr<PageSetupDialogI>& FX_PageSetupAction::pageSetupDialog() const
{
    // A maker that returns null leaves the cache empty, so the next call asks it again.
    if (!dialog_)
        dialog_ = makeDialog_ ? makeDialog_(dialogOwner_) : std::make_shared<FX_PageSetupDialog>(dialogOwner_);
    return dialog_;
}

void FX_PageSetupAction::updateUI()
{
    // Replaces the paging rule: visibility and scroll direction play no part, and without a facade
    // or owner the enabled state stays as it was.
    if (const UserActions* ua = facade(); ua && owner())
        setEnabled(ruleHolds(rule, *owner(), *ua));
}

void FX_PageSetupAction::myActionPerformed(const FxActionEvent&)
{
    UserActions* ua = facade();
    const CoreBook* book = ua ? ua->activeBook() : nullptr;
    // Tested before the dialog is asked for, so a run without a book builds none.
    if (!book)
        return;
    const auto& dialog = pageSetupDialog();
    if (!dialog)
        return;
    // A copy, so the dialog never edits the book's own style object.
    const auto& size = book->pageSizeStyle();
    dialog->show(size ? cloneAs<AbsPageSizeStyle>(*size) : nullptr);
    owner()->updateWin(99999, 99999, commandId, QString(), level());
}

} // namespace varnel
