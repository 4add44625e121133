#include "draw/AbsGraphicContext.h"

#include <gtest/gtest.h>

#include <limits>

namespace varnel {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// a: the line's own width; b: that width raised to whole display units.
struct AdjustCase {
    double a, b;
    VnlColor given;
    VnlColor expected;
};

void PrintTo(const AdjustCase& c, std::ostream* os)
{
    *os << "a " << c.a << ", b " << c.b;
}

class AdjustedLineColor : public ::testing::TestWithParam<AdjustCase> { };

TEST_P(AdjustedLineColor, DarkensALineDrawnWiderThanItIsAndKeepsEveryOther)
{
    const auto& c = GetParam();
    EXPECT_EQ(AbsGraphicContext::adjustedLineColor(c.a, c.b, c.given).argb(), c.expected.argb());
}

const VnlColor half(200, 101, 51, 128);

INSTANTIATE_TEST_SUITE_P(Widths, AdjustedLineColor,
    ::testing::Values(AdjustCase { 1, 2, half, VnlColor(100, 50, 25, 255) }, // truncated, opaque
        AdjustCase { 1, 3, VnlColor(255, 255, 255, 0), VnlColor(85, 85, 85, 255) },
        AdjustCase { 0, 1, half, VnlColor(0, 0, 0, 255) },
        AdjustCase { 2, 2, half, half }, // not drawn wider: the colour itself, alpha kept
        AdjustCase { 3, 2, half, half },
        AdjustCase { nan, 2, half, half },
        AdjustCase { 1, nan, half, half },
        AdjustCase { 1, inf, half, VnlColor(0, 0, 0, 255) },
        AdjustCase { -1, 1, half, VnlColor(0, 0, 0, 255) })); // never below 0

} // namespace
} // namespace varnel
