/*
 * Moves a text caret one step and replays that move from cached positions. The constructor caches
 * where both references start; each midExec hands move() a collapse, a test and a step, and move()
 * caches where they end. Undo and redo step nothing, they restore the first or the second pair.
 * Moves, undo, redo and repaints do nothing when the tip is no caret selection.
 */
#include "ops/ArrowOperations.h"

#include "text/VisibleToken.h"

namespace varnel {

namespace {

CaretSelectionI* caretSelectionOf(const std::shared_ptr<TooltipI>& tip)
{
    // CaretSelectionI derives virtually from TooltipI, so a static_cast could not go down to it; a
    // null or unrelated tip gives null.
    return dynamic_cast<CaretSelectionI*>(tip.get());
}

TokenRef* refOrNone(CaretSelectionI* sel, bool first)
{
    if (!sel)
        return nullptr;
    return first ? &sel->firstCursorRef() : &sel->secondCursorRef();
}

void moveLeft(CaretSelectionI& sel)
{
    sel.leftCursor();
}

void moveRight(CaretSelectionI& sel)
{
    sel.rightCursor();
}

void moveUp(CaretSelectionI& sel)
{
    if (VisibleToken* token = sel.firstCursorRef().token())
        token->upCursor(sel.firstCursorRef(), sel.secondCursorRef());
}

void moveDown(CaretSelectionI& sel)
{
    if (VisibleToken* token = sel.firstCursorRef().token())
        token->downCursor(sel.firstCursorRef(), sel.secondCursorRef());
}

} // namespace

AbsArrowOperation::AbsArrowOperation(std::shared_ptr<TooltipI> tip)
    : AbsTipOperation(tip)
    , selection_(caretSelectionOf(tip))
    , firstBefore_(refOrNone(selection_, true))
    , secondBefore_(refOrNone(selection_, false))
    , firstAfter_(refOrNone(selection_, true))
    , secondAfter_(refOrNone(selection_, false))
{
    // Only the before pair is cached here; the after pair is bound to the same references but
    // filled at the end of move().
    firstBefore_.cacheLoc();
    secondBefore_.cacheLoc();
}

void AbsArrowOperation::caretOff()
{
    if (!selection_)
        return;
    CaretCursorI& caret = selection_->caret();
    caret.blinkCount(0);
    caret.visible(false);
    // The beat must come before blinking(false): with blinking off it does nothing, and the hidden
    // caret would not be repainted.
    caret.tick();
    caret.blinking(false);
}

void AbsArrowOperation::move(void (CaretSelectionI::*collapse)(), bool (CaretSelectionI::*can)() const,
    void (*step)(CaretSelectionI&))
{
    if (!selection_)
        return;
    caretOff();
    (selection_->*collapse)();
    // Tested after the collapse, so the answer is for the collapsed caret. When it is false the
    // collapse still stands and is recorded.
    if ((selection_->*can)())
        step(*selection_);
    firstAfter_.cacheLoc();
    secondAfter_.cacheLoc();
    selection_->cursorOn();
}

void AbsArrowOperation::midUndo()
{
    if (!selection_)
        return;
    caretOff();
    firstBefore_.restoreLoc();
    secondBefore_.restoreLoc();
    selection_->cursorOn();
}

void AbsArrowOperation::midRedo()
{
    if (!selection_)
        return;
    caretOff();
    firstAfter_.restoreLoc();
    secondAfter_.restoreLoc();
    selection_->cursorOn();
}

void AbsArrowOperation::repaintFX_PRE()
{
    if (selection_)
        selection_->repaint();
}

void AbsArrowOperation::repaintFX_POST()
{
    if (selection_)
        selection_->repaint();
}

void ArrowLeftOperation::midExec()
{
    // With characters 3 to 7 selected, the caret collapses to 3 and then steps on to 2.
    move(&CaretSelectionI::mergeFirst, &CaretSelectionI::canLeftKey, moveLeft);
}

void ArrowRightOperation::midExec()
{
    move(&CaretSelectionI::mergeLast, &CaretSelectionI::canRightKey, moveRight);
}

void ArrowUpOperation::midExec()
{
    move(&CaretSelectionI::mergeLast, &CaretSelectionI::canUpKey, moveUp);
}

void ArrowDownOperation::midExec()
{
    move(&CaretSelectionI::mergeLast, &CaretSelectionI::canDownKey, moveDown);
}

} // namespace varnel
