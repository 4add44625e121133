/*
 * Checks how the scanner cuts an expression source into units, what each unit reports about itself
 * and how number texts become doubles. Most cases are table rows run through two helpers, which
 * call nextToken until the end-of-text unit and drop that unit. Scanning is lazy and goes by
 * character alone: the scanner does not judge whether a sequence makes sense, so a plus or minus
 * sign comes out as the unary kind wherever it stands. Characters it does not know become Invalid
 * units, while a malformed number throws.
 */
#include "expr/MalformedExpression.h"
#include "expr/Scanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <vector>

namespace varnel {
namespace {

// Collects the units up to the end of text, which is left out, so an empty source gives an empty
// vector. An exception from a bad number passes through to the caller.
std::vector<std::unique_ptr<AbsUnit>> scan(const QString& source)
{
    Scanner scanner(source);
    std::vector<std::unique_ptr<AbsUnit>> units;
    // Moving the unit into the vector leaves the variable null; the loop step refills it before
    // the condition reads it again.
    for (auto unit = scanner.nextToken(); unit->kind() != UnitKind::Eof; unit = scanner.nextToken())
        units.push_back(std::move(unit));
    return units;
}

std::vector<UnitKind> kinds(const QString& source)
{
    std::vector<UnitKind> out;
    for (const auto& unit : scan(source))
        out.push_back(unit->kind());
    return out;
}

// One source text that must scan as a single unit, with what that unit has to report. A precedence
// of 0 marks units that have no rank of their own.
struct UnitCase {
    const char* text;
    UnitKind kind;
    int precedence;
    const char* dump;
};

// The test framework finds this by argument type and uses it to name a failing row by its text;
// the overload must stay in the namespace of the struct.
void PrintTo(const UnitCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class UnitTable : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitTable, MakesOneUnitWithItsPrecedenceAndDumpText)
{
    const auto& c = GetParam();
    const auto units = scan(QString::fromLatin1(c.text));
    // Stops here if the count is off, since the checks below index the first unit.
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0]->kind(), c.kind);
    EXPECT_EQ(units[0]->precedence(), c.precedence);
    EXPECT_FALSE(units[0]->converted());
    EXPECT_EQ(units[0]->text(), QString::fromLatin1(c.dump));
    // Operands answer isOperator with true even though their precedence is 0, so the two must not
    // be used interchangeably. A closing parenthesis, also 0, answers false.
    EXPECT_EQ(units[0]->isOperator(), c.precedence > 0 || c.kind == UnitKind::Identifier
                                          || c.kind == UnitKind::Number || c.kind == UnitKind::Undefined);
}

INSTANTIATE_TEST_SUITE_P(Scanner, UnitTable, ::testing::Values(
    UnitCase{"(", UnitKind::LParen, 1, "("},
    UnitCase{")", UnitKind::RParen, 0, ")"},
    UnitCase{"!", UnitKind::Not, 2, "!"},
    UnitCase{"+", UnitKind::UPlus, 2, "+"},
    UnitCase{"-", UnitKind::UMinus, 2, "-"},
    UnitCase{"*", UnitKind::Times, 4, "*"},
    UnitCase{"/", UnitKind::Divide, 4, "/"},
    UnitCase{"%", UnitKind::Mod, 4, "%"},
    UnitCase{"<", UnitKind::LessThan, 7, "<"},
    UnitCase{">", UnitKind::GreaterThan, 7, ">"},
    UnitCase{"<=", UnitKind::LessThanOrEqual, 7, "<="},
    UnitCase{">=", UnitKind::GreaterThanOrEqual, 7, ">="},
    UnitCase{"==", UnitKind::Equals, 8, "=="},
    UnitCase{"!=", UnitKind::NotEquals, 8, "!="},
    UnitCase{"^", UnitKind::Xor, 10, "XOR"},
    UnitCase{"&", UnitKind::And, 12, "&"},
    UnitCase{"|", UnitKind::Or, 13, "|"},
    UnitCase{"?", UnitKind::Question, 14, "?"},
    UnitCase{":", UnitKind::Colon, 0, ":"},
    UnitCase{"=", UnitKind::Assignment, 0, "="},
    UnitCase{";", UnitKind::Semicolon, 0, ";"},
    UnitCase{".", UnitKind::Dot, 0, "."},
    UnitCase{"[", UnitKind::LSquare, 0, "["},
    UnitCase{"]", UnitKind::RSquare, 0, "]"},
    UnitCase{"abc_9", UnitKind::Identifier, 0, "abc_9"},
    UnitCase{"2.675", UnitKind::Number, 0, "2.68"},
    UnitCase{"isUndefined", UnitKind::Undefined, 0, "Undefined"},
    UnitCase{"#", UnitKind::Invalid, 0, "INVALID"}));

// Holds UTF-16 text because several rows need characters beyond Latin-1 or a surrogate pair.
struct SequenceCase {
    const char16_t* source;
    std::vector<UnitKind> kinds;
};

void PrintTo(const SequenceCase& c, std::ostream* os)
{
    *os << '"' << QString::fromUtf16(c.source).toStdString() << '"';
}

class UnitSequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(UnitSequences, ScanInTextOrder)
{
    EXPECT_EQ(kinds(QString::fromUtf16(GetParam().source)), GetParam().kinds);
}

using K = UnitKind;

// Two-character operators win over their first character, but only when nothing stands between:
// "a< =b" gives two units. Only the plain space is skipped; a tab, a line break or a no-break
// space is Invalid. A character outside the basic plane takes two 16-bit units and so gives two
// Invalid units. A number stops at an underscore, so "1_000" is a number followed by an
// identifier.
INSTANTIATE_TEST_SUITE_P(Scanner, UnitSequences, ::testing::Values(
    SequenceCase{u"a<=b", {K::Identifier, K::LessThanOrEqual, K::Identifier}},
    SequenceCase{u"a>=b", {K::Identifier, K::GreaterThanOrEqual, K::Identifier}},
    SequenceCase{u"a<b", {K::Identifier, K::LessThan, K::Identifier}},
    SequenceCase{u"a>b", {K::Identifier, K::GreaterThan, K::Identifier}},
    SequenceCase{u"a< =b", {K::Identifier, K::LessThan, K::Assignment, K::Identifier}},
    SequenceCase{u"a==b", {K::Identifier, K::Equals, K::Identifier}},
    SequenceCase{u"a=b", {K::Identifier, K::Assignment, K::Identifier}},
    SequenceCase{u"a!=b", {K::Identifier, K::NotEquals, K::Identifier}},
    SequenceCase{u"!a", {K::Not, K::Identifier}},
    SequenceCase{u"a!", {K::Identifier, K::Not}},
    SequenceCase{u"isUndefinedX IsUndefined isundefined", {K::Identifier, K::Identifier, K::Identifier}},
    SequenceCase{u"1_000", {K::Number, K::Identifier}},
    SequenceCase{u".5", {K::Dot, K::Number}},
    SequenceCase{u"x\ty", {K::Identifier, K::Invalid, K::Identifier}},
    SequenceCase{u"x\ny", {K::Identifier, K::Invalid, K::Identifier}},
    SequenceCase{u"x\r\ny", {K::Identifier, K::Invalid, K::Invalid, K::Identifier}},
    SequenceCase{u"\u00e9t\u00e9 \u0436\u0436", {K::Identifier, K::Identifier}},
    SequenceCase{u"a\u20acb\u00a0c", {K::Identifier, K::Invalid, K::Identifier, K::Invalid, K::Identifier}},
    SequenceCase{u"a\U0001D400", {K::Identifier, K::Invalid, K::Invalid}},
    SequenceCase{u"a\u0663", {K::Identifier}},  // digits of any script continue an identifier
    SequenceCase{u"\u0663", {K::Invalid}},      // but start nothing
    SequenceCase{u"a#b#c", {K::Identifier, K::Invalid, K::Identifier, K::Invalid, K::Identifier}},
    SequenceCase{u"1+-2", {K::Number, K::UPlus, K::UMinus, K::Number}},
    SequenceCase{u"", {}},
    SequenceCase{u"   ", {}}));

TEST(Scanner, EveryOccurrenceIsAUnitOfItsOwn)
{
    const auto units = scan(QStringLiteral("a#b#c"));
    ASSERT_EQ(units.size(), 5u);
    // Both units are still held by the vector, so different addresses prove that the two Invalid
    // units are not one shared object.
    EXPECT_NE(units[1].get(), units[3].get());
}

TEST(Scanner, KeepsAnsweringEndOfTextAtTheEnd)
{
    Scanner scanner(QStringLiteral(" 1 "));
    EXPECT_EQ(scanner.nextToken()->kind(), UnitKind::Number);
    // Position 3 is the length of the text. Repeating the loop shows that neither call moves past
    // it, so a reader may ask again after the end.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scanner.nextToken()->kind(), UnitKind::Eof);
        EXPECT_EQ(scanner.pos(), 3);
        EXPECT_EQ(scanner.nextChar(), -1);
    }
}

TEST(Scanner, ABadNumberRunFailsTheScan)
{
    Scanner scanner(QStringLiteral("1 + 12abc + 2"));
    EXPECT_EQ(scanner.nextToken()->kind(), UnitKind::Number);
    EXPECT_EQ(scanner.nextToken()->kind(), UnitKind::UPlus);
    // The letters belong to the number's run, so "12abc" is not split into a number and an
    // identifier. The two units before it were delivered normally, because nothing is read ahead.
    EXPECT_THROW(scanner.nextToken(), MalformedExpression);
}

TEST(Scanner, NumbersBeyondTheRangeBecomeInfinityOrZero)
{
    // The last digit is the 401st decimal place, so the value is 1e-401, far below the smallest
    // positive double.
    const QString tiny = QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1");
    // The last digit is the 301st hexadecimal place at four bits each, giving 2 to the power
    // -1204; the next text is 2 to the power 1200, above the double range.
    const QString tinyHex = QStringLiteral("0x0.") + QString(300, QLatin1Char('0')) + QStringLiteral("1p0");
    const QString hugeHex = QStringLiteral("0x1") + QString(300, QLatin1Char('0')) + QStringLiteral("p0");
    EXPECT_EQ(Scanner::convertNumber(tiny), 0.0);
    EXPECT_EQ(Scanner::convertNumber(tinyHex), 0.0);
    EXPECT_EQ(Scanner::convertNumber(hugeHex), std::numeric_limits<double>::infinity());
    // The largest power of two a double can hold must still convert exactly.
    EXPECT_EQ(Scanner::convertNumber(QStringLiteral("0x1p1023")), std::ldexp(1.0, 1023));
    // This lies halfway between the largest double and 2 to the power 1024; rounding the tie to
    // even goes up and overflows.
    EXPECT_EQ(Scanner::convertNumber(QStringLiteral("0x1.fffffffffffff8p1023")),
              std::numeric_limits<double>::infinity());
    EXPECT_EQ(Scanner::convertNumber(QStringLiteral("4.9e324")), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Scanner::convertNumber(QStringLiteral("0.1")), 0.1);
}

} // namespace
} // namespace varnel
