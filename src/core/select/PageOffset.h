#pragma once

#include <optional>

namespace varnel {

class Part;

// Where a part's own coordinates lie in its page's: (0, 0) for a part placed on a page, the sum
// of the origins of the groups around it for a member (a radio-group member keeps coordinates
// relative to its group). None for a part on no page.
struct PageOffset {
    double dx = 0.0;
    double dy = 0.0;
};

std::optional<PageOffset> pageOffset(Part& part);

} // namespace varnel
