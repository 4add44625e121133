/*
 * Runs a list of commands as one, forward on exec and redo and in the chosen direction on undo.
 * The first class walks the children and marks its stored selections; the second wraps one such
 * composite and puts its own marking, painting and refresh around each run. Children run in the
 * order they were added, so a later step can rely on what an earlier one did.
 */
#include "ops/CompositeOperation.h"

#include "doc/DocElement.h"
#include "ui/AbsAppBookPanel.h"

namespace varnel {

CompositeOperation::CompositeOperation(std::shared_ptr<TooltipI> tip)
    : AbsTipOperation(std::move(tip))
{
}

void CompositeOperation::add(std::shared_ptr<Operation> child)
{
    if (!child)
        return;
    children_.append(std::move(child));
    // Raised together with the append, so the loops up to count_ stay inside the list.
    ++count_;
}

void CompositeOperation::preSelections(std::shared_ptr<DocElement> first, std::shared_ptr<DocElement> second)
{
    preSelection1_ = std::move(first);
    preSelection2_ = std::move(second);
}

void CompositeOperation::postSelections(std::shared_ptr<DocElement> first, std::shared_ptr<DocElement> second)
{
    postSelection1_ = std::move(first);
    postSelection2_ = std::move(second);
}

// A child is held locally while it runs, so a step that drops the last other owner of its
// command cannot end it midway.
void CompositeOperation::midExec()
{
    for (int32_t i = 0; i < count_; ++i) {
        const std::shared_ptr<Operation> child = children_[i];
        child->midExec();
    }
}

void CompositeOperation::midRedo()
{
    // The children's paints wait for the composite's own, after every child has run.
    const AbsAppBookPanel::PaintHold hold(bookPanel());
    for (int32_t i = 0; i < count_; ++i) {
        const std::shared_ptr<Operation> child = children_[i];
        child->redo();
    }
}

void CompositeOperation::midUndo()
{
    if (forwardUndo_) {
        for (int32_t i = 0; i < count_; ++i) {
            const std::shared_ptr<Operation> child = children_[i];
            child->midUndo();
        }
    } else {
        // With three children the indexes run 2, 1, 0, so each child is undone with the later ones
        // already taken back.
        for (int32_t i = count_ - 1; i >= 0; --i) {
            const std::shared_ptr<Operation> child = children_[i];
            child->midUndo();
        }
    }
}

void CompositeOperation::repaintFX_PRE()
{
    repaintInto(preSelection1_, preSelection2_);
}

void CompositeOperation::repaintFX_POST()
{
    repaintInto(postSelection1_, postSelection2_);
}

void CompositeOperation::repaintInto(const std::shared_ptr<DocElement>& first,
                                     const std::shared_ptr<DocElement>& second) const
{
    if (!first && !second)
        return;
    AbsAppBookPanel* panel = bookPanel();
    if (!panel)
        return;
    if (first)
        first->repaint(panel);
    if (second)
        second->repaint(panel);
}

void CompositeOperation::printChildren(TabbedStream& stream) const
{
    stream.level += 2;
    for (int32_t i = 0; i < count_; ++i)
        children_[i]->print(stream);
    stream.level -= 2;
}

QString CompositeOperation::shortName() const
{
    return forwardUndo_ ? QStringLiteral("CompositeOperation F") : QStringLiteral("CompositeOperation R");
}

CompositeOperationNew::CompositeOperationNew(std::shared_ptr<TooltipI> tip)
    : AbsTipOperation(std::move(tip))
{
}

void CompositeOperationNew::midExec()
{
    repaintFX_PRE();
    inner_->midExec();
    repaintFX_POST();
    drawFX();
    updateUiFX();
}

void CompositeOperationNew::midRedo()
{
    repaintFX_PRE();
    // The paint hold taken inside this call ends when it returns, so it does not keep back the
    // paint below.
    inner_->midRedo();
    repaintFX_POST();
    drawFX();
    updateUiFX();
}

void CompositeOperationNew::midUndo()
{
    // The marking order is reversed: the area as it stands now is marked first, the area given
    // back afterwards.
    repaintFX_POST();
    inner_->midUndo();
    repaintFX_PRE();
    drawFX();
    updateUiFX();
}

} // namespace varnel
