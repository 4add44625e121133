/*
 * Checks how book styles and page size styles are built, interned and turned into text. Styles
 * come from static factories that answer shared pointers, so comparing two results compares
 * addresses: equality means that the factory gave out the same object again. The book cases set
 * the stored column count against the one used for layout. The page cases separate standard names,
 * whose sides come from the library, from custom sizes, whose sides come from the caller, and then
 * set interning against the looser equals() and against cloning.
 */
#include "style/BookStyle.h"
#include "style/PageSizeStyle.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(BookStyleTest, DefaultAndScrollDirectionToggle)
{
    const auto& standard = BookStyle::defaultBookStyle();
    // Passing the default's own four values must give back the default object itself, not just an
    // equal one.
    EXPECT_EQ(BookStyle::newBookStyle(1, QStringLiteral("horz"), 18.0, 5), standard);
    EXPECT_EQ(standard->toString(), QStringLiteral("cols = 1 horz"));

    // This is an assertion because the optional is dereferenced just below, which is undefined
    // when it is empty.
    ASSERT_EQ(standard->otherPageScrollDirection(), QStringLiteral("vert"));
    const auto vertical = BookStyle::newBookStyle(standard->storedNumberOfColumns(),
                                                  *standard->otherPageScrollDirection(), standard->pageGap(),
                                                  standard->preferredView());
    EXPECT_NE(vertical, standard);
    EXPECT_EQ(vertical->numberOfColumns(), 1);
    EXPECT_EQ(vertical->pageGap(), 18.0);
    EXPECT_EQ(vertical->preferredView(), 5);
    EXPECT_EQ(vertical->otherPageScrollDirection(), QStringLiteral("horz"));

    // The factory accepts an unknown direction word. Such a style has no opposite direction, so
    // callers must expect an empty optional.
    const auto odd = BookStyle::newBookStyle(1, QStringLiteral("diagonal"), 18.0, 5);
    EXPECT_EQ(odd->otherPageScrollDirection(), std::nullopt);
}

TEST(BookStyleTest, ColumnCountBelowOneIsKeptButLaidOutAsOne)
{
    for (const int32_t stored : {0, -3}) {
        const auto style = BookStyle::newBookStyle(stored, QStringLiteral("horz"), 18.0, 5);
        // The stored count is kept as given, so 0 and -3 stay distinct from the default's 1
        // although all three lay out as one column.
        EXPECT_EQ(style->storedNumberOfColumns(), stored);
        EXPECT_EQ(style->numberOfColumns(), 1);
        EXPECT_NE(style, BookStyle::defaultBookStyle());
        // The text form is made from the stored count: -3 is written as "-3", not as the 1 used
        // for layout.
        EXPECT_EQ(BookStyle::numberOfColumnsToVNL(style->storedNumberOfColumns()), QString::number(stored));
    }
    EXPECT_EQ(BookStyle::newBookStyle(3, QStringLiteral("vert"), 0.0, 2)->numberOfColumns(), 3);
}

TEST(PageSizeStyleTest, StandardNamesInBothOrientations)
{
    struct Case {
        const char* name;
        int32_t orientation;
        const char* sizeText;
        double pWidth;
        double pHeight;
    };
    const Case cases[] = {
        {"Letter", 2, "8.5 X 11", 612.0, 792.0},   {"Letter", 1, "8.5 X 11", 792.0, 612.0},
        {"Legal", 2, "8.5 X 14", 612.0, 1008.0},   {"Legal", 1, "8.5 X 14", 1008.0, 612.0},
        {"Tabloid", 2, "11 X 17", 792.0, 1224.0},  {"Tabloid", 1, "11 X 17", 1224.0, 792.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.name)).arg(c.orientation).toStdString());
        // The sides passed here are zero, so the widths and heights checked below can come only
        // from the name and orientation. Letter is 612 by 792 under orientation 2 and 792 by 612
        // under orientation 1.
        const auto style = AbsPageSizeStyle::newPageSizeStyle(QString::fromLatin1(c.name), QStringLiteral("XXX"),
                                                              c.orientation, 0.0, 0.0);
        EXPECT_FALSE(style->isCustom());
        EXPECT_EQ(style->sizeText(), QString::fromLatin1(c.sizeText));
        EXPECT_EQ(style->pWidth(), c.pWidth);
        EXPECT_EQ(style->pHeight(), c.pHeight);
        EXPECT_EQ(style->printOrientation(), c.orientation);
        // The stored sizes are portrait's in both orientations.
        EXPECT_LE(style->pageWidth(), style->pageHeight());
        // Another size text and the sides 1.0 and 2.0 still lead to the same object: for a
        // standard name and orientation the factory ignores both.
        EXPECT_EQ(AbsPageSizeStyle::newPageSizeStyle(QString::fromLatin1(c.name), std::nullopt, c.orientation, 1.0,
                                                     2.0),
                  style);
    }
    const auto& standards = AbsPageSizeStyle::standardStyles();
    // The order of the standard list matters: index 0 is the default and index 1 is Letter in
    // orientation 1.
    EXPECT_EQ(AbsPageSizeStyle::defaultPageSizeStyle(), standards[0]);
    EXPECT_EQ(AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Letter"), QStringLiteral("any"), 1, 0.0, 0.0),
              standards[1]);
    EXPECT_EQ(standards[4]->displayString(), QStringLiteral("Tabloid - 11 X 17"));
}

TEST(PageSizeStyleTest, CustomSizesKeepTheirStoredSides)
{
    // Orientation 3 makes the style custom even under the name "Letter", so the caller's 600 by
    // 800 is used.
    const auto letterNA = AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Letter"), QStringLiteral("XXX"), 3,
                                                             600.0, 800.0);
    EXPECT_TRUE(letterNA->isCustom());
    EXPECT_EQ(letterNA->pageSizeName(), QStringLiteral("Letter"));
    EXPECT_EQ(letterNA->pWidth(), 600.0);
    EXPECT_EQ(letterNA->pHeight(), 800.0);

    // Orientation 1 does not swap the sides of a custom size: 300 by 500 stays as passed, unlike
    // Letter above.
    const auto turned = AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Custom"), QStringLiteral("XXX"), 1,
                                                           300.0, 500.0);
    EXPECT_EQ(turned->pWidth(), 300.0);
    EXPECT_EQ(turned->pHeight(), 500.0);

    // The size text plays no part in interning.
    EXPECT_EQ(AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Custom"), QStringLiteral("other"), 1, 300.0, 500.0),
              turned);
    // A missing name or size text is accepted and shows as the word "null".
    const auto unnamed = AbsPageSizeStyle::newPageSizeStyle(std::nullopt, std::nullopt, 3, 10.0, 20.0);
    EXPECT_EQ(unnamed->displayString(), QStringLiteral("null - null"));
}

TEST(PageSizeStyleTest, DialogComparisonDiffersFromInterning)
{
    // The two styles differ in size text and orientation but share name and sides. Interning keeps
    // them apart, by the orientation, while equals() treats them as the same size.
    const auto a = AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Custom"), QStringLiteral("A"), 1, 100.0, 200.0);
    const auto b = AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Custom"), QStringLiteral("B"), 3, 100.0, 200.0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->equals(*b));
    EXPECT_FALSE(a->equals(*AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Custom"), {}, 1, 100.0, 201.0)));

    const auto& standards = AbsPageSizeStyle::standardStyles();
    // This has Letter's portrait sides but is custom. It must not equal the standard style,
    // whichever of the two is asked.
    const auto letterCustom =
        AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Letter size"), QStringLiteral("XXX"), 3, 612.0, 792.0);
    EXPECT_FALSE(standards[0]->equals(*standards[1]));
    EXPECT_TRUE(standards[0]->equals(*standards[0]));
    EXPECT_FALSE(standards[0]->equals(*letterCustom));
    EXPECT_FALSE(letterCustom->equals(*standards[0]));
}

TEST(PageSizeStyleTest, ClonesCopyAllValuesAndStayUnregistered)
{
    const auto& letter = AbsPageSizeStyle::standardStyles()[1];
    const auto copy = cloneAs<AbsPageSizeStyle>(*letter);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, std::static_pointer_cast<AbsPageSizeStyle>(letter));
    EXPECT_FALSE(copy->isCustom());
    EXPECT_EQ(copy->displayString(), letter->displayString());
    EXPECT_EQ(copy->pWidth(), 792.0);
    // A clone is not exchanged for the registered style with the same values; the lookup answers
    // null.
    EXPECT_EQ(copy->getExistingStyle(), nullptr);
    // Making the clone must not displace the original: the factory still answers the standard
    // object.
    EXPECT_EQ(AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Letter"), {}, 1, 0.0, 0.0),
              std::static_pointer_cast<AbsPageSizeStyle>(letter));
}

} // namespace
} // namespace varnel
