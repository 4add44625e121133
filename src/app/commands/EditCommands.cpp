/*
 * Carries the clipboard, delete and undo commands to the facade. Each constructor fixes the texts,
 * icon, id and rule, and the base turns them into a button and a menu item. The bodies do not ask
 * whether there is anything to act on: that is the rule's question, put at a refresh and not again
 * on the call. The two macro commands also redraw the window before their run.
 */
#include "commands/EditCommands.h"

#include "controls/FX_AppMainWindow.h"

#include "ui/UserActions.h"

#include <QMainWindow>

namespace varnel {

FX_CutAction::FX_CutAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Cut", "", "Text", "Cut24.gif", commandId }, CommandRule::openCanCut)
{
}

void FX_CutAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->cutAction();
}

FX_CopyAction::FX_CopyAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Copy", "", "Copy", "Copy24.gif", commandId }, CommandRule::openCanCopy)
{
}

void FX_CopyAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->copyAction();
}

FX_PasteAction::FX_PasteAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Paste", "", "Paste", "Paste24.gif", commandId }, CommandRule::openCanPaste)
{
}

void FX_PasteAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->pasteAction();
}

FX_DeleteAction::FX_DeleteAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Delete", "", "Delete", "Delete24.gif", commandId }, CommandRule::openCanDelete)
{
}

// Calls deleteKey rather than choosing a deletion here, so what is removed is decided behind the
// facade.
void FX_DeleteAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->deleteKey();
}

FX_MacroUndoAction::FX_MacroUndoAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Macro Undo", "", "Macro Undo", "UndoMacro24.gif", commandId }, CommandRule::openUndoable)
{
}

namespace {

// The window shown whole before a long run of steps starts: the place of the menu that chose
// the command is drawn again at once, not after the run.
void repaintBeforeTheSteps(FX_AppMainWindow* window)
{
    // repaint draws before it returns; update would only queue the drawing until the event loop
    // runs again, which is after the steps. A missing or hidden stage is skipped.
    if (QMainWindow* stage = window ? window->stage() : nullptr; stage && stage->isVisible())
        stage->repaint();
}

} // namespace

void FX_MacroUndoAction::myActionPerformed(const FxActionEvent&)
{
    // Must precede the undo call, which holds this thread until it returns.
    repaintBeforeTheSteps(window());
    if (UserActions* ua = facade())
        ua->undoAllAction();
}

FX_UndoAction::FX_UndoAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Undo", "", "Undo", "Undo24.gif", commandId }, CommandRule::openUndoable)
{
}

void FX_UndoAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->undoAction();
}

// Off at the top of the undo list even when the list is not empty, so it can be off while Undo is
// on.
FX_RedoAction::FX_RedoAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Redo", "", "Redo", "Redo24.gif", commandId }, CommandRule::openRedoable)
{
}

void FX_RedoAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->redoAction();
}

FX_MacroRedoAction::FX_MacroRedoAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Macro Redo", "", "Macro Redo", "RedoMacro24.gif", commandId }, CommandRule::openRedoable)
{
}

void FX_MacroRedoAction::myActionPerformed(const FxActionEvent&)
{
    // As with Macro Undo, drawn before the steps begin.
    repaintBeforeTheSteps(window());
    if (UserActions* ua = facade())
        ua->redoAllAction();
}

} // namespace varnel
