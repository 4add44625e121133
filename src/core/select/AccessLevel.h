#pragma once

#include "expr/Security.h"

#include <memory>

namespace varnel {

class AbsAppMainWindow;

// A main window that carries an access level answers it through this; the level is read afresh
// on every press, so a change of level acts on the next press.
class AccessLevelHostI {
public:
    virtual ~AccessLevelHostI() = default;
    virtual std::shared_ptr<AppSecurity> appSecurity() const = 0;
};

// The window's access level; "Full" for a window without one (the level the window installs).
std::shared_ptr<AppSecurity> accessLevelOf(const AbsAppMainWindow* window);

} // namespace varnel
