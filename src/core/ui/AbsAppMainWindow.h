#pragma once

namespace varnel {

class UserActionsI;

// The main window as the core sees it: only what core objects ask of it. The interface layer
// carries it out; core tests use fakes.
class AbsAppMainWindow {
public:
    virtual ~AbsAppMainWindow() = default;

    // True when the window has its root panel and that panel holds at least one open package
    // panel; false otherwise, also before the root panel exists. Changes nothing.
    virtual bool bookOpen() const = 0;
    // Refreshes the whole window: title, every command's enabled state and shown value, the
    // console and the window menu.
    virtual void updateUI() = 0;
    // The window's one user-action facade, through which the input surfaces hand on every
    // pointer and key event; none while the window has none (nothing is then handed on).
    virtual UserActionsI* userActions() { return nullptr; }
};

} // namespace varnel
