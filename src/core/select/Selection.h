#pragma once

#include "select/Tooltip.h"

#include <memory>

namespace varnel {

class MouseHandler;

// Base of every selection state. A selection state holds the handler of the latest press it
// accepted (replaced by the next press, kept after the release) and hands it the drags and the
// release. A press that a selection state does not take itself ends the selection: one recorded
// switch to the default state, which then gets the very same press as if it had been current
// from the start.
class Selection : public Tooltip {
public:
    bool isSelectionTool() const override { return true; }
    // The press re-dispatch.
    void mousePressed(double x, double y, const CoreMouseEvent& event) override;
    // To the current mouse handler; nothing without one.
    void mouseDragged(double x, double y, const CoreMouseEvent& event) override;
    void mouseReleased(double x, double y, const CoreMouseEvent& event) override;
    // A state that takes the focus repaints its marks.
    void takeFocus() override { repaint(); }

    MouseHandler* mouseHandler() const { return mouseHandler_.get(); }
    // The press a state accepted: the handler replaces the previous one.
    void mouseHandler(std::shared_ptr<MouseHandler> handler) { mouseHandler_ = std::move(handler); }

protected:
    Selection() = default;

private:
    std::shared_ptr<MouseHandler> mouseHandler_;
};

} // namespace varnel
