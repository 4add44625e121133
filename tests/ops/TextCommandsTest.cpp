/*
 * Runs the insert, delete, backspace and restyle commands on laid-out text and checks what exec,
 * undo and redo leave behind: text, selection ends, token objects, layout, expression registry and
 * the order of the screen hooks. Most tests place a selection on a TextView, build a command over
 * that same selection and wrap it with composite(), which adds the sub-state for repaint and
 * reflow. Command and wrapper share the selection object, so ends() shows where a step left it.
 * Tests that look into a command, for instance at its packet, keep their own pointer to it beside
 * the composite.
 */
#include "ops/TextOpsFixtures.h"

#include "common/QtPrinters.h"
#include "common/RecordCodes.h"

#include "doc/CorePackage.h"
#include "expr/ExpressionRegistery.h"
#include "style/StyleExec.h"
#include "style/TextStyle.h"
#include "text/ExpToken.h"
#include "text/TokenPacket.h"

#include <gtest/gtest.h>

#include <functional>

namespace varnel {
namespace {

using testing::TextView;
using testing::tokensOf;

// Starts a new packet on each call, so two commands made from equal text do not share one.
std::shared_ptr<TokenPacket> packetOf(const QString& text)
{
    auto p = TokenPacket::brandNew();
    for (const auto& t : tokensOf(text))
        p->add(t);
    return p;
}

// Returns the bare command, as inserted() does below; the caller wraps it in a composite on the
// same tip when the edit needs its repaint and reflow.
std::shared_ptr<Operation> restyled(const std::shared_ptr<TooltipI>& tip, double size)
{
    return std::make_shared<SpanStyleOperation>(tip, std::make_shared<FontSizeStyleExec>(), size);
}

std::shared_ptr<Operation> inserted(const std::shared_ptr<TooltipI>& tip, const QString& text)
{
    return std::make_shared<InsertTextOperation>(tip, packetOf(text));
}

// --- where the selection ends up ---

using Ends = std::pair<int, int>;

// One row of the table. The positions count characters of "abcd ef", and a paragraph mark or an
// expression would count as one too. The make function runs only after the selection is placed, so
// a command may read the selection as soon as it is built.
struct CaretCase {
    const char* name;
    int first;
    int last;
    std::function<std::shared_ptr<Operation>(const std::shared_ptr<TooltipI>&)> make;
    const char* textAfter;
    // Expected after redo as well as after exec.
    Ends afterExec;
    // In each row this equals the starting first and last: undo puts back the selection along with
    // the text.
    Ends afterUndo;
};

class CaretTable : public ::testing::TestWithParam<CaretCase> {};

// The second undo is there because redo has to leave the command in a state that can be undone
// again, just as exec does.
TEST_P(CaretTable, PlacesTheSelectionOnExecUndoAndRedo)
{
    const CaretCase& c = GetParam();
    TextView tv(QStringLiteral("abcd ef"));
    tv.place(c.first, c.last);
    // The command gets tv.sel, the object that composite() also uses and ends() reads; a command
    // on another selection would leave ends() where place() put it.
    const auto op = tv.composite(c.make(tv.sel));

    op->exec();
    EXPECT_EQ(tv.text(), QString::fromUtf8(c.textAfter));
    EXPECT_EQ(tv.ends(), c.afterExec);
    op->undo();
    EXPECT_EQ(tv.text(), QStringLiteral("abcd ef"));
    EXPECT_EQ(tv.ends(), c.afterUndo);
    op->redo();
    EXPECT_EQ(tv.text(), QString::fromUtf8(c.textAfter));
    EXPECT_EQ(tv.ends(), c.afterExec);
    op->undo();
    EXPECT_EQ(tv.text(), QStringLiteral("abcd ef"));
    EXPECT_EQ(tv.ends(), c.afterUndo);
}

// The rows differ in where the selection lands. InsertChar at 2 collapses behind the new
// character, at 3, while InsertText leaves its four characters "XY Z" selected, 2 to 6. DeleteChar
// takes the "c" after the caret and stays at 2; BackspaceChar takes the "b" before it and moves to
// 1. DeleteText from 1 to 6 removes "bcd e" and closes up at 1.
INSTANTIATE_TEST_SUITE_P(
    Commands, CaretTable,
    ::testing::Values(
        CaretCase{"InsertChar", 2, 2,
                  [](const auto& tip) {
                      return std::make_shared<InsertCharOperation>(tip, tokensOf(QStringLiteral("x")).front());
                  },
                  "abxcd ef", {3, 3}, {2, 2}},
        CaretCase{"InsertText", 2, 2,
                  [](const auto& tip) {
                      return std::make_shared<InsertTextOperation>(tip, packetOf(QStringLiteral("XY Z")));
                  },
                  "abXY Zcd ef", {2, 6}, {2, 2}},
        CaretCase{"DeleteChar", 2, 2, [](const auto& tip) { return std::make_shared<DeleteCharOperation>(tip); },
                  "abd ef", {2, 2}, {2, 2}},
        CaretCase{"BackspaceChar", 2, 2,
                  [](const auto& tip) { return std::make_shared<BackspaceCharOperation>(tip); }, "acd ef", {1, 1},
                  {2, 2}},
        CaretCase{"DeleteText", 1, 6, [](const auto& tip) { return std::make_shared<DeleteTextOperation>(tip); },
                  "af", {1, 1}, {1, 6}},
        CaretCase{"SpanStyle", 1, 6,
                  [](const auto& tip) {
                      // A new size leaves the characters alone, so this row checks only that the
                      // selection survives the exchange of tokens; the sizes are checked in the
                      // span restyle test.
                      return std::make_shared<SpanStyleOperation>(tip, std::make_shared<FontSizeStyleExec>(), 20.0);
                  },
                  "abcd ef", {1, 6}, {1, 6}}),
    [](const ::testing::TestParamInfo<CaretCase>& info) { return std::string(info.param.name); });

// --- the very same tokens ---

TEST(TextCommands, UndoAndRedoMoveTheSameTokenObjects)
{
    TextView tv(QStringLiteral("one two three"));
    tv.place(3, 7); // " two"
    // Kept apart from the composite because the packet is reached through the command itself.
    const auto del = std::make_shared<DeleteTextOperation>(tv.sel);
    const auto op = tv.composite(del);

    op->exec();
    ASSERT_EQ(tv.text(), QStringLiteral("one three"));
    // A copy of the list, not a reference: undo empties the packet, and the copy keeps the two
    // tokens, the blank and "two", at hand for comparing pointers later.
    const QList<std::shared_ptr<VisibleToken>> taken = del->packet()->tokens();
    ASSERT_EQ(taken.size(), 2);
    EXPECT_EQ(tv.sel->packet(), del->packet()); // what Cut puts on the clipboard

    op->undo();
    EXPECT_EQ(tv.text(), QStringLiteral("one two three"));
    // Tokens are moved, not copied, so they are either in the text or in the packet; an empty
    // packet means the text has them again.
    EXPECT_TRUE(del->packet()->tokens().isEmpty());
    // first() is the head token that stands before the visible text, so one step reaches "one" and
    // the second the blank that was deleted.
    const VisibleToken* back = tv.chain.first().nextVisToken()->nextVisToken();
    EXPECT_EQ(back, taken[0].get());
    EXPECT_EQ(back->nextVisToken(), taken[1].get());

    op->redo();
    // Compares pointers: redo takes out the very tokens the first run took, in the same order.
    EXPECT_EQ(del->packet()->tokens(), taken);
}

TEST(TextCommands, TypedCharacterIsTheTokenRedoPutsBack)
{
    TextView tv(QStringLiteral("ab cd"));
    tv.place(3, 3); // before "cd": no neighbour joins a blank and a word
    const auto typed = tokensOf(QStringLiteral("x")).front();
    const auto op = tv.composite(std::make_shared<InsertCharOperation>(tv.sel, typed));
    op->exec();
    ASSERT_EQ(tv.text(), QStringLiteral("ab xcd"));
    op->undo();
    EXPECT_EQ(tv.text(), QStringLiteral("ab cd"));
    op->redo();
    EXPECT_EQ(tv.text(), QStringLiteral("ab xcd"));
    // The caret stood at 3 and one character went in before "cd", so both ends are at 4.
    EXPECT_EQ(tv.ends(), (Ends{4, 4}));
}

TEST(TextCommands, UndoingALetterTypedBeforeAWordTooWideForItsLineLaysTheWordOutAsBefore)
{
    // A word wider than the cell is broken over lines; a letter of another style typed before it
    // stays on the first line and pushes the pieces down, so its undo leaves that line bare.
    testing::ChainOf<testing::RealCells> chain(1, 40, 200);
    testing::appendText(chain, QStringLiteral("abcdefghijkl mn"));
    chain.reflow();
    const QStringList before = testing::layoutOf(chain);
    // Guards the setup: the text has two words, so more than two entries in the layout are needed
    // to show that the long one was broken.
    ASSERT_GT(before.size(), 2);
    auto sel = std::make_shared<testing::FakeTextTip>(nullptr);
    // Without a journal this tip notes nothing, yet its shift33 still reflows the chain, and that
    // reflow is what the test depends on.
    const auto span = std::make_shared<testing::ChainTextTip>(*sel);
    testing::placeAt(sel->sel, chain, 0);
    const auto typed = tokensOf(QStringLiteral("x"), FragmentStyle::newFragmentStyle(QStringLiteral("Other"), std::nullopt, 20,
                                                                    Inherit::wordSpace, Inherit::charSpace, Inherit::underline)).front();
    const auto op = textEditComposite(sel, span, std::make_shared<InsertCharOperation>(sel, typed));
    op->exec();
    // If the letter changed nothing in the layout, the comparison after undo would hold without
    // proving anything.
    ASSERT_NE(testing::layoutOf(chain), before);
    op->undo();
    EXPECT_EQ(testing::layoutOf(chain), before);
}

TEST(TextCommands, DeletedExpressionLeavesTheRegistryAndUndoBringsItBack)
{
    TextView tv(QStringLiteral("a "));
    const auto exp = ExpToken::make(QStringLiteral("1+2"), testing::plainStyle());
    exp->name(QStringLiteral("total"));
    testing::appendTokens(tv.chain, {exp});
    tv.chain.reflow();
    ExpressionRegistery& reg = tv.chain.pack->registry();
    ASSERT_EQ(reg.names().count(QStringLiteral("total")), 1u);

    // "a" and the blank fill 0 to 2 and the expression counts as one character, 2 to 3, so this
    // range takes the blank and the expression.
    tv.place(1, 3);
    const auto op = tv.composite(std::make_shared<DeleteTextOperation>(tv.sel));
    op->exec();
    EXPECT_EQ(reg.names().count(QStringLiteral("total")), 0u);
    op->undo();
    ASSERT_EQ(reg.names().count(QStringLiteral("total")), 1u);
    // The same object has to be registered again, not an equal one, since the registry is compared
    // by pointer.
    EXPECT_EQ(reg.names().at(QStringLiteral("total")), exp.get());
    op->redo();
    EXPECT_EQ(reg.names().count(QStringLiteral("total")), 0u);
}

TEST(TextCommands, SpanRestyleCopiesOnceRedoBringsTheCopiesBackAndUndoTheOriginals)
{
    TextView tv(QStringLiteral("ab\ncd"));
    tv.place(0, 5);
    const auto restyle = std::make_shared<SpanStyleOperation>(tv.sel, std::make_shared<FontSizeStyleExec>(), 20.0);
    const auto op = tv.composite(restyle);
    // Raw pointers, taken before the edit, in text order: "ab", the paragraph mark, "cd". They
    // stay comparable because the command holds whichever set of tokens is out of the text.
    std::vector<VisibleToken*> originals;
    for (VisibleToken* t = tv.chain.first().nextVisToken(); t; t = t->nextVisToken())
        originals.push_back(t);
    const auto markStyle = originals[1]->paragStyle();

    // Walks the chain anew on each call, so comparing two results compares the identity and the
    // order of the tokens, not just their text.
    const auto tokens = [&] {
        std::vector<VisibleToken*> now;
        for (VisibleToken* t = tv.chain.first().nextVisToken(); t; t = t->nextVisToken())
            now.push_back(t);
        return now;
    };
    op->exec();
    const auto firstRun = tokens();
    ASSERT_EQ(firstRun.size(), originals.size());
    // The restyled word is a new token, so the original keeps its old size and undo can put it
    // back unchanged.
    EXPECT_NE(firstRun[0], originals[0]);
    EXPECT_EQ(firstRun[0]->fontSizeInherited(), 20.0);
    EXPECT_TRUE(firstRun[1]->isParag());
    EXPECT_EQ(firstRun[1]->paragStyle(), markStyle); // paragraph marks keep their style
    EXPECT_EQ(firstRun[1], originals[1]) << "and stay themselves";
    EXPECT_EQ(firstRun[2]->fontSizeInherited(), 20.0);
    // After exec the copies are in the text and the originals wait in oldPacket; undo swaps the
    // two, so oldPacket is then the empty one.
    EXPECT_TRUE(restyle->newPacket()->tokens().isEmpty());

    op->undo();
    EXPECT_EQ(tokens(), originals);
    EXPECT_NE(originals[0]->fontSizeInherited(), 20.0);
    EXPECT_TRUE(restyle->oldPacket()->tokens().isEmpty());

    op->redo();
    // Equal pointers show that redo puts the first run's copies back and does not copy a second
    // time.
    EXPECT_EQ(tokens(), firstRun);
    EXPECT_EQ(firstRun[0]->fontSizeInherited(), 20.0);
    op->undo();
    EXPECT_EQ(tokens(), originals);
}

// Each command gets a selection with one end in the text and the other on a token that belongs to
// no chain. Exec, undo and redo must all leave the text alone.
TEST(TextCommands, SelectionOnATokenOutOfTheTextIsRefusedAndChangesNothing)
{
    TextView tv(QStringLiteral("one two three"));
    const auto outside = tokensOf(QStringLiteral("gone")).front();
    const std::function<std::shared_ptr<Operation>(const std::shared_ptr<TooltipI>&)> commands[] = {
        [](const auto& tip) {
            return std::make_shared<InsertCharOperation>(tip, tokensOf(QStringLiteral("x")).front());
        },
        [](const auto& tip) { return inserted(tip, QStringLiteral("xy")); },
        [](const auto& tip) { return std::make_shared<DeleteCharOperation>(tip); },
        [](const auto& tip) { return std::make_shared<BackspaceCharOperation>(tip); },
        [](const auto& tip) { return std::make_shared<DeleteTextOperation>(tip); },
        [](const auto& tip) { return restyled(tip, 20.0); },
    };
    for (const auto& make : commands) {
        // Made anew for each command, so the codes counted below belong to that command only.
        testing::RecordCodes log;
        tv.place(2, 6);
        // Set after place(), which would otherwise move this end back into the text.
        tv.sel->sel.other.set(*outside, 2);
        const auto op = tv.composite(make(tv.sel));
        // The loop runs six commands through the same checks; this names the one at fault in a
        // failure message.
        SCOPED_TRACE(op->toString().toStdString());
        op->exec();
        op->undo();
        op->redo();
        EXPECT_EQ(tv.text(), QStringLiteral("one two three"));
        // Three steps ran but two codes are expected, so one of the three goes by without a
        // report.
        EXPECT_EQ(log.codes(), QStringList({QStringLiteral("E058"), QStringLiteral("E058")}));
        // What a refused run did not change, its undo does not take back, even on a selection
        // the text holds.
        tv.place(2, 6);
        op->undo();
        EXPECT_EQ(tv.text(), QStringLiteral("one two three"));
    }
}

// --- a command after a crossing one ---

// The text with each change of font size marked, as "[20]brown".
QString sizedText(const TextView& tv)
{
    QString s;
    // No token has a negative size, so the first visible token always gets a mark in front.
    double size = -1.0;
    for (const VisibleToken* t = &tv.chain.first(); t; t = t->nextVisToken()) {
        // The head token shows no text, and its size would add a mark that belongs to no
        // character.
        if (t->isFirst())
            continue;
        if (t->fontSizeInherited() != size) {
            size = t->fontSizeInherited();
            s += QStringLiteral("[%1]").arg(size);
        }
        s += t->isCR() ? QStringLiteral("¶") : t->string();
    }
    return s;
}

// One edit on a selection of its own, placed once by character when the edit is made: later
// undo and redo find it where the commands left it. Run second, it works inside what the
// first one changed.
struct Edit {
    const char* name;
    // The range when this edit runs first, on the untouched text; the next field is the range when
    // it runs on the other edit's result.
    Ends first;
    Ends second;
    std::function<std::shared_ptr<Operation>(const std::shared_ptr<TooltipI>&, bool second)> make;
};

// In "The quick brown fox" the first restyle covers "brown fox" and its paragraph mark, 10 to 20,
// and the second "own fo", 12 to 18. The second needs another size, 26, or it would change nothing
// inside the first. Deleting twice crosses a paragraph: the first removes "wn f" and leaves
// "broox", so 12 to 16 then covers "oox" and the mark.
const Edit crossingEdits[] = {
    {"restyle", {10, 20}, {12, 18},
     [](const auto& tip, bool second) { return restyled(tip, second ? 26.0 : 20.0); }},
    {"insert", {15, 15}, {15, 15}, [](const auto& tip, bool) { return inserted(tip, QStringLiteral("xy")); }},
    {"delete", {13, 17}, {12, 16},
     [](const auto& tip, bool) { return std::make_shared<DeleteTextOperation>(tip); }},
};

using EditPair = std::pair<Edit, Edit>;

class CrossingEdits : public ::testing::TestWithParam<EditPair> {};

// The steps nest: the second edit is undone before the first and redone after it. The second was
// placed in text the first had changed, so its redo works only if the first one's redo brings that
// state back.
TEST_P(CrossingEdits, RedoneAfterTwoUndosGiveTheTextOfTheFirstRun)
{
    const auto& [one, two] = GetParam();
    TextView tv(QStringLiteral("The quick brown fox\njumps over the lazy dog"));
    const auto edit = [&](const Edit& e, bool second) {
        // A selection for each edit, so one edit's undo does not move the ends the other relies
        // on. ChainTextTip holds it by reference only, so it has to live as long as the tip does.
        auto sel = std::make_shared<testing::FakeTextTip>(&tv.view.tool);
        const Ends at = second ? e.second : e.first;
        testing::refAt(sel->sel.anchor, tv.chain, at.first);
        testing::refAt(sel->sel.other, tv.chain, at.second);
        auto op = textEditComposite(sel, std::make_shared<testing::ChainTextTip>(*sel), e.make(sel, second));
        op->exec();
        return op;
    };
    const QString start = sizedText(tv);
    const auto first = edit(one, false);
    const QString afterFirst = sizedText(tv);
    const auto second = edit(two, true);
    const QString afterSecond = sizedText(tv);
    // A second edit without effect would make the later comparisons pass for nothing.
    ASSERT_NE(afterSecond, afterFirst);

    second->undo();
    EXPECT_EQ(sizedText(tv), afterFirst);
    first->undo();
    EXPECT_EQ(sizedText(tv), start);
    first->redo();
    EXPECT_EQ(sizedText(tv), afterFirst);
    second->redo();
    EXPECT_EQ(sizedText(tv), afterSecond);
    // One more round of undo, now from the redone state.
    second->undo();
    first->undo();
    EXPECT_EQ(sizedText(tv), start);
}

// Three edits give nine ordered pairs, each edit with itself included, as order matters: the
// second is placed in the result of the first.
std::vector<EditPair> everyPair()
{
    std::vector<EditPair> pairs;
    for (const Edit& one : crossingEdits)
        for (const Edit& two : crossingEdits)
            pairs.emplace_back(one, two);
    return pairs;
}

INSTANTIATE_TEST_SUITE_P(Pairs, CrossingEdits, ::testing::ValuesIn(everyPair()),
                         [](const ::testing::TestParamInfo<EditPair>& info) {
                             // Gives names such as "insertThendelete"; GoogleTest needs them
                             // unique, and the nine ordered pairs make them so.
                             return std::string(info.param.first.name) + "Then" + info.param.second.name;
                         });

// --- the hooks that run ---

TEST(TextCommands, OnlyRedoOfTheCompositeSwitchesTheCaret)
{
    TextView tv(QStringLiteral("ab"));
    // The sub-state already writes to this journal; joining the selection to it puts the notes of
    // both in one list, so their order can be checked.
    tv.sel->journal = &tv.view.journal;
    tv.place(1, 1);
    const auto op = tv.composite(std::make_shared<InsertCharOperation>(tv.sel, tokensOf(QStringLiteral("x")).front()));

    op->exec();
    // The reflow lies between two repaints, and neither exec nor undo touches the caret.
    EXPECT_EQ(tv.view.journal.entries,
              QStringList({"selection.repaint", "tip.shift", "selection.repaint", "paint", "updateUI"}));
    tv.view.journal.clear();
    op->undo();
    EXPECT_EQ(tv.view.journal.entries,
              QStringList({"selection.repaint", "tip.shift", "selection.repaint", "paint", "updateUI"}));
    tv.view.journal.clear();
    op->redo();
    // Each child runs its whole redo: the steps refresh too, and their paints wait for the
    // composite's one paint at the end.
    EXPECT_EQ(tv.view.journal.entries.mid(0, 3), QStringList({"selection.repaint", "updateUI", "caret off"}));
    EXPECT_EQ(tv.view.journal.entries.count(QStringLiteral("paint")), 1);
    EXPECT_GT(tv.view.journal.entries.lastIndexOf(QStringLiteral("paint")),
              tv.view.journal.entries.lastIndexOf(QStringLiteral("selection.repaint")));
    EXPECT_TRUE(tv.view.journal.entries.contains(QStringLiteral("caret on")));
    EXPECT_LT(tv.view.journal.entries.indexOf(QStringLiteral("caret off")),
              tv.view.journal.entries.indexOf(QStringLiteral("caret on")));
}

TEST(TextCommands, StandaloneSequencesSwitchCaretAndEditorAroundTheChange)
{
    // The command runs here without a composite, so the caret and editor entries come from its own
    // sequence.
    TextView tv(QStringLiteral("a "));
    const auto exp = ExpToken::make(QStringLiteral("7"), testing::plainStyle());
    testing::appendTokens(tv.chain, {exp});
    tv.chain.reflow();
    tv.sel->journal = &tv.view.journal;
    tv.place(3, 3); // the caret on the expression
    const auto del = std::make_shared<BackspaceCharOperation>(tv.sel);

    del->exec();
    EXPECT_EQ(tv.view.journal.entries, QStringList({"caret off", "editor reset ExpToken", "caret on"}));
    EXPECT_EQ(tv.text(), QStringLiteral("a "));
    tv.view.journal.clear();
    // Undo compares with the token recorded before the edit first, then records anew.
    del->undo();
    EXPECT_EQ(tv.view.journal.entries, QStringList({"editor reset ExpToken", "caret off", "caret on"}));
    // Undo has recorded the restored expression anew, so the tip points at a token that is in the
    // text again.
    EXPECT_EQ(tv.sel->recordedToken(), exp.get());
}

TEST(TextCommands, DebugPrintOfBackspaceNamesItThenItsPacket)
{
    TextView tv(QStringLiteral("ab"));
    tv.place(2, 2);
    const auto op = std::make_shared<BackspaceCharOperation>(tv.sel);
    // Called directly, without the steps around it, as only a packet to print is needed.
    op->midExec();
    TabbedStream s;
    op->print(s);
    // The name has to open the output; as it does not contain "TokenPacket", the next check can
    // only be met by text after it.
    EXPECT_TRUE(s.toString().startsWith(QStringLiteral("BackspaceCharOperation")));
    EXPECT_TRUE(s.toString().contains(QStringLiteral("TokenPacket")));
}

} // namespace
} // namespace varnel
