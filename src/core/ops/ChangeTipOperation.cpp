/*
 * Exchanges one tool state for another and back, looking the tool up on each run from the state
 * left, so without that state or its tool neither direction does anything. Marking is left to the
 * state objects themselves.
 */
#include "ops/ChangeTipOperation.h"

#include "select/Tooltip.h"
#include "tools/Tool.h"

namespace varnel {

// The base copies tip before left_ takes it over, since bases are initialised ahead of members.
ChangeTipOperation::ChangeTipOperation(std::shared_ptr<Tooltip> tip, std::shared_ptr<Tooltip> newTip)
    : ViewOperation(tip)
    , left_(std::move(tip))
    , new_(std::move(newTip))
{
}

Tool* ChangeTipOperation::runningTool() const
{
    return left_ ? left_->tool() : nullptr;
}

void ChangeTipOperation::repaintFX_PRE()
{
    if (left_)
        left_->repaint(bookPanel());
}

void ChangeTipOperation::repaintFX_POST()
{
    if (new_)
        new_->repaint(bookPanel());
}

void ChangeTipOperation::midExec()
{
    Tool* tool = runningTool();
    if (!tool)
        return;
    tool->pop();
    if (new_)
        tool->push(new_);
}

void ChangeTipOperation::midUndo()
{
    Tool* tool = runningTool();
    if (!tool || !left_)
        return;
    tool->pop();
    tool->push(left_);
    left_->repaint();
}

void ChangeTipOperation::printChildren(TabbedStream& stream) const
{
    stream.level += 3;
    if (left_)
        left_->print(stream);
    if (new_)
        new_->print(stream);
    stream.level -= 3;
}

} // namespace varnel
