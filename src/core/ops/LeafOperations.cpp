/*
 * Small steps that forward one call to the target they hold: a repaint, a cache refresh or a text
 * reflow. The constructor used decides whether that target is a document element or a text target,
 * and midExec tries the element first. The marquee step acts on the tool instead, popping its
 * state and putting it back on undo.
 */
#include "ops/LeafOperations.h"

#include "doc/DocElement.h"
#include "ops/TextTipI.h"
#include "ops/ToolInterfaces.h"
#include "text/TextSelectionI.h"

namespace varnel {

AbsTargetStep::AbsTargetStep(std::shared_ptr<TooltipI> tip, std::shared_ptr<DocElement> target)
    : AbsTipOperation(std::move(tip))
    , target_(std::move(target))
{
}

AbsTargetStep::AbsTargetStep(std::shared_ptr<TooltipI> tip, std::shared_ptr<TextStepTargetI> target)
    : AbsTipOperation(std::move(tip))
    , textTarget_(std::move(target))
{
}

void RepaintOperation::midExec()
{
    if (DocElement* t = target())
        t->repaint();
    else if (TextStepTargetI* t = textTarget())
        t->repaint();
}

// With a text target this step does nothing, because only an element is asked to refresh its
// cache.
void CacheOperation::midExec()
{
    if (DocElement* t = target())
        t->cachePropagate();
}

void ShiftOperation::midExec()
{
    // The cast gives null when the tip is missing or is no text selection; the element is reflowed
    // either way.
    if (DocElement* t = target())
        t->shift33(dynamic_cast<TextSelectionI*>(tip().get()));
    else if (TextStepTargetI* t = textTarget())
        t->shift33();
}

// The base is built before the member, so it copies the pointer before the move empties the
// parameter.
PopMarqueeIfNecessaryOperation::PopMarqueeIfNecessaryOperation(std::shared_ptr<MarqueeI> marquee)
    : AbsTipOperation(marquee)
    , marquee_(std::move(marquee))
{
}

void PopMarqueeIfNecessaryOperation::midExec()
{
    if (!marquee_ || marquee_->holdsPartSelection())
        return;
    if (ToolI* tool = marquee_->tool())
        tool->pop();
}

void PopMarqueeIfNecessaryOperation::midUndo()
{
    if (!marquee_)
        return;
    if (ToolI* tool = marquee_->tool())
        tool->replaceWith(marquee_);
}

} // namespace varnel
