/*
 * Ties nine zoom, fit and page-view commands of the main window to one UserActions call each.
 * Every constructor only hands its base the descriptor (texts, icon file, commandId) and a
 * CommandRule, so availability is stated there and not tested in the handlers. Each
 * myActionPerformed ignores the event, fetches the facade and makes its single call. The commands
 * keep no state of their own, so no one command depends on another having run first.
 */
#include "commands/ViewCommands.h"

#include "controls/FX_AppMainWindow.h"

#include "ui/UserActions.h"

namespace varnel {

FX_ZoomOutAction::FX_ZoomOutAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Zoom Out", nullptr, "Zoom Out", "ZoomOut24.gif", commandId }, CommandRule::open)
{
}

void FX_ZoomOutAction::myActionPerformed(const FxActionEvent&)
{
    // The facade is fetched at each click and not kept, so the pointer can't go stale between
    // clicks. When it is null the click does nothing.
    if (UserActions* ua = facade())
        ua->zoomOutAction();
}

FX_ZoomInAction::FX_ZoomInAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Zoom In", nullptr, "Zoom In", "ZoomIn24.gif", commandId }, CommandRule::open)
{
}

void FX_ZoomInAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->zoomInAction();
}

// The one command here with a narrower rule than CommandRule::open.
FX_FitSelectionAction::FX_FitSelectionAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Fit Selection", nullptr, "Fit Selection", "fitSelection25.gif", commandId }, CommandRule::openCanFitSelection)
{
}

void FX_FitSelectionAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->fitSelectionAction();
}

FX_FitBookAction::FX_FitBookAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Fit View", nullptr, "Fit View", "fitBook25.gif", commandId }, CommandRule::open)
{
}

void FX_FitBookAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->fitBookAction();
}

// The first text and the third differ here ("One Page View" and "Page View"), so the two can't be
// merged into one string.
FX_PageViewAction::FX_PageViewAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "One Page View", nullptr, "Page View", "PageOne25.gif", commandId }, CommandRule::open)
{
}

void FX_PageViewAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->pageModeAction();
}

FX_TwoPageViewAction::FX_TwoPageViewAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Two Page View", nullptr, "Two Page View", "PageTwo25.gif", commandId }, CommandRule::open)
{
}

void FX_TwoPageViewAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->twoPageModeAction();
}

// The ids don't follow the page count: one and two pages are 181 and 182, the book view is 183,
// and four and eight pages are 188 and 189. Take the id from the class, not from arithmetic.
FX_FourPageViewAction::FX_FourPageViewAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Four Page View", nullptr, "Four Page View", "PageFour25.gif", commandId }, CommandRule::open)
{
}

void FX_FourPageViewAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->fourPageModeAction();
}

FX_EightPageViewAction::FX_EightPageViewAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Eight Page View", nullptr, "Eight Page View", "PageEight25.gif", commandId }, CommandRule::open)
{
}

void FX_EightPageViewAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->eightPageModeAction();
}

FX_BookViewAction::FX_BookViewAction(FX_AppMainWindow* owner)
    : FX_WindowCommand(owner, { "Book View", nullptr, "Book View", "Book25.gif", commandId }, CommandRule::open)
{
}

void FX_BookViewAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActions* ua = facade())
        ua->bookModeAction();
}

} // namespace varnel
