/*
 * Runs a drag as one operation from press to release. The press creates it, each drag moves the
 * handle at once and widens the box of pointer positions, and the release either undoes the change
 * or records it. Without a marquee the press creates no operation, and drags and releases that
 * find none do nothing.
 */
#include "select/PointHandler.h"

#include "doc/CorePage.h"
#include "doc/Part.h"
#include "ops/MarqueeMoveOperation.h"
#include "ops/OperationsManager.h"
#include "select/PartSelection.h"
#include "select/PointSelection.h"
#include "tools/Tool.h"
#include "ui/CoreInputEvent.h"

#include <algorithm>

namespace varnel {

namespace {

bool shiftHeld(const CoreInputEvent& event)
{
    return (event.modifiers & CoreInputEvent::shiftMask) != 0;
}

} // namespace

MarqueeSelectionI* PointHandler::marquee() const
{
    return dynamic_cast<MarqueeSelectionI*>(owner());
}

void PointHandler::mousePressed(double x, double y, const CoreInputEvent&)
{
    minX_ = maxX_ = x;
    minY_ = maxY_ = y;
    auto* state = owner();
    auto m = state ? std::dynamic_pointer_cast<MultiPartSelectionI>(state->sharedTip()) : nullptr;
    if (!m || !handle_)
        return;
    dragOperation_ = std::make_shared<MarqueeMoveOperation>(std::move(m), handle_->isShiftRequired());
    handle_->becomeActive(x, y);
}

void PointHandler::mouseDragged(double x, double y, const CoreMouseEvent& event)
{
    mouseDragged(x, y, static_cast<const CoreInputEvent&>(event));
}

void PointHandler::mouseReleased(double x, double y, const CoreMouseEvent& event)
{
    mouseReleased(x, y, static_cast<const CoreInputEvent&>(event));
}

void PointHandler::mouseDragged(double x, double y, const CoreInputEvent& event)
{
    if (!dragOperation_)
        return;
    minX_ = std::min(minX_, x);
    minY_ = std::min(minY_, y);
    maxX_ = std::max(maxX_, x);
    maxY_ = std::max(maxY_, y);
    // Comes before the handle moves, so that the old place is repainted too; repaintFX_POST
    // follows the move.
    if (MarqueeSelectionI* m = marquee())
        m->repaint();
    handle_->moveToDispWithOffset(x, y, shiftHeld(event));
    dragOperation_->repaintFX_POST();
    dragOperation_->drawFX();
}

// The release position is not used: the parts stay where the last drag put them, and the spread
// covers only the press and the drags.
void PointHandler::mouseReleased(double, double, const CoreInputEvent&)
{
    // Dropped whatever the outcome: the command holds the marquee, which holds this handler.
    const std::shared_ptr<MarqueeMoveOperation> op = std::move(dragOperation_);
    dragOperation_ = nullptr;
    if (!op)
        return;
    // The spread counts, not the end point: going from 100 to 100.6 is still a click, while going
    // to 130 and back is a move.
    if (!recordsAnyMove_ && maxX_ - minX_ < 1 && maxY_ - minY_ < 1) {
        op->midUndo();
        const Part* part = handle_->ownerPart();
        Tooltip* state = owner();
        if (!selectedOnPress_ && part && !part->isTransientGroup() && state)
            state->changeTipToOp(handle_->sharedTip());
        return;
    }
    // Checked before the push, so a move that ends on a placeholder page is undone and does not
    // reach the undo list.
    if (anyShadowParents()) {
        op->midUndo();
        return;
    }
    op->midExec();
    Tool* t = tool();
    if (OperationsManager* manager = t ? t->opMan() : nullptr)
        manager->push(op, t->win());
}

bool PointHandler::anyShadowParents() const
{
    const MarqueeSelectionI* m = marquee();
    if (!m)
        return false;
    for (const auto& part : m->groupElements()) {
        const CorePage* page = part ? part->page() : nullptr;
        // A part on no page (a page turn dropped the placeholder under it) cannot stay either.
        if (!page || page->placeholder())
            return true;
    }
    return false;
}

} // namespace varnel
