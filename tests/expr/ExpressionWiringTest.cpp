/*
 * Checks expression values attached to a holder and, through a registry, to each other. Whether
 * the holder stands in a book decides if the source is evaluated at all. A failure appears as a
 * result that is not ok, as the undefined value or as an exception, depending on the call used.
 * The last test follows names from one expression to the next and ends with an expression that
 * names itself.
 */
#include "ExprFakes.h"

#include "expr/MalformedExpression.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// A named holder that owns an expression value, as an expression token does;
// it stands inside a book (never dereferenced) when asked to.
class ExpressionHolder final : public Node, public ValueHolder {
public:
    ExpressionHolder(QString name, const char* source, bool inBook)
        : name_(std::move(name))
        , expression_(Expression::make(QString::fromLatin1(source)))
        , inBook_(inBook)
    {
        // Gives the expression a plain pointer back to this holder, which the destructor has to
        // clear: value() shares the expression, so it may outlive the holder.
        expression_->parent(this);
    }
    ~ExpressionHolder() override { expression_->parent(nullptr); }

    Expression& expression() { return *expression_; }

    CoreBook* book() const override
    {
        // Only null or not null has a meaning here. Code that begins to call into the book needs a
        // real one in these tests.
        return inBook_ ? reinterpret_cast<CoreBook*>(const_cast<ExpressionHolder*>(this)) : nullptr;
    }
    QString name() const override { return name_; }
    void name(const QString& newName) override { name_ = newName; }
    std::shared_ptr<DataType> value() override { return expression_; }
    QString shortName() const override { return QStringLiteral("ExpressionHolder"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    QString name_;
    std::shared_ptr<Expression> expression_;
    bool inBook_;
};

// Without a book the source is not computed: 1 + 2 gives a successful result holding an empty
// text, not 3 and not a failure.
TEST(ExpressionWiring, AnExpressionOutsideABookIsTheEmptyText)
{
    ExpressionHolder holder(QStringLiteral("h"), "1 + 2", false);
    const auto result = Expressions::evaluate(holder.expression());
    ASSERT_TRUE(result.ok());
    ASSERT_TRUE(std::dynamic_pointer_cast<Text>(result.value));
    EXPECT_EQ(result.value->string(), QString());
    EXPECT_EQ(holder.expression().string(), QString());
}

TEST(ExpressionWiring, AnExpressionInsideABookIsParsedAndEvaluatedOnEveryQuery)
{
    ExpressionHolder sum(QStringLiteral("s"), "1 + 2 * 3", true);
    // 1 + 2 * 3 is 7; the formatted string shows two decimals, the unformatted one a single
    // decimal.
    EXPECT_EQ(sum.expression().number(), 7.0);
    EXPECT_EQ(sum.expression().string(), QStringLiteral("7.00"));
    EXPECT_EQ(sum.expression().stringUnformated(), QStringLiteral("7.0"));
    EXPECT_EQ(Expressions::evaluate(sum.expression()).value->number(), 7.0);

    ExpressionHolder truth(QStringLiteral("t"), "1 < 2", true);
    EXPECT_TRUE(truth.expression().boolValue());

    // A failure: the non-throwing entry answers it, the value itself reads as
    // the undefined value.
    ExpressionHolder broken(QStringLiteral("b"), "1 +", true);
    const auto result = Expressions::evaluate(broken.expression());
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(broken.expression().eval(), undefinedValue());
    EXPECT_TRUE(broken.expression().isUndefined());
    EXPECT_EQ(broken.expression().string(), QString());
    // An undefined value still answers number() with an ordinary number, so a caller has to ask
    // isUndefined() to notice the failure.
    EXPECT_EQ(broken.expression().number(), -999.0);
    EXPECT_FALSE(broken.expression().boolValue());
    EXPECT_EQ(broken.expression().rawString(), QStringLiteral("1 +"));
}

TEST(ExpressionWiring, AnExpressionReadsTheNamedValuesAndFailsOnItself)
{
    ExpressionRegistery registry;
    testing::FakeHolder u(QStringLiteral("u"), Double::make(3.0));
    ExpressionHolder t(QStringLiteral("t"), "u * 2", true);
    ExpressionHolder w(QStringLiteral("w"), "t + 1", true);
    for (ValueHolder* h : std::initializer_list<ValueHolder*>{&u, &t, &w})
        registry.addNamed(h);
    // Evaluating w leads through t to u: 3 * 2 is 6, and 6 + 1 is 7.
    EXPECT_EQ(Expressions::evaluate(w.expression(), &registry).value->number(), 7.0);
    EXPECT_EQ(registry.evalOf(QStringLiteral("w"))->number(), 7.0);

    ExpressionHolder self(QStringLiteral("self"), "self + 1", true);
    registry.addNamed(&self);
    const auto result = Expressions::evaluate(self.expression(), &registry);
    // The same circle is an error result from Expressions::evaluate but an exception from evalOf.
    EXPECT_FALSE(result.ok());
    EXPECT_THROW(registry.evalOf(QStringLiteral("self")), MalformedExpression);
    // The mark that detects circles must be gone after the exception too, or the next evaluation
    // of this holder would be taken for a circle.
    EXPECT_FALSE(registry.isEvaluating(&self));
}

} // namespace
} // namespace varnel
