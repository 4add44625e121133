/*
 * Maps a rectangular element to display, form and page coordinates, and uses those mappings to
 * paint, repaint and hit-test it. A stack request climbs the parents to a root and adds transforms
 * on the way back, so a chain without a root yields null and the callers give up quietly. Painting
 * instead pushes and pops on the graphic context's own stack, and each push must be undone before
 * the siblings are painted. The boundary supplies the geometry throughout, and its owner link has
 * to follow it through replacement, cloning and loading.
 */
#include "doc/Block.h"

#include "base/Numeric.h"
#include "draw/AbsGraphicContext.h"
#include "geom/DisplayRound.h"
#include "geom/Transform.h"
#include "text/PadTokens.h"
#include "text/VisibleLine.h"
#include "ui/AbsAppBookPanel.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

std::shared_ptr<RectDouble> roundedForRepaint(const AbsRect& r)
{
    // Each edge is rounded by itself, so the width of the result can differ from the rounded
    // width.
    return RectDouble::make(
        snapDisplayUnit(r.x()), snapDisplayUnit(r.y()), snapDisplayUnit(r.x2()), snapDisplayUnit(r.y2()));
}

// NaN counts as empty: nothing is painted where the area is not a number.
bool hasArea(const AbsRect& r)
{
    return r.w() > 0 && r.h() > 0;
}

} // namespace

Block::Block()
    : boundary_(std::make_shared<RectBoundary>(this))
{
}

Block::Block(std::shared_ptr<Boundary> own)
    : boundary_(std::move(own))
{
    if (boundary_)
        boundary_->parent(this);
}

Block::~Block()
{
    // A boundary kept elsewhere (by an undo step) must not name a dead block as its owner.
    if (boundary_ && boundary_->parent() == this)
        boundary_->parent(nullptr);
}

void Block::boundary(std::shared_ptr<Boundary> b)
{
    // Most methods use boundary_ without a test, so a null must not replace the rectangle already
    // there.
    if (!b)
        return;
    boundary_ = std::move(b);
    boundary_->parent(this);
}

Block* Block::parentBlock() const
{
    // A parent that is no Block gives null as well, which ends the climb of the stack requests.
    return dynamic_cast<Block*>(parent());
}

VnlColor Block::fillColor() const
{
    static const VnlColor lightGrey(220, 220, 220, 255);
    return lightGrey;
}

VnlColor Block::fillColorAlpha() const
{
    const VnlColor c = fillColor();
    // An opacity of 0.5 gives 127.5 and so alpha 127. This alpha replaces the one fillColor()
    // carries.
    const int alpha = std::clamp(saturatingToInt(opacity() * 255), 0, 255);
    return VnlColor(c.red(), c.green(), c.blue(), alpha);
}

std::shared_ptr<RectDouble> Block::rect() const
{
    const auto r = boundary_->rect();
    return RectDouble::make(r->x(), r->y(), r->x2(), r->y2());
}

std::unique_ptr<MatrixStack> Block::stackDispYesRotation()
{
    // For a block B in A below the root the order is root child, A self, A child, B self. Each
    // transform works in the coordinates set up before it, so the order cannot be changed.
    Block* p = parentBlock();
    auto s = p ? p->stackDispYesRotation() : nullptr;
    if (!s)
        return nullptr;
    p->setTransformChild(*s);
    setTransformSelf(*s);
    return s;
}

std::unique_ptr<MatrixStack> Block::stackFormYesRotation()
{
    Block* p = parentBlock();
    auto s = p ? p->stackFormYesRotation() : nullptr;
    if (!s)
        return nullptr;
    p->setTransformChild(*s);
    setTransformSelf(*s);
    return s;
}

std::unique_ptr<MatrixStack> Block::stackPage()
{
    Block* p = parentBlock();
    auto s = p ? p->stackPage() : nullptr;
    if (!s)
        return nullptr;
    // The page's own child translation is skipped, so results are relative to the page. No
    // setTransformSelf is called at any level, which keeps rotations out.
    if (!p->isPage())
        p->setTransformChild(*s);
    return s;
}

std::unique_ptr<MatrixStack> Block::stackDispNoRotation()
{
    Block* p = parentBlock();
    // Starts from the parent's stack with rotation, so the rotations of the ancestors still apply;
    // only this block's own self transform is missing.
    auto s = p ? p->stackDispYesRotation() : nullptr;
    if (!s)
        return nullptr;
    p->setTransformChild(*s);
    return s;
}

const Transform* Block::tranDisp() const
{
    const AbsAppBookPanel* panel = viewRoot();
    return panel ? panel->tranDisp() : nullptr;
}

void Block::repaint(AbsAppBookPanel* panel)
{
    if (!panel)
        return;
    // Transform and stack come from this block's own tree; panel merely receives the request.
    const Transform* tran = tranDisp();
    const auto stack = stackDispYesRotation();
    if (!tran || !stack)
        return;
    panel->repaint(*roundedForRepaint(*boundary_->rectOuterNormDispYesRotation(*tran, *stack)));
}

void Block::repaint()
{
    if (!viewRoot())
        return;
    const Transform* tran = tranDisp();
    const auto stack = stackDispYesRotation();
    if (!tran || !stack)
        return;
    // Goes to the overload for a rectangle, which rounds it and passes it to the view root.
    repaint(*boundary_->rectOuterNormDispYesRotation(*tran, *stack));
}

void Block::repaint(const RectDouble& rect)
{
    if (AbsAppBookPanel* panel = viewRoot())
        panel->repaint(*roundedForRepaint(rect));
}

void Block::paint(AbsGraphicContext& gc, const RectDouble& damaged)
{
    const AbsAppBookPanel* panel = viewRoot();
    if (!panel)
        return;
    const bool rotated = hasRotation();
    // Needed even without a rotation, since the damage tests below map both rectangles through
    // this matrix.
    const auto rotation = rotationMatrix(gc);
    if (rotated)
        gc.setPartRotation(rotation);

    auto outer = boundary_->rectOuterNormDispStacked(gc.tran(), gc.stack());
    // The outline aid widens a part by one unit on each side, so damage that touches just this rim
    // still gets it painted.
    if (panel->designAids().outline && isPart())
        outer = RectDouble::make(outer->x() - 1, outer->y() - 1, outer->x2() + 1, outer->y2() + 1);
    // The damaged area is upright, so a rotated block is compared by its bounding box: the test
    // may let through a block whose corners miss the damage, but does not drop one that meets it.
    const auto visible
        = damaged.intersection(*rotation->rectMaximal(outer->x(), outer->y(), outer->x2(), outer->y2()));
    if (!hasArea(*visible)) {
        // Every early return has to take back the rotation pushed above, or the siblings would be
        // painted with it.
        if (rotated)
            gc.popPartRotation();
        return;
    }
    paintSelf(gc, *visible);

    // A frame line as thick as the part leaves no inner area; its bounding box under a rotation
    // would have one, so it is tested before the rotation.
    const auto inner = boundary_->rectInnerNormDispStacked(gc.tran(), gc.stack());
    const auto childArea
        = visible->intersection(*rotation->rectMaximal(inner->x(), inner->y(), inner->x2(), inner->y2()));
    if (!hasArea(*inner) || !hasArea(*childArea)) {
        if (rotated)
            gc.popPartRotation();
        return;
    }
    const bool clip = clipChild();
    // The clip takes the unrotated inner rectangle, because the part rotation is already set on
    // the context.
    if (clip)
        gc.pushClip(shortName(), inner);
    paintChildren(gc, *childArea);
    // Reverse order of pushing: restoring the clip's saved state must not bring the rotation back
    // for the siblings painted next.
    if (clip)
        gc.popClip();
    if (rotated)
        gc.popPartRotation();
}

void Block::paintChildren(AbsGraphicContext& gc, const RectDouble& damaged)
{
    // Paired with resetTransformChild at the end; in between, the context's stack maps the
    // children's coordinates.
    gc.setTransformChild(*this);
    if (const auto* line = dynamic_cast<const VisibleLine*>(this)) {
        // A line's children are its tokens along their links from pad to pad: walking the links
        // spares a look-up in the container's store and a cast per token, which a view of many
        // small pages feels.
        for (AbsToken* t = line->leftPad(); t; t = t == line->rightPad() ? nullptr : t->nextTok())
            t->paint(gc, damaged);
    } else {
        // Children that are no DocElement cannot paint and are passed over.
        for (const auto& c : children()->iterator())
            if (auto* child = dynamic_cast<DocElement*>(c.get()))
                child->paint(gc, damaged);
    }
    gc.resetTransformChild(*this);
}

void Block::setTransformChild(MatrixStack& stack)
{
    // With the boundary at (30, 40), a child's point (5, 5) lands at (35, 45) in the coordinates
    // the boundary itself is given in.
    stack.translate(shortName(), boundary_->x(), boundary_->y());
}

void Block::setCloneValues(const CoreComponent& source)
{
    DocComposite::setCloneValues(source);
    // Cloned rather than shared, because a boundary has one owner link and the setter points it at
    // this block.
    if (const auto* s = dynamic_cast<const Block*>(&source))
        boundary(cloneAs<Boundary>(*s->boundary_));
}

void Block::postSerialize()
{
    DocComposite::postSerialize();
    // The owner link is restored first, so that the boundary's own postSerialize can already reach
    // its block.
    boundary_->parent(this);
    boundary_->postSerialize();
}

void Block::clear(AbsGraphicContext& gc)
{
    gc.fillRectDisp(*boundary_->rectInnerNormDispStacked(gc.tran(), gc.stack()), fillColorAlpha());
}

bool Block::containsDisp(double x, double y)
{
    // An element that is not shown has no stack and so contains no point.
    const auto stack = stackDispYesRotation();
    return stack && boundary_->contains(*stack, x, y);
}

bool Block::containsInverseForm(double x, double y, const Transform&, const MatrixStack& stack) const
{
    if (stack.isSingular())
        return false;
    const Matrix& m = stack.inverse();
    // Mapping the point back, instead of the rectangle forward, keeps the test exact under a
    // rotation, where a mapped rectangle would only be a bounding box.
    return rect()->contains(m.mapX(x, y), m.mapY(x, y));
}

std::shared_ptr<RectDouble> Block::rectMidderDisp()
{
    // The rectMidder methods share this pattern: build the stack, answer null without one, else
    // map the rectangle. They differ in the stack asked for and in how the mapped corners are
    // turned into a rectangle.
    const auto stack = stackDispYesRotation();
    return stack ? stack->rectProper(*rect()) : nullptr;
}

std::shared_ptr<RectDouble> Block::rectMidderDispNoRotation()
{
    const auto stack = stackDispNoRotation();
    return stack ? stack->rect(*boundary_->rect()) : nullptr;
}

std::shared_ptr<RectDouble> Block::rectMidderDispYesRotation()
{
    const auto stack = stackDispYesRotation();
    return stack ? stack->rectMaximal(*boundary_->rect()) : nullptr;
}

std::shared_ptr<RectDouble> Block::rectMidderForm()
{
    const auto stack = stackFormYesRotation();
    return stack ? stack->rectProper(*boundary_->rect()) : nullptr;
}

std::shared_ptr<RectDouble> Block::rectMidderFormYesRotation()
{
    const auto stack = stackFormYesRotation();
    return stack ? stack->rectMaximal(*boundary_->rect()) : nullptr;
}

bool Block::touchesDisp(double x, double y, double insideTolerance, double outsideTolerance,
    const Transform& tran, const MatrixStack& stack) const
{
    // The hit zone is a ring. With the outer edge at 0..100, the inner at 2..98, an inside
    // tolerance of 3 and an outside one of 1, it reaches from -1 to 5 on the left: at mid-height x
    // = 4 hits and x = 6 does not.
    const auto o = boundary_->rectOuterNormDispStacked(tran, stack);
    const auto i = boundary_->rectInnerNormDispStacked(tran, stack);
    const RectDouble outer(o->x() - outsideTolerance, o->y() - outsideTolerance, o->x2() + outsideTolerance,
        o->y2() + outsideTolerance);
    const RectDouble inner(i->x() + insideTolerance, i->y() + insideTolerance, i->x2() - insideTolerance,
        i->y2() - insideTolerance);
    return outer.contains(x, y) && !inner.contains(x, y);
}

double Block::xMid() const
{
    return boundary_->xMid();
}

double Block::yMid() const
{
    return boundary_->yMid();
}

void BlockForm::printBoundary(TabbedStream& stream) const
{
    if (!book())
        return;
    // Both mappings below start from this one rectangle, so the three printed boxes can be
    // compared directly.
    const auto r = rect();
    stream.write("[");
    stream.write(r->rectString());
    stream.write("]");
    if (!viewRoot())
        return;
    auto* self = const_cast<BlockForm*>(this); // the stack requests push through the tree's hooks
    if (const auto form = self->stackFormYesRotation()) {
        stream.write("[F");
        stream.write(form->rect(*r)->rectString());
        stream.write("]");
    }
    if (const auto disp = self->stackDispYesRotation()) {
        stream.write("[D");
        stream.write(disp->rect(*r)->rectString());
        stream.write("]");
    }
}

} // namespace varnel
