/*
 * Switches the package panel from one book panel to another, with run and undo sharing one routine
 * that takes the panels in opposite order. The panel to return to is read in the constructor, so
 * the command must be built before the switch happens. Painting afterwards follows the panel last
 * switched to.
 */
#include "ops/ActivateBookOperation.h"

#include "ops/ViewAccess.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/AbsAppPackagePanel.h"
#include "view/BookAdapter.h"

namespace varnel {

ActivateBookOperation::ActivateBookOperation(
    std::shared_ptr<TooltipI> tip, AbsAppPackagePanel* packagePanel, AbsAppBookPanel* target)
    : BookOperation(std::move(tip))
    , packagePanel_(packagePanel)
    , target_(target)
    , previous_(packagePanel ? packagePanel->activeBookPanel() : nullptr)
{
}

AbsAppMainWindow* ActivateBookOperation::win() const
{
    return packagePanel_ ? packagePanel_->win() : BookOperation::win();
}

void ActivateBookOperation::toggle(AbsAppBookPanel* from, AbsAppBookPanel* to)
{
    // An undo without a previous panel stops here and leaves shown_ as it was.
    if (!packagePanel_ || !to)
        return;
    if (from)
        from->loseFocus22();
    shown_ = to;
    // Read before the activation, so the first-time setup goes by the panel's state on arrival.
    const bool first = to->neverShown();
    packagePanel_->activateBookPanel(*to);
    packagePanel_->selectBookPanelTab(*to);
    if (first) {
        to->setView(preferredViewOf(*to));
        if (AbsAppMainWindow* w = win())
            w->layoutCentreNow();
        to->zoomFitBookAll();
    }
    if (BookAdapter* adapter = to->activeAdapter())
        ViewAccess::reloadAndRefit(*adapter);
    to->takeFocus22();
}

void ActivateBookOperation::repaintFX_POST()
{
    if (shown_)
        shown_->repaint();
}

void ActivateBookOperation::drawFX()
{
    if (shown_)
        shown_->paintCanvas_FX();
}

} // namespace varnel
