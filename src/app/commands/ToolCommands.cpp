/*
 * Turns a press on a tool bar button into one call on the window's facade. Each constructor hands
 * its base the texts, icon file and id of the command together with a CommandRule, and
 * myActionPerformed calls the matching facade method, or does nothing when facade() gives null.
 * The activating tools use the open rule, the path-finishing and chain commands use narrower ones,
 * and the toggled aids use CommandRule::always.
 */
#include "commands/ToolCommands.h"

#include "controls/FX_AppMainWindow.h"

#include "ui/UserActions.h"

namespace varnel {

// The rule is the only condition on the book stated here; myActionPerformed tests the facade
// alone, so a caller that bypasses the rule reaches the facade even with no book open.
FX_SelectionToolAction::FX_SelectionToolAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Selection Tool", nullptr, "Selection", "Selection25.gif", commandId }, CommandRule::open)
{
}

void FX_SelectionToolAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->activateSelectionTool();
}

FX_TextToolAction::FX_TextToolAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Text Tool", nullptr, "Text", "Text25.gif", commandId }, CommandRule::open)
{
}

void FX_TextToolAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->activateTextTool();
}

// The base gets the same id as from FX_TextToolAction, so the id alone does not tell the two
// apart; name, icon and the facade call do.
FX_RectToolAction::FX_RectToolAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Rect Tool", nullptr, "Rectangle", "Rectangle25.gif", commandId }, CommandRule::open)
{
}

void FX_RectToolAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->activateRectangleTool();
}

FX_EllipseToolAction::FX_EllipseToolAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Ellipse Tool", nullptr, "Ellipse", "Ellipse25.gif", commandId }, CommandRule::open)
{
}

void FX_EllipseToolAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->activateEllipseTool();
}

FX_LineToolAction::FX_LineToolAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Line Tool", nullptr, "Line", "Line25.gif", commandId }, CommandRule::open)
{
}

void FX_LineToolAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->activateLineTool();
}

// The rule asks for an open book and not for a path already begun, so this step can also be chosen
// first. The same holds for the two curve steps below.
FX_PathLineAction::FX_PathLineAction(FX_AppMainWindow* owner)
    : FX_AbsPathAction(owner, { "Path Line Tool", nullptr, "Append line segment to path", "PathLine25.gif", commandId }, CommandRule::open)
{
}

// Only selects the kind of segment; no point is passed, so the geometry has to come from later
// input.
void FX_PathLineAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->activatePoly();
}

FX_PathBezierAction::FX_PathBezierAction(FX_AppMainWindow* owner)
    : FX_AbsPathAction(owner, { "Path Cubic Curve Tool", nullptr, "Append Bezier cubic curve to path", "PathCubicAliased25.gif", commandId }, CommandRule::open)
{
}

void FX_PathBezierAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->activateBezier();
}

FX_PathBezierQuadAction::FX_PathBezierQuadAction(FX_AppMainWindow* owner)
    : FX_AbsPathAction(owner, { "Path Quad Curve Tool", nullptr, "Append Bezier quad curve to path", "PathBezier17.gif", commandId }, CommandRule::open)
{
}

void FX_PathBezierQuadAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->activateQuad();
}

// Takes a different rule constant from FX_PathOpenAction, although both end a path, so the two
// buttons need not be enabled together. Keep the constants apart when changing either.
FX_PathCloseAction::FX_PathCloseAction(FX_AppMainWindow* owner)
    : FX_AbsPathAction(owner, { "Path Close Tool", nullptr, "Close path and finish", "PathClose17.gif", commandId }, CommandRule::openPathToolCanFinish)
{
}

void FX_PathCloseAction::myActionPerformed(const FxActionEvent&)
{
    // Finishing and closing are one facade call, so no other command can run between the two
    // steps. The lower-case "c" in the name is how the facade spells it.
    if (UserActions* ua = facade())
        ua->finishAndcloseAction();
}

FX_PathOpenAction::FX_PathOpenAction(FX_AppMainWindow* owner)
    : FX_AbsPathAction(owner, { "Path Open Tool", nullptr, "Leave path open and finish", "PathOpen17.gif", commandId }, CommandRule::openCanPathFinish)
{
}

void FX_PathOpenAction::myActionPerformed(const FxActionEvent&)
{
    // The counterpart of finishAndcloseAction: it ends the path too, but does not join its end to
    // its start.
    if (UserActions* ua = facade())
        ua->finishAndLeaveOpenAction();
}

// Chain and unchain each have their own rule, since being able to do one says nothing about the
// other.
FX_ChainAction::FX_ChainAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Chain Tool", nullptr, "Chain", "Chain25.gif", commandId }, CommandRule::openCanChain)
{
}

void FX_ChainAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->chainAction();
}

FX_UnchainAction::FX_UnchainAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Unchain Tool", nullptr, "Unchain", "Unchain25.gif", commandId }, CommandRule::openCanUnchain)
{
}

void FX_UnchainAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->unchainAction();
}

// The rule names no open book, so this aid can be switched before one is opened; the outline,
// chain painting and part guide commands below follow the same pattern.
FX_ParagMarkerAction::FX_ParagMarkerAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Parag Marker Tool", nullptr, "Mark begining of pargraph", "ParagMarker25.gif", commandId }, CommandRule::always)
{
}

void FX_ParagMarkerAction::myActionPerformed(const FxActionEvent&)
{
    // Passes no on or off value: the facade flips its own setting, so running the command twice
    // brings the first state back. A caller that needs a certain state must look at the current
    // one first.
    if (UserActions* ua = facade())
        ua->toggleParagMarker();
}

FX_OutlineAction::FX_OutlineAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Outline Tool", nullptr, "Outline", "Outline25.gif", commandId }, CommandRule::always)
{
}

void FX_OutlineAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->toggleOutline();
}

FX_PaintChainAction::FX_PaintChainAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Paint Chain Tool", nullptr, "Paint Chains", "ChainPaint25.gif", commandId }, CommandRule::always)
{
}

void FX_PaintChainAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->togglePaintChains();
}

FX_PartGuideAction::FX_PartGuideAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Part Guides Tool", nullptr, "Part guides", "PartGuide25.gif", commandId }, CommandRule::always)
{
}

void FX_PartGuideAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->togglePartGuide();
}

// Takes the open rule and an activate call, like the drawing tools, and not the always rule and
// toggle call of the aids before it.
FX_EyeHelperToolAction::FX_EyeHelperToolAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Eye Helper Tool", nullptr, "Eye Helper", "EyeHelper25.gif", commandId }, CommandRule::open)
{
}

void FX_EyeHelperToolAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->activateEyeHelperTool();
}

} // namespace varnel
