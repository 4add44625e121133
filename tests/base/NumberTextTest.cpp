/*
 * Checks the conversion between numbers and text in both directions: shortest digits, fixed
 * places, padded and scientific layouts, and the strict readers for doubles and 32-bit integers.
 * Each group has a case struct, a parameterized suite and one or more tables fed to it, so a new
 * case is usually just a new table row. Doubles that are read back are compared by their bits,
 * with NaN handled apart. A sweep over generated bit patterns adds round trips that no table
 * lists.
 */
#include "base/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>

// Expected texts were worked out once with an independent decimal oracle (the shortest round-trip
// digits, decimal arithmetic rounding half up) and are kept here as literals.

namespace varnel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

// --- shortest ---

struct ShortestCase {
    double value;
    const char* text;
};

// GoogleTest uses this to print the parameter of a failing case. It is found through the struct's
// namespace, so it has to stay beside the struct; the same holds for the other case types.
std::ostream& operator<<(std::ostream& os, const ShortestCase& c)
{
    return os << c.text;
}

class NumberTextShortest : public ::testing::TestWithParam<ShortestCase> { };

TEST_P(NumberTextShortest, WritesShortestRoundTripDigits)
{
    const auto& c = GetParam();
    EXPECT_EQ(NumberText::shortest(c.value), latin(c.text));
}

// Comparing bits tells -0.0 from 0.0, which == would call equal. NaN is only checked for being
// NaN, since its text does not carry its bits.
TEST_P(NumberTextShortest, ReadsBackAsTheSameDouble)
{
    const auto& c = GetParam();
    const auto read = NumberText::parseDouble(latin(c.text));
    ASSERT_TRUE(read.has_value());
    if (std::isnan(c.value))
        EXPECT_TRUE(std::isnan(*read));
    else
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(c.value));
}

// The rows sit on both sides of the change of notation: 0.001 is written plainly but 0.00099 as
// "9.9E-4", and 9999999.999 plainly but 1e7 as "1.0E7". At least one digit follows the point in
// either form.
const ShortestCase kShortestForms[] = {
    { 612.0, "612.0" },
    { 0.1, "0.1" },
    { 1234567.5, "1234567.5" },
    { 100.0, "100.0" },
    { -1234.5678, "-1234.5678" },
    { 1.0 / 3.0, "0.3333333333333333" },
    { 0.001, "0.001" },
    { 0.00099, "9.9E-4" },
    { 9999999.999, "9999999.999" },
    { 9999999.999999998, "9999999.999999998" },
    { 1e7, "1.0E7" },
    { 1.25e-4, "1.25E-4" },
    { 1e-4, "1.0E-4" },
    { 123456789.0, "1.23456789E8" },
    { 9007199254740992.0, "9.007199254740992E15" },
    { 1e23, "1.0E23" },
    { 1e-300, "1.0E-300" },
    { 1.7976931348623157e308, "1.7976931348623157E308" },
    { 0.0, "0.0" },
    { -0.0, "-0.0" },
    { kNaN, "NaN" },
    { kInf, "Infinity" },
    { -kInf, "-Infinity" },
};
INSTANTIATE_TEST_SUITE_P(NumberForms, NumberTextShortest, ::testing::ValuesIn(kShortestForms));

// A single shortest digit gives way to the closer two-digit decimal.
const ShortestCase kShortestSubnormals[] = {
    { 5e-324, "4.9E-324" },
    { -5e-324, "-4.9E-324" },
    { 1e-323, "9.9E-324" },
    { 1.5e-323, "1.5E-323" },
};
INSTANTIATE_TEST_SUITE_P(NumberSubnormals, NumberTextShortest, ::testing::ValuesIn(kShortestSubnormals));

TEST(NumberTextSweep, SampledFiniteDoublesReadBack)
{
    // A fixed start makes every run test the same values. The multiplication wraps modulo 2^64,
    // which is well defined for unsigned integers, and the result is taken as the bits of a
    // double, so signs and exponents of all sizes turn up.
    std::uint64_t bits = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 6364136223846793005u + 1442695040888963407u;
        const double v = std::bit_cast<double>(bits);
        // Patterns with all exponent bits set are infinities or NaNs; the tables cover those.
        if (!std::isfinite(v))
            continue;
        const QString text = NumberText::shortest(v);
        const auto read = NumberText::parseDouble(text);
        ASSERT_TRUE(read.has_value()) << text.toStdString();
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*read), bits) << text.toStdString();
    }
}

// --- fixed places ---

struct FixedCase {
    double value;
    int places;
    const char* text;
};

std::ostream& operator<<(std::ostream& os, const FixedCase& c)
{
    return os << c.places << " -> " << c.text;
}

class NumberTextFixedPlaces : public ::testing::TestWithParam<FixedCase> { };

TEST_P(NumberTextFixedPlaces, RoundsHalfUpOnShortestDigits)
{
    const auto& c = GetParam();
    EXPECT_EQ(NumberText::fixed(c.value, c.places), latin(c.text));
}

const FixedCase kFixedTies[] = {
    { 0.125, 2, "0.13" },
    { -0.125, 2, "-0.13" },
    { 1.005, 2, "1.01" },
    { 2.675, 2, "2.68" },
    { 2.5, 0, "3" },
    { -2.5, 0, "-3" },
    { 0.5, 0, "1" },
    { 99.5, 0, "100" },
    { 9.995, 2, "10.00" },
    { 0.005, 2, "0.01" },
    { 0.0049, 2, "0.00" },
};
INSTANTIATE_TEST_SUITE_P(NumberTies, NumberTextFixedPlaces, ::testing::ValuesIn(kFixedTies));

// The sign survives when all digits round away, so -0.001 becomes "-0.00". NaN and the infinities
// ignore the number of places.
const FixedCase kFixedSignsAndZeros[] = {
    { -0.001, 2, "-0.00" },
    { -1e-300, 3, "-0.000" },
    { 1e-300, 2, "0.00" },
    { -0.0, 1, "-0.0" },
    { 0.0, 0, "0" },
    { kNaN, 2, "NaN" },
    { kInf, 0, "Infinity" },
    { -kInf, 3, "-Infinity" },
};
INSTANTIATE_TEST_SUITE_P(
    NumberSignsAndZeros, NumberTextFixedPlaces, ::testing::ValuesIn(kFixedSignsAndZeros));

// Places beyond the shortest digits are filled with zeros: 0.1 with 20 places does not show the
// binary remainder. Large values such as 1e22 are written out in full, without an exponent.
const FixedCase kFixedPadding[] = {
    { 0.1, 3, "0.100" },
    { 0.1, 20, "0.10000000000000000000" },
    { 1e-5, 6, "0.000010" },
    { 123.456, 0, "123" },
    { 1234567.891, 2, "1234567.89" },
    { 1e22, 2, "10000000000000000000000.00" },
};
INSTANTIATE_TEST_SUITE_P(NumberPadding, NumberTextFixedPlaces, ::testing::ValuesIn(kFixedPadding));

// --- debug widths ---

struct WidthCase {
    double value;
    int width;
    int places;
    const char* text;
};

std::ostream& operator<<(std::ostream& os, const WidthCase& c)
{
    return os << "%" << c.width << "." << c.places << " -> '" << c.text << "'";
}

class NumberTextFixedWidth : public ::testing::TestWithParam<WidthCase> { };

TEST_P(NumberTextFixedWidth, PadsFixedPlacesOnTheLeft)
{
    const auto& c = GetParam();
    EXPECT_EQ(NumberText::fixedWidth(c.value, c.width, c.places), latin(c.text));
}

// The width is a minimum: 12.3456 with width 2 is not cut. Rounding comes before padding, so
// -0.0005 at three places is "-0.001", six characters, and width 7 puts one space in front. NaN is
// padded like a number.
const WidthCase kFixedWidthLayout[] = {
    { 1.0, 4, 3, "1.000" },
    { 0.5, 8, 3, "   0.500" },
    { -2.5, 6, 0, "    -3" },
    { 12.3456, 2, 6, "12.345600" },
    { -0.0005, 7, 3, " -0.001" },
    { 0.1, 3, 20, "0.10000000000000000000" },
    { kNaN, 5, 2, "  NaN" },
    { -kInf, 3, 2, "-Infinity" },
};
INSTANTIATE_TEST_SUITE_P(NumberLayout, NumberTextFixedWidth, ::testing::ValuesIn(kFixedWidthLayout));

class NumberTextScientific : public ::testing::TestWithParam<WidthCase> { };

TEST_P(NumberTextScientific, WritesSignedTwoDigitExponent)
{
    const auto& c = GetParam();
    EXPECT_EQ(NumberText::scientific(c.value, c.width, c.places), latin(c.text));
}

// Rounding can move the exponent: 9.999e10 at two places would be 10.00e+10 and is written
// "1.00e+11". The exponent has at least two digits and grows to three for 1e300. The digits are
// again the shortest ones, so 5e-324 starts from 4.9, and 1.225e10 is a tie that rounds up to
// 1.23.
const WidthCase kScientificLayout[] = {
    { 2.5e10, 3, 2, "2.50e+10" },
    { 12345678901.0, 3, 2, "1.23e+10" },
    { 1.225e10, 3, 2, "1.23e+10" },
    { 9.999e10, 3, 2, "1.00e+11" },
    { 1e300, 3, 2, "1.00e+300" },
    { 5e-324, 3, 2, "4.90e-324" },
    { 0.0, 3, 2, "0.00e+00" },
    { -0.0, 3, 2, "-0.00e+00" },
    { -1.5e-7, 12, 3, "  -1.500e-07" },
    { 123.0, 3, 0, "1e+02" },
    { 0.1, 3, 20, "1.00000000000000000000e-01" },
    { kNaN, 10, 2, "       NaN" },
    { -kInf, 3, 2, "-Infinity" },
};
INSTANTIATE_TEST_SUITE_P(NumberLayout, NumberTextScientific, ::testing::ValuesIn(kScientificLayout));

// --- reading ---

struct ReadCase {
    const char* text; // UTF-8
    std::optional<double> value;
};

std::ostream& operator<<(std::ostream& os, const ReadCase& c)
{
    return os << "'" << c.text << "'";
}

class NumberTextParseDouble : public ::testing::TestWithParam<ReadCase> { };

TEST_P(NumberTextParseDouble, FollowsTheNumberGrammar)
{
    const auto& c = GetParam();
    const auto read = NumberText::parseDouble(QString::fromUtf8(c.text));
    // This must stop the test on a mismatch, because both optionals are dereferenced below. A
    // rejected text has nothing further to compare.
    ASSERT_EQ(read.has_value(), c.value.has_value());
    if (!c.value)
        return;
    if (std::isnan(*c.value))
        EXPECT_TRUE(std::isnan(*read));
    else
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(*c.value)) << *read;
}

// Range is no reason to refuse a text: too large gives infinity and too small gives zero, each
// with its sign. What counts is the whole value, not the exponent alone: "0.000000001e318" is
// 1e309 and overflows, "100000e-330" is 1e-325 and becomes zero, and zero with a huge exponent
// stays zero. "3e-324" rounds to the smallest subnormal.
const ReadCase kReadAccepted[] = {
    { "+1", 1.0 },
    { " 12.5 ", 12.5 },
    { "\t7\n", 7.0 },
    { "\x01-3\x1f", -3.0 },
    { "1e3", 1000.0 },
    { "1E+3", 1000.0 },
    { "2.5e-3", 0.0025 },
    { ".5", 0.5 },
    { "5.", 5.0 },
    { "007", 7.0 },
    { "-0", -0.0 },
    { "NaN", kNaN },
    { "+NaN", kNaN },
    { "-Infinity", -kInf },
    { "Infinity ", kInf },
    { "1e400", kInf },
    { "-1e400", -kInf },
    { "0.000000001e318", kInf },
    { "1e99999999999999999999999", kInf },
    { "1e-400", 0.0 },
    { "-1e-400", -0.0 },
    { "100000e-330", 0.0 },
    { "0e99999999999999999999999", 0.0 },
    { "3e-324", 5e-324 },
    { "1.7976931348623158e308", 1.7976931348623157e308 },
};
INSTANTIATE_TEST_SUITE_P(NumberAccepted, NumberTextParseDouble, ::testing::ValuesIn(kReadAccepted));

// The whole text must match, so a comma, a type suffix, hexadecimal or another spelling of NaN or
// Infinity refuses it. The last two rows are a no-break space, which is not trimmed, and a digit
// outside ASCII.
const ReadCase kReadRejected[] = {
    { "", std::nullopt },
    { " \t ", std::nullopt },
    { "12,5", std::nullopt },
    { "1,000", std::nullopt },
    { "1e", std::nullopt },
    { "1e+", std::nullopt },
    { ".", std::nullopt },
    { "-", std::nullopt },
    { "+-1", std::nullopt },
    { "- 1", std::nullopt },
    { "12abc", std::nullopt },
    { "1.2.3", std::nullopt },
    { "1e1.5", std::nullopt },
    { "0x10", std::nullopt },
    { "0x1p3", std::nullopt },
    { "1f", std::nullopt },
    { "1d", std::nullopt },
    { "inf", std::nullopt },
    { "nan", std::nullopt },
    { "infinity", std::nullopt },
    { "Inf", std::nullopt },
    { "NAN", std::nullopt },
    { "NaNx", std::nullopt },
    { "\u00a01", std::nullopt },
    { "\u0663", std::nullopt },
};
INSTANTIATE_TEST_SUITE_P(NumberRejected, NumberTextParseDouble, ::testing::ValuesIn(kReadRejected));

struct IntCase {
    const char* text; // UTF-8
    std::optional<std::int32_t> value;
};

std::ostream& operator<<(std::ostream& os, const IntCase& c)
{
    return os << "'" << c.text << "'";
}

class NumberTextParseInt : public ::testing::TestWithParam<IntCase> { };

TEST_P(NumberTextParseInt, ReadsSigned32BitDecimals)
{
    const auto& c = GetParam();
    EXPECT_EQ(NumberText::parseInt(QString::fromUtf8(c.text)), c.value);
}

// Both ends of the 32-bit range are read and one step beyond either is refused; unlike the double
// reader, overflow gives no substitute value. A fraction or an exponent is refused too, not cut to
// a whole number.
const IntCase kIntCases[] = {
    { "+1", 1 },
    { " 12\t", 12 },
    { "007", 7 },
    { "-0", 0 },
    { "2147483647", 2147483647 },
    { "-2147483648", std::numeric_limits<std::int32_t>::min() },
    { "2147483648", std::nullopt },
    { "-2147483649", std::nullopt },
    { "99999999999999999999", std::nullopt },
    { "4.2", std::nullopt },
    { "1e3", std::nullopt },
    { "", std::nullopt },
    { "+", std::nullopt },
    { "--1", std::nullopt },
    { "1 2", std::nullopt },
    { "\u0663", std::nullopt },
};
INSTANTIATE_TEST_SUITE_P(NumberTable, NumberTextParseInt, ::testing::ValuesIn(kIntCases));

struct TrimCase {
    const char* text; // UTF-8
    const char* trimmed;
};

std::ostream& operator<<(std::ostream& os, const TrimCase& c)
{
    return os << "'" << c.text << "'";
}

class NumberTextTrimControl : public ::testing::TestWithParam<TrimCase> { };

TEST_P(NumberTextTrimControl, RemovesCodesUpToSpaceAtBothEnds)
{
    const auto& c = GetParam();
    EXPECT_EQ(NumberText::trimControl(QString::fromUtf8(c.text)), QString::fromUtf8(c.trimmed));
}

// Blanks inside the text stay. The no-break space, U+00A0, lies above the plain space and is kept
// at the ends, and a text of blanks alone becomes empty.
const TrimCase kTrimCases[] = {
    { "\t a b \r\n", "a b" },
    { "\x01x\x1f", "x" },
    { "\u00a0x\u00a0", "\u00a0x\u00a0" },
    { "   ", "" },
    { "", "" },
};
INSTANTIATE_TEST_SUITE_P(NumberTable, NumberTextTrimControl, ::testing::ValuesIn(kTrimCases));

} // namespace
} // namespace varnel
