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
    EXPECT_FALSE(Double::make(5.0)->boolValue());
    EXPECT_TRUE(Bool::TRUE()->boolValue());
    EXPECT_FALSE(Text::make(QStringLiteral("yes"))->boolValue());

    EXPECT_EQ(Text::make(QStringLiteral("x"))->number(), -999.0);
    EXPECT_EQ(Undefined::instance()->number(), -999.0);
    EXPECT_EQ(Bool::TRUE()->number(), -999.0);

    EXPECT_EQ(Double::make(3.14159)->string(), QStringLiteral("3.14"));
    EXPECT_EQ(Double::make(3.14159)->stringUnformated(), QStringLiteral("3.14159"));
    EXPECT_EQ(Double::make(1e7)->stringUnformated(), QStringLiteral("1.0E7"));
    EXPECT_EQ(Double::make(12)->stringUnformated(), QStringLiteral("12.0"));
    EXPECT_EQ(Double::make(-0.001)->string(), QStringLiteral("-0.00"));
    EXPECT_EQ(Undefined::instance()->string(), QString());
    EXPECT_EQ(Text::make(std::nullopt)->string(), QString());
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
    EXPECT_NE(gt, Bool::FALSE());
    EXPECT_EQ(std::dynamic_pointer_cast<Bool>(one->lessThanOrEqual(nan.get()))->code(), Bool::falseCode);
    EXPECT_TRUE(one->lessThanOrEqual(one.get())->boolValue());
    EXPECT_TRUE(one->lessThan(nullptr)->isUndefined());
}

TEST(DataValues, HashSetsKeepValuesByKindAndValue)
{
    ValueSet set;
    set.insert(Double::make(2.0));
    set.insert(Double::make(2.0));
    set.insert(Double::make(0.0));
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
    EXPECT_EQ(Text::make(QStringLiteral("ab"))->hashCode(), 31 * 'a' + 'b');
    EXPECT_TRUE(Text::make(std::nullopt)->equals(*Text::make(std::nullopt)));
    EXPECT_FALSE(Text::make(std::nullopt)->equals(*Text::make(QString())));
}

TEST(DataValues, ClonesKeepSharedInstancesShared)
{
    EXPECT_EQ(Bool::TRUE()->cloneVNL(), Bool::TRUE());
    EXPECT_EQ(Bool::fresh(false)->cloneVNL(), Bool::FALSE());
    EXPECT_EQ(Undefined::instance()->cloneVNL(), Undefined::instance());
    const auto d = Double::make(4.5);
    const auto copy = cloneAs(*d);
    EXPECT_EQ(copy->value(), 4.5);
    EXPECT_GT(copy->oid(), d->oid());
    EXPECT_EQ(cloneAs(*Text::make(QStringLiteral("t")))->text(), QStringLiteral("t"));
    EXPECT_EQ(d->eval(), d);
}

TEST(DataValues, SharedInstancesIgnoreParents)
{
    Date holder;
    Bool::TRUE()->parent(&holder);
    Undefined::instance()->parent(&holder);
    EXPECT_EQ(Bool::TRUE()->parent(), nullptr);
    EXPECT_EQ(Undefined::instance()->parent(), nullptr);
    const auto own = Bool::fresh(true);
    own->parent(&holder);
    EXPECT_EQ(own->parent(), &holder);
}

TEST(DataValues, DebugTexts)
{
    CoreComponent::setNextOidForTesting(5);
    EXPECT_EQ(Double::make(2.5)->Node::toString(), QStringLiteral("[Double][5]<2.50>\r"));
    EXPECT_EQ(Double(2.5).toString(), QStringLiteral("Double: 2.50"));
    EXPECT_EQ(Bool::fresh(false)->toString(), QStringLiteral("[Bool][7]<False>\r"));
    EXPECT_EQ(Text(QStringLiteral("hi")).toString(), QStringLiteral("Text: hi"));
    EXPECT_TRUE(Undefined::instance()->toString().startsWith(QStringLiteral("[<Undefined>]")));
}

} // namespace
} // namespace varnel
