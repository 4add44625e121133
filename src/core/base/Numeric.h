#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// The numeric helpers every subsystem shares, so that no conversion, rounding or sum in the system
// overflows or treats NaN and the signed zeros differently from one place to the next.

namespace varnel {

static_assert(sizeof(int) == 4, "the helpers below assume a 32-bit int");

// --- doubles to integers ---

// Truncation toward zero that cannot overflow: NaN gives 0, values beyond the int range its ends.
constexpr int saturatingToInt(double v) noexcept
{
    if (v != v)
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()) + 1.0)
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()) - 1.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Snapping to whole display units: the nearest integer, ties toward +infinity (2.5 gives 3, -2.5
// gives -2, -0.5 gives 0), saturating, NaN giving 0. Never floor(v + 0.5): the sum itself rounds,
// which sends 0.49999999999999994 to 1.
inline int roundDisplay(double v) noexcept
{
    if (v != v)
        return 0;
    // std::round is exact but breaks ties away from zero; a negative tie belongs to the integer above.
    // v - trunc(v) is exact (both lie within a factor of two of each other, or trunc(v) is zero).
    const double whole = std::trunc(v);
    return saturatingToInt(v < 0 && v - whole == -0.5 ? whole : std::round(v));
}

// --- min and max ---

// NaN when either operand is NaN; -0.0 orders before +0.0.
constexpr double nanMin(double a, double b) noexcept
{
    if (a != a)
        return a;
    if (b != b)
        return b;
    if (a == b) // differ only as -0.0 and +0.0
        return (std::bit_cast<std::uint64_t>(a) >> 63) != 0 ? a : b;
    return a < b ? a : b;
}

constexpr double nanMax(double a, double b) noexcept
{
    if (a != a)
        return a;
    if (b != b)
        return b;
    if (a == b)
        return (std::bit_cast<std::uint64_t>(a) >> 63) != 0 ? b : a;
    return a > b ? a : b;
}

// --- 32-bit identifiers that wrap ---

// Sums and differences modulo 2^32, computed unsigned so that no signed overflow happens.
constexpr std::int32_t wrapAdd(std::int32_t a, std::int32_t b) noexcept
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrapSub(std::int32_t a, std::int32_t b) noexcept
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// --- comparing 64-bit numbers (as read from a file) ---

// -1, 0 or 1: a comparator that never subtracts.
constexpr int compareInt64(std::int64_t a, std::int64_t b) noexcept
{
    return (a > b) - (a < b);
}

// a - b when it fits in 32 bits, otherwise its sign (1 or -1); the difference is taken unsigned, where
// it cannot overflow.
constexpr std::int32_t clampedDifference(std::int64_t a, std::int64_t b) noexcept
{
    if (a >= b) {
        const std::uint64_t d = static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b);
        return d <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
            ? static_cast<std::int32_t>(d)
            : 1;
    }
    const std::uint64_t d = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
    return d <= std::uint64_t(1) << 31 ? static_cast<std::int32_t>(-static_cast<std::int64_t>(d)) : -1;
}

} // namespace varnel
