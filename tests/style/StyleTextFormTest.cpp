/*
 * Pins how style values turn into document text and back, through static conversion functions that
 * need no document or style object. Tables feed each reader accepted, odd and refused words, and
 * loops then pass a writer's output back through its reader. Refusal takes several shapes: a
 * numeric code such as -1, an empty optional, or for colours an empty outer optional. Matching is
 * case-sensitive for keywords and units, so a changed capital changes the result.
 */
#include "style/BookStyle.h"
#include "style/GraphStyle.h"
#include "style/PageSizeStyle.h"
#include "style/ParagStyle.h"
#include "style/TextStyle.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace varnel {
namespace {

// A null pointer in a table row becomes an absent attribute, which readers must tell apart from an
// empty one: underline gives 77 for absence but 79 for "".
std::optional<QString> text(const char* t)
{
    if (!t)
        return std::nullopt;
    return QString::fromLatin1(t);
}

TEST(StyleTextForms, SizesAreTheShortestNumberAndPt)
{
    struct Case {
        double value;
        const char* text;
    };
    // Whole numbers keep one decimal, so 12.0 is not cut to "12pt". 1234567.25 stays in plain
    // digits, while 12345678.0 and 0.0001 switch to exponent form. The sign of -0.0 survives, and
    // NaN is written rather than refused.
    const Case cases[] = {
        {12.0, "12.0pt"},
        {10.5, "10.5pt"},
        {0.1, "0.1pt"},
        {0.0, "0.0pt"},
        {-0.0, "-0.0pt"},
        {12345678.0, "1.2345678E7pt"},
        {1234567.25, "1234567.25pt"},
        {0.0001, "1.0E-4pt"},
        {-999.0, "-999.0pt"},
        {std::nan(""), "NaNpt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextStyle::fontSizeToVNL(c.value), QLatin1String(c.text)) << c.text;
        EXPECT_EQ(TextStyle::lineSpaceToVNL(c.value), QLatin1String(c.text)) << c.text;
        EXPECT_EQ(GraphStyle::lineThicknessToSVG(c.value), QLatin1String(c.text)) << c.text;
    }
    EXPECT_EQ(GraphStyle::lineThicknessToSVG(0.25), QStringLiteral("0.25pt"));
    // Every finite size reads back exactly.
    for (const double v : {12.0, 0.1, 1.0 / 3.0, 12345678.0, 5e-324, -7.25})
        EXPECT_EQ(TextStyle::parseSize(TextStyle::wordSpaceToVNL(v)), v) << v;
}

TEST(StyleTextForms, ParseSizeReadsBeforeTheLastUnit)
{
    struct Case {
        const char* text;
        std::optional<double> value; // nullopt: the number part fails
    };
    // Whatever precedes the last unit must be a number, and whatever follows it is ignored.
    // "12ptabc" therefore gives 12, while "2pt3pt" leaves "2pt3" as the number part and fails.
    // Text without a known unit gives -1.0 instead of nullopt, so callers meet two different kinds
    // of failure.
    const Case cases[] = {
        {"12pt", 12.0},
        {"  12.5 pt", 12.5},
        {"1cm", 0.393700787 * 72.0},
        {"2.54cm", 2.54 * 0.393700787 * 72.0},
        {"12", -1.0},
        {"12px", -1.0},
        {"12PT", -1.0},
        {"12ptabc", 12.0},
        {"3cmpt", std::nullopt},
        {"2pt3pt", std::nullopt},
        {"pt", std::nullopt},
        {"abccm", std::nullopt},
        {"-0.5pt", -0.5},
        {"1e2pt", 100.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextStyle::parseSize(QString::fromLatin1(c.text)), c.value) << c.text;
    // The table compares with the same product the parser is expected to form, so it needs exact
    // equality. This line checks the magnitude on its own: 0.393700787 * 72 = 28.346456664.
    EXPECT_NEAR(*TextStyle::parseSize(QStringLiteral("1cm")), 28.346456664, 1e-9);
}

TEST(StyleTextForms, UnderlineWords)
{
    struct Case {
        const char* text;
        int32_t code;
    };
    // Any word other than "solid" reads as 79, even the empty one, so this reader has no error
    // code for unknown words.
    const Case cases[] = {{nullptr, 77}, {"solid", 78}, {"Solid", 79}, {"", 79}, {"normal", 79}};
    for (const auto& c : cases)
        EXPECT_EQ(TextStyle::fontUnderlinedToVNL(text(c.text)), c.code) << (c.text ? c.text : "(none)");
    EXPECT_EQ(TextStyle::underlineToVNL(78), QStringLiteral("solid"));
    EXPECT_EQ(TextStyle::underlineToVNL(79), QStringLiteral("normal"));
    for (const int32_t code : {78, 79})
        EXPECT_EQ(TextStyle::fontUnderlinedToVNL(TextStyle::underlineToVNL(code)), code);
}

TEST(StyleTextForms, AlignmentKeywords)
{
    struct Case {
        const char* text;
        int32_t horz;
        int32_t vert;
    };
    // Each word goes through both the horizontal and the vertical reader. "center" is the one word
    // here that both accept, as 82 and 12; a word of the other axis gives -1, like an unknown one.
    // Absence has its own codes, 85 and 14.
    const Case cases[] = {
        {nullptr, 85, 14},    {"left", 81, -1},   {"center", 82, 12}, {"right", 83, -1},
        {"justify-all", 84, -1}, {"top", -1, 11}, {"bottom", -1, 13}, {"Left", -1, -1},
        {"middle", -1, -1},   {"justify", -1, -1}, {"", -1, -1},      {"Top", -1, -1},
    };
    for (const auto& c : cases) {
        const char* name = c.text ? c.text : "(none)";
        EXPECT_EQ(ParagStyle::alignmentFromVNL(text(c.text)), c.horz) << name;
        EXPECT_EQ(CellStyle::alignmentVertFromVNL(text(c.text)), c.vert) << name;
    }
    for (const int32_t code : {81, 82, 83, 84})
        EXPECT_EQ(ParagStyle::alignmentFromVNL(ParagStyle::alignmentToVNL(code)), code);
    for (const int32_t code : {11, 12, 13})
        EXPECT_EQ(CellStyle::alignmentVertFromVNL(CellStyle::alignmentVertToVNL(code)), code);
    EXPECT_EQ(ParagStyle::alignmentToVNL(84), QStringLiteral("justify-all"));
    EXPECT_EQ(CellStyle::alignmentVertToVNL(12), QStringLiteral("center"));
    // The code for an absent alignment, 85, has no keyword and is written as "-1", so it does not
    // survive as a word. A code of the vertical axis, 11, is refused the same way.
    for (const int32_t other : {-1, 0, 85, 11})
        EXPECT_EQ(ParagStyle::alignmentToVNL(other), QStringLiteral("-1")) << other;
    for (const int32_t other : {-1, 14, 81})
        EXPECT_EQ(CellStyle::alignmentVertToVNL(other), QStringLiteral("-1")) << other;
}

TEST(StyleTextForms, ColoursReadInTheIntegerNotationsOpaque)
{
    struct Case {
        const char* text;
        uint32_t argb;
    };
    // The number is read as a signed 32-bit integer and its top byte is then replaced by 255.
    // 16744448 is 0xFF8000, a leading zero means octal (077 is 63, or 0x3F), and -#10 is -16,
    // whose low 24 bits are FFFFF0.
    const Case good[] = {
        {"#FF8000", 0xFFFF8000u},
        {"#ff8000", 0xFFFF8000u},
        {"0x7FFF8000", 0xFFFF8000u}, // the top byte is forced to 255
        {"0X00FF8000", 0xFFFF8000u},
        {"16744448", 0xFFFF8000u},
        {"077", 0xFF00003Fu},
        {"-1", 0xFFFFFFFFu},
        {"-#10", 0xFFFFFFF0u},
        {"0", 0xFF000000u},
    };
    for (const auto& c : good) {
        // The result is an optional within an optional: the outer one says whether the text could
        // be read, the inner one whether it names a colour. Both must be set before the double
        // dereference below.
        const auto read = Style::colorFromVNL(text(c.text));
        ASSERT_TRUE(read && *read) << c.text;
        EXPECT_EQ(uint32_t((*read)->argb()), c.argb) << c.text;
    }
    // 0xFFFFFFFF is above 2147483647 and so is refused, although it looks like a full ARGB value.
    // "08" fails because 8 is no octal digit, and a sign must stand before the prefix, not after
    // it.
    for (const char* bad : {"", "#", "FF8000", "#GG8000", "0xFFFFFFFF", "08", " #FF8000", "1.5", "#-1"})
        EXPECT_EQ(Style::colorFromVNL(text(bad)), std::nullopt) << bad;

    // An absent attribute is a successful read of no colour, so the outer optional is set and the
    // inner one is empty.
    const auto none = Style::colorFromVNL(std::nullopt);
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
}

TEST(StyleTextForms, ColoursWriteRedGreenBlueWithoutAlpha)
{
    EXPECT_EQ(Style::colorToVNL(VnlColor(255, 128, 0, 255)), QStringLiteral("#FF8000"));
    EXPECT_EQ(Style::colorToVNL(VnlColor(255, 128, 0, 0)), QStringLiteral("#FF8000"));
    EXPECT_EQ(Style::colorToVNL(VnlColor(1, 2, 3, 255)), QStringLiteral("#010203"));
    EXPECT_EQ(Style::colorToVNL(std::nullopt), QStringLiteral("null"));
    // Alpha is lost on the way out and comes back as 255: a colour with alpha 9 is written as
    // #FAEBD7 and returns opaque.
    const auto back = Style::colorFromVNL(Style::colorToVNL(VnlColor(250, 235, 215, 9)));
    EXPECT_EQ(**back, VnlColor(250, 235, 215, 255));
}

TEST(StyleTextForms, ParseDoubleTrimsBlanks)
{
    EXPECT_EQ(Style::parseDouble(QStringLiteral("  12.5 ")), 12.5);
    EXPECT_EQ(TextStyle::parseDouble(QStringLiteral("-1E3")), -1000.0);
    EXPECT_EQ(Style::parseDouble(QStringLiteral("-Infinity")), -std::numeric_limits<double>::infinity());
    // NaN is unequal to itself, so EXPECT_EQ could not check this value.
    EXPECT_TRUE(std::isnan(*Style::parseDouble(QStringLiteral("NaN"))));
    // Hexadecimal is refused here, though the column count reader takes "0x10" as 16. That reader
    // in turn refuses the blanks which this one trims.
    for (const char* bad : {"", "1,5", "12pt", "0x10", "abc"})
        EXPECT_EQ(Style::parseDouble(QString::fromLatin1(bad)), std::nullopt) << bad;
}

TEST(StyleTextForms, OrientationWords)
{
    struct Case {
        const char* text;
        int32_t code;
    };
    const Case cases[] = {{"landscape", 1}, {"portrait", 2}, {"NA", 3},
                          {"Landscape", -1}, {"na", -1},     {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(AbsPageSizeStyle::orientationFromVNL(QString::fromLatin1(c.text)), c.code) << c.text;
    // The dereference relies on codes 1 to 3 each having a word. For other codes the writer
    // returns nullopt, whereas the reader reports an unknown word as -1.
    for (const int32_t code : {1, 2, 3})
        EXPECT_EQ(AbsPageSizeStyle::orientationFromVNL(*AbsPageSizeStyle::orientationToVNL(code)), code);
    for (const int32_t code : {-1, 0, 4})
        EXPECT_EQ(AbsPageSizeStyle::orientationToVNL(code), std::nullopt) << code;
}

TEST(StyleTextForms, PreferredViewWords)
{
    struct Case {
        const char* text;
        int32_t code;
    };
    const Case cases[] = {{"onePage", 1}, {"twoPage", 2},  {"fourPage", 3}, {"eightPage", 4},
                          {"book", 5},    {"TwoPage", -1}, {"Book", -1},    {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(BookStyle::preferredViewFromVNL(QString::fromLatin1(c.text)), c.code) << c.text;
    // Codes 1 to 5 are contiguous and each has its own word; 0 and 6, just outside, have none.
    for (int32_t code = 1; code <= 5; ++code)
        EXPECT_EQ(BookStyle::preferredViewFromVNL(*BookStyle::preferredViewToVNL(code)), code);
    for (const int32_t code : {-1, 0, 6})
        EXPECT_EQ(BookStyle::preferredViewToVNL(code), std::nullopt) << code;
}

TEST(StyleTextForms, ColumnCountsReadInTheIntegerNotations)
{
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // The reader checks notation and 32-bit range but not whether a count makes sense, so 0 and -3
    // pass. -2147483648 still fits and 2147483648 is one too many. A bare prefix such as "0x" is
    // not a number.
    const Case cases[] = {
        {"2", 2},       {"+4", 4},       {"-3", -3},          {"0", 0},
        {"0x10", 16},   {"#A", 10},      {"010", 8},          {"-2147483648", INT_MIN},
        {"08", std::nullopt}, {"", std::nullopt}, {" 2", std::nullopt}, {"2147483648", std::nullopt},
        {"1.0", std::nullopt}, {"0x", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BookStyle::numberOfColumnsFromVNL(QString::fromLatin1(c.text)), c.value) << c.text;
    for (const int32_t n : {1, 0, -5, INT_MAX})
        EXPECT_EQ(BookStyle::numberOfColumnsFromVNL(BookStyle::numberOfColumnsToVNL(n)), n);
}

} // namespace
} // namespace varnel
