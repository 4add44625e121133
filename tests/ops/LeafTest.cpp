#include "ops/OpsFixtures.h"

#include "common/RealCells.h"
#include "common/TextFixtures.h"

#include "ops/CompositeOperation.h"
#include "ops/LeafOperations.h"
#include "text/TextCanvas.h"
#include "text/VisibleLine.h"

#include <gtest/gtest.h>

#include <functional>

namespace varnel {
namespace {

using testing::FakeMarquee;
using testing::FakeTextTip;
using testing::RecordingElement;
using testing::ShownView;

// --- repaint, cache and reflow steps ---

struct LeafCase {
    // The name is checked against shortName and also becomes the test's suffix; the hook is the
    // journal entry that the target is expected to write.
    const char* name;
    std::function<std::shared_ptr<Operation>(std::shared_ptr<TooltipI>, std::shared_ptr<DocElement>)> make;
    const char* hook;
};

class LeafSteps : public ::testing::TestWithParam<LeafCase> {};

TEST_P(LeafSteps, ActAlikeOnExecUndoAndRedo)
{
    const LeafCase& c = GetParam();
    ShownView view;
    auto target = std::make_shared<RecordingElement>(view.journal, QStringLiteral("t"));
    const std::shared_ptr<Operation> op = c.make(view.tip, target);
    EXPECT_EQ(op->shortName(), QString::fromLatin1(c.name));
    EXPECT_TRUE(op->modifiesDocument());

    // The journal is not cleared between the three calls, so the nine expected entries are the
    // same group of three repeated. Undo reverses nothing here; it runs the hook again.
    op->exec();
    op->undo();
    op->redo();
    const QString hook = QString::fromLatin1(c.hook);
    EXPECT_EQ(view.journal.entries,
              QStringList({hook, "paint", "updateUI", hook, "paint", "updateUI", hook, "paint", "updateUI"}));
}

// Google Test builds the test names from the last argument, so the case names must be unique and
// free of spaces or punctuation. The shift case expects "none" because the view's tip is not a
// text selection.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LeafSteps,
    ::testing::Values(
        LeafCase{"RepaintOperation",
                 [](auto tip, auto target) { return std::make_shared<RepaintOperation>(tip, target); }, "t.repaint"},
        LeafCase{"CacheOperation",
                 [](auto tip, auto target) { return std::make_shared<CacheOperation>(tip, target); }, "t.cache"},
        LeafCase{"ShiftOperation",
                 [](auto tip, auto target) { return std::make_shared<ShiftOperation>(tip, target); },
                 "t.shift none"}),
    [](const ::testing::TestParamInfo<LeafCase>& info) { return std::string(info.param.name); });

TEST(ShiftStep, HandsOnTheTipOnlyWhenItIsATextSelection)
{
    ShownView view;
    auto target = std::make_shared<RecordingElement>(view.journal, QStringLiteral("t"));
    auto textTip = std::make_shared<FakeTextTip>(&view.tool);

    ShiftOperation(textTip, target).exec();
    // The cast matters for the comparison: the selection is a base of the tip, and its address may
    // differ from that of the tip itself.
    EXPECT_EQ(target->givenSelection, static_cast<AbsTextSelection*>(textTip.get()));

    // Runs on the same target, so the selection recorded by the first shift must be overwritten
    // with null.
    ShiftOperation(view.tip, target).exec();
    EXPECT_EQ(target->givenSelection, nullptr);
}

TEST(ShiftStep, ReflowsARealCellWithTheSelectionInStep)
{
    testing::RealCells kit;
    const auto cell = kit.newCell(100, 50);
    const QString word(30, QLatin1Char('a')); // wider than the cell
    for (const auto& token : testing::tokensOf(word)) {
        // Looked up anew for each token, so every token lands before the right pad of the last
        // visible line and the text keeps its order.
        VisibleLine* line = cell->canvas()->bottomLine()->prevVisLine();
        token->insertYourselfBefore(*line->rightPad(), *line);
    }
    VisibleToken* cut = cell->canvas()->firstToken()->nextVisToken();
    ASSERT_EQ(cut->string(), word);

    ShownView view;
    auto tip = std::make_shared<FakeTextTip>(&view.tool);
    tip->sel.place(*cut, 25);
    // The shift is given the page and not the cell, so the reflow has to reach the cell from
    // above.
    ShiftOperation(tip, kit.page).exec();

    EXPECT_EQ(cell->canvas()->string(), word);
    EXPECT_NE(tip->sel.anchor.token(), cut) << "the selection follows the word the page's reflow cut";
    // Offset 25 counts from the start of the whole word. If the first piece kept 12 letters and
    // the second took the rest, the place would become offset 13 in the second piece.
    EXPECT_LT(tip->sel.anchor.offset(), 25);
}

// --- leaving the marquee ---

TEST(PopMarqueeStep, LeavesAnEmptyMarqueeAndUndoMakesItCurrentAgain)
{
    ShownView view;
    auto marquee = std::make_shared<FakeMarquee>(&view.tool, false);
    std::weak_ptr<FakeMarquee> watch = marquee;
    // Moved in, so the operation holds the only strong reference and the weak one shows whether it
    // keeps the marquee alive for undo.
    PopMarqueeIfNecessaryOperation op(std::move(marquee));

    op.exec();
    EXPECT_EQ(view.journal.entries, QStringList({"pop", "paint", "updateUI"}));
    EXPECT_FALSE(watch.expired()) << "the command keeps the marquee nothing else holds";

    view.journal.clear();
    op.undo();
    EXPECT_EQ(view.journal.entries, QStringList({"replaceWith", "paint", "updateUI"}));
    EXPECT_EQ(view.tool.current.get(), static_cast<TooltipI*>(watch.lock().get()));

    view.journal.clear();
    op.redo();
    EXPECT_EQ(view.journal.entries, QStringList({"pop", "paint", "updateUI"}));
}

// Exec leaves out the pop because the marquee still holds something. Undo does not look at that
// and makes the marquee current in either case, which changes nothing here as it already was.
TEST(PopMarqueeStep, AMarqueeStillHoldingSelectionsStaysCurrentAndUndoStillAsks)
{
    ShownView view;
    auto marquee = std::make_shared<FakeMarquee>(&view.tool, true);
    view.tool.current = marquee;
    PopMarqueeIfNecessaryOperation op(marquee);

    op.exec();
    EXPECT_EQ(view.journal.entries, QStringList({"paint", "updateUI"}));
    view.journal.clear();
    op.undo();
    EXPECT_EQ(view.journal.entries, QStringList({"replaceWith", "paint", "updateUI"}));
    EXPECT_EQ(view.tool.current, marquee);
}

TEST(PopMarqueeStep, EndsTheDeleteCompositeUndoneLastToFirst)
{
    ShownView view;
    auto marquee = std::make_shared<FakeMarquee>(&view.tool, true);
    auto area = std::make_shared<RecordingElement>(view.journal, QStringLiteral("marquee"));
    CompositeOperation del(marquee);
    del.add(std::make_shared<RepaintOperation>(marquee, area));
    auto deletion = view.op(QStringLiteral("delete"));
    // The marquee becomes empty only while the deletion runs. The last step must therefore ask
    // when its own turn comes; an answer taken when the composite was built would still be that it
    // holds selections.
    deletion->during = [&] { marquee->holds = false; };
    del.add(deletion);
    del.add(std::make_shared<PopMarqueeIfNecessaryOperation>(marquee));
    EXPECT_EQ(del.shortName(), QStringLiteral("CompositeOperation R"));

    del.exec();
    // The paint and updateUI that each step causes when run alone appear once here, after the last
    // child.
    EXPECT_EQ(view.journal.entries,
              QStringList({"marquee.repaint", "delete.midExec", "pop", "paint", "updateUI"}));
    view.journal.clear();
    del.undo();
    // The marquee is made current before the deletion is undone, so it is back in place when its
    // contents return.
    EXPECT_EQ(view.journal.entries,
              QStringList({"replaceWith", "delete.midUndo", "marquee.repaint", "paint", "updateUI"}));
}

} // namespace
} // namespace varnel
