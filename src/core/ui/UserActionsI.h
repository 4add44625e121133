#pragma once

#include <cstdint>

namespace varnel {

class AbsAppPackagePanel;
struct CoreKeyEvent;
struct CoreMouseEvent;

// The user-action facade as the input surfaces and the controls see it: every pointer event of a
// book view and every key of the main window goes through one of these calls, which pass it to
// the current tool state of the active view. The main window holds the one facade; tests record
// the calls.
class UserActionsI {
public:
    virtual ~UserActionsI() = default;

    virtual void mousePressedUA(double x, double y, const CoreMouseEvent& event) = 0;
    virtual void mouseDraggedUA(double x, double y, const CoreMouseEvent& event) = 0;
    virtual void mouseReleasedUA(double x, double y, const CoreMouseEvent& event) = 0;
    virtual void mouseClickedDoubleUA(double x, double y, const CoreMouseEvent& event) = 0;
    virtual void mouseClickedTripleUA(double x, double y, const CoreMouseEvent& event) = 0;
    virtual void keyPressedUA(const CoreKeyEvent& event) = 0;

    // --- what the controls call; nothing where a facade does not carry it out ---
    // The first change of a scroll-bar gesture: one recorded pan (axis 77 horizontal, any other
    // vertical); a later change of the same gesture moves that pan on.
    virtual void scroll(int32_t, int32_t) {}
    virtual void scrollContinue(int32_t, int32_t) {}
    // Shows another open package.
    virtual void activatePackPanelAction(AbsAppPackagePanel*) {}
    // The active view switches to the eighteen-page mode, one undoable step.
    virtual void eighteenPageModeAction() {}
    // The selection moves by (dx, dy), keeping its aspect when asked, one undoable step.
    virtual void pointRelativeEditorApplyPressed(double, double, bool) {}
};

} // namespace varnel
