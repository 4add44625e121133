#pragma once

#include "ui/AbsAppBookPanel.h"

#include <array>
#include <cstdint>
#include <vector>

namespace varnel::testing {

// A scroll bar that keeps every setting it is given, as (value, visible, minimum, maximum).
class RecordingBar final : public AbsAppScrollBar {
public:
    void setScrollX(int32_t value, int32_t visible, int32_t minimum, int32_t maximum) override
    {
        calls.push_back({ value, visible, minimum, maximum });
    }
    std::vector<std::array<int32_t, 4>> calls;
};

} // namespace varnel::testing
