/*
 * Carries the file and export commands to the facade, except Open, which goes to the window's file
 * manager. Each constructor fixes the texts, icon, id and rule. New and Open use the rule that
 * holds with nothing open; the others need an open package, and Save also a yes from needSave. A
 * body does nothing when the facade, or for Open the file manager, is missing.
 */
#include "commands/FileCommands.h"

#include "controls/FX_AppMainWindow.h"

#include "ui/UserActions.h"

namespace varnel {

FX_NewAction::FX_NewAction(FX_AppMainWindow* owner)
    : FX_AbsFileAction(owner, { "New", "", "New", "New24.gif", commandId }, CommandRule::always)
{
}

void FX_NewAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->newPackageAction();
}

FX_OpenAction::FX_OpenAction(FX_AppMainWindow* owner)
    : FX_AbsFileAction(owner, { "Open", "", "Open", "Open24.gif", commandId }, CommandRule::always)
{
}

void FX_OpenAction::myActionPerformed(const FxActionEvent&)
{
    if (FileManagerI* files = window() ? window()->fileManager() : nullptr)
        files->openVnlFile();
}

FX_SaveAction::FX_SaveAction(FX_AppMainWindow* owner)
    : FX_AbsFileAction(owner, { "Save", "", "Save", "Save24.gif", commandId }, CommandRule::openNeedSave)
{
}

void FX_SaveAction::myActionPerformed(const FxActionEvent&)
{
    UserActions* ua = facade();
    if (!ua)
        return;
    // The target is named before the save is run; with no file manager the save is still
    // requested.
    if (FileManagerI* files = ua->fileManager())
        files->packagePanelToSave(ua->activePackPanel());
    ua->saveFileAction();
}

// Needs only an open package, not changes, so an unchanged one can be saved under another name.
FX_SaveAsAction::FX_SaveAsAction(FX_AppMainWindow* owner)
    : FX_AbsFileAction(owner, { "Save As ..", "", "Save As", "SaveAs24.gif", commandId }, CommandRule::open)
{
}

void FX_SaveAsAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->saveAsFileActionVNL();
}

// The label is not empty here, so the menu item shows its two dots while the name and the tooltip
// have three.
FX_AddPagesFromBookAction::FX_AddPagesFromBookAction(FX_AppMainWindow* owner)
    : FX_AbsFileAction(owner, { "Add pages from ...", "Add pages from ..", "Add pages from ...", nullptr, commandId }, CommandRule::open)
{
}

void FX_AddPagesFromBookAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->addPagesFromBook();
}

FX_ExportBookAsEPUB3::FX_ExportBookAsEPUB3(FX_AppMainWindow* owner)
    : FX_AbsFileAction(owner, { "Export As EPUB3", "", "Export As EPUB3", "EpubExportBolder25.gif", commandId }, CommandRule::open)
{
}

// No path is passed: where the file goes is settled behind the facade.
void FX_ExportBookAsEPUB3::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->saveBookAsEPUB3();
}

FX_ExportBookAsKF8::FX_ExportBookAsKF8(FX_AppMainWindow* owner)
    : FX_AbsFileAction(owner, { "Export As KF8", "", "Export As KF8", "Kf8Export25.gif", commandId }, CommandRule::open)
{
}

void FX_ExportBookAsKF8::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->saveBookAsKF8();
}

} // namespace varnel
