/*
 * Checks the permission codes of cells and check boxes, the three access levels, and how a level
 * and a cell together decide whether a click may start a text selection. Each code is looked up as
 * text and leads to one shared object whose yes-or-no answers are compared with a table row.
 * Because the objects are shared, a second lookup and a clone both have to give back the same
 * pointer. The last test combines the two sides by passing a cell's permission to an access level.
 */
#include "expr/Security.h"

#include <gtest/gtest.h>

#include <ostream>

namespace varnel {
namespace {

// The four flags are positional in the rows below, in this order, so swapping two columns changes
// what a row claims without a compile error.
struct CellCase {
    const char* code;
    bool selectText, moveCaret, editText, visible;
};

void PrintTo(const CellCase& c, std::ostream* os)
{
    *os << c.code;
}

class CellCodes : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellCodes, GrantTheirRights)
{
    const auto& c = GetParam();
    const auto security = CellSecurity::securityForCode(QString::fromLatin1(c.code));
    // An unknown code gives a null result, so the test has to stop before the dereferences below.
    ASSERT_TRUE(security);
    EXPECT_EQ(security->code(), QString::fromLatin1(c.code));
    EXPECT_EQ(security->selectText(), c.selectText);
    EXPECT_EQ(security->moveCaret(), c.moveCaret);
    EXPECT_EQ(security->editText(), c.editText);
    EXPECT_EQ(security->visible(), c.visible);
    // Compares pointers, not contents: code that compares permissions by address depends on this.
    EXPECT_EQ(CellSecurity::securityForCode(QString::fromLatin1(c.code)), security);
    EXPECT_EQ(security->cloneVNL(), security);
}

// CS1 and CS2 grant the same rights, and so do CS4 and CS6, so the rights alone do not identify a
// code. CS3 leaves a cell visible but untouchable, and CS5 takes away visibility as well.
INSTANTIATE_TEST_SUITE_P(Permissions, CellCodes, ::testing::Values(
    CellCase{"CS1", true, true, true, true},
    CellCase{"CS2", true, true, true, true},
    CellCase{"CS3", false, false, false, true},
    CellCase{"CS4", true, false, false, true},
    CellCase{"CS5", false, false, false, false},
    CellCase{"CS6", true, false, false, true}));

// Check boxes have only two rights, and the flags are again positional.
struct CheckboxCase {
    const char* code;
    bool clickable, visible;
};

void PrintTo(const CheckboxCase& c, std::ostream* os)
{
    *os << c.code;
}

class CheckboxCodes : public ::testing::TestWithParam<CheckboxCase> {};

TEST_P(CheckboxCodes, GrantTheirRights)
{
    const auto& c = GetParam();
    const auto security = CheckboxSecurity::securityForCode(QString::fromLatin1(c.code));
    ASSERT_TRUE(security);
    EXPECT_EQ(security->code(), QString::fromLatin1(c.code));
    EXPECT_EQ(security->clickable(), c.clickable);
    EXPECT_EQ(security->visible(), c.visible);
    EXPECT_EQ(security->cloneVNL(), security);
}

// The numbering has a gap: there is no CBS2, and the lookup test below expects null for it. CBS1
// and CBS3 grant the same, as do CBS4 and CBS6.
INSTANTIATE_TEST_SUITE_P(Permissions, CheckboxCodes, ::testing::Values(
    CheckboxCase{"CBS1", true, true},
    CheckboxCase{"CBS3", true, true},
    CheckboxCase{"CBS4", false, true},
    CheckboxCase{"CBS5", false, false},
    CheckboxCase{"CBS6", false, true}));

TEST(Permissions, LookupIsExactAndKnowsOnlyTheListedCodes)
{
    // Case, surrounding spaces, neighbouring numbers and the codes of the other families all miss.
    // A miss gives null and not the default permission, so callers have to choose the fallback
    // themselves.
    for (const char* code : {"cs1", " CS1", "CS1 ", "CS0", "CS7", "CBS1", "", "Full"})
        EXPECT_FALSE(CellSecurity::securityForCode(QString::fromLatin1(code))) << code;
    for (const char* code : {"CBS2", "cbs1", "CBS7", "CS1", "CBS1 "})
        EXPECT_FALSE(CheckboxSecurity::securityForCode(QString::fromLatin1(code))) << code;
    // The two codes grant equal rights but remain separate objects.
    EXPECT_NE(CellSecurity::securityForCode(QStringLiteral("CS1")), CellSecurity::securityForCode(QStringLiteral("CS2")));
    EXPECT_EQ(CellSecurity::defaultSecurity()->code(), QStringLiteral("CS1"));
    EXPECT_EQ(CheckboxSecurity::defaultSecurity()->code(), QStringLiteral("CBS1"));
}

TEST(Permissions, AccessLevels)
{
    const auto& full = *AppSecurity::full();
    const auto& filler = *AppSecurity::filler();
    const auto& reader = *AppSecurity::reader();
    EXPECT_EQ(full.code(), QStringLiteral("Full"));
    EXPECT_EQ(filler.code(), QStringLiteral("Filler"));
    EXPECT_EQ(reader.code(), QStringLiteral("Reader"));
    // The levels are nested: full has all five rights, filler keeps only entering text and placing
    // the caret, and reader has none of them.
    EXPECT_TRUE(full.selectPages() && full.selectParts() && full.enterText() && full.placeCaret()
                && full.overrideCells());
    EXPECT_TRUE(!filler.selectPages() && !filler.selectParts() && filler.enterText() && filler.placeCaret()
                && !filler.overrideCells());
    EXPECT_TRUE(!reader.selectPages() && !reader.selectParts() && !reader.enterText() && !reader.placeCaret()
                && !reader.overrideCells());
}

TEST(Permissions, AClickStartsATextSelectionWhereLevelAndCellAllowIt)
{
    // The lambda returns a raw pointer and drops the handle it came from, so it relies on the
    // lookup keeping its objects alive.
    const auto cell = [](const char* code) { return CellSecurity::securityForCode(QString::fromLatin1(code)).get(); };
    // The full level does not consult the cell: even CS5, which refuses every right, and a missing
    // cell are accepted.
    for (const char* code : {"CS1", "CS3", "CS5"})
        EXPECT_TRUE(AppSecurity::full()->canSelectToken(cell(code))) << code;
    EXPECT_TRUE(AppSecurity::full()->canSelectToken(nullptr));
    EXPECT_TRUE(AppSecurity::filler()->canSelectToken(cell("CS1")));
    // CS4 refuses the caret and editing but allows selecting, so for the filler level the cell's
    // selectText is what decides. Without a cell there is nothing to grant it, and the answer is
    // no.
    EXPECT_TRUE(AppSecurity::filler()->canSelectToken(cell("CS4"))); // select only
    EXPECT_FALSE(AppSecurity::filler()->canSelectToken(cell("CS3")));
    EXPECT_FALSE(AppSecurity::filler()->canSelectToken(cell("CS5")));
    EXPECT_FALSE(AppSecurity::filler()->canSelectToken(nullptr));
    // The reader level refuses even the most permissive cell, so here the level overrules the
    // cell.
    EXPECT_FALSE(AppSecurity::reader()->canSelectToken(cell("CS1")));
}

} // namespace
} // namespace varnel
