/*
 * Checks the value kinds an expression can yield, and the expression that is itself a value. Every
 * kind answers the same questions, such as number, text, truth, equality, hash and clone, with
 * fixed answers where a question does not fit the kind. Some values are shared instances, which
 * affects cloning and parents. An expression answers through evaluation, and that depends on its
 * parent: without a book above it the result is the empty text, with one the evaluation hook is
 * asked. Tests of debug texts reset the object counter first, because the numbers appear in the
 * output.
 */
#include "expr/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unordered_set>

namespace varnel {
namespace {

using ValueSet = std::unordered_set<std::shared_ptr<DataType>, DataTypeHash, DataTypeEqual>;

TEST(DataValues, KindsAnswerTheValueOperations)
{
    EXPECT_FALSE(Double::make(0.0)->boolValue());
    // A nonzero number is not true; among these kinds only a true Bool is.
    EXPECT_FALSE(Double::make(5.0)->boolValue());
    EXPECT_TRUE(Bool::TRUE()->boolValue());
    EXPECT_FALSE(Text::make(QStringLiteral("yes"))->boolValue());

    // Kinds without a numeric meaning answer -999.0 and do not fail, so a caller cannot tell that
    // answer from a real -999.
    EXPECT_EQ(Text::make(QStringLiteral("x"))->number(), -999.0);
    EXPECT_EQ(Undefined::instance()->number(), -999.0);
    EXPECT_EQ(Bool::TRUE()->number(), -999.0);

    EXPECT_EQ(Double::make(3.14159)->string(), QStringLiteral("3.14"));
    EXPECT_EQ(Double::make(3.14159)->stringUnformated(), QStringLiteral("3.14159"));
    // The unformatted text always shows a decimal part, here even in exponent form, while string()
    // rounds to two places and keeps the sign of a small negative: -0.001 gives "-0.00".
    EXPECT_EQ(Double::make(1e7)->stringUnformated(), QStringLiteral("1.0E7"));
    EXPECT_EQ(Double::make(12)->stringUnformated(), QStringLiteral("12.0"));
    EXPECT_EQ(Double::make(-0.001)->string(), QStringLiteral("-0.00"));
    EXPECT_EQ(Undefined::instance()->string(), QString());
    EXPECT_EQ(Text::make(std::nullopt)->string(), QString());
    // No text at all differs from an empty text: Bool and Date give no value, whereas Undefined
    // and a Text without content give an empty string.
    EXPECT_EQ(Bool::TRUE()->string(), std::nullopt);
    EXPECT_EQ(std::make_shared<Date>()->string(), std::nullopt);
    EXPECT_EQ(std::make_shared<ObjectType>(VnlColor(1, 2, 3, 255))->string(),
              QStringLiteral("varnel.doc.supp.VnlColor[r=1,g=2,b=3]"));
}

TEST(DataValues, ComparisonsBuildFreshTruthValues)
{
    const auto nan = Double::make(std::nan(""));
    const auto one = Double::make(1.0);
    const auto gt = std::dynamic_pointer_cast<Bool>(nan->greaterThan(one.get()));
    ASSERT_TRUE(gt);
    EXPECT_EQ(gt->code(), Bool::falseCode);
    // The result is a new object, so truth values must be compared by code or boolValue and not by
    // address.
    EXPECT_NE(gt, Bool::FALSE());
    // With NaN both "greater" and "less or equal" are false, so neither may be computed as the
    // negation of the other.
    EXPECT_EQ(std::dynamic_pointer_cast<Bool>(one->lessThanOrEqual(nan.get()))->code(), Bool::falseCode);
    EXPECT_TRUE(one->lessThanOrEqual(one.get())->boolValue());
    // A missing operand gives the undefined value and not false.
    EXPECT_TRUE(one->lessThan(nullptr)->isUndefined());
}

TEST(DataValues, HashSetsKeepValuesByKindAndValue)
{
    ValueSet set;
    set.insert(Double::make(2.0));
    set.insert(Double::make(2.0));
    set.insert(Double::make(0.0));
    // The two zeros must also hash alike, or the set could keep both.
    set.insert(Double::make(-0.0));
    set.insert(Text::make(QString()));
    set.insert(Undefined::instance());
    set.insert(Undefined::instance());
    set.insert(Bool::fresh(true));
    set.insert(Bool::TRUE());
    EXPECT_EQ(set.size(), 5u); // 2.0, 0.0 (= -0.0), "", Undefined, true
    EXPECT_FALSE(Double::make(std::nan(""))->equals(*Double::make(std::nan(""))));
    EXPECT_EQ(Double::make(std::nan(""))->hashCode(), 0); // low bits of the canonical NaN
    EXPECT_EQ(Text::make(std::nullopt)->hashCode(), 777);
    // The usual polynomial over the characters: 31 * 97 + 98 = 3105.
    EXPECT_EQ(Text::make(QStringLiteral("ab"))->hashCode(), 31 * 'a' + 'b');
    EXPECT_TRUE(Text::make(std::nullopt)->equals(*Text::make(std::nullopt)));
    // A Text without content and one with an empty string are different values, although string()
    // gives the same for both.
    EXPECT_FALSE(Text::make(std::nullopt)->equals(*Text::make(QString())));
}

TEST(DataValues, ClonesKeepSharedInstancesShared)
{
    EXPECT_EQ(Bool::TRUE()->cloneVNL(), Bool::TRUE());
    // Cloning a fresh Bool leads back to the shared instance, so the copy is not a new object and
    // carries no parent of its own.
    EXPECT_EQ(Bool::fresh(false)->cloneVNL(), Bool::FALSE());
    EXPECT_EQ(Undefined::instance()->cloneVNL(), Undefined::instance());
    const auto d = Double::make(4.5);
    const auto copy = cloneAs(*d);
    EXPECT_EQ(copy->value(), 4.5);
    // A real copy takes the next object number, so later objects have higher ones.
    EXPECT_GT(copy->oid(), d->oid());
    EXPECT_EQ(cloneAs(*Text::make(QStringLiteral("t")))->text(), QStringLiteral("t"));
    EXPECT_EQ(d->eval(), d);
}

TEST(DataValues, SharedInstancesIgnoreParents)
{
    Date holder;
    // A shared instance can stand under many holders at once, so recording one of them would be
    // wrong for the others; the call is accepted and has no effect.
    Bool::TRUE()->parent(&holder);
    Undefined::instance()->parent(&holder);
    EXPECT_EQ(Bool::TRUE()->parent(), nullptr);
    EXPECT_EQ(Undefined::instance()->parent(), nullptr);
    // A fresh Bool belongs to one place and therefore does keep its parent.
    const auto own = Bool::fresh(true);
    own->parent(&holder);
    EXPECT_EQ(own->parent(), &holder);
}

TEST(DataValues, DebugTexts)
{
    // Every object built below takes one number: the first Double 5, the second 6 and the Bool 7.
    // Adding or reordering a construction here shifts the expected texts.
    CoreComponent::setNextOidForTesting(5);
    // The qualified call bypasses the override and gives the general node format; the next line
    // shows the short one of the class.
    EXPECT_EQ(Double::make(2.5)->Node::toString(), QStringLiteral("[Double][5]<2.50>\r"));
    EXPECT_EQ(Double(2.5).toString(), QStringLiteral("Double: 2.50"));
    EXPECT_EQ(Bool::fresh(false)->toString(), QStringLiteral("[Bool][7]<False>\r"));
    EXPECT_EQ(Text(QStringLiteral("hi")).toString(), QStringLiteral("Text: hi"));
    EXPECT_TRUE(Undefined::instance()->toString().startsWith(QStringLiteral("[<Undefined>]")));
}

// A holder that stands inside a book (never dereferenced) and outside any package.
class InBook final : public Node {
public:
    // Any pointer that is not null will do, since the tests only need the expression to find a
    // book above it.
    CoreBook* book() const override { return reinterpret_cast<CoreBook*>(const_cast<InBook*>(this)); }
    QString shortName() const override { return QStringLiteral("InBook"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }
};

// The evaluation hook answering a fixed number.
class FixedExpression final : public Expression {
public:
    using Expression::Expression;
    // Mutable because the hook is const yet has to count its calls.
    mutable int calls = 0;

protected:
    // Overrides the hook that an expression inside a book evaluates through. The package is null
    // because the holder stands in none.
    std::shared_ptr<DataType> evaluateIn(CorePackage* pack) const override
    {
        ++calls;
        EXPECT_EQ(pack, nullptr);
        return Double::make(4.0);
    }
};

TEST(ExpressionValue, OutsideABookIsTheEmptyText)
{
    const auto e = Expression::make(QStringLiteral("a + b"));
    EXPECT_TRUE(e->isExpression());
    EXPECT_FALSE(Double::make(1.0)->isExpression());
    EXPECT_EQ(e->rawString(), QStringLiteral("a + b"));
    EXPECT_EQ(e->string(), QString());
    EXPECT_EQ(e->stringUnformated(), QString());
    // This is the number a Text gives, in line with the empty text being the result. For the same
    // reason the expression does not count as undefined.
    EXPECT_EQ(e->number(), -999.0);
    EXPECT_FALSE(e->boolValue());
    EXPECT_FALSE(e->isUndefined());
    const auto value = std::dynamic_pointer_cast<Text>(e->eval());
    ASSERT_TRUE(value);
    EXPECT_EQ(value->text(), QString());
}

TEST(ExpressionValue, InsideABookEveryQueryEvaluatesThroughTheHook)
{
    InBook holder;
    const auto plain = Expression::make(QStringLiteral("x"));
    plain->parent(&holder);
    EXPECT_EQ(plain->parent(), &holder);
    // The base class hook yields the undefined value, whereas the same expression outside a book
    // would not be undefined.
    EXPECT_TRUE(plain->isUndefined()); // no parser yet

    FixedExpression e(QStringLiteral("2 + 2"));
    e.parent(&holder);
    EXPECT_EQ(e.number(), 4.0);
    EXPECT_EQ(e.string(), QStringLiteral("4.00"));
    EXPECT_EQ(e.stringUnformated(), QStringLiteral("4.0"));
    EXPECT_EQ(e.rawString(), QStringLiteral("2 + 2"));
    EXPECT_TRUE(std::dynamic_pointer_cast<Double>(e.eval()));
    // number, string, stringUnformated and eval each evaluate once; rawString only returns the
    // source and adds no call.
    EXPECT_EQ(e.calls, 4); // nothing is cached
}

TEST(ExpressionValue, EqualityHashOrderAndClonesGoBySource)
{
    const auto sum = Expression::make(QStringLiteral("a+b"));
    EXPECT_TRUE(sum->equals(*Expression::make(QStringLiteral("a+b"))));
    EXPECT_FALSE(sum->equals(*Expression::make(QStringLiteral("a+c"))));
    EXPECT_FALSE(sum->equals(*Text::make(QStringLiteral("a+b"))));
    // An expression and a Text of the same characters share a hash but are not equal, so a hash
    // set has to compare the kinds as well.
    EXPECT_EQ(sum->hashCode(), Text::make(QStringLiteral("a+b"))->hashCode());
    EXPECT_EQ(Expression::make(std::nullopt)->hashCode(), 777);
    EXPECT_TRUE(Expression::make(std::nullopt)->equals(*Expression::make(std::nullopt)));

    struct Case {
        std::optional<QString> a, b;
        int sign;
    };
    const Case cases[] = {
        {QStringLiteral("a"), QStringLiteral("b"), -1},
        {QStringLiteral("ab"), QStringLiteral("a"), 1},
        {QStringLiteral("a"), QStringLiteral("a"), 0},
        {QStringLiteral("Z"), QStringLiteral("a"), -1}, // code units, not locale
        {std::nullopt, QStringLiteral(""), -1},
    };
    for (const auto& c : cases) {
        const int order = Expression(c.a).compareTo(Expression(c.b));
        // Only the sign of the order is fixed, so any positive or negative number is reduced to 1
        // or -1 first. 'Z' is 90 and 'a' is 97, which puts the capital first; a missing source
        // sorts before an empty one.
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a.value_or("(none)").toStdString();
    }
    // Comparing with another kind gives 0, so 0 does not mean that the two are equal.
    EXPECT_EQ(sum->compareTo(*Double::make(1.0)), 0);

    const auto copy = cloneAs(*sum);
    EXPECT_EQ(copy->source(), QStringLiteral("a+b"));
    EXPECT_NE(copy->oid(), sum->oid());
}

TEST(ExpressionValue, DebugTexts)
{
    CoreComponent::setNextOidForTesting(12);
    const auto e = Expression::make(QStringLiteral("a+b"));
    EXPECT_EQ(e->shortName(), QStringLiteral("Exp"));
    EXPECT_EQ(e->toString(), QStringLiteral("Expression: a+b"));
    // The node format shows the source before the colon; outside a book nothing follows it.
    EXPECT_EQ(e->Node::toString(), QStringLiteral("[Exp][12]<a+b:>\r"));
}

} // namespace
} // namespace varnel
