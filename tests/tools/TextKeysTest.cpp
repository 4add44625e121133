/*
 * Sends keys and clipboard commands to a text selection and checks the text, the caret or run, the
 * undo list and, in places, the saved bytes. Each test builds its own SampleTexts, places a caret
 * or run by click or drag, and then compares undo indexes before and after the input. An accepted
 * edit or caret move adds one step, even when it replaces a run, and refused input adds none. Text
 * is compared with ¶ standing for a paragraph mark, and positions are character indexes counted
 * from the start of the cell chain.
 */
#include "tools/TextRig.h"

#include "common/RecordCodes.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

TEST(TextKeys, TypeEnterDeleteAndMoveEachAsOneStepThatUndoAllAndRedoAllReplay)
{
    SampleTexts t;
    TextRig& rig = t.rig;
    // Taken before the first click, so the bytes after undoing everything are compared with a file
    // that no input has touched.
    const QByteArray before = t.saved.content();
    rig.click(t.inEmpty());
    rig.type(QStringLiteral("Hello"));
    rig.enter();
    rig.type(QStringLiteral("world"));
    rig.backspace();
    rig.left();
    rig.left();
    rig.del();
    rig.type(QStringLiteral("é"));
    // Backspace leaves "worl", two steps left put the caret between "o" and "r", Delete takes the
    // "r" and "é" goes in there. The caret then stands after five letters, the mark and three
    // letters, at index 9.
    EXPECT_EQ(t.emptyText(), QStringLiteral("Hello¶woél"));
    // The switch into the text, then one step per key.
    EXPECT_EQ(rig.opMan().topIndex(), 1 + 5 + 1 + 5 + 1 + 2 + 1 + 1 - 1);
    EXPECT_TRUE(rig.tool().needSave());
    EXPECT_EQ(charIndex(*rig.empty().textCanvas()->firstToken(), rig.sel()->anchor()), 9);
    const QByteArray after = t.saved.content();

    rig.tool().undoAllAction();
    EXPECT_EQ(t.emptyText(), QString());
    EXPECT_EQ(t.saved.content(), before);
    rig.tool().redoAllAction();
    EXPECT_EQ(t.emptyText(), QStringLiteral("Hello¶woél"));
    EXPECT_EQ(t.saved.content(), after);
}

TEST(TextKeys, TypingOverARunReplacesItInOneStepAndTakesTheStyleAtTheAnchor)
{
    SampleTexts t;
    TextRig& rig = t.rig;
    rig.doubleClick(rig.atChar(6)); // "quick"
    const int steps = rig.opMan().topIndex();
    // Read before typing, since the run that carries this style is about to be replaced.
    const auto style = rig.sel()->anchor().token()->textStyle();
    rig.type(QStringLiteral("s"));
    EXPECT_TRUE(rig.text().startsWith(QStringLiteral("The s brown")));
    EXPECT_EQ(rig.opMan().topIndex(), steps + 1);
    const auto* typing = dynamic_cast<const CompositeOperation*>(rig.opMan().top().get());
    ASSERT_NE(typing, nullptr);
    // Two operations are wrapped in one recorded step. That is why the single undo below brings
    // back "quick" whole instead of stopping halfway.
    EXPECT_EQ(typing->count(), 2);
    EXPECT_EQ(rig.sel()->anchor().token()->textStyle(), style);
    rig.tool().undoAction();
    EXPECT_TRUE(rig.text().startsWith(QStringLiteral("The quick brown")));

    // Enter splits the paragraph in the style of the one it splits.
    rig.click(rig.atChar(10));
    const auto parag = rig.sel()->anchor().token()->paragStyle();
    rig.enter();
    EXPECT_TRUE(rig.text().startsWith(QStringLiteral("The quick ¶brown")));
    EXPECT_TRUE(rig.sel()->anchor().token()->isParag());
    EXPECT_EQ(rig.sel()->anchor().token()->paragStyle(), parag);
}

TEST(TextKeys, CharactersThatAreNotDisplayedAreNeverTyped)
{
    SampleTexts t;
    TextRig& rig = t.rig;
    rig.click(rig.atChar(4));
    const int steps = rig.opMan().topIndex();
    // Control characters, a noncharacter and single halves of surrogate pairs are among these.
    // They are sent with an unmapped key code, so the character is all that could cause an edit.
    for (const char16_t c : {u'\t', char16_t(0x01), char16_t(0x7F), char16_t(0x9F), char16_t(0xFFFF), char16_t(0xD800),
             char16_t(0xDC00), char16_t(0x2FE0)})
        rig.key(CoreKeyEvent::unmapped, c);
    EXPECT_EQ(rig.opMan().topIndex(), steps);
    EXPECT_EQ(rig.text(), QString(sampleText()).replace(QLatin1Char('\n'), QStringLiteral("¶")));
}

TEST(TextKeys, ACaretCopiesAndCutsNothing)
{
    SampleTexts t;
    TextRig& rig = t.rig;
    rig.board.setText(QStringLiteral("kept"));
    // Compares with the state at the time of the call, not with a fresh document, because the
    // Enter or Backspace before it has already added steps and changed the text. The puts count
    // also catches a write that would leave the board's text the same.
    const auto nothingChanges = [&](const char* where) {
        SCOPED_TRACE(where);
        const QString text = rig.text();
        const int steps = rig.opMan().topIndex();
        const bool modified = rig.tool().needSave();
        rig.copy();
        rig.cut();
        EXPECT_EQ(rig.board.puts, 0);
        EXPECT_EQ(rig.board.text(), QStringLiteral("kept"));
        EXPECT_EQ(rig.text(), text);
        EXPECT_EQ(rig.opMan().topIndex(), steps);
        EXPECT_EQ(rig.tool().needSave(), modified);
    };
    // Right after a paragraph mark typed.
    rig.click(rig.atChar(10));
    rig.enter();
    nothingChanges("after Enter");
    // At the start of the text, after the first character went.
    rig.click(rig.atChar(1));
    rig.backspace();
    EXPECT_TRUE(rig.text().startsWith(QStringLiteral("he quick")));
    nothingChanges("after Backspace of the first character");
    // At the text's end.
    rig.click(rig.atChar(static_cast<int>(rig.text().size())));
    nothingChanges("at the end");
}

TEST(TextKeys, CutAcrossTheChainThenPasteSelectsThePastedRun)
{
    SampleTexts t;
    TextRig& rig = t.rig;
    const QString whole = rig.text();
    rig.drag(rig.atChar(40), rig.atChar(110)); // from the upper cell into the lower
    ASSERT_NE(rig.sel()->firstToken()->cell(), rig.sel()->lastToken()->cell());
    rig.cut();
    // 70 characters, from index 40 up to but not including 110. The board gets line ends where the
    // text has marks, so this copy keeps the marks for the text comparisons below.
    const QString cutOut = whole.mid(40, 70);
    EXPECT_EQ(rig.board.text(), QString(cutOut).replace(QStringLiteral("¶"), QStringLiteral("\r\n")));
    EXPECT_EQ(rig.text(), whole.left(40) + whole.mid(110));
    EXPECT_EQ(rig.ends(), std::make_pair(40, 40));

    rig.click(rig.atChar(4));
    rig.paste();
    // The run now sits at index 4, which splits the 40 characters kept from the front into 4
    // before it and 36 after it. Since the pasted run stays selected, one Backspace is enough to
    // return to the text as it was after the cut.
    EXPECT_EQ(rig.text(), whole.left(4) + cutOut + whole.mid(4, 36) + whole.mid(110));
    EXPECT_EQ(rig.ends(), std::make_pair(4, 4 + static_cast<int>(cutOut.size())));
    // Backspace on the pasted run takes it whole.
    rig.backspace();
    EXPECT_EQ(rig.text(), whole.left(40) + whole.mid(110));
}

TEST(TextKeys, ALockedCellRefusesCutAndPasteBelowFullAccess)
{
    SampleTexts t;
    TextRig& rig = t.rig;
    rig.upper().security(CellSecurity::securityForCode(QStringLiteral("CS4"))); // select only
    rig.window.level = AppSecurity::filler();
    rig.board.setText(QStringLiteral("pasted"));
    // A drag and not a click: this cell grants no caret at this level, so a click would leave no
    // selection to try the keys on.
    rig.drag(rig.atChar(4), rig.atChar(9));
    ASSERT_NE(rig.sel(), nullptr);
    const QString text = rig.text();
    const int steps = rig.opMan().topIndex();
    rig.cut();
    rig.paste();
    rig.type(QStringLiteral("x"));
    rig.backspace();
    EXPECT_EQ(rig.text(), text);
    EXPECT_EQ(rig.opMan().topIndex(), steps);
    // Copy asks no permission.
    rig.copy();
    EXPECT_EQ(rig.board.text(), QStringLiteral("quick"));
}

TEST(TextKeys, AnotherProgramsTextPastesWithoutWhatASaveWouldRewrite)
{
    SampleTexts t;
    TextRig& rig = t.rig;
    rig.click(rig.atChar(4));
    const QString text = rig.text();
    // A surrogate with no partner is dropped, while the pair at the end is kept. The line end
    // becomes one mark and the tab a blank, so ten QChars arrive and the run goes from 4 to 14.
    rig.board.setText(QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0xFFFE) + QStringLiteral("c")
        + QChar(0xD800) + QStringLiteral("d\r\ne\tf") + QChar(0xD83D) + QChar(0xDE00));
    rig.paste();
    // The tab as the blank the file keeps.
    const QString pasted = QStringLiteral("abcd¶e f") + QChar(0xD83D) + QChar(0xDE00);
    EXPECT_EQ(rig.text(), text.left(4) + pasted + text.mid(4));
    EXPECT_EQ(rig.ends(), std::make_pair(4, 4 + static_cast<int>(pasted.size())));

    // Only such characters, or more than the bound: nothing is recorded.
    const int steps = rig.opMan().topIndex();
    rig.click(rig.atChar(2));
    const int clicked = rig.opMan().topIndex();
    // Clicking away from the pasted run takes two steps, one for leaving the old selection and one
    // for entering the new. The refused pastes below are measured from this index.
    ASSERT_EQ(clicked, steps + 2);
    rig.board.setText(QStringLiteral("\x01\x02") + QChar(0xFFFF) + QChar(0xDC00));
    rig.paste();
    // Created after the paste of unusable characters, so the one code expected below belongs to
    // the paste that is too long.
    const RecordCodes codes;
    rig.board.setText(QString(AbsClipboard::maxPastedText + 1, QLatin1Char('a')));
    rig.paste();
    EXPECT_EQ(rig.opMan().topIndex(), clicked);
    EXPECT_EQ(codes.codes(), QStringList({QStringLiteral("E122")}));
    // The bound is inclusive: a text of exactly maxPastedText characters still makes a packet, and
    // one character more is refused.
    rig.board.setText(QString(AbsClipboard::maxPastedText, QLatin1Char('a')));
    EXPECT_NE(AbsClipboard::constructPacketFromString(rig.board.text()), nullptr);
}

TEST(TextKeys, ArrowsMoveTheCaretAndCollapseARun)
{
    SampleTexts t;
    TextRig& rig = t.rig;
    rig.drag(rig.atChar(4), rig.atChar(9));
    rig.left(); // onto the first end, then one more
    EXPECT_EQ(rig.ends(), std::make_pair(3, 3));
    rig.right();
    rig.right();
    EXPECT_EQ(rig.ends(), std::make_pair(5, 5));
    rig.down();
    const int below = rig.ends().first;
    // The index on the lower line isn't pinned down, but going up again must return to exactly 5.
    EXPECT_GT(below, 30);
    rig.up();
    EXPECT_EQ(rig.ends().first, 5);
    // Caret moves never ask to be saved.
    EXPECT_FALSE(rig.tool().needSave());
    // A cell that grants no caret refuses them even at full access; typing there goes on.
    rig.upper().security(CellSecurity::securityForCode(QStringLiteral("CS3")));
    // The caret was placed before the cell's permissions changed, so there is still a selection to
    // send keys to. The arrow must then add no step and the typed letter exactly one.
    const int steps = rig.opMan().topIndex();
    rig.left();
    EXPECT_EQ(rig.opMan().topIndex(), steps);
    rig.type(QStringLiteral("x"));
    EXPECT_EQ(rig.opMan().topIndex(), steps + 1);
}

} // namespace
} // namespace varnel::testing
