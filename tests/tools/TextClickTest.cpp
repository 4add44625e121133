#include "tools/TextRig.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

TEST(TextClick, PlacesTheCaretAndTheReleaseRecordsOneSwitch)
{
    SampleTexts t;
    TextRig& rig = t.rig;
    ASSERT_GT(visibleLineCount(*rig.lower().textCanvas()), 0) << "the sample runs on into the lower cell";
    rig.click(rig.atChar(6));
    TextSelection* sel = rig.sel();
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(rig.ends(), std::make_pair(6, 6));
    EXPECT_TRUE(sel->isMerged());
    EXPECT_FALSE(sel->busy());
    EXPECT_EQ(rig.opMan().topIndex(), 0);
    EXPECT_FALSE(rig.tool().needSave());
    EXPECT_TRUE(sel->cursor().isOn());

    rig.tool().undoAction();
    EXPECT_EQ(rig.current(), rig.tool().defaultTip().get());
    rig.tool().redoAction();
    EXPECT_EQ(rig.current(), sel);
    EXPECT_EQ(rig.ends(), std::make_pair(6, 6));

    // Into other text: leaving this selection at the press, entering the new one at the release.
    rig.click(rig.atChar(40));
    ASSERT_NE(rig.sel(), sel);
    EXPECT_EQ(rig.opMan().topIndex(), 2);
    rig.tool().undoAction();
    rig.tool().undoAction();
    EXPECT_EQ(rig.current(), sel);
    EXPECT_EQ(rig.ends(), std::make_pair(6, 6));
}

TEST(TextDrag, SelectsARunWithinItsTextFlowOnly)
{
    SampleTexts t;
    TextRig& rig = t.rig;
    const int intoLower = 120; // a character of the lower cell
    TokenRef lowerRef;
    refAt(lowerRef, rig.first(), intoLower);
    ASSERT_EQ(lowerRef.token()->cell(), &rig.lower());

    rig.drag(rig.atChar(10), rig.atChar(intoLower));
    EXPECT_EQ(rig.ends(), std::make_pair(10, intoLower));
    EXPECT_TRUE(rig.sel()->canCopy());
    EXPECT_EQ(rig.opMan().topIndex(), 0);

    // Backwards past the anchor: the anchor stays where the press was.
    rig.drag(rig.atChar(40), rig.atChar(12));
    EXPECT_EQ(rig.ends(), std::make_pair(12, 40));
    EXPECT_EQ(charIndex(rig.first(), rig.sel()->anchor()), 40);

    // Onto the empty cell, another text: the focus keeps to the upper cell, where the drag was.
    rig.drag(rig.atChar(10), t.inEmpty());
    const auto [from, to] = rig.ends();
    EXPECT_EQ(from, 10);
    EXPECT_GT(to, 10);
    EXPECT_EQ(rig.sel()->focus().token()->cell(), &rig.upper());
}

struct PermissionCase {
    const char* level;
    const char* cellCode;
    bool drag;
    bool staysText;
};

class ClickPermissions : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(ClickPermissions, DecideWhatAClickLeaves)
{
    const auto& c = GetParam();
    SampleTexts t;
    TextRig& rig = t.rig;
    rig.upper().security(CellSecurity::securityForCode(QLatin1String(c.cellCode)));
    rig.window.level = levelNamed(c.level);
    if (c.drag)
        rig.drag(rig.atChar(4), rig.atChar(20));
    else
        rig.click(rig.atChar(4));
    EXPECT_EQ(rig.sel() != nullptr, c.staysText);
    EXPECT_EQ(rig.opMan().topIndex(), c.staysText ? 0 : -1);
    if (!c.staysText) {
        EXPECT_EQ(rig.current(), rig.tool().defaultTip().get());
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ClickPermissions, ::testing::Values(
    PermissionCase{"Full", "CS3", false, true},    // full access lifts the cell's permissions
    PermissionCase{"Filler", "CS1", false, true},
    PermissionCase{"Filler", "CS4", false, false}, // selecting but no caret: a click leaves nothing
    PermissionCase{"Filler", "CS4", true, true},   // while a dragged run stays
    PermissionCase{"Filler", "CS3", true, false},  // nothing granted
    PermissionCase{"Reader", "CS1", false, false},
    PermissionCase{"Reader", "CS1", true, false}));

TEST(TextClick, DoubleAndTripleClicksSelectTheTokenAndTheLineAndRecordNoMore)
{
    SampleTexts t;
    TextRig& rig = t.rig;
    rig.doubleClick(rig.atChar(6)); // inside "quick"
    EXPECT_EQ(rig.ends(), std::make_pair(4, 9));
    EXPECT_EQ(rig.opMan().topIndex(), 0);
    // Right after a word: the token after it, the blank.
    rig.doubleClick(rig.atChar(9));
    EXPECT_EQ(rig.ends(), std::make_pair(9, 10));
    // The second line of the first paragraph, whole.
    rig.tripleClick(rig.atChar(36));
    const auto line = rig.sel()->anchor().token()->line();
    EXPECT_EQ(rig.ends().first, charIndex(rig.first(), TokenRef(ownerOf(static_cast<VisibleLine*>(line)->leftPad()->nextVisToken()), 0)));
    EXPECT_EQ(rig.sel()->focus().token(), static_cast<VisibleLine*>(line)->rightPad()->prevVisToken());
    // A line opened by a mark leaves the mark out.
    const int second = static_cast<int>(sampleText().indexOf(QLatin1Char('\n'))) + 1;
    rig.tripleClick(rig.atChar(second + 2));
    EXPECT_EQ(rig.ends().first, second);
    EXPECT_FALSE(rig.sel()->firstRef()->token()->isParag());
}

TEST(TextClick, ClicksWithNothingToSelectLeaveSelectionAndUndoListAsTheyWere)
{
    SampleTexts t;
    TextRig& rig = t.rig;
    // A double click at the text's end: no token after the caret.
    const int end = static_cast<int>(markedText(CellChain(rig.upper())).size());
    rig.doubleClick(rig.atChar(end));
    ASSERT_NE(rig.sel(), nullptr);
    EXPECT_EQ(rig.ends(), std::make_pair(end, end));
    EXPECT_EQ(rig.opMan().topIndex(), 0); // the switch of its first press only

    // A triple click in the empty cell: its line holds the first token alone.
    rig.tripleClick(t.inEmpty());
    ASSERT_NE(rig.sel(), nullptr);
    EXPECT_TRUE(rig.sel()->isMerged());
    EXPECT_TRUE(rig.sel()->anchor().token()->isFirst());
    EXPECT_EQ(rig.opMan().topIndex(), 2);
}

} // namespace
} // namespace varnel::testing
