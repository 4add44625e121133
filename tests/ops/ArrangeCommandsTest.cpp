#include "ops/PartOpsFixtures.h"
#include "ops/TextOpsFixtures.h"

#include "ops/ArrangeOperations.h"
#include "ops/OperationsManager.h"
#include "text/TextCanvas.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using testing::FakePartSelection;
using testing::ListMarquee;
using testing::RealCells;
using testing::ShownView;

int lineCount(Cell& cell)
{
    int n = 0;
    const TextCanvas& canvas = *cell.textCanvas();
    for (const AbsLine* l = canvas.topLine()->nextLine(); l && l != canvas.bottomLine(); l = l->nextLine())
        ++n;
    return n;
}

// --- the typed point move ---

// A cell of wrapping text in a marquee, and its selection with working frame handles.
struct TypedMove {
    ShownView view;
    RealCells kit;
    std::shared_ptr<Cell> cell = kit.newCell(200, 300);
    std::shared_ptr<ListMarquee> marquee = std::make_shared<ListMarquee>(view.journal, &view.tool);
    std::shared_ptr<FakePartSelection> sel = marquee->select(cell, QStringLiteral("s"));
    OperationsManager list;

    TypedMove()
    {
        testing::fillCell(*cell, QStringLiteral("one two three four five six seven eight nine ten eleven twelve"));
        cell->shift33();
    }

    // What the handle's own typed move does: the command around its move, then recorded.
    std::shared_ptr<PointAbsoluteMoveFormOperation> moveTo(FrameHandle which, double x, double y)
    {
        const auto handle = sel->handle(which);
        auto op = std::make_shared<PointAbsoluteMoveFormOperation>(handle, true);
        op->repaintFX_PRE();
        handle->moveToFormMID(x, y, false);
        op->midExec();
        list.push(op, &view.window);
        return op;
    }
};

TEST(PointMove, ToTypedCoordinatesIsOneUndoReflowedAfterThePartIsBack)
{
    TypedMove t;
    const int wideLines = lineCount(*t.cell);
    const auto op = t.moveTo(FrameHandle::MR, 60, 0);
    ASSERT_EQ(op->inner().count(), 3);
    EXPECT_TRUE(op->inner().forwardUndo()) << "the part is put back before it is reflowed";
    EXPECT_EQ(op->inner().children()[0]->shortName(), QStringLiteral("MovePartOperation"));
    EXPECT_EQ(op->inner().children()[1]->shortName(), QStringLiteral("ShiftOperation"));
    EXPECT_EQ(op->inner().children()[2]->shortName(), QStringLiteral("CacheOperation"));
    EXPECT_EQ(t.cell->boundary()->x2(), 60.0);
    const int narrowLines = lineCount(*t.cell);
    EXPECT_GT(narrowLines, wideLines) << "the move's own run reflows the text";

    t.list.undo();
    EXPECT_EQ(t.cell->boundary()->x2(), 200.0);
    EXPECT_EQ(t.cell->boundary()->x(), 0.0);
    EXPECT_EQ(lineCount(*t.cell), wideLines);
    EXPECT_EQ(t.list.topIndex(), -1);
    t.list.redo();
    EXPECT_EQ(t.cell->boundary()->x2(), 60.0);
    EXPECT_EQ(lineCount(*t.cell), narrowLines);
}

TEST(PointMove, RepaintsThroughTheMarqueeTheToolHasLetGo)
{
    TypedMove t;
    t.moveTo(FrameHandle::MC, 150, 150);
    std::weak_ptr<ListMarquee> gone = t.marquee;
    t.marquee.reset();
    t.sel.reset();
    ASSERT_FALSE(gone.expired()) << "the command holds the marquee for its repaints";
    t.view.journal.clear();
    t.list.undo();
    EXPECT_EQ(t.view.journal.entries.count(QStringLiteral("marquee.repaint into")), 4);
    EXPECT_EQ(t.cell->boundary()->x(), 0.0);
    EXPECT_EQ(t.cell->boundary()->y(), 0.0);
}

} // namespace
} // namespace varnel
