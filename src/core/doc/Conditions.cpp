/*
 * Answers yes-or-no questions about one document element, for searches to combine. The geometric
 * kinds first narrow the element to a block and then compare its boundary, mapped through the
 * matrix stack, with the point or rectangle fixed at construction, while the other kinds ask the
 * element itself. The And and Or kinds pass the same arguments on to their operands, so conditions
 * nest into trees.
 */
#include "doc/Conditions.h"

#include "doc/Block.h"

namespace varnel {

namespace {

// Null in gives null out, since dynamic_cast accepts a null pointer; callers therefore test only
// the result.
Block* asBlock(DocElement* e)
{
    return dynamic_cast<Block*>(e);
}

} // namespace

AndCondition::AndCondition(std::shared_ptr<const Condition> a, std::shared_ptr<const Condition> b)
    : a_(std::move(a))
    , b_(std::move(b))
{
}

bool AndCondition::value(DocElement* e) const
{
    // A missing operand makes the whole condition false, and b is not asked once a has failed.
    return a_ && b_ && a_->value(e) && b_->value(e);
}

bool AndCondition::value(DocElement* e, const Transform& tran, MatrixStack& stack) const
{
    return a_ && b_ && a_->value(e, tran, stack) && b_->value(e, tran, stack);
}

OrCondition::OrCondition(std::shared_ptr<const Condition> a, std::shared_ptr<const Condition> b)
    : a_(std::move(a))
    , b_(std::move(b))
{
}

bool OrCondition::value(DocElement* e) const
{
    // A missing operand counts as false here, so the other one decides alone.
    return (a_ && a_->value(e)) || (b_ && b_->value(e));
}

bool OrCondition::value(DocElement* e, const Transform& tran, MatrixStack& stack) const
{
    return (a_ && a_->value(e, tran, stack)) || (b_ && b_->value(e, tran, stack));
}

bool ContainsCondition::value(DocElement* e, const Transform&, MatrixStack& stack) const
{
    const Block* block = asBlock(e);
    return block && block->boundary()->contains(stack, x_, y_);
}

bool ContainsInverseFormCondition::value(DocElement* e, const Transform& tran, MatrixStack& stack) const
{
    const Block* block = asBlock(e);
    return block && block->containsInverseForm(x_, y_, tran, stack);
}

bool DepthCondition::value(DocElement* e) const
{
    return e && e->depth() <= max_;
}

bool EnclosesCondition::value(DocElement* e, const Transform& tran, MatrixStack& stack) const
{
    const Block* block = asBlock(e);
    if (!block)
        return false;
    // Edges may coincide: with rect_ from 0 to 100 across, an outer rectangle from 0 to 100 passes
    // and one ending at 100.5 fails.
    const auto outer = block->boundary()->rectOuterNormDispStacked(tran, stack);
    return rect_.x() <= outer->x() && rect_.y() <= outer->y() && outer->x2() <= rect_.x2()
        && outer->y2() <= rect_.y2();
}

bool IdCondition::value(DocElement* e) const
{
    const auto* cell = dynamic_cast<const IdentifiedCell*>(e);
    if (!cell)
        return false;
    // A cell without an identifier matches nothing, not even an empty id_.
    const auto id = cell->cellIdentifier();
    return id && *id == id_;
}

bool IntersectsCondition::value(DocElement* e, const Transform& tran, MatrixStack& stack) const
{
    const Block* block = asBlock(e);
    if (!block)
        return false;
    const auto common = block->boundary()->rectOuterNormDispStacked(tran, stack)->intersection(rect_);
    // Sharing an edge is not enough: spans 0 to 10 and 10 to 20 have a common width of 0.
    return common->w() > 0 && common->h() > 0;
}

bool PartCondition::value(DocElement* e) const
{
    // A page answers isPart for its own sake (its outline grows like a part's), but the part
    // searches never pick a page: a page found by a band would hide every part on it.
    return e && e->isPart() && !e->isPage();
}

bool TextCondition::value(DocElement* e) const
{
    return e && e->isToken();
}

bool TouchesCondition::value(DocElement* e, const Transform& tran, MatrixStack& stack) const
{
    const Block* block = asBlock(e);
    return block && block->touchesDisp(x_, y_, insideTolerance_, outsideTolerance_, tran, stack);
}

} // namespace varnel
