/*
 * Tests Parser on its own: the units it leaves after parsing, its state before and after parse,
 * the question whether a text depends on a name, and the bound on nesting. A null registry
 * suffices, as the texts use literals or are never evaluated. The helpers turn a parse into a
 * printable dump and an evaluation into an optional number, so that a whole outcome fits in one
 * comparison.
 */
#include "ExprFakes.h"

#include "expr/MalformedExpression.h"
#include "expr/Operators.h"
#include "expr/Parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace varnel {
namespace {

QString dump(const QString& source)
{
    Parser parser(source, nullptr);
    parser.parse();
    // The parser ends its lines with character 13; replacing it lets the expected texts use \n. A
    // failing parse throws out of here and fails the test.
    return parser.toString().replace(QChar(13), QChar(10));
}

TEST(Parser, DumpsTheListAndTheTreeBelowEachUnit)
{
    // FIRST and LAST mark the ends of the list, and operands are indented two spaces per level.
    // Since * is taken before +, the product appears below the sum and a single unit remains
    // between the marks.
    EXPECT_EQ(dump(QStringLiteral("1+2*x")),
              QStringLiteral("[Parser]\nFIRST\n+\n  1.00\n  *\n    2.00\n    x\nLAST\n"));
    // Conditionals group from the left; the ":" is dropped.
    EXPECT_EQ(dump(QStringLiteral("a?b:c?d:e")),
              QStringLiteral("[Parser]\nFIRST\n?\n  ?\n    a\n    b\n    c\n  d\n  e\nLAST\n"));
    // Unary operators nest from the right; "^" prints as XOR.
    EXPECT_EQ(dump(QStringLiteral("!-a ^ b")),
              QStringLiteral("[Parser]\nFIRST\nXOR\n  !\n    -\n      a\n  b\nLAST\n"));
    // What no operator takes stays behind the root.
    EXPECT_EQ(dump(QStringLiteral("(a b) = 1.5")), QStringLiteral("[Parser]\nFIRST\na\n=\n1.50\nLAST\n"));
    // An unclosed "(" stays in the list, without an operand.
    EXPECT_EQ(dump(QStringLiteral("(1 + (2)")), QStringLiteral("[Parser]\nFIRST\n(\n+\n  1.00\n  2.00\nLAST\n"));
    // Before parse there is only the heading. This call bypasses dump, so the line end is still
    // \r.
    EXPECT_EQ(Parser(QStringLiteral("1"), nullptr).toString(), QStringLiteral("[Parser]\r"));
}

TEST(Parser, ParsesOnceAndEvaluatesAlike)
{
    Parser parser(QStringLiteral("(1+2)*3"), nullptr);
    EXPECT_FALSE(parser.parsed());
    // Questions put before parse throw; they do not start the parse themselves.
    EXPECT_THROW(parser.eval(), MalformedExpression);
    EXPECT_THROW(parser.dependsOn(QStringLiteral("a")), MalformedExpression);
    parser.parse();
    AbsExpression* root = parser.root();
    // A second parse must leave the tree alone, or pointers such as root would no longer be the
    // parser's own.
    parser.parse();
    EXPECT_EQ(parser.root(), root);
    EXPECT_EQ(root->kind(), UnitKind::Times);
    const auto one = parser.eval();
    const auto two = parser.eval();
    // Each evaluation of the product makes a new value, so the pointers differ while the contents
    // are equal.
    EXPECT_NE(one, two);
    EXPECT_TRUE(one->equals(*two));
    EXPECT_EQ(one->number(), 9.0);
}

// Compares pointers: a literal hands out the same object each time, so whoever receives it shares
// it with later evaluations.
TEST(Parser, ANumberIsTheSameValueAtEveryEvaluation)
{
    Parser parser(QStringLiteral("4"), nullptr);
    parser.parse();
    EXPECT_EQ(parser.eval(), parser.eval());
    Parser plus(QStringLiteral("+4"), nullptr);
    plus.parse();
    EXPECT_EQ(plus.eval(), plus.eval()); // unary "+" answers its operand itself
}

TEST(Parser, AFailedParseLeavesItUnparsed)
{
    Parser parser(QStringLiteral("1 +"), nullptr);
    EXPECT_THROW(parser.parse(), MalformedExpression);
    EXPECT_FALSE(parser.parsed());
    // A repeated attempt has to fail again and must not accept what the first one left half done.
    EXPECT_THROW(parser.parse(), MalformedExpression);
    EXPECT_THROW(parser.eval(), MalformedExpression);
}

// The variable is present even though the text never mentions it.
TEST(Parser, HoldsOnlyTheUndefinedVariable)
{
    Parser parser(QStringLiteral("1"), nullptr);
    ASSERT_EQ(parser.variables().size(), 1);
    EXPECT_EQ(parser.variables().value(QStringLiteral("UNDEFINED")), undefinedValue());
}

struct DependsCase {
    const char* source;
    const char* name;
    std::optional<bool> depends; // none: the question fails
};

void PrintTo(const DependsCase& c, std::ostream* os)
{
    *os << '"' << c.source << "\" on " << c.name;
}

class DependsOn : public ::testing::TestWithParam<DependsCase> {};

// Asks through both entry points. The local optional stays empty whether parse or dependsOn
// throws, so it can be compared directly with the answer of Expressions::dependsOn, which does not
// throw.
TEST_P(DependsOn, AnswersWithoutEvaluating)
{
    const auto& c = GetParam();
    const QString source = QString::fromLatin1(c.source);
    const QString name = QString::fromLatin1(c.name);
    EXPECT_EQ(Expressions::dependsOn(source, name), c.depends);

    std::optional<bool> thrown;
    try {
        Parser parser(source, nullptr);
        parser.parse();
        thrown = parser.dependsOn(name);
    } catch (const MalformedExpression&) {
    }
    EXPECT_EQ(thrown, c.depends);
}

// Both branches of a conditional count, whatever its condition would select. Names must match in
// full and in case. UNDEFINED is a variable and so can be depended on, while isUndefined is not.
// Text without a usable root gives no answer at all, which differs from false.
INSTANTIATE_TEST_SUITE_P(Parser, DependsOn, ::testing::Values(
    DependsCase{"a + b * 2", "b", true},
    DependsCase{"a + b * 2", "B", false},
    DependsCase{"a ? b : c", "a", true},
    DependsCase{"a ? b : c", "b", true},
    DependsCase{"a ? b : c", "c", true},
    DependsCase{"a ? b : c", "d", false},
    DependsCase{"-a", "a", true},
    DependsCase{"!a", "a", true},
    DependsCase{"+(a)", "a", true},
    DependsCase{"a ^ b", "a", true},
    DependsCase{"a ^ b", "b", true},
    DependsCase{"a % b == c", "c", true},
    DependsCase{"a", "ab", false},
    DependsCase{"UNDEFINED", "UNDEFINED", true},
    DependsCase{"isUndefined", "isUndefined", false},
    DependsCase{"1", "a", false},
    DependsCase{"a b", "b", false},          // only the root counts
    DependsCase{"(b a)", "a", false},
    DependsCase{"(a", "a", false},           // an unclosed "(" refers to nothing
    DependsCase{"a + (a", "a", true},
    DependsCase{"b + t == 1/0", "t", true},  // kinds are not looked at
    DependsCase{"- * a", "a", std::nullopt}, // "*" never took its operands
    DependsCase{"", "a", std::nullopt},
    DependsCase{"()", "a", std::nullopt},
    DependsCase{"1 +", "a", std::nullopt},
    DependsCase{"12abc", "a", std::nullopt}));

// --- deep input ---

QString repeated(const char* piece, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += QLatin1String(piece);
    return out;
}

// An empty optional stands for a failure at either stage, so the depth tests need not tell them
// apart.
std::optional<double> numberOf(const QString& source)
{
    const auto result = Expressions::evaluate(source, nullptr);
    if (!result.ok())
        return std::nullopt;
    return result.value->number();
}

TEST(DeepInput, NestsUpToTheBoundAndFailsBeyond)
{
    const int n = Parser::maxDepth;
    // Exactly maxDepth nested brackets are accepted and one more is refused.
    EXPECT_EQ(numberOf(repeated("(", n) + QStringLiteral("1") + repeated(")", n)), 1.0);
    EXPECT_EQ(numberOf(repeated("(", n + 1) + QStringLiteral("1") + repeated(")", n + 1)), std::nullopt);
    // n - 1 operators over one operand make a tree n high.
    EXPECT_EQ(numberOf(repeated("-", n - 1) + QStringLiteral("1")), -1.0);
    EXPECT_EQ(numberOf(repeated("-", n) + QStringLiteral("1")), std::nullopt);
    // Sums group from the left, so each further +1 raises the tree by one level. With n - 1 of
    // them there are n ones to add, giving n at the greatest height allowed.
    EXPECT_EQ(numberOf(QStringLiteral("1") + repeated("+1", n - 1)), double(n));
    EXPECT_EQ(numberOf(QStringLiteral("1") + repeated("+1", n)), std::nullopt);
    EXPECT_EQ(numberOf(repeated("1<2?", n) + QStringLiteral("1") + repeated(":2", n)), std::nullopt);
    // The bound holds for the dependency question too: the answer is none, not false.
    EXPECT_EQ(Expressions::dependsOn(repeated("-", n) + QStringLiteral("a"), QStringLiteral("a")), std::nullopt);
}

TEST(DeepInput, FailsWithoutExhaustingTheStack)
{
    // Far beyond the bound, so recursion that followed the input without a check could run out of
    // stack. The texts cover open brackets, unary and binary operators, and a mix of them.
    const int n = 100000;
    EXPECT_EQ(numberOf(repeated("(", n) + QStringLiteral("1") + repeated(")", n)), std::nullopt);
    EXPECT_EQ(numberOf(repeated("(", n) + QStringLiteral("1")), std::nullopt);
    EXPECT_EQ(numberOf(repeated("-", n) + QStringLiteral("1")), std::nullopt);
    EXPECT_EQ(numberOf(repeated("!", n) + QStringLiteral("1")), std::nullopt);
    EXPECT_EQ(numberOf(QStringLiteral("1") + repeated("+1", n)), std::nullopt);
    EXPECT_EQ(numberOf(QStringLiteral("1") + repeated("*1", n)), std::nullopt);
    EXPECT_EQ(numberOf(repeated("-(", n) + QStringLiteral("1") + repeated(")", n)), std::nullopt);
    // Long but flat texts are fine.
    EXPECT_EQ(numberOf(repeated("(1)", n)), 1.0);
    // Neither text nests deeper than one level, and the value is that of the first of the 100000
    // units.
    EXPECT_EQ(numberOf(repeated("1 ", n)), 1.0);
}

} // namespace
} // namespace varnel
