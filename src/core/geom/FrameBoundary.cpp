/*
 * Turns a wrapped geometry and the owner's line thickness into the inner and outer rectangles of a
 * frame, and paints the frame line. Apart from the plain form inset, the thickness is first
 * snapped to display units through the matrix stack and brought back to a form width, half of
 * which moves each edge in or out. The stack passed in must already stand at the framed part's own
 * level. Parent, clone and deserialisation steps are repeated on the geometry so that both keep
 * the same parent.
 */
#include "geom/FrameBoundary.h"

#include "doc/DocElement.h"
#include "draw/AbsGraphicContext.h"
#include "geom/MatrixStack.h"
#include "geom/Transform.h"

namespace varnel {

namespace {

// Added to mapped coordinates: one left at 11.999999999998 by floating-point error ends just above
// 12, so cutting off its fraction gives 12, not 11.
constexpr double slack = 1e-11;

} // namespace

FrameBoundary::FrameBoundary(Node* owner, std::shared_ptr<Boundary> inner)
    : inner_(inner ? std::move(inner) : std::make_shared<RectBoundary>())
{
    // Reaches the geometry too, so inner_ must be set by now; the initialiser sees to that even
    // for a null argument.
    parent(owner);
}

void FrameBoundary::parent(Node* p)
{
    Boundary::parent(p);
    inner_->parent(p);
}

FrameBoundary::Edges FrameBoundary::edges() const
{
    // One rectangle for all four edges: a path's geometry finds its box anew for each edge.
    const auto r = inner_->rect();
    return Edges { r->x(), r->y(), r->x2(), r->y2() };
}

double FrameBoundary::lineThickness() const
{
    const auto* element = dynamic_cast<const DocElement*>(owner());
    return element ? element->lineThicknessPartInherited() : 0.0;
}

double FrameBoundary::normThicknessDisp(const Transform& tran, const MatrixStack& stack) const
{
    return stack.normThicknessFormToDisp(lineThickness(), tran.minThicknessDisp);
}

double FrameBoundary::normThicknessForm(const Transform& tran, const MatrixStack& stack) const
{
    return stack.normThicknessFormToForm(lineThickness(), tran.minThicknessDisp);
}

std::shared_ptr<RectDouble> FrameBoundary::rectInnerFormNotStacked() const
{
    const double h = lineThickness() * factor_;
    const auto r = inner_->rect();
    return RectDouble::make(r->x() + h, r->y() + h, r->x2() - h, r->y2() - h);
}

std::shared_ptr<RectDouble> FrameBoundary::rectInnerNormFormNotStacked(
    const Transform& tran, const MatrixStack& stack) const
{
    // A thickness of 0.5 at scale 1 with minimum 0 is raised to 1 display unit, so hn is 0.5 and
    // edges 10 and 50 become 10.5 and 49.5.
    const double hn = normThicknessForm(tran, stack) / 2.0;
    const Edges e = edges();
    return RectDouble::make(e.x + hn, e.y + hn, e.x2 - hn, e.y2 - hn);
}

std::shared_ptr<RectDouble> FrameBoundary::rectOuterNormFormNotStacked(
    const Transform& tran, const MatrixStack& stack) const
{
    const double hn = normThicknessForm(tran, stack) / 2.0;
    const Edges e = edges();
    return RectDouble::make(e.x - hn, e.y - hn, e.x2 + hn, e.y2 + hn);
}

std::shared_ptr<RectDouble> FrameBoundary::rectOuterNormDispStacked(
    const Transform& tran, const MatrixStack& stack) const
{
    const double hn = normThicknessForm(tran, stack) / 2.0;
    const Edges e = edges();
    const Matrix& m = stack.cumulative();
    // Only two opposite corners get mapped, which is enough for scaling and moving; under a
    // rotation use rectOuterNormDispYesRotation, which boxes all four.
    const double x1 = e.x - hn, y1 = e.y - hn, x2 = e.x2 + hn, y2 = e.y2 + hn;
    return RectDouble::make(
        m.mapX(x1, y1) + slack, m.mapY(x1, y1) + slack, m.mapX(x2, y2) + slack, m.mapY(x2, y2) + slack);
}

std::shared_ptr<RectDouble> FrameBoundary::rectOuterNormDispYesRotation(
    const Transform& tran, const MatrixStack& stack) const
{
    const double hn = normThicknessForm(tran, stack) / 2.0;
    const Edges e = edges();
    return stack.cumulative().rectMaximal(e.x - hn, e.y - hn, e.x2 + hn, e.y2 + hn);
}

InnerAndOuterRectPair FrameBoundary::rectInnerAndOuterNormDisp(
    const Transform& tran, const MatrixStack& stack) const
{
    auto outer = rectOuterNormDispStacked(tran, stack);
    const double td = normThicknessDisp(tran, stack);
    // The whole thickness comes off, not half, because outer already lies half a line outside the
    // centre line.
    auto inner = RectDouble::make(outer->x() + td, outer->y() + td, outer->x2() - td, outer->y2() - td);
    return { std::move(inner), std::move(outer) };
}

std::shared_ptr<RectDouble> FrameBoundary::rectInnerNormDispStacked(
    const Transform& tran, const MatrixStack& stack) const
{
    return rectInnerAndOuterNormDisp(tran, stack).inner;
}

void FrameBoundary::paintSelf(AbsGraphicContext& gc, const RectDouble&, const VnlColor& lineColor) const
{
    // The normalised thickness cannot replace this test: with a minimum of 0 it raises a thickness
    // of 0 to one display unit.
    if (!(lineThickness() > 0.0))
        return;
    const double td = normThicknessDisp(gc.tran(), gc.stack());
    if (!(td > 0.0))
        return;
    gc.drawRectFrameDisp(td, *gc.stack().rect(*inner_->rect()), lineColor);
}

void FrameBoundary::copyValuesFrom(const Boundary& other)
{
    // Unwraps the other frame, since a PathBoundary ignores any source that is not itself a
    // PathBoundary.
    if (const auto* frame = dynamic_cast<const FrameBoundary*>(&other))
        inner_->copyValuesFrom(*frame->inner_);
    else
        inner_->copyValuesFrom(other);
}

std::shared_ptr<CoreComponent> FrameBoundary::newClone() const
{
    return std::make_shared<FrameBoundary>(nullptr, nullptr);
}

void FrameBoundary::setCloneValues(const CoreComponent& source)
{
    Boundary::setCloneValues(source);
    const auto* s = dynamic_cast<const FrameBoundary*>(&source);
    if (!s)
        return;
    if (auto copy = cloneAs<Boundary>(*s->inner_)) {
        inner_ = std::move(copy);
        inner_->parent(parent());
    }
}

void FrameBoundary::postSerialize()
{
    Boundary::postSerialize();
    // The geometry gets its parent before its own postSerialize runs.
    inner_->parent(parent());
    inner_->postSerialize();
}

} // namespace varnel
