/*
 * Runs a table of source texts through the parser and the evaluator, and checks whether each gives
 * the expected value or fails at the expected stage. The suites pair a text with its outcome and
 * feed the pairs to one parameterised test body. That body builds fresh named values, calls parse
 * and then eval on a Parser so that the two failing stages can be told apart, and finally puts the
 * same text to Expressions::evaluate, which has to agree. A new rule of the language needs only a
 * new row in the fitting suite.
 */
#include "ExprFakes.h"

#include "expr/MalformedExpression.h"
#include "expr/Parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace varnel {
namespace {

using testing::FakeHolder;

// ParseFails and EvalFails are kept apart because Parser throws from different calls for them,
// whereas Expressions::evaluate answers both with a result that is not ok. Text stands for the
// kind alone; the characters are not compared.
enum class Want { Number, True, False, Undefined, Text, ParseFails, EvalFails };

struct Expect {
    Want want;
    // Read only when want is Number; the constants below leave it at 0.0.
    double number = 0.0;
};

constexpr Expect num(double v) { return {Want::Number, v}; }
constexpr Expect T{Want::True};
constexpr Expect F{Want::False};
constexpr Expect U{Want::Undefined};
constexpr Expect TEXT{Want::Text};
constexpr Expect PARSE_FAILS{Want::ParseFails};
constexpr Expect EVAL_FAILS{Want::EvalFails};
constexpr double inf = std::numeric_limits<double>::infinity();
// Usable as an expected number only because expectValue tests for it separately: it compares
// unequal even to itself.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct Case {
    // Ends at the first zero unit, since fromUtf16 is called without a length; a row therefore
    // cannot contain a null character.
    const char16_t* source;
    Expect expect;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// A failing row is then reported by its source text.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << '"' << QString::fromUtf16(c.source).toStdString() << '"';
}

// The named values every case can read.
class Values {
public:
    Values()
    {
        // Both members exist by the time this body runs, although holders_ is declared last. The
        // registry gets addresses into this object, so the object has to stay in place while the
        // registry is used.
        for (auto& holder : holders_)
            registry.addNamed(&holder);
    }
    ExpressionRegistery registry;

private:
    // Two names come close to the built-in isUndefined, one by a longer ending and one by a
    // capital letter; both must still be looked up as ordinary names. The bound cannot exceed the
    // number of rows, because FakeHolder has no default constructor.
    FakeHolder holders_[6] = {
        {QStringLiteral("x"), Double::make(-5.0)},
        {QStringLiteral("t"), Text::make(QStringLiteral("hi"))},
        {QStringLiteral("yes"), Bool::TRUE()},
        {QStringLiteral("isUndefinedX"), Double::make(7.0)},
        {QStringLiteral("IsUndefined"), Double::make(8.0)},
        {QString::fromUtf16(u"é"), Double::make(9.0)},
    };
};

// Checks the kind by a cast before looking at the content, so a text that happens to read as the
// right number does not pass. The ASSERT macros leave only this function; the calling test carries
// on.
void expectValue(const Expect& expect, const std::shared_ptr<DataType>& value)
{
    ASSERT_TRUE(value);
    switch (expect.want) {
    case Want::Number: {
        const auto* d = dynamic_cast<const Double*>(value.get());
        ASSERT_TRUE(d) << "not a number";
        // An undefined quotient such as 0/0 needs its own test, as EXPECT_EQ would reject it even
        // when right. Other numbers must match exactly, which is why one row expects num(0.1 +
        // 0.2) and not 0.3.
        if (std::isnan(expect.number))
            EXPECT_TRUE(std::isnan(d->value())) << d->value();
        else
            EXPECT_EQ(d->value(), expect.number);
        break;
    }
    case Want::True:
    case Want::False: {
        const auto* b = dynamic_cast<const Bool*>(value.get());
        ASSERT_TRUE(b) << "not a truth value";
        EXPECT_EQ(b->code(), expect.want == Want::True ? Bool::trueCode : Bool::falseCode);
        break;
    }
    case Want::Undefined:
        // Compares pointers: the undefined value is one shared object, and another value that
        // merely reads as undefined is not enough.
        EXPECT_EQ(value, undefinedValue());
        break;
    case Want::Text:
        ASSERT_TRUE(dynamic_cast<const Text*>(value.get())) << "not a text";
        break;
    // Reached when a text that should have failed to parse was parsed and even gave a value.
    default:
        FAIL() << "a value where a failure was expected";
    }
}

class ExpressionTable : public ::testing::TestWithParam<Case> {};

// Takes a row through both ways of evaluating, first the throwing one and then the one that
// reports failures in its result.
TEST_P(ExpressionTable, GivesItsValueOrFailsWhereExpected)
{
    const Case& c = GetParam();
    const QString source = QString::fromUtf16(c.source);
    Values values;

    Parser parser(source, &values.registry);
    bool parsed = true;
    try {
        parser.parse();
    } catch (const MalformedExpression&) {
        parsed = false;
    }
    EXPECT_EQ(parsed, c.expect.want != Want::ParseFails);
    // The flag has to agree with the outcome of parse, so it stays false after a throw.
    EXPECT_EQ(parser.parsed(), parsed);
    if (parsed) {
        // Stays null when eval throws. That is what an EvalFails row expects, and for the other
        // rows expectValue reports the null as a failure.
        std::shared_ptr<DataType> value;
        try {
            value = parser.eval();
        } catch (const MalformedExpression&) {
        }
        if (c.expect.want == Want::EvalFails)
            EXPECT_FALSE(value);
        else
            expectValue(c.expect, value);
    }

    // The entry point of the other subsystems answers the same without throwing.
    const auto result = Expressions::evaluate(source, &values.registry);
    // Here the stage no longer matters: either kind of failure must give a result that is not ok
    // and a failure text that is not empty, and success must leave that text empty.
    const bool fails = c.expect.want == Want::ParseFails || c.expect.want == Want::EvalFails;
    EXPECT_EQ(result.ok(), !fails);
    EXPECT_EQ(result.failure.isEmpty(), !fails);
    if (!fails)
        expectValue(c.expect, result.value);
}

INSTANTIATE_TEST_SUITE_P(Numbers, ExpressionTable, ::testing::Values(
    Case{u"1e5", num(100000)},
    Case{u"1E5", num(100000)},
    Case{u"2.50", num(2.5)},
    Case{u"3.", num(3)},
    Case{u"1.e3", num(1000)},
    Case{u"007", num(7)},
    Case{u"0x1p3", num(8)},
    Case{u"0X1.8P1", num(3)},
    Case{u"0x1.p1", num(2)},
    Case{u"0xfp0", num(15)},
    Case{u"0x1fp-0", PARSE_FAILS},
    Case{u"1.5f", num(1.5)},
    Case{u"2d", num(2)},
    Case{u"7F", num(7)},
    Case{u"7D", num(7)},
    Case{u"1e5f", num(100000)},
    Case{u"0x1p3d", num(8)},
    Case{u"0.1", num(0.1)},
    Case{u"1e400", num(inf)},
    Case{u"1e-5", PARSE_FAILS},             // a sign never belongs to a number
    Case{u"0x1p5000", num(inf)},
    Case{u"0x1p99999999999999999999", num(inf)},
    Case{u"0x1p-5", PARSE_FAILS},
    Case{u"1e99999999999999999999", num(inf)},
    Case{u"1.2.3", PARSE_FAILS},
    Case{u"12abc", PARSE_FAILS},
    Case{u"1e+5", PARSE_FAILS},
    Case{u"1e", PARSE_FAILS},
    Case{u"1ef", PARSE_FAILS},
    Case{u"0x10", PARSE_FAILS},
    Case{u"0x", PARSE_FAILS},
    Case{u"0xp1", PARSE_FAILS},
    Case{u"1ff", PARSE_FAILS},
    Case{u"1\u0663", PARSE_FAILS},          // a digit of another script continues the run
    Case{u"\u0663", EVAL_FAILS},            // but starts no number
    Case{u"1_000", num(1)},                 // the number 1, then the identifier _000
    Case{u".5", EVAL_FAILS},                // "." then 5
    Case{u"1 2", num(1)}));

// The signs * / % share one level and group from the left: 10 / 4 % 2 is 2.5 % 2, so 0.5, and 3 *
// 4 % 5 is 12 % 5, so 2. A remainder takes the sign of its left operand, and dividing by zero
// gives infinity or not-a-number without failing. A group counts as its first unit, so (1 2) + 3
// is 4.
INSTANTIATE_TEST_SUITE_P(Arithmetic, ExpressionTable, ::testing::Values(
    Case{u"1+2*3", num(7)},
    Case{u"(1+2)*3", num(9)},
    Case{u"2/2*3", num(3)},
    Case{u"10-4-3", num(3)},
    Case{u"10 / 4 % 2", num(0.5)},
    Case{u"2 - 3 * 4 % 5", num(0)},
    Case{u"(1+2)-3", num(0)},
    Case{u"(1+2)+3", num(6)},
    Case{u"(2)-3", num(-1)},
    Case{u"(x) - 3", num(-8)},
    Case{u"-2-3", num(-5)},
    Case{u"-2 * 3", num(-6)},
    Case{u"2*-3", num(-6)},
    Case{u"2- -3", num(5)},
    Case{u"2--3", num(5)},
    Case{u"- -2", num(2)},
    Case{u"+2", num(2)},
    Case{u"2+-+-3", num(5)},
    Case{u"-(2+3)*2", num(-10)},
    Case{u"-x", num(5)},
    Case{u"((4))", num(4)},
    Case{u"(1+(2*3))", num(7)},
    Case{u"(1 2)", num(1)},
    Case{u"(1 2) + 3", num(4)},
    Case{u"7 % 3", num(1)},
    Case{u"-7 % 3", num(-1)},
    Case{u"7 % -3", num(1)},
    Case{u"7.5 % 2", num(1.5)},
    Case{u"5 % 0", num(nan)},
    Case{u"1/0 % 2", num(nan)},
    Case{u"5 % (1/0)", num(5)},
    Case{u"1 / 0", num(inf)},
    Case{u"-1 / 0", num(-inf)},
    Case{u"0 / 0", num(nan)},
    Case{u"0.1 + 0.2", num(0.1 + 0.2)}));

// The rows with 0/0 follow IEEE rules: with not-a-number on either side each comparison is false
// except !=. Relations bind tighter than equality, so 1<2==2<3 compares two truth values, and
// equality accepts only numbers here.
INSTANTIATE_TEST_SUITE_P(Comparisons, ExpressionTable, ::testing::Values(
    Case{u"2 >= 2", T},
    Case{u"3 >= 2", T},
    Case{u"1 >= 2", F},
    Case{u"2 <= 2", T},
    Case{u"3 <= 2", F},
    Case{u"2 < 2", F},
    Case{u"1 < 2", T},
    Case{u"2 > 2", F},
    Case{u"3 > 2", T},
    Case{u"1 == 1", T},
    Case{u"1 != 1", F},
    Case{u"1 != 2", T},
    Case{u"0 == -0", T},
    Case{u"0/0 == 0/0", F},
    Case{u"0/0 != 0/0", T},
    Case{u"1 < 0/0", F},
    Case{u"0/0 > 1", F},
    Case{u"0/0 <= 1", F},
    Case{u"0/0 >= 0/0", F},
    Case{u"1+2<4", T},
    Case{u"2*3==6", T},
    Case{u"1<2==2<3", EVAL_FAILS},          // equality of two truth values
    Case{u"(1 < 2) == (2 < 3)", EVAL_FAILS},
    Case{u"yes == yes", EVAL_FAILS},
    Case{u"t == t", EVAL_FAILS}));

// The order of ^ and & shows in 1<2 ^ 1<2 & 3<2: (true ^ true) & false is false, whereas taking &
// first would give true ^ false, which is true. Operands must be truth values, and a true left
// side does not excuse the right one: yes | 1 still fails.
INSTANTIATE_TEST_SUITE_P(Logic, ExpressionTable, ::testing::Values(
    Case{u"1 < 2 & 2 < 3", T},
    Case{u"1 < 2 & 3 < 2", F},
    Case{u"1 < 2 | 3 < 2", T},
    Case{u"3 < 2 | 3 < 2", F},
    Case{u"1<2 & 2<3 | 3<2", T},
    Case{u"3<2 | 1<2 & 3<2", F},            // "&" before "|"
    Case{u"1<2 ^ 1<2 & 3<2", F},            // "^" before "&"
    Case{u"1 < 2 ^ 3 < 2", T},
    Case{u"1 < 2 ^ 2 < 3", F},
    Case{u"3 < 2 ^ 3 < 2", F},
    Case{u"yes & yes", T},
    Case{u"!(1 < 2)", F},
    Case{u"!(2 < 1)", T},
    Case{u"!yes", F},
    Case{u"! !yes", T},
    Case{u"!!yes", T},
    Case{u"1 & 2", EVAL_FAILS},
    Case{u"yes | 1", EVAL_FAILS},
    Case{u"1 ^ 2", EVAL_FAILS},
    Case{u"yes ^ t", EVAL_FAILS},
    Case{u"!1", EVAL_FAILS},
    Case{u"!x", EVAL_FAILS},
    Case{u"!t", EVAL_FAILS},
    Case{u"yes + 1", EVAL_FAILS},
    Case{u"-yes", EVAL_FAILS},
    Case{u"1 + t", EVAL_FAILS},
    Case{u"+t", EVAL_FAILS},
    Case{u"t < 1", EVAL_FAILS}));

// A condition that is a number or a text does not fail but selects the second branch, and an
// undefined condition makes the whole undefined. In 1 ? 2 : 3 ? 4 : 5 the left part gives 3, which
// again reads false, so the answer is 5.
INSTANTIATE_TEST_SUITE_P(Conditionals, ExpressionTable, ::testing::Values(
    Case{u"1 < 2 ? 10 : 20", num(10)},
    Case{u"1 > 2 ? 10 : 20", num(20)},
    Case{u"x<0?-1:x>0?1:0", num(0)},        // ((x<0 ? -1 : x>0) ? 1 : 0); -1 reads false
    Case{u"x < 0 ? -1 : (x > 0 ? 1 : 0)", num(-1)},
    Case{u"1 ? 2 : 3 ? 4 : 5", num(5)},
    Case{u"1 ? 2 : 3", num(3)},             // a number reads false
    Case{u"t ? 2 : 3", num(3)},
    Case{u"1 < 2 ? 2 : 3", num(2)},
    Case{u"2 < 1 ? 3 : 4 + 1", num(5)},
    Case{u"1 < 2 ? t : 3", TEXT},
    Case{u"1 < 2 ? isUndefined : 3", U},
    Case{u"isUndefined ? 1 : 2", U},
    Case{u"1 < 2 ? 1 : t + 1", num(1)},     // only the branch taken is evaluated
    Case{u"a ? b :", PARSE_FAILS},
    Case{u"a ? b", PARSE_FAILS},
    Case{u"? 1 : 2", PARSE_FAILS},
    Case{u"1 < 2 ? 3 ; 4", PARSE_FAILS},    // only ":" separates the branches
    Case{u"1 < 2 ? 3 4", PARSE_FAILS}));

// An undefined operand wins over a wrong kind: 1 + t fails, yet UNDEFINED + t is undefined. A name
// the registry does not hold also reads as undefined, so a misspelt name is no failure.
INSTANTIATE_TEST_SUITE_P(Undefined, ExpressionTable, ::testing::Values(
    Case{u"UNDEFINED", U},
    Case{u"isUndefined", U},
    Case{u"UNDEFINED + 1", U},
    Case{u"1 + UNDEFINED", U},
    Case{u"isUndefined * 2", U},
    Case{u"-UNDEFINED", U},
    Case{u"+isUndefined", U},
    Case{u"!UNDEFINED", U},
    Case{u"x == isUndefined", U},
    Case{u"isUndefined == t", U},
    Case{u"UNDEFINED + t", U},              // the right operand is never looked at
    Case{u"UNDEFINED & 1", U},
    Case{u"UNDEFINED ^ yes", U},
    Case{u"yes ^ UNDEFINED", U},
    Case{u"nobody", U},
    Case{u"nobody + 1", U},
    Case{u"Undefined", U}));

// Only the first unit left after parsing gives the value. A symbol without meaning is therefore
// harmless behind it, as in x#x, but makes evaluation fail when it comes first, as in =1. An
// operator directly before an invalid symbol finds no operand and already fails in parse.
INSTANTIATE_TEST_SUITE_P(IdentifiersAndSymbols, ExpressionTable, ::testing::Values(
    Case{u"x", num(-5)},
    Case{u"X", U},                          // names are case-sensitive
    Case{u"t", TEXT},
    Case{u"isUndefinedX", num(7)},
    Case{u"IsUndefined", num(8)},
    Case{u"\u00e9", num(9)},
    Case{u"\u00e9 + x", num(4)},
    Case{u"\u0436x", U},
    Case{u"x\ty", num(-5)},                 // tab and line breaks are invalid symbols
    Case{u"x\ny", num(-5)},
    Case{u"\t1", EVAL_FAILS},
    Case{u"\n1", EVAL_FAILS},
    Case{u"\r1", EVAL_FAILS},
    Case{u"x\t+ 1", num(-5)},               // the "+" after the invalid symbol is unary
    Case{u"x +\t1", PARSE_FAILS},
    Case{u"\u00a01", EVAL_FAILS},
    Case{u"\u20ac", EVAL_FAILS},
    Case{u"\U0001D400", EVAL_FAILS},        // a letter outside the basic plane
    Case{u"x#x", num(-5)},
    Case{u"x = 1", num(-5)},
    Case{u"x;1", num(-5)},
    Case{u"1 )", num(1)},
    Case{u"=1", EVAL_FAILS},
    Case{u":1", EVAL_FAILS},
    Case{u";", EVAL_FAILS},
    Case{u"[1]", EVAL_FAILS},
    Case{u"]", EVAL_FAILS},
    Case{u".", EVAL_FAILS}));

// Text that leaves nothing to evaluate, such as an empty one or (), still parses and fails only in
// eval. An operator with no neighbour to take fails in parse. In 1 * * 2 the first * takes the
// second as its operand, so parsing succeeds but evaluation meets a * without operands.
INSTANTIATE_TEST_SUITE_P(MissingOperands, ExpressionTable, ::testing::Values(
    Case{u"", EVAL_FAILS},
    Case{u"   ", EVAL_FAILS},
    Case{u"()", EVAL_FAILS},
    Case{u"() + 1", EVAL_FAILS},
    Case{u")", EVAL_FAILS},
    Case{u"(()", EVAL_FAILS},
    Case{u"(())", EVAL_FAILS},
    Case{u"1 +", PARSE_FAILS},
    Case{u"* 2", PARSE_FAILS},
    Case{u"-", PARSE_FAILS},
    Case{u"!", PARSE_FAILS},
    Case{u"(-)", PARSE_FAILS},
    Case{u"(* 2)", PARSE_FAILS},
    Case{u"1 * * 2", EVAL_FAILS},
    Case{u"- * 2", EVAL_FAILS},             // "*" became the operand of "-" before its own level
    Case{u"(1", EVAL_FAILS},                // an unclosed "(" has no value
    Case{u"(1+2", EVAL_FAILS},
    Case{u"1 + (2", EVAL_FAILS},
    Case{u"-(2", EVAL_FAILS}));

} // namespace
} // namespace varnel
