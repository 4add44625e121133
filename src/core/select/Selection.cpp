#include "select/Selection.h"

#include "select/MouseHandler.h"

namespace varnel {

void Selection::mousePressed(double x, double y, const CoreMouseEvent& event)
{
    Tool* t = ownTool();
    if (!t)
        return;
    // The switch pops this very state, which may have no other owner by then.
    std::shared_ptr<Tooltip> self = sharedTip();
    t->changeTipDefaultTipOp(self);
    // Looked up afresh: the switch changed it. The default state never hands the press back to
    // itself, which would repeat without end.
    std::shared_ptr<Tooltip> now = t->sharedCurrent();
    if (now && now.get() != this)
        now->mousePressed(x, y, event);
}

void Selection::mouseDragged(double x, double y, const CoreMouseEvent& event)
{
    // The handler may replace itself during the call.
    if (std::shared_ptr<MouseHandler> handler = mouseHandler_)
        handler->mouseDragged(x, y, event);
}

void Selection::mouseReleased(double x, double y, const CoreMouseEvent& event)
{
    if (std::shared_ptr<MouseHandler> handler = mouseHandler_)
        handler->mouseReleased(x, y, event);
}

} // namespace varnel
