#pragma once

#include "base/VnlObj.h"

namespace varnel {

class AbsGraphicContext;
class Tool;
class Tooltip;
struct CoreMouseEvent;

// Base of the press handlers: a selection state that accepts a press makes one and keeps it as
// its current mouse handler, then hands it the drags and the release of that press. A handler
// that paints (the rubber band) is asked to while the press lasts and keeps its own flag to paint
// nothing once the drag is over.
//
// The state owns the handler, so its links back (owner, origin state, tool) are plain. The state
// that makes a handler sets its tool and owner; a handler that hands itself on to a state it makes
// current (the text handler) sets owner then and keeps the state it came from as originState.
// Handlers carry no object id.
class MouseHandler : public VnlObj {
public:
    Tooltip* owner() const { return owner_; }
    void owner(Tooltip* state) { owner_ = state; }
    Tooltip* originState() const { return originState_; }
    void originState(Tooltip* state) { originState_ = state; }
    Tool* tool() const { return tool_; }
    void tool(Tool* t) { tool_ = t; }

    virtual void mouseDragged(double x, double y, const CoreMouseEvent& event) = 0;
    virtual void mouseReleased(double x, double y, const CoreMouseEvent& event) = 0;
    virtual void paintSelf(AbsGraphicContext&) {}

protected:
    MouseHandler() = default;

private:
    Tooltip* owner_ = nullptr;
    Tooltip* originState_ = nullptr;
    Tool* tool_ = nullptr;
};

} // namespace varnel
