#pragma once

#include <cstdint>

namespace varnel {

class AbsAppBookPanel;
class AbsAppPackagePanel;
struct CoreKeyEvent;
struct CoreMouseEvent;

// The user-action facade as the input surfaces see it: every pointer event of a book view, every
// key of the main window, every scroll-bar gesture and every change of book tab goes through one
// of these calls, which pass it to the current tool state of the active view. The main window
// holds the one facade; tests record the calls.
class UserActionsI {
public:
    virtual ~UserActionsI() = default;

    virtual void mousePressedUA(double x, double y, const CoreMouseEvent& event) = 0;
    virtual void mouseDraggedUA(double x, double y, const CoreMouseEvent& event) = 0;
    virtual void mouseReleasedUA(double x, double y, const CoreMouseEvent& event) = 0;
    // A click of one press: no state acts on it.
    virtual void mouseClickedSingleUA(double x, double y, const CoreMouseEvent& event) = 0;
    virtual void mouseClickedDoubleUA(double x, double y, const CoreMouseEvent& event) = 0;
    virtual void mouseClickedTripleUA(double x, double y, const CoreMouseEvent& event) = 0;
    virtual void keyPressedUA(const CoreKeyEvent& event) = 0;
    // The first change of a scroll-bar gesture (code 77 the horizontal bar, any other the
    // vertical one), and every later change of the same gesture.
    virtual void scroll(int32_t value, int32_t code) = 0;
    virtual void scrollContinue(int32_t value, int32_t code) = 0;
    // The book tab of bookPanel was chosen in packPanel.
    virtual void activateBookAction(AbsAppPackagePanel* packPanel, AbsAppBookPanel* bookPanel) = 0;

    // --- what the controls call besides; nothing where a facade does not carry it out ---
    // Shows another open package.
    virtual void activatePackPanelAction(AbsAppPackagePanel*) {}
    // The active view switches to the eighteen-page mode, one undoable step.
    virtual void eighteenPageModeAction() {}
    // The selection moves by (dx, dy), keeping its aspect when asked, one undoable step.
    virtual void pointRelativeEditorApplyPressed(double, double, bool) {}
};

} // namespace varnel
