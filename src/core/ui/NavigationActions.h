#pragma once

#include <cstdint>
#include <memory>

namespace varnel {

class AbsAppMainWindow;
class AbsPanOperation;
class Tooltip;

// The part of the user-action facade that moves the active view: scroll-bar gestures and the
// re-fit after a resize. The main window's facade holds one and forwards to it; every call looks
// up the current state of the active adapter's tool afresh and does nothing without one.
class NavigationActions final {
public:
    explicit NavigationActions(AbsAppMainWindow& window)
        : window_(window)
    {
    }

    // The current state of the tool of the window's active adapter; none without one.
    Tooltip* tooltip() const;

    // The first change of a scroll-bar gesture: one recorded pan of the active view (code 77 the
    // horizontal bar, any other the vertical one).
    void scroll(int32_t value, int32_t code);
    // A later change of the same gesture moves the pan its first change recorded, unrecorded,
    // but only while that pan is still the undo list's current step; otherwise (the state or
    // the list changed during the gesture) the value counts as a first change.
    void scrollContinue(int32_t value, int32_t code);
    // The unrecorded re-fit of the active view after the window changed width (height).
    void windowResizedWidth();
    void windowResizedHeight();

private:
    static constexpr int32_t horizontalCode = 77;

    AbsAppMainWindow& window_;
    std::weak_ptr<AbsPanOperation> gestureX_;
    std::weak_ptr<AbsPanOperation> gestureY_;
};

} // namespace varnel
