/*
 * Finds a window's access level by a cast; a null window, a non-host or a null answer gives full
 * access.
 */
#include "select/AccessLevel.h"

#include "ui/AbsAppMainWindow.h"

namespace varnel {

std::shared_ptr<AppSecurity> accessLevelOf(const AbsAppMainWindow* window)
{
    if (const auto* host = dynamic_cast<const AccessLevelHostI*>(window))
        if (auto level = host->appSecurity())
            return level;
    return AppSecurity::full();
}

} // namespace varnel
