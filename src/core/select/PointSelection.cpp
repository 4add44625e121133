/*
 * Implements the small squares around a selected part and on a path's points, through which the
 * part is moved and reshaped. Their places are computed from the part's geometry on each call.
 * Display moves, used by drags, change the boundary or the point and then let the owner repage;
 * typed moves in form coordinates go through typedMove, which wraps them in an undo operation.
 * Arrow keys take the display way by simulating a drag of the centre handle with a PointHandler.
 * Table rows hold what differs between the frame handles, so one class serves them.
 */
#include "select/PointSelection.h"

#include "base/Numeric.h"
#include "doc/CorePage.h"
#include "doc/Group.h"
#include "doc/Part.h"
#include "doc/Path.h"
#include "draw/AbsGraphicContext.h"
#include "geom/MatrixStack.h"
#include "geom/Point.h"
#include "geom/RectDouble.h"
#include "ops/ArrangeOperations.h"
#include "ops/OperationsManager.h"
#include "select/PartSelection.h"
#include "select/PointHandler.h"
#include "select/TransientGroup.h"
#include "tools/Tool.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsConsole.h"
#include "ui/CoreInputEvent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace varnel {

namespace {

// Not a number, so a caller can tell a handle without a place from one at 0; moveByOp tests for it
// with isfinite.
constexpr double notShown = std::numeric_limits<double>::quiet_NaN();

double step(const CoreInputEvent& event)
{
    return (event.modifiers & CoreInputEvent::shiftMask) ? 1.0 : 5.0;
}

// The coordinate of a frame position: -1 the near edge, 0 the middle, +1 the far edge.
double along(int where, double near, double far)
{
    return where < 0 ? near : where > 0 ? far : (near + far) / 2.0;
}

} // namespace

// --- PointSelection ---

PartSelection* PointSelection::owner() const
{
    return dynamic_cast<PartSelection*>(parent());
}

std::shared_ptr<PartSelectionI> PointSelection::partSelection() const
{
    PartSelection* o = owner();
    return o ? std::dynamic_pointer_cast<PartSelectionI>(o->sharedTip()) : nullptr;
}

void PointSelection::typedMove(bool repaintBefore, const std::function<void()>& move)
{
    OperationsManager* manager = opMan();
    auto self = std::dynamic_pointer_cast<PointSelection>(sharedTip());
    // Never a change the undo list does not hold.
    if (!manager || !self || !ownerPart())
        return;
    // Built before move() changes the part, completed by midExec after the change, and pushed
    // last.
    const auto op = std::make_shared<PointAbsoluteMoveFormOperation>(std::move(self), true);
    if (repaintBefore)
        op->repaintFX_PRE();
    move();
    op->midExec();
    manager->push(op, win());
}

Part* PointSelection::ownerPart() const
{
    const PartSelection* o = owner();
    return o ? o->part().get() : nullptr;
}

VnlColor PointSelection::lineColorPartInherited() const
{
    static const VnlColor magenta(255, 0, 255, 255);
    static const VnlColor green(0, 255, 0, 255);
    static const VnlColor blue(0, 0, 255, 255);
    const PartSelection* o = owner();
    const MultiPartSelectionI* m = o ? o->marquee() : nullptr;
    // The primary test comes before the group test, so a transient group that is primary shows
    // magenta, not green. The cast makes both sides pointers to the same base, since PartSelection
    // has two.
    if (m && m->primary().get() == static_cast<const PartSelectionI*>(o))
        return magenta;
    if (dynamic_cast<const TransientGroupSel*>(o))
        return green;
    return blue;
}

std::shared_ptr<RectDouble> PointSelection::squareAround(double x, double y)
{
    return RectDouble::make(x - halfSquare, y - halfSquare, x + halfSquare, y + halfSquare);
}

AbsConsole* PointSelection::console() const
{
    return consoleOf(win());
}

void PointSelection::becomeActive(double x, double y)
{
    const auto r = rect();
    if (!r)
        return;
    // The distance from the square's centre to the pointer, which moveToDispWithOffset subtracts
    // again: a press at 103 on a square centred at 100 stores 3, and the handle does not jump by 3
    // on the first drag.
    grabX_ = x - (r->x() + r->x2()) / 2.0;
    grabY_ = y - (r->y() + r->y2()) / 2.0;
}

void PointSelection::moveByOp(const CoreInputEvent& event, double dx, double dy)
{
    PartSelection* o = owner();
    SelFramePoint* centre = o ? o->midCenter() : nullptr;
    if (!centre)
        return;
    const double x0 = centre->xMidDisp();
    const double y0 = centre->yMidDisp();
    // A part on a page framed in no view has no place on the screen to move from.
    if (!std::isfinite(x0) || !std::isfinite(y0))
        return;
    // A local handler is enough because all three calls happen here. Without a marquee as owner
    // the press creates no operation and nothing moves. The release undoes spreads below 1 pixel,
    // so a step must not be smaller.
    PointHandler handler(centre);
    handler.owner(dynamic_cast<Tooltip*>(o->parent()));
    handler.tool(tool());
    handler.mousePressed(x0, y0, event);
    handler.mouseDragged(x0 + dx, y0 + dy, event);
    handler.mouseReleased(x0 + dx, y0 + dy, event);
}

std::shared_ptr<RectDouble> PointSelection::rectRepaint() const
{
    const auto r = rect();
    if (!r)
        return nullptr;
    return RectDouble::make(roundDisplay(std::min(r->x(), r->x2())), roundDisplay(std::min(r->y(), r->y2())),
        roundDisplay(std::max(r->x(), r->x2())), roundDisplay(std::max(r->y(), r->y2())));
}

std::shared_ptr<RectDouble> PointSelection::grownRepaint() const
{
    const auto r = rectRepaint();
    // Grows by 2 to the left and top and by 4 to the right and bottom: edges 10 and 16 become 8
    // and 20.
    return r ? RectDouble::make(r->x() - 2, r->y() - 2, r->x2() + 4, r->y2() + 4) : nullptr;
}

Tooltip* PointSelection::rootSel() const
{
    PartSelection* o = owner();
    return o ? o->rootSel() : nullptr;
}

QList<Part*> PointSelection::parts() const
{
    QList<Part*> list;
    if (Part* p = ownerPart())
        list.append(p);
    return list;
}

QList<CorePage*> PointSelection::pages() const
{
    QList<CorePage*> list;
    // The list has one entry even without a part or page; that entry is then null, so callers must
    // test it.
    list.append(page());
    return list;
}

bool PointSelection::atLeastOneCellSelected() const
{
    const Part* p = ownerPart();
    return p && p->isCell();
}

bool PointSelection::atLeastOnePageSelected() const
{
    const Part* p = ownerPart();
    return !(p && p->isTransientGroup());
}

void PointSelection::downKey(const CoreKeyEvent& event)
{
    moveByOp(event, 0, step(event));
}

void PointSelection::leftKey(const CoreKeyEvent& event)
{
    moveByOp(event, -step(event), 0);
}

void PointSelection::rightKey(const CoreKeyEvent& event)
{
    moveByOp(event, step(event), 0);
}

void PointSelection::upKey(const CoreKeyEvent& event)
{
    moveByOp(event, 0, -step(event));
}

void PointSelection::mousePressed(double x, double y, const CoreMouseEvent& event)
{
    Tool* t = tool();
    Tooltip* root = rootSel();
    if (!t || !root)
        return;
    // The switch makes this handle leave; it may have no other owner by then.
    const std::shared_ptr<Tooltip> self = sharedTip();
    // The root selection becomes current and then receives the same press. The test against this
    // handle below keeps it from calling itself without end if it is still current.
    changeTipToOp(root->sharedTip());
    const std::shared_ptr<Tooltip> now = t->sharedCurrent();
    if (now && now.get() != this)
        now->mousePressed(x, y, event);
}

CorePage* PointSelection::page() const
{
    const Part* p = ownerPart();
    return p ? p->page() : nullptr;
}

void PointSelection::paint(AbsGraphicContext& gc, const RectDouble&)
{
    const auto square = rect();
    if (!square)
        return;
    const PartSelection* o = owner();
    const VnlColor colour = lineColorPartInherited();
    gc.setPaintMode();
    const double width = dynamic_cast<const TransientGroupSel*>(o) ? 2.0 : 1.0;
    gc.drawRectFrameDisp(width, *square, colour);
    const MultiPartSelectionI* m = o ? o->marquee() : nullptr;
    if (m && m->primary().get() == static_cast<const PartSelectionI*>(o))
        gc.drawRectFrameDisp(width, *square, colour);
    // Only the current handle is filled; the others show as outlines.
    const Tool* t = tool();
    if (t && t->current() == this)
        gc.fillRectDisp(*square, colour);
}

std::shared_ptr<Tooltip> PointSelection::parentPrimaryTip() const
{
    const PartSelection* o = owner();
    auto* up = o ? dynamic_cast<Tooltip*>(o->parent()) : nullptr;
    return up ? up->sharedTip() : nullptr;
}

void PointSelection::repaint()
{
    const Part* p = ownerPart();
    repaint(p ? p->viewRoot() : nullptr);
}

void PointSelection::repaint(AbsAppBookPanel* panel)
{
    if (!panel)
        return;
    if (const auto r = grownRepaint())
        panel->repaint(*r);
}

// --- the frame handles ---

namespace frameRows {
// shortName, column, row, centre from the unrotated frame, typed keep from the part
const FrameRow topLeft { "TopLeft", -1, -1, false, false };
const FrameRow topCenter { "TopCenter", 0, -1, false, false };
const FrameRow topRight { "TopRight", 1, -1, false, false };
const FrameRow midLeft { "MidLeft", -1, 0, false, false };
const FrameRow midCenter { "MidCenter", 0, 0, false, false };
const FrameRow midRight { "MidRight", 1, 0, false, false };
const FrameRow bottomLeft { "BottomLeft", -1, 1, false, false };
// The one row with centreFromFrame set: xMidDisp and yMidDisp read rectMidderDispNoRotation here
// and rectMidderDisp for the other eight.
const FrameRow bottomCenter { "BottomCenter", 0, 1, true, false };
// The one row where a typed move also asks the part whether to keep its ratio; moveToFormMID reads
// the flag.
const FrameRow bottomRight { "BottomRight", 1, 1, false, true };
} // namespace frameRows

namespace {

// The owner's part's unrotated display frame; none while it is not shown.
std::shared_ptr<RectDouble> frameOf(const SelFramePoint& h)
{
    Part* p = h.ownerPart();
    return p ? p->rectMidderDispNoRotation() : nullptr;
}

} // namespace

int32_t SelFramePoint::xOffset() const
{
    const PartSelection* o = owner();
    // The column gives the direction: an offset of 10 makes -10, 0 and 10 from left to right.
    return o ? row_.col * o->offset() : 0;
}

int32_t SelFramePoint::yOffset() const
{
    const PartSelection* o = owner();
    return o ? row_.row * o->offset() : 0;
}

double SelFramePoint::xForm() const
{
    const Part* p = ownerPart();
    if (!p)
        return noPointValue;
    return row_.col == 0 ? p->xMid() : row_.col < 0 ? p->boundary()->x() : p->boundary()->x2();
}

double SelFramePoint::yForm() const
{
    const Part* p = ownerPart();
    if (!p)
        return noPointValue;
    return row_.row == 0 ? p->yMid() : row_.row < 0 ? p->boundary()->y() : p->boundary()->y2();
}

std::shared_ptr<RectDouble> SelFramePoint::rect() const
{
    const auto f = frameOf(*this);
    if (!f)
        return nullptr;
    // Stands on the unrotated frame, pushed out by the offset: with the left edge at 100 and an
    // offset of 10, the left squares are centred at 90.
    return squareAround(
        along(row_.col, f->x(), f->x2()) + xOffset(), along(row_.row, f->y(), f->y2()) + yOffset());
}

double SelFramePoint::xMidDisp() const
{
    Part* p = ownerPart();
    // Leaves out the offset that rect() adds, so for a kind with an offset an edge handle reports
    // the part's edge and not the centre of its square.
    const auto r = !p ? nullptr : row_.centreFromFrame ? p->rectMidderDispNoRotation() : p->rectMidderDisp();
    return r ? along(row_.col, r->x(), r->x2()) : notShown;
}

double SelFramePoint::yMidDisp() const
{
    Part* p = ownerPart();
    const auto r = !p ? nullptr : row_.centreFromFrame ? p->rectMidderDispNoRotation() : p->rectMidderDisp();
    return r ? along(row_.row, r->y(), r->y2()) : notShown;
}

bool SelFramePoint::keepFor(bool keepAspect) const
{
    const PartSelection* o = owner();
    // Either side can ask for it: Shift during a drag, or a selection kind such as the image's
    // that keeps its ratio on every drag.
    return keepAspect || (o && o->shouldPreserveAspect());
}

void SelFramePoint::applyTo(RectDouble& r, double vx, double vy, bool keep) const
{
    const int c = row_.col;
    const int w = row_.row;
    // A corner sets two edges; a side sets one and ignores the other coordinate. The centre
    // changes nothing here, so callers handle it themselves.
    if (c != 0 && w != 0) {
        if (c < 0 && w < 0)
            r.x1y1PreserveAspect(vx, vy, keep);
        else if (c > 0 && w < 0)
            r.x2y1PreserveAspect(vx, vy, keep);
        else if (c < 0)
            r.x1y2PreserveAspect(vx, vy, keep);
        else
            r.x2y2PreserveAspect(vx, vy, keep);
    } else if (c < 0) {
        r.x1PreserveAspect(vx, keep);
    } else if (c > 0) {
        r.x2PreserveAspect(vx, keep);
    } else if (w < 0) {
        r.y1PreserveAspect(vy, keep);
    } else if (w > 0) {
        r.y2PreserveAspect(vy, keep);
    }
}

void SelFramePoint::moveToDispWithOffset(double x, double y, bool keepAspect)
{
    // Turns the pointer's place back into an edge: pointer 92, grab 2 and offset -10 give 92 - 2 +
    // 10 = 100, the edge whose square is centred at 90.
    moveToDispNoOffset(x - grabX() - xOffset(), y - grabY() - yOffset(), keepAspect);
}

void SelFramePoint::moveToDispNoOffset(double x, double y, bool keepAspect)
{
    const auto f = frameOf(*this);
    if (!f)
        return;
    RectDouble r(f->x(), f->y(), f->x2(), f->y2());
    if (isCentre()) {
        // A move, not a resize: both edges shift by the same amount. It is measured from the
        // part's present centre, so repeated drag steps do not add up.
        const double dx = x - (r.x() + r.x2()) / 2.0;
        const double dy = y - (r.y() + r.y2()) / 2.0;
        const double x2 = r.x2() + dx;
        const double y2 = r.y2() + dy;
        r.x(r.x() + dx);
        r.y(r.y() + dy);
        r.x2(x2);
        r.y2(y2);
    } else {
        applyTo(r, x, y, keepFor(keepAspect));
    }
    setBoundaryDisp(r);
}

void SelFramePoint::setBoundaryDisp(const RectDouble& r)
{
    PartSelection* o = owner();
    if (!o || !o->part())
        return;
    o->part()->setBoundaryDispNoRotation(r, isShiftRequired());
    // Must follow the boundary change, because the page is chosen by the part's new centre.
    o->repage();
}

void SelFramePoint::moveByFormMID(double dx, double dy, bool keepAspect)
{
    const Part* p = ownerPart();
    if (!p)
        return;
    if (isCentre()) {
        // The sum is a target for the midpoint: edges 10 and 50 with dx 5 aim at 35.
        const auto b = p->boundary()->rect();
        moveToFormMID((b->x() + b->x2()) / 2.0 + dx, (b->y() + b->y2()) / 2.0 + dy, keepAspect);
        return;
    }
    moveToFormMID(xForm() + dx, yForm() + dy, keepAspect);
}

void SelFramePoint::moveByForm(double dx, double dy, bool keepAspect)
{
    // The lambda captures by reference, which holds because typedMove runs it before returning.
    typedMove(true, [&] { moveByFormMID(dx, dy, keepAspect); });
}

void SelFramePoint::moveToForm(double x, double y, bool keepAspect)
{
    typedMove(true, [&] { moveToFormMID(x, y, keepAspect); });
}

void SelFramePoint::moveToFormMID(double x, double y, bool keepAspect)
{
    Part* p = ownerPart();
    // A path's or a group's rectangle follows from its contents: a typed frame move leaves it.
    if (!p || dynamic_cast<const AbsGroup*>(p) || dynamic_cast<const Path*>(p))
        return;
    Boundary& b = *p->boundary();
    if (isCentre()) {
        b.xMid(x);
        b.yMid(y);
        return;
    }
    // The resize is worked out on a copy, so the ratio rule sees all the old edges before the four
    // results are written back.
    RectDouble r(b.x(), b.y(), b.x2(), b.y2());
    // Unlike keepFor, this asks the part rather than the selection, and only for the bottom-right
    // row.
    const bool keep = keepAspect || (row_.typedKeepFromPart && p->shouldPreserveAspect());
    applyTo(r, x, y, keep);
    // Edge by edge: kinds whose boundary follows their contents (paths, groups) ignore them.
    b.x(r.x());
    b.y(r.y());
    b.x2(r.x2());
    b.y2(r.y2());
}

void SelFramePoint::takeFocus()
{
    const Part* p = ownerPart();
    // The frame around several parts gets no point editors; loseFocus unloads without this test.
    if (p && p->isTransientGroup())
        return;
    if (AbsConsole* c = console())
        c->loadPointEditors();
}

void SelFramePoint::loseFocus()
{
    if (AbsConsole* c = console())
        c->unloadEditors();
}

// --- SelPolyPoint ---

VnlColor SelPolyPoint::lineColorPartInherited() const
{
    // One colour whether or not the part is primary, unlike the frame handles.
    static const VnlColor purple(160, 32, 240, 255);
    return purple;
}

std::shared_ptr<PointDouble> SelPolyPoint::pointDisp() const
{
    Part* p = ownerPart();
    // The stack is the one with rotation, so a point handle follows the turned path while the
    // frame handles keep to the unrotated frame. Without a part, a point or a stack the handle has
    // no place.
    const auto stack = p && point_ ? p->stackDispYesRotation() : nullptr;
    return stack ? stack->point(*point_) : nullptr;
}

std::shared_ptr<RectDouble> SelPolyPoint::rect() const
{
    const auto d = pointDisp();
    return d ? squareAround(d->x(), d->y()) : nullptr;
}

double SelPolyPoint::xMidDisp() const
{
    const auto d = pointDisp();
    return d ? d->x() : notShown;
}

double SelPolyPoint::yMidDisp() const
{
    const auto d = pointDisp();
    return d ? d->y() : notShown;
}

double SelPolyPoint::xPointValue() const
{
    return point_ ? point_->x() : noPointValue;
}

double SelPolyPoint::yPointValue() const
{
    return point_ ? point_->y() : noPointValue;
}

void SelPolyPoint::moveToDisp(double x, double y)
{
    PartSelection* o = owner();
    auto* path = o ? dynamic_cast<Path*>(o->part().get()) : nullptr;
    if (!path || !point_)
        return;
    path->setPointDisp(*point_, x, y);
    o->repage();
}

void SelPolyPoint::moveToFormMID(double x, double y, bool)
{
    // Writes into the path's own point object. The last argument is ignored, as a single point has
    // no ratio to keep.
    if (point_)
        point_->xy(x, y);
}

void SelPolyPoint::moveByForm(double dx, double dy, bool keepAspect)
{
    // Passing false skips repaintFX_PRE, which the frame handles ask for. The target is the
    // point's present value plus the step, so 20 moved by 5 becomes 25.
    typedMove(false, [&] {
        if (point_)
            moveToFormMID(point_->x() + dx, point_->y() + dy, keepAspect);
    });
}

void SelPolyPoint::moveToForm(double x, double y, bool keepAspect)
{
    typedMove(false, [&] { moveToFormMID(x, y, keepAspect); });
}

void SelPolyPoint::takeFocus()
{
    if (AbsConsole* c = console())
        c->loadPointEditors();
}

void SelPolyPoint::loseFocus()
{
    if (AbsConsole* c = console())
        c->unloadEditors();
}

} // namespace varnel
