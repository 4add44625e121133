/*
 * Checks the set that gathers the values a style attribute has across a selection and reduces them
 * to one value to show. Sets of one value are joined with addAll, which drops a value already
 * held, and singleValue then gives either that value or the text "Mixed". Equality depends on kind
 * as well as content, and NaN and the literal word "Mixed" are the special cases.
 */
#include "style/StyleValuesSet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace varnel {
namespace {

// A null pointer or a value of another kind makes the cast yield null, so both answer false
// instead of failing.
bool isMixedText(const std::shared_ptr<DataType>& value)
{
    const auto* text = dynamic_cast<const Text*>(value.get());
    return text && text->text() == QStringLiteral("Mixed");
}

// Each value is wrapped in a set of its own and joined through addAll, so the size cases exercise
// the merging rather than a constructor.
StyleValuesSet merged(std::initializer_list<std::shared_ptr<DataType>> values)
{
    StyleValuesSet set;
    for (const auto& value : values)
        set.addAll(StyleValuesSet(value));
    return set;
}

TEST(StyleValuesSetTest, EmptyAndSingleSets)
{
    const StyleValuesSet empty;
    EXPECT_FALSE(empty.isMixed());
    // An empty set is not mixed, yet its single value still reads "Mixed"; isMixed and singleValue
    // must not be taken as equivalent.
    EXPECT_TRUE(isMixedText(empty.singleValue()));

    const auto twelve = Double::make(12.0);
    const StyleValuesSet one(twelve);
    EXPECT_FALSE(one.isMixed());
    // This compares pointers: the set must hand back the object it was given, not an equal copy.
    EXPECT_EQ(one.singleValue(), twelve);
}

TEST(StyleValuesSetTest, MergingKeepsValuesByKindAndValue)
{
    const double nan = std::nan("");
    // Every call creates a new object, so the equal colours can merge only by value, not by
    // identity.
    const auto color = [](int alpha) { return std::make_shared<ObjectType>(VnlColor(1, 2, 3, alpha)); };
    struct Case {
        const char* what;
        StyleValuesSet set;
        std::size_t size;
    };
    const Case cases[] = {
        {"two cells of 12.0", merged({Double::make(12.0), Double::make(12.0)}), 1},
        {"0.0 and -0.0", merged({Double::make(0.0), Double::make(-0.0)}), 1},
        {"12.0 and Undefined", merged({Double::make(12.0), Undefined::instance()}), 2},
        {"12.0 and 14.0", merged({Double::make(12.0), Double::make(14.0)}), 2},
        {"Undefined twice", merged({Undefined::instance(), Undefined::instance()}), 1},
        {"equal colours", merged({color(255), color(255)}), 1},
        {"colours differing in alpha", merged({color(255), color(254)}), 2},
        {"two NaN sizes", merged({Double::make(nan), Double::make(nan)}), 2},
        {"0.0 and the empty text", merged({Double::make(0.0), Text::make(QString())}), 2},
        {"absent and empty text", merged({Text::make(std::nullopt), Text::make(QString())}), 2},
        {"12.0 and the text 12.0", merged({Double::make(12.0), Text::make(QStringLiteral("12.0"))}), 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.set.size(), c.size) << c.what;
        EXPECT_EQ(c.set.isMixed(), c.size > 1) << c.what;
        if (c.size > 1) {
            EXPECT_TRUE(isMixedText(c.set.singleValue())) << c.what;
        }
    }
}

TEST(StyleValuesSetTest, OneNaNValueMergedAgainIsStillOneValue)
{
    StyleValuesSet set(Double::make(std::nan("")));
    const StyleValuesSet copy = set;
    set.addAll(copy);
    // Source and target are the same set here. Comparing by value alone would count the NaN as
    // new, because NaN differs from itself; the size stays 1 only if the same object is
    // recognised.
    set.addAll(set);
    EXPECT_EQ(set.size(), 1u);
    EXPECT_FALSE(set.isMixed());
}

TEST(StyleValuesSetTest, TheWordMixedReadsAsMixed)
{
    const auto stored = Text::make(QStringLiteral("Mixed"));
    const StyleValuesSet set(stored);
    // One stored value is enough to be mixed when its text is exactly "Mixed"; the lower-case word
    // below is not.
    EXPECT_TRUE(set.isMixed());
    const auto shown = set.singleValue();
    EXPECT_TRUE(isMixedText(shown));
    EXPECT_NE(shown, stored);
    EXPECT_NE(set.singleValue(), shown); // a new value each time

    EXPECT_FALSE(StyleValuesSet(Text::make(QStringLiteral("mixed"))).isMixed());
    EXPECT_FALSE(StyleValuesSet(Text::make(std::nullopt)).isMixed());
}

TEST(StyleValuesSetTest, AddAllLeavesTheOtherSetAlone)
{
    StyleValuesSet a(Double::make(1.0));
    const StyleValuesSet b = merged({Double::make(2.0), Double::make(3.0)});
    a.addAll(b);
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(b.size(), 2u);
}

} // namespace
} // namespace varnel
