/*
 * Checks the numeric helpers where plain C++ conversion, comparison or arithmetic would be
 * undefined or lose information: NaN, infinities, signed zeros and the ends of the integer ranges.
 * Each group is a table of inputs and expected results run through one parameterised body, so a
 * new edge case is a new row. Where the sign of a zero matters, results are compared by their
 * bits.
 */
#include "base/Numeric.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

namespace varnel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// 0.0 == -0.0 is true, so only the bits tell them apart: the top bit is 1 for -0.0.
std::uint64_t bits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

struct ToIntCase {
    double value;
    int expected;
};

std::ostream& operator<<(std::ostream& os, const ToIntCase& c)
{
    return os << c.value << " -> " << c.expected;
}

class NumericSaturatingToInt : public ::testing::TestWithParam<ToIntCase> { };

TEST_P(NumericSaturatingToInt, TruncatesTowardZeroWithinRange)
{
    EXPECT_EQ(saturatingToInt(GetParam().value), GetParam().expected);
}

// 2147483647.9 still truncates to the largest int, while 2147483648.0 is one past it and clamps to
// the same value. NaN has no nearest int and gives 0.
const ToIntCase kSaturatingToIntCases[] = {
    { 2.9, 2 },
    { -2.9, -2 },
    { -0.0, 0 },
    { kNaN, 0 },
    { 2147483647.9, kIntMax },
    { 2147483648.0, kIntMax },
    { -2147483648.9, kIntMin },
    { -2147483649.0, kIntMin },
    { 1e300, kIntMax },
    { -kInf, kIntMin },
};
INSTANTIATE_TEST_SUITE_P(Numeric, NumericSaturatingToInt, ::testing::ValuesIn(kSaturatingToIntCases));

class NumericRoundDisplay : public ::testing::TestWithParam<ToIntCase> { };

TEST_P(NumericRoundDisplay, RoundsTiesTowardPositiveInfinity)
{
    EXPECT_EQ(roundDisplay(GetParam().value), GetParam().expected);
}

// Ties go up, so -2.5 gives -2. 0.49999999999999994 is the largest double below 0.5: adding 0.5 to
// it rounds to 1.0, so a plain floor(v + 0.5) would give 1 here.
const ToIntCase kRoundDisplayCases[] = {
    { 2.5, 3 },
    { -2.5, -2 },
    { 0.5, 1 },
    { -0.5, 0 },
    { -1.5, -1 },
    { -2.6, -3 },
    { 0.49999999999999994, 0 },
    { -0.49999999999999994, 0 },
    { 2147483646.5, kIntMax },
    { 2147483647.5, kIntMax },
    { -2147483648.5, kIntMin },
    { kNaN, 0 },
    { 1e300, kIntMax },
    { -1e300, kIntMin },
};
INSTANTIATE_TEST_SUITE_P(Numeric, NumericRoundDisplay, ::testing::ValuesIn(kRoundDisplayCases));

struct MinMaxCase {
    double a;
    double b;
    double min;
    double max;
};

std::ostream& operator<<(std::ostream& os, const MinMaxCase& c)
{
    return os << c.a << ", " << c.b;
}

class NumericMinMax : public ::testing::TestWithParam<MinMaxCase> { };

TEST_P(NumericMinMax, PropagatesNaNAndOrdersSignedZeros)
{
    const auto& c = GetParam();
    // Both orders are run because a bare a < b is false for NaN and for equal zeros, so the result
    // would depend on which argument came first.
    for (const bool swapped : { false, true }) {
        const double a = swapped ? c.b : c.a;
        const double b = swapped ? c.a : c.b;
        // NaN has many bit patterns, so only its being NaN is checked.
        if (std::isnan(c.min)) {
            EXPECT_TRUE(std::isnan(nanMin(a, b)));
            EXPECT_TRUE(std::isnan(nanMax(a, b)));
        } else {
            EXPECT_EQ(bits(nanMin(a, b)), bits(c.min)) << "swapped " << swapped;
            EXPECT_EQ(bits(nanMax(a, b)), bits(c.max)) << "swapped " << swapped;
        }
    }
}

const MinMaxCase kMinMaxCases[] = {
    { 1.0, 2.0, 1.0, 2.0 },
    { -kInf, 3.0, -kInf, 3.0 },
    { 0.0, -0.0, -0.0, 0.0 },
    { -0.0, -0.0, -0.0, -0.0 },
    { kNaN, 1.0, kNaN, kNaN },
    { kNaN, kInf, kNaN, kNaN },
};
INSTANTIATE_TEST_SUITE_P(Numeric, NumericMinMax, ::testing::ValuesIn(kMinMaxCases));

static_assert(std::bit_cast<std::uint64_t>(nanMin(0.0, -0.0)) >> 63 == 1, "usable in constant expressions");

struct WrapCase {
    std::int32_t a;
    std::int32_t b;
    std::int32_t sum;
};

class NumericWrapAdd : public ::testing::TestWithParam<WrapCase> { };

TEST_P(NumericWrapAdd, WrapsModulo32Bits)
{
    const auto& c = GetParam();
    EXPECT_EQ(wrapAdd(c.a, c.b), c.sum);
    // Subtracting must undo the addition across the wrap too: 2100000000 + 100000000 is
    // 2200000000, less 2^32 gives -2094967296, and taking 100000000 away returns to 2100000000.
    EXPECT_EQ(wrapSub(c.sum, c.b), c.a);
}

const WrapCase kWrapAddCases[] = {
    { 1, 2, 3 },
    { 2147483647, 1, -2147483647 - 1 },
    { 2100000000, 100000000, -2094967296 },
    { -2147483647 - 1, -1, 2147483647 },
    { -5, 3, -2 },
};
INSTANTIATE_TEST_SUITE_P(Numeric, NumericWrapAdd, ::testing::ValuesIn(kWrapAddCases));

struct DifferenceCase {
    std::int64_t a;
    std::int64_t b;
    std::int32_t difference;
};

class NumericClampedDifference : public ::testing::TestWithParam<DifferenceCase> { };

TEST_P(NumericClampedDifference, AnswersDifferenceOrItsSign)
{
    const auto& c = GetParam();
    EXPECT_EQ(clampedDifference(c.a, c.b), c.difference);
    EXPECT_EQ(compareInt64(c.a, c.b), (c.difference > 0) - (c.difference < 0));
}

constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();

// A difference that fits 32 bits comes back exactly, otherwise as its sign: 2147483648 - 0 gives
// 1, but 0 - 2147483648 is the smallest int32 and is kept.
const DifferenceCase kClampedDifferenceCases[] = {
    { 5, 3, 2 },
    { 3, 5, -2 },
    { 7, 7, 0 },
    { 2147483647, 0, 2147483647 },
    { 2147483648, 0, 1 },
    { 0, 2147483648, -2147483647 - 1 },
    { 0, 2147483649, -1 },
    { kI64Max, kI64Min, 1 },
    { kI64Min, kI64Max, -1 },
    { kI64Min, 1, -1 },
};
INSTANTIATE_TEST_SUITE_P(Numeric, NumericClampedDifference, ::testing::ValuesIn(kClampedDifferenceCases));

} // namespace
} // namespace varnel
