/*
 * Runs the commands on whole books by passing them to the facade. Each constructor hands the base
 * fixed texts, an id and an enabling rule; the empty label gives the menu item the command's name,
 * and the null icon an empty picture. The bodies test for a facade but not for the rule, so a
 * direct call goes through even where the rule would disable the command.
 */
#include "commands/BookCommands.h"

#include "controls/FX_AppMainWindow.h"

#include "ui/UserActions.h"

namespace varnel {

FX_AddBookAction::FX_AddBookAction(FX_AppMainWindow* owner)
    : FX_AbsBookAction(owner, { "Add Book", "", "ADDBOOK_ACTION", nullptr, commandId }, CommandRule::open)
{
}

void FX_AddBookAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->addBookAction();
}

FX_DeleteBookAction::FX_DeleteBookAction(FX_AppMainWindow* owner)
    : FX_AbsBookAction(owner, { "Delete Book", "", "Delete Book", nullptr, commandId }, CommandRule::openCanDeleteBook)
{
}

void FX_DeleteBookAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->deleteBookAction();
}

// The same rule as for deleting: a cut ends in that deletion, so both are on or off together.
FX_CutBookAction::FX_CutBookAction(FX_AppMainWindow* owner)
    : FX_AbsBookAction(owner, { "Cut Book", "", "Cut Book", nullptr, commandId }, CommandRule::openCanDeleteBook)
{
}

void FX_CutBookAction::myActionPerformed(const FxActionEvent&)
{
    // The facade's own cutBookAction does nothing (no state has a cut of a book).
    if (UserActions* ua = facade()) {
        // Copied first, while the book is still there to be copied.
        ua->copyBookAction();
        ua->deleteBookAction();
    }
}

FX_CopyBookAction::FX_CopyBookAction(FX_AppMainWindow* owner)
    : FX_AbsBookAction(owner, { "Copy Book", "", "Copy Book", nullptr, commandId }, CommandRule::open)
{
}

void FX_CopyBookAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->copyBookAction();
}

FX_PasteBookAction::FX_PasteBookAction(FX_AppMainWindow* owner)
    : FX_AbsBookAction(owner, { "Paste Book", "", "Paste Book", nullptr, commandId }, CommandRule::openCanInputBook)
{
}

void FX_PasteBookAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->pasteBookAction();
}

} // namespace varnel
