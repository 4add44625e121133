#pragma once

#include <memory>

namespace varnel {

class AbsAppBookPanel;
class ToolI;

// What a command needs of the tool or selection state that built it (its tip): the way to the
// view's tool. The tool states implement it; command tests use recording doubles. Implementers
// derive from it virtually, so that a state that is also a marquee holds one TooltipI.
class TooltipI {
public:
    virtual ~TooltipI() = default;

    // The state's own tool, else its parent state's; none while the state is in no tool.
    virtual ToolI* tool() const = 0;
};

// What a command needs of the per-view tool: the book panel it repaints and the two state
// switches that undo and redo rely on.
class ToolI {
public:
    virtual ~ToolI() = default;

    // The book panel of the tool's view adapter, looked up anew on every call; none while the
    // adapter is in no panel.
    virtual AbsAppBookPanel* bookPanel() const = 0;
    // Leaves the current state; the default book selection becomes current.
    virtual void pop() = 0;
    // Nothing when tip is already current; else leaves the current state and makes tip current.
    // The tool then holds tip, so a state that only a command still held becomes live again.
    virtual void replaceWith(std::shared_ptr<TooltipI> tip) = 0;
};

// The multi-part selection as a tip: it also tells whether any part selection is left in it.
class MarqueeI : public virtual TooltipI {
public:
    virtual bool holdsPartSelection() const = 0;
};

} // namespace varnel
