/*
 * Gives stored and computed boundaries their common arithmetic. The mapping, hit and print methods
 * read the edges through rect(), so they work for both kinds, while the middle moves go through
 * the edge setters. Stored edges live in one RectDouble, and the code that replaces it skips a
 * null.
 */
#include "geom/Boundary.h"

#include "doc/Block.h"
#include "geom/MatrixStack.h"

namespace varnel {

Block* Boundary::blockOwner() const
{
    return dynamic_cast<Block*>(owner());
}

std::shared_ptr<RectDouble> Boundary::rectInnerNormDispStacked(
    const Transform&, const MatrixStack& stack) const
{
    return stack.rectProper(*rect());
}

std::shared_ptr<RectDouble> Boundary::rectOuterNormDispStacked(
    const Transform&, const MatrixStack& stack) const
{
    return stack.rectProper(*rect());
}

std::shared_ptr<RectDouble> Boundary::rectOuterNormDispYesRotation(
    const Transform&, const MatrixStack& stack) const
{
    return stack.rectMaximal(*rect());
}

bool Boundary::contains(const MatrixStack& stack, double px, double py) const
{
    return stack.rectProper(*rect())->contains(px, py);
}

void Boundary::xMid(double m)
{
    // The shift is taken before either edge changes, since xMid() reads both: edges 10 and 30 with
    // m = 50 give d = 30, then 40 and 60.
    const double d = m - xMid();
    x(x() + d);
    x2(x2() + d);
}

void Boundary::yMid(double m)
{
    const double d = m - yMid();
    y(y() + d);
    y2(y2() + d);
}

void Boundary::printBoundary(TabbedStream& stream) const
{
    // One rectangle serves all the texts, so a derived boundary is computed once and the mapped
    // forms describe the same edges.
    const auto r = rect();
    stream.write("[");
    stream.write(r->rectString());
    stream.write("]");
    Node* o = owner();
    if (!o || !o->hasFormBoundary())
        return;
    stream.write("[F");
    Block* block = blockOwner();
    if (!block)
        return;
    // A block outside every view has no stacks: the mapped forms stop there.
    const auto form = block->stackFormYesRotation();
    if (!form)
        return;
    stream.write(form->rectNotProper(*r)->rectString());
    stream.write("]");
    if (!block->viewRoot())
        return;
    const auto disp = block->stackDispYesRotation();
    if (!disp)
        return;
    stream.write("[D");
    stream.write(disp->rectNotProper(*r)->rectString());
    stream.write("]");
}

AbsRectBoundary::AbsRectBoundary(Node* owner, double x, double y, double x2, double y2)
    : rect_(RectDouble::make(x, y, x2, y2))
{
    parent(owner);
}

void AbsRectBoundary::copyValuesFrom(const Boundary& other)
{
    x(other.x());
    y(other.y());
    x2(other.x2());
    y2(other.y2());
}

void AbsRectBoundary::moveBy(double dx, double dy)
{
    x(x() + dx);
    y(y() + dy);
    x2(x2() + dx);
    y2(y2() + dy);
}

void AbsRectBoundary::rect(std::shared_ptr<RectDouble> r)
{
    // Null is skipped because the edge accessors dereference rect_ unchecked.
    if (r)
        rect_ = std::move(r);
}

void AbsRectBoundary::setCloneValues(const CoreComponent& source)
{
    Boundary::setCloneValues(source);
    // A source of another kind, or a clone that comes back null, leaves the current rectangle in
    // place.
    if (const auto* s = dynamic_cast<const AbsRectBoundary*>(&source))
        if (auto copy = cloneAs<RectDouble>(*s->rect_))
            rect_ = std::move(copy);
}

std::shared_ptr<RectDouble> DerivedRectBoundary::rect() const
{
    // The locals fix the order of the reads; C++ leaves the order of evaluating call arguments
    // unspecified.
    const double l = x();
    const double t = y();
    const double r = x2();
    const double b = y2();
    return RectDouble::make(l, t, r, b);
}

} // namespace varnel
