#pragma once

#include <cstdint>

namespace varnel {

// The font replacement dialog as the console's font-name buttons drive it: each opening sets the
// button's level, refills the dialog from the selection and shows it. The window's own refresh
// never refills it, so the lists hold still while it is open.
class FontDialogI {
public:
    virtual ~FontDialogI() = default;

    // 1 book, 2 part, 3 paragraph, 4 span.
    virtual int32_t level() const = 0;
    virtual void level(int32_t level) = 0;
    // The four lists and the current-font field filled anew for the level.
    virtual void refresh() = 0;
    virtual void show() = 0;
};

} // namespace varnel
