/*
 * Checks how a text selection orders its two ends, which edits its tip and access level allow,
 * which style agents and targets it offers, and which characters it accepts as typed. Nearly every
 * test builds a sample document in a rig, clicks into the text so that a text selection becomes
 * the current tooltip, then moves the anchor and focus by hand before asking its questions. That
 * click has to come first, because the rig's selection accessor gives null while another tooltip
 * is current. Ends at one place make a caret, answered by the paragraph tip; ends apart make a
 * run, answered by the span tip. The character test needs no document and compares against the
 * system's Unicode block list.
 */
#include "tools/TextRig.h"

#include "tools/UnicodeBlocks.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// --- the ends ---

struct EndsCase {
    const char* what;
    // The ends as (token, offset): the token counted in visible tokens from the first word.
    int anchorToken, anchorOffset, focusToken, focusOffset;
    // True where the two ends count as one place, which makes the selection a caret.
    bool merged;
    // Whether the anchor is the first end. On an exact tie it is, so the focus is then the last
    // one.
    bool anchorFirst;
};

class Ends : public ::testing::TestWithParam<EndsCase> {};

TEST_P(Ends, ReadInOrderAndTellACaretFromARun)
{
    const auto& c = GetParam();
    SampleTexts t;
    t.rig.click(t.rig.atChar(1));
    TextSelection& sel = *t.rig.sel();
    // The walk starts behind the chain's first token, so 0 gives "The" and 2 gives "quick".
    const auto tokenAt = [&](int n) {
        VisibleToken* v = t.rig.first().nextVisToken();
        for (int i = 0; i < n; ++i)
            v = v->nextVisToken();
        return ownerOf(v);
    };
    // The ends are set as token and offset because a character index cannot tell the cases apart:
    // (0, 3) and (1, 0) are both index 3.
    sel.anchor().set(tokenAt(c.anchorToken), c.anchorOffset);
    sel.focus().set(tokenAt(c.focusToken), c.focusOffset);
    EXPECT_EQ(sel.isMerged(), c.merged) << c.what;
    // Order is checked even for merged ends: with the anchor at (1, 0) and the focus at (0, 3) the
    // selection is a caret, yet the focus is first because its token comes earlier.
    EXPECT_EQ(sel.firstRef() == &sel.anchor(), c.anchorFirst) << c.what;
    EXPECT_EQ(sel.lastRef() == &sel.anchor(), !c.anchorFirst) << c.what;
    EXPECT_EQ(&t.rig.sel()->tip() == static_cast<TextTip*>(&sel.paragTip()), c.merged) << c.what;
}

// Tokens: 0 "The", 1 " ", 2 "quick", ...; the mark of the second paragraph comes after "farm".
INSTANTIATE_TEST_SUITE_P(Table, Ends, ::testing::Values(
    EndsCase{"one token, one offset", 2, 3, 2, 3, true, true},
    EndsCase{"one token, focus before", 2, 4, 2, 1, false, false},
    EndsCase{"one token, anchor before", 2, 1, 2, 4, false, true},
    EndsCase{"the end of one token and the start of the next", 0, 3, 1, 0, true, true},
    EndsCase{"the same written from the other side", 1, 0, 0, 3, true, false},
    EndsCase{"one character between", 0, 3, 2, 0, false, true},
    EndsCase{"tokens apart, focus first", 4, 2, 2, 1, false, false}));

// The end of a word and the start of the next token normally merge, but not when the next token is
// a paragraph mark: offset 0 on the mark already differs from the end of "farm". The ends merge
// again only when both are on the mark.
TEST(Ends, AMarkIsNeverOnItsLeftEdge)
{
    SampleTexts t;
    TextRig& rig = t.rig;
    const int mark = static_cast<int>(sampleText().indexOf(QLatin1Char('\n')));
    rig.click(rig.atChar(mark));
    TextSelection& sel = *rig.sel();
    // A click at the mark's index lands at the end of the word before it, not on the mark.
    VisibleToken* farm = sel.anchor().token();
    ASSERT_EQ(farm->string(), QStringLiteral("farm"));
    const auto cr = ownerOf(farm->nextVisToken());
    ASSERT_TRUE(cr->isCR());
    sel.anchor().set(ownerOf(farm), farm->length());
    sel.focus().set(cr, 0);
    EXPECT_FALSE(sel.isMerged());
    sel.focus().set(cr, 1);
    EXPECT_FALSE(sel.isMerged());
    sel.anchor().set(cr, 1);
    EXPECT_TRUE(sel.isMerged());
}

// --- permissions and queries ---

struct QueryCase {
    const char* level;
    const char* cellCode;
    // True marks characters 4 to 9, the word "quick"; false leaves the caret at 6, inside that
    // word.
    bool run;
    // canType, canBackspace, canDelete, canCopy, canCut, canPaste, canLeftKey
    const char* answers;
};

class Queries : public ::testing::TestWithParam<QueryCase> {};

TEST_P(Queries, CombineTheTipWithTheLevelAndTheCell)
{
    const auto& c = GetParam();
    SampleTexts t;
    TextRig& rig = t.rig;
    // The click comes before the cell's security and the window's level are changed, since a lower
    // level may refuse the press that creates the selection.
    rig.click(rig.atChar(6));
    // With text on the clipboard, a refused paste comes from the permissions and not from an empty
    // clipboard.
    rig.board.setText(QStringLiteral("text"));
    rig.upper().security(CellSecurity::securityForCode(QLatin1String(c.cellCode)));
    rig.window.level = levelNamed(c.level);
    if (c.run)
        t.place(4, 9);
    const TextSelection& sel = *rig.sel();
    QString got;
    for (const bool b : {sel.canType(), sel.canBackspace(), sel.canDelete(), sel.canCopy(), sel.canCut(),
             sel.canPaste(), sel.canLeftKey()})
        got += b ? QLatin1Char('T') : QLatin1Char('F');
    EXPECT_EQ(got, QLatin1String(c.answers));
    EXPECT_EQ(sel.atLeastOneSpanSelected(), c.run);
}

// The rows for one level and cell differ between caret and run just in copy and cut, which need
// marked text: "TTTFFTF" becomes "TTTTTTF".
INSTANTIATE_TEST_SUITE_P(Table, Queries, ::testing::Values(
    QueryCase{"Full", "CS3", false, "TTTFFTF"},   // full access edits; the caret keys need the cell
    QueryCase{"Full", "CS3", true, "TTTTTTF"},
    QueryCase{"Filler", "CS1", false, "TTTFFTT"},
    QueryCase{"Filler", "CS1", true, "TTTTTTT"},
    QueryCase{"Filler", "CS4", true, "FFFTFFF"},  // select only: copy, nothing else
    QueryCase{"Reader", "CS6", true, "FFFTFFF"},
    QueryCase{"Reader", "CS1", false, "TTTFFTT"})); // the level gates the press, not the cell's edits

struct CaretCase {
    const char* what;
    // A character index into the chain's text; a negative value stands for its end, which the test
    // looks up once the rig exists.
    int at;
    bool backspace;
    bool del;
};

class CaretQueries : public ::testing::TestWithParam<CaretCase> {};

TEST_P(CaretQueries, FollowTheTextAroundTheCaret)
{
    const auto& c = GetParam();
    SampleTexts t;
    t.rig.click(t.rig.atChar(3));
    const int end = static_cast<int>(t.rig.text().size());
    // Both ends on one index make a caret.
    t.place(c.at < 0 ? end : c.at, c.at < 0 ? end : c.at);
    EXPECT_EQ(t.rig.sel()->paragTip().canBackspace(), c.backspace) << c.what;
    EXPECT_EQ(t.rig.sel()->paragTip().canDelete(), c.del) << c.what;
}

// Only the limits of the whole text stop a key: right behind a paragraph mark, backspace is still
// possible.
INSTANTIATE_TEST_SUITE_P(Table, CaretQueries, ::testing::Values(
    CaretCase{"the text's start", 0, false, true},
    CaretCase{"after the first character", 1, true, true},
    CaretCase{"after the second paragraph's mark", static_cast<int>(sampleText().indexOf(QLatin1Char('\n'))) + 1, true, true},
    CaretCase{"the text's end", -1, true, false}));

TEST(Queries, ACaretOnTheFirstTokenOrBeforeTheFirstCharacterCannotBackspace)
{
    SampleTexts t;
    t.rig.click(t.rig.atChar(3));
    TextSelection& sel = *t.rig.sel();
    const auto first = ownerOf(static_cast<VisibleToken*>(&t.rig.first()));
    const auto word = ownerOf(first->nextVisToken());
    // Three ways to write the start of the text: either side of the first token, and the left edge
    // of the first word. A character index of 0 could not name them separately.
    for (const auto& [token, offset] : {std::pair{first, 0}, std::pair{first, 1}, std::pair{word, 0}}) {
        sel.anchor().set(token, offset);
        sel.focus().set(token, offset);
        EXPECT_FALSE(sel.paragTip().canBackspace()) << token->shortName().toStdString() << " " << offset;
    }
}

// --- the style agents and their targets ---

TEST(Agents, EachTipAnswersTheAgentOfALevelOverItsTargets)
{
    SampleTexts t;
    TextRig& rig = t.rig;
    rig.click(rig.atChar(6));
    TextSelection& sel = *rig.sel();
    const auto name = [](const std::shared_ptr<AbsActionAgent>& a) { return a ? a->shortName() : QStringLiteral("none"); };
    // Indexed by level, 0 to 6; "none" stands for a null agent.
    const QStringList expected = {"none", "StyleBookActionAgent", "StylePartActionAgent", "StyleParagActionAgent", "none",
        "StylePageActionAgent", "none"};
    for (int level = 0; level <= 6; ++level)
        EXPECT_EQ(name(sel.paragTip().styleAgent(level)), expected[level]) << level;
    // The span tip differs from the paragraph tip at level 4 alone, where it has an agent for the
    // run.
    for (int level = 0; level <= 6; ++level)
        EXPECT_EQ(name(sel.spanTip().styleAgent(level)), level == 4 ? QStringLiteral("StyleSpanActionAgent") : expected[level])
            << level;
    // The selection hands the question to the tip that answers.
    EXPECT_EQ(name(sel.styleAgent(4)), QStringLiteral("none"));

    // A caret in a paragraph that began in the upper cell: its paragraph's cell and page.
    const int intoLower = 70; // the first paragraph's last line
    t.place(intoLower, intoLower);
    // Guards the premise: if the layout kept character 70 in the upper cell, the next two checks
    // would pass without showing that targets follow the paragraph's start and not the caret.
    ASSERT_EQ(sel.anchor().token()->cell(), &rig.lower());
    EXPECT_EQ(sel.paragTip().parts(), QList<Part*>({&rig.upper()}));
    EXPECT_EQ(sel.paragTip().pages(), QList<CorePage*>({rig.book().pages()[0].get()}));
    // A run across the two cells: both cells, both pages, every paragraph it touches.
    t.place(10, static_cast<int>(sampleText().indexOf(QLatin1Char('\n'))) + 10);
    EXPECT_EQ(sel.spanTip().parts().size(), 2);
    EXPECT_EQ(sel.spanTip().pages().size(), 2);
    EXPECT_EQ(sel.spanTip().parags().size(), 2);
    EXPECT_EQ(name(sel.styleAgent(4)), QStringLiteral("StyleSpanActionAgent"));
    // The run's tokens start at the first one it holds a character of.
    const auto spans = sel.spanTip().spanTokens();
    // Index 10 is where "brown" starts (3 + 1 + 5 + 1), so the blank that ends there gives no
    // character to the run and is left out.
    ASSERT_FALSE(spans.empty());
    EXPECT_EQ(static_cast<const VisibleToken*>(spans.front())->string(), QStringLiteral("brown"));
}

// A read scope finds a run's groups and paragraphs on one walk: the same as found apart, for runs
// from and to either side of a paragraph mark and across both cells.
TEST(Agents, AReadScopeFindsTheRunsGroupsAndParagraphsAsFoundApart)
{
    SampleTexts t;
    t.rig.click(t.rig.atChar(6));
    TextSelection& sel = *t.rig.sel();
    const QString text = sampleText();
    const int mark = static_cast<int>(text.indexOf(QLatin1Char('\n')));
    const int end = static_cast<int>(text.size());
    // Both ends of the text, a word's edge and the places around the mark. Taking each pair in
    // rising order gives 28 runs.
    const QList<int> places = {0, 3, mark - 1, mark, mark + 1, mark + 2, end - 1, end};
    // Groups are compared by the address of their first element, so equal lists mean the same
    // elements in the same order.
    const auto firsts = [](const std::vector<StyleReadGroup>& groups) {
        std::vector<const DocElement*> list;
        for (const StyleReadGroup& g : groups)
            list.push_back(g.first);
        return list;
    };
    for (int from : places)
        for (int to : places) {
            if (to <= from)
                continue;
            t.place(from, to);
            // Both expected values are taken before the scope is opened, so they cannot come from
            // its walk. The scope lives for one pass of the loop, and each run gets a new one
            // after its ends are placed.
            const StyleTargets parags = heldTargets(sel.spanTip().parags());
            const auto groups = firsts(groupedByStyle(sel.spanTip().spanTokens()));
            StyleReadScope scope;
            EXPECT_EQ(StyleReadScope::agent(sel.spanTip(), 3)->targets(), parags) << from << " " << to;
            EXPECT_EQ(firsts(sel.spanTip().spanGroups()), groups) << from << " " << to;
        }
}

// --- typing: what a key may type ---

TEST(Typing, TheDisplayableCharactersAreThoseOfTheUnicodeBlocks)
{
    QFile file(QStringLiteral("/usr/share/unicode/Blocks.txt"));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "unicode-data is not installed (tools/install-packages.sh installs it)";
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("# Blocks-%1.txt").arg(QLatin1String(unicode::blocksVersion))));
    // Every block of the basic plane but Specials, from the file itself.
    std::vector<bool> inBlock(0x10000, false);
    static const QRegularExpression row(QStringLiteral(R"(^([0-9A-F]{4,6})\.\.([0-9A-F]{4,6}); (.+)$)"),
        QRegularExpression::MultilineOption);
    int blocks = 0;
    for (const auto& m : row.globalMatch(text)) {
        const uint first = m.captured(1).toUInt(nullptr, 16);
        const uint last = m.captured(2).toUInt(nullptr, 16);
        ++blocks;
        // Blocks above the basic plane are counted but not entered, as the table ends at U+FFFF.
        if (first > 0xFFFF || m.captured(3).trimmed() == QLatin1String("Specials"))
            continue;
        for (uint c = first; c <= last; ++c)
            inBlock[c] = true;
    }
    // Without this, a file whose rows no longer match the pattern would leave the table empty and
    // bury the cause under mismatches.
    ASSERT_GT(blocks, 300);
    int mismatches = 0;
    for (uint c = 0; c <= 0xFFFF; ++c) {
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        // Being in a block is not enough: U+0085 lies in one but falls between 126 and 160 and is
        // refused, and the surrogates have blocks of their own, so they are excluded by range.
        // U+00E9 passes.
        const bool expected = c == 10 || (c >= 32 && c <= 126) || (c >= 160 && !surrogate && inBlock[c]);
        // Counts every mismatch but reports just the first five, so a shifted range does not flood
        // the output.
        if (TextSelection::isDisplayableCharacter(char16_t(c)) != expected && ++mismatches <= 5)
            ADD_FAILURE() << std::hex << "U+" << c;
    }
    EXPECT_EQ(mismatches, 0);
    // Between U+00A0 and Specials, 15.0 leaves only this run outside every block.
    for (uint c = 0x2FE0; c <= 0x2FEF; ++c)
        EXPECT_FALSE(TextSelection::isDisplayableCharacter(char16_t(c)));
}

} // namespace
} // namespace varnel::testing
