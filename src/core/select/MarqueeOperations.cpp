/*
 * Passes the primary role round the members of a marquee, or takes the primary member out, in a
 * form that undo and redo can replay. Cycling keeps just its step and looks the primary up afresh
 * on each run. The removal keeps what its first run found, so midUndo and midRedo rely on midExec
 * having run.
 */
#include "select/MarqueeOperations.h"

#include "ops/ToolInterfaces.h"

namespace varnel {

CyclePartOperation::CyclePartOperation(std::shared_ptr<MultiPartSelectionI> marquee, int32_t step)
    : MarqueeOperation(std::move(marquee))
    , step_(step)
{
}

void CyclePartOperation::cycle(int32_t d) const
{
    const auto& list = marquee().selections();
    const auto n = static_cast<int64_t>(list.size());
    if (n == 0)
        return;
    // If no member is the primary, i stays 0 and the step counts from the first.
    int64_t i = 0;
    const auto p = marquee().primary();
    for (int64_t j = 0; j < n; ++j)
        if (list.at(j) == p)
            i = j;
    // Wide arithmetic, so no step can overflow; the result lies in [0, n).
    const int64_t k = ((d + i) % n + n) % n;
    // With three members, the primary at 0 and a step of -1, k is (-1 % 3 + 3) % 3 = 2, the last
    // member.
    marquee().primary(list.at(k));
}

void CyclePartOperation::repaintFX_PRE()
{
    marquee().repaint(bookPanel());
}

UnselectActivePartOperation::UnselectActivePartOperation(std::shared_ptr<MultiPartSelectionI> marquee)
    : MarqueeOperation(std::move(marquee))
{
}

void UnselectActivePartOperation::midExec()
{
    removedSelection_ = marquee().primary();
    if (removedSelection_)
        marquee().removeSel(*removedSelection_);
    newPrimary_ = marquee().primary();
    if (marquee().holdsPartSelection()) {
        resultState_ = sharedMarquee();
    } else if (ToolI* tool = marquee().tool()) {
        tool->pop();
        resultState_ = tool->currentState();
    }
}

void UnselectActivePartOperation::midRedo()
{
    if (removedSelection_)
        marquee().removeSel(*removedSelection_);
    marquee().primary(newPrimary_);
    // Puts in the state recorded by midExec instead of popping the tool again.
    if (ToolI* tool = marquee().tool(); tool && resultState_)
        tool->replaceWith(resultState_);
}

void UnselectActivePartOperation::midUndo()
{
    if (ToolI* tool = marquee().tool())
        tool->replaceWith(sharedMarquee());
    if (removedSelection_)
        marquee().addSel(removedSelection_);
    marquee().primary(removedSelection_);
}

void UnselectActivePartOperation::repaintMarquee() const
{
    marquee().repaint(bookPanel());
}

} // namespace varnel
