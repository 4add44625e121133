#pragma once

namespace varnel {

struct CoreKeyEvent;
struct CoreMouseEvent;

// The user-action facade as the input surfaces see it: every pointer event of a book view and
// every key of the main window goes through one of these calls, which pass it to the current
// tool state of the active view. The main window holds the one facade; tests record the calls.
class UserActionsI {
public:
    virtual ~UserActionsI() = default;

    virtual void mousePressedUA(double x, double y, const CoreMouseEvent& event) = 0;
    virtual void mouseDraggedUA(double x, double y, const CoreMouseEvent& event) = 0;
    virtual void mouseReleasedUA(double x, double y, const CoreMouseEvent& event) = 0;
    virtual void mouseClickedDoubleUA(double x, double y, const CoreMouseEvent& event) = 0;
    virtual void mouseClickedTripleUA(double x, double y, const CoreMouseEvent& event) = 0;
    virtual void keyPressedUA(const CoreKeyEvent& event) = 0;
};

} // namespace varnel
