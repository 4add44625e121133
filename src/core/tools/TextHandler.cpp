/*
 * Turns a press, drag and release over text into a text selection. trySelection maps the display
 * point to form coordinates, checks the permissions, makes the selection and switches to it
 * through mousePressed. trackMouse then moves the focus, and the release either pushes the switch,
 * already run, onto the operations list or undoes it. The handler's three positions exist for
 * repainting: they remember which lines the last move touched. Double and triple clicks move the
 * ends of the same selection directly, without an operation.
 */
#include "tools/TextHandler.h"

#include "doc/Cell.h"
#include "geom/MatrixStack.h"
#include "ops/ChangeTipOperation.h"
#include "ops/OperationsManager.h"
#include "select/AccessLevel.h"
#include "select/Search.h"
#include "text/AbsLine.h"
#include "text/PadTokens.h"
#include "text/VisibleLine.h"
#include "text/VisibleToken.h"
#include "tools/Tool.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppMainWindow.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

namespace varnel {

namespace {

void copyInto(TokenRef& to, const TokenRef& from)
{
    // Sets token and offset on the existing target instead of replacing the object, which matters
    // when the target is the selection's own focus.
    to.set(from.tokenShared(), from.offset());
}

} // namespace

bool TextHandler::formPoint(double x, double y, double& fx, double& fy) const
{
    const Tool* t = tool();
    const BookAdapter* adapter = t ? t->adapter() : nullptr;
    AbsBookView* view = adapter ? adapter->view() : nullptr;
    const auto stack = view ? view->stackDispYesRotation() : nullptr;
    // A singular matrix has no inverse. On false fx and fy are left as they were, and the callers
    // do not use them.
    if (!stack || stack->isSingular())
        return false;
    const Matrix& toForm = stack->inverse();
    fx = toForm.mapX(x, y);
    fy = toForm.mapY(x, y);
    return true;
}

AbsToken* TextHandler::tokenAt(double fx, double fy) const
{
    const Tool* t = tool();
    const BookAdapter* adapter = t ? t->adapter() : nullptr;
    AbsBookView* view = adapter ? adapter->view() : nullptr;
    // The line owns the token; it stays while nothing edits, as during a press.
    return view ? Search::findTopTokenForm2(*view, fx, fy).get() : nullptr;
}

bool TextHandler::trySelection(double x, double y, const CoreMouseEvent& event)
{
    Tool* t = tool();
    if (!t)
        return false;
    const auto level = accessLevelOf(t->win());
    // Two gates: the level must allow a caret at all before the point is looked up, then the cell
    // under it must let its token be selected.
    if (!level->placeCaret())
        return false;
    double fx = 0.0;
    double fy = 0.0;
    if (!formPoint(x, y, fx, fy))
        return false;
    AbsToken* token = tokenAt(fx, fy);
    const Cell* cell = token ? token->cell() : nullptr;
    if (!cell || !level->canSelectToken(&TextSelection::cellSecurity(*cell)))
        return false;
    auto sel = TextSelection::make(*token, fx, fy, range_);
    if (!sel)
        return false;
    selection_ = sel;
    // From here to the release repaintAndPaintCaret drops its paints, so a blink does not meet
    // ends that a drag is moving.
    sel->busy(true);
    sel->mouseHandler(shared_from_this());
    // The state the press came to stays the origin; the new selection owns the handler now.
    originState(owner());
    owner(sel.get());
    // selection_ is weak, so the local pointer keeps the new selection alive until this call has
    // handed it to the switch operation.
    mousePressed(x, y, event);
    return true;
}

void TextHandler::mousePressed(double, double, const CoreMouseEvent&)
{
    const auto sel = selection_.lock();
    Tooltip* from = originState();
    const auto pressState = from ? from->sharedTip() : nullptr;
    if (!sel || !pressState)
        return;
    switchOp_ = std::make_shared<ChangeTipOperation>(pressState, sel);
    switchOp_->exec();
    // With all three at the anchor, repaint marks just the anchor's line until the first drag.
    for (TokenRef* r : {&anchorRef_, &previousRef_, &currentRef_})
        copyInto(*r, sel->anchor());
}

void TextHandler::mouseDragged(double x, double y, const CoreMouseEvent&)
{
    const auto sel = selection_.lock();
    if (!sel)
        return;
    // trackMouse moves the focus between the two calls, so the old and the new extent are both
    // redrawn, also when the selection shrinks.
    sel->repaint();
    trackMouse(x, y);
    sel->repaint();
    Tool* t = tool();
    if (AbsAppBookPanel* panel = t ? t->bookPanel() : nullptr)
        panel->paintCanvas_FX();
}

void TextHandler::mouseReleased(double x, double y, const CoreMouseEvent&)
{
    const auto sel = selection_.lock();
    if (sel)
        trackMouse(x, y);
    // Held only until now: the switch owns the selection, which owns this handler.
    const auto op = std::move(switchOp_);
    switchOp_.reset();
    if (op) {
        Tool* t = tool();
        // Asked after the last trackMouse, so a press dragged into a run is judged as a run and
        // not as a caret. The switch ran at the press, hence push instead of exec.
        if (canText()) {
            if (OperationsManager* list = t ? t->opMan() : nullptr)
                list->push(op, t->win());
        } else {
            op->undo();
        }
    }
    // Caret paints are let in again only after the switch has been recorded or taken back.
    if (sel)
        sel->busy(false);
}

bool TextHandler::canText() const
{
    const auto sel = selection_.lock();
    const Tool* t = tool();
    if (!sel || !t)
        return false;
    const auto level = accessLevelOf(t->win());
    if (level->overrideCells())
        return true;
    const Cell* cell = sel->anchorCell();
    if (!cell)
        return false;
    const CellSecurity& security = TextSelection::cellSecurity(*cell);
    // Merged ends are a caret, which needs the right to move it from both the level and the cell;
    // a run needs the cell's selectText alone.
    if (sel->isMerged())
        return level->placeCaret() && security.moveCaret();
    return security.selectText();
}

void TextHandler::trackMouse(double x, double y)
{
    const auto sel = selection_.lock();
    if (!sel)
        return;
    const Cell* anchorCell = sel->anchorCell();
    double fx = 0.0;
    double fy = 0.0;
    AbsToken* token = formPoint(x, y, fx, fy) ? tokenAt(fx, fy) : nullptr;
    const Cell* cell = token ? token->cell() : nullptr;
    TokenRef at;
    // A token of another text flow counts as none: at stays empty, and the branch below confines
    // the focus.
    if (cell && anchorCell && cell->inSameChain(*anchorCell))
        token->takeCursorAtFormat(at, fx, fy);
    repaint();
    copyInto(previousRef_, currentRef_);
    if (at.token()) {
        copyInto(currentRef_, at);
        copyInto(sel->focus(), at);
    } else {
        // Off the text flow: the focus keeps to the cell the drag was last in, at its nearest edge.
        if (Cell* last = previousRef_.token() ? previousRef_.token()->cell() : nullptr)
            last->confineAndTakeCursor(sel->focus(), x, y);
        // The confined position becomes the current one, so a drag that goes on outside the flow
        // stays with the same cell.
        copyInto(currentRef_, sel->focus());
    }
    repaint();
}

void TextHandler::repaint()
{
    const TokenRef* earliest = &anchorRef_;
    const TokenRef* latest = &anchorRef_;
    for (const TokenRef* r : {&previousRef_, &currentRef_}) {
        if (!r->token())
            continue;
        // proceeds is used here in the sense of coming earlier in the text: such a token becomes
        // the earliest, and the test below swaps the operands to find the latest.
        if (!earliest->token() || r->token()->proceeds(*earliest->token()))
            earliest = r;
        if (!latest->token() || latest->token()->proceeds(*r->token()))
            latest = r;
    }
    AbsLine* from = earliest->token() ? earliest->token()->line() : nullptr;
    const AbsLine* to = latest->token() ? latest->token()->line() : nullptr;
    for (AbsLine* l = from; l; l = l->nextLine()) {
        l->repaint();
        // When the latest position has no line, only the first line is marked, not everything
        // after it.
        if (l == to || !to)
            break;
    }
}

void TextHandler::showSelection(TextSelection& sel) const
{
    sel.repaint();
    const Tool* t = tool();
    if (AbsAppBookPanel* panel = t ? t->bookPanel() : nullptr)
        panel->paintCanvas_FX();
    if (AbsAppMainWindow* window = t ? t->win() : nullptr)
        window->updateUI();
}

void TextHandler::mouseClickedDouble(double, double, const CoreMouseEvent&)
{
    const auto sel = selection_.lock();
    VisibleToken* token = sel ? sel->anchor().token() : nullptr;
    if (token && sel->anchor().isAtEnd())
        token = token->nextVisToken();
    if (!token)
        return; // no token at or after the caret (an empty text, its end): nothing to select
    const auto keep = ownerOf(token);
    // Queues the old extent while the ends still show it; showSelection queues the new one.
    sel->repaint();
    // The ends are set in place: caret moves keep their caches bound to these very objects.
    sel->anchor().set(keep, 0);
    sel->focus().set(keep, keep->length());
    showSelection(*sel);
}

void TextHandler::mouseClickedTriple(double, double, const CoreMouseEvent&)
{
    const auto sel = selection_.lock();
    const VisibleToken* caret = sel ? sel->anchor().token() : nullptr;
    AbsLine* abs = caret ? caret->line() : nullptr;
    if (!abs || !abs->isVisibleLine())
        return;
    // The isVisibleLine check above is what makes this static cast valid.
    auto* line = static_cast<VisibleLine*>(abs);
    VisibleToken* first = line->leftPad()->nextVisToken();
    // For a line of left pad, mark, two words and right pad, the selection runs from the start of
    // the first word to the end of the second. Stepping past the mark can leave the line, hence
    // the line check below.
    if (first && (first->isCR() || first->isFirst()))
        first = first->nextVisToken();
    VisibleToken* last = line->rightPad()->prevVisToken();
    // A line of the first token or a mark alone holds nothing to select.
    if (!first || !last || first->line() != line)
        return;
    const auto keepFirst = ownerOf(first);
    const auto keepLast = ownerOf(last);
    sel->repaint();
    sel->anchor().set(keepFirst, 0);
    sel->focus().set(keepLast, keepLast->length());
    showSelection(*sel);
}

} // namespace varnel
