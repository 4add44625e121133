#pragma once

#include <cmath>

namespace varnel {

// Snapping to whole display units, kept as a double because the result is mapped back through a
// matrix: the nearest integer with ties toward +infinity (2.5 gives 3, -2.5 gives -2), computed
// exactly (0.49999999999999994 gives 0), NaN giving 0, and saturating at the ends of the 64-bit
// integer range (the int-valued roundDisplay of base/ saturates at 32 bits, too early for
// coordinates). std::round is exact but breaks ties away from zero; a negative tie belongs to the
// integer above, and v - trunc(v) is exact.
inline double snapDisplayUnit(double v) noexcept
{
    constexpr double limit = 9223372036854775808.0; // 2^63: the 64-bit maximum as the nearest double
    if (v != v)
        return 0.0;
    if (v >= limit)
        return limit;
    if (v <= -limit)
        return -limit;
    const double whole = std::trunc(v);
    const double r = v < 0 && v - whole == -0.5 ? whole : std::round(v);
    return r == 0.0 ? 0.0 : r; // -0.4 snaps to 0, not to -0
}

} // namespace varnel
