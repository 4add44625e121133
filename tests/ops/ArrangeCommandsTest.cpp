/*
 * Runs the typed point move and the align, stack, equal-size and cinch commands on real parts,
 * with a recording marquee and tool around them. Commands go through an OperationsManager, either
 * executed by it or pushed after they have run, and are then undone and redone. The tests compare
 * boundaries, text line counts and page order at each stage. The view's journal shows the order of
 * repaints and handle moves, so it is cleared wherever only the next run should be counted.
 */
#include "ops/PartOpsFixtures.h"
#include "ops/TextOpsFixtures.h"

#include "ops/ArrangeOperations.h"
#include "ops/OperationsManager.h"
#include "text/TextCanvas.h"

#include <gtest/gtest.h>

#include <ostream>

namespace varnel {
namespace {

using testing::FakePartSelection;
using testing::ListMarquee;
using testing::RealCells;
using testing::ShownView;
using testing::visibleLineCount;

// --- the typed point move ---

// A cell of wrapping text in a marquee, and its selection with working frame handles.
struct TypedMove {
    // Members are built in this order, and later ones use earlier ones: the marquee takes the
    // view's journal and tool, and the selection needs both the marquee and the cell.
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
    const int wideLines = visibleLineCount(*t.cell->textCanvas());
    const auto op = t.moveTo(FrameHandle::MR, 60, 0);
    // Undo runs the children forwards, not last to first. The part goes back from 60 to 200 wide
    // before the shift step lays out its text; in the reverse order the text would be laid out
    // while the cell was still 60 wide.
    ASSERT_EQ(op->inner().count(), 3);
    EXPECT_TRUE(op->inner().forwardUndo()) << "the part is put back before it is reflowed";
    EXPECT_EQ(op->inner().children()[0]->shortName(), QStringLiteral("MovePartOperation"));
    EXPECT_EQ(op->inner().children()[1]->shortName(), QStringLiteral("ShiftOperation"));
    EXPECT_EQ(op->inner().children()[2]->shortName(), QStringLiteral("CacheOperation"));
    EXPECT_EQ(t.cell->boundary()->x2(), 60.0);
    const int narrowLines = visibleLineCount(*t.cell->textCanvas());
    EXPECT_GT(narrowLines, wideLines) << "the move's own run reflows the text";

    t.list.undo();
    EXPECT_EQ(t.cell->boundary()->x2(), 200.0);
    EXPECT_EQ(t.cell->boundary()->x(), 0.0);
    EXPECT_EQ(visibleLineCount(*t.cell->textCanvas()), wideLines);
    // An index of -1 means no command is left to undo, so the whole move was a single entry.
    EXPECT_EQ(t.list.topIndex(), -1);
    t.list.redo();
    EXPECT_EQ(t.cell->boundary()->x2(), 60.0);
    EXPECT_EQ(visibleLineCount(*t.cell->textCanvas()), narrowLines);
}

TEST(PointMove, RepaintsThroughTheMarqueeTheToolHasLetGo)
{
    TypedMove t;
    t.moveTo(FrameHandle::MC, 150, 150);
    // The weak pointer watches without owning. Once the fixture's marquee and selection are reset,
    // the command on the list is what must keep the marquee alive.
    std::weak_ptr<ListMarquee> gone = t.marquee;
    t.marquee.reset();
    t.sel.reset();
    ASSERT_FALSE(gone.expired()) << "the command holds the marquee for its repaints";
    // Dropping the notes of the setup and of the move itself makes the count of four repaints
    // belong to the undo alone.
    t.view.journal.clear();
    t.list.undo();
    EXPECT_EQ(t.view.journal.entries.count(QStringLiteral("marquee.repaint into")), 4);
    EXPECT_EQ(t.cell->boundary()->x(), 0.0);
    EXPECT_EQ(t.cell->boundary()->y(), 0.0);
}


// --- arrangement ---

struct Box {
    // Holds the edges as they are, without sorting them, so x2 may be smaller than x, as with B
    // after AlignLeft: 100 to 40. The exact comparison works because the cases use small whole
    // numbers.
    double x, y, x2, y2;
    bool operator==(const Box&) const = default;
};

// Lets the test library print the four edges in a failure message instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << '(' << b.x << ',' << b.y << ")-(" << b.x2 << ',' << b.y2 << ')';
}

Box boxOf(const Part& part)
{
    const Boundary& b = *part.boundary();
    return {b.x(), b.y(), b.x2(), b.y2()};
}

// The reference R (100,100)-(200,150) is primary but second in the list; A lies right of and
// above it, B left of and below. All three have the same number, so only the list orders them.
// An edge moved past the opposite one is the handle's business: the double just sets it.
struct ThreeParts {
    ShownView view;
    std::shared_ptr<CorePage> page = CorePage::brandNew();
    std::shared_ptr<Part> a = testing::namedRect(QStringLiteral("A"), 1);
    std::shared_ptr<Part> r = testing::namedRect(QStringLiteral("R"), 1);
    std::shared_ptr<Part> b = testing::namedRect(QStringLiteral("B"), 1);
    std::shared_ptr<ListMarquee> marquee = std::make_shared<ListMarquee>(view.journal, &view.tool);
    OperationsManager list;

    ThreeParts()
    {
        for (const auto& [part, box] : {std::pair{a, Box{250, 20, 290, 60}}, std::pair{r, Box{100, 100, 200, 150}},
                                        std::pair{b, Box{10, 200, 40, 260}}}) {
            part->boundary()->copyValuesFrom(RectBoundary(nullptr, box.x, box.y, box.x2, box.y2));
            page->add(part);
            // The lower-case identifier becomes the selection's name and so the prefix of its
            // journal notes, such as "a.ML to 100,40".
            marquee->select(part, part->identifier().toLower());
        }
        // R was selected second, so it has to be made primary explicitly; the modes measure A and
        // B against it.
        marquee->primary(marquee->selectionFor(*r));
    }
};

// One row of the table: a mode, whether the primary part is treated as well, and the boxes
// expected for A and B. R has no expected box because it must keep its own in every row.
struct ModeCase {
    const char* name;
    std::shared_ptr<const MarqueeExec> mode;
    bool includePrimary;
    Box a, b;
};

class Arrangement : public ::testing::TestWithParam<ModeCase> {};

TEST_P(Arrangement, IsOneUndoAndRedoReplaysTheSnapshots)
{
    const ModeCase& c = GetParam();
    ThreeParts t;
    const Box a0 = boxOf(*t.a), r0 = boxOf(*t.r), b0 = boxOf(*t.b);
    const QStringList order = testing::namesOf(*t.page);
    auto op = std::make_shared<AlignAndStackCompositeOperation>(t.marquee, c.mode, c.includePrimary);
    // There is one inner composite per treated part: A and B, and R as well when the primary is
    // included.
    EXPECT_EQ(op->inner().count(), c.includePrimary ? 3 : 2);

    t.list.exec(op);
    EXPECT_EQ(boxOf(*t.a), c.a);
    EXPECT_EQ(boxOf(*t.b), c.b);
    EXPECT_EQ(boxOf(*t.r), r0) << "the reference never moves";
    EXPECT_EQ(testing::namesOf(*t.page), order);

    t.list.undo();
    EXPECT_EQ(t.list.topIndex(), -1);
    EXPECT_EQ(boxOf(*t.a), a0);
    EXPECT_EQ(boxOf(*t.b), b0);
    EXPECT_EQ(testing::namesOf(*t.page), order) << "equal numbers keep the list order";

    // The first run's handle moves contain " to ". With the journal cleared, such a note can only
    // come from the redo, which must set the stored boundaries and not compute the mode again.
    t.view.journal.clear();
    t.list.redo();
    EXPECT_EQ(boxOf(*t.a), c.a);
    EXPECT_EQ(boxOf(*t.b), c.b);
    EXPECT_EQ(testing::namesOf(*t.page), order);
    for (const QString& e : t.view.journal.entries)
        EXPECT_FALSE(e.contains(QStringLiteral(" to "))) << "the mode ran again: " << e.toStdString();
}

// Returns the base pointer type, so that modes of different classes fit into the same ModeCase
// field.
template <class Mode>
std::shared_ptr<const MarqueeExec> m()
{
    return std::make_shared<Mode>();
}

// Align moves one edge and leaves the opposite one: AlignLeft puts A's x at 100 and keeps x2 at
// 290. Centre modes keep the size: R's x centre is 150, so A, 40 wide, gets 130 to 170. Stack
// brings the facing edge to R's side, so StackLeft sets A's x2 to 100 while x stays 250. Equal
// sizes keep the top left corner: R is 100 wide, so A ends at 350. The cinch rows expect no
// change, as rectangles hold no text to fit.
INSTANTIATE_TEST_SUITE_P(
    Modes, Arrangement,
    ::testing::Values(
        ModeCase{"AlignLeft", m<GraphAlignLeft>(), false, {100, 20, 290, 60}, {100, 200, 40, 260}},
        ModeCase{"AlignRight", m<GraphAlignRight>(), false, {250, 20, 200, 60}, {10, 200, 200, 260}},
        ModeCase{"AlignXCenter", m<GraphAlignXCenter>(), false, {130, 20, 170, 60}, {135, 200, 165, 260}},
        ModeCase{"AlignTop", m<GraphAlignTop>(), false, {250, 100, 290, 60}, {10, 100, 40, 260}},
        ModeCase{"AlignBottom", m<GraphAlignBottom>(), false, {250, 20, 290, 150}, {10, 200, 40, 150}},
        ModeCase{"AlignYCenter", m<GraphAlignYCenter>(), false, {250, 105, 290, 145}, {10, 95, 40, 155}},
        ModeCase{"StackLeft", m<GraphStackLeft>(), false, {250, 20, 100, 60}, {10, 200, 100, 260}},
        ModeCase{"StackRight", m<GraphStackRight>(), false, {200, 20, 290, 60}, {200, 200, 40, 260}},
        ModeCase{"StackTop", m<GraphStackTop>(), false, {250, 20, 290, 100}, {10, 200, 40, 100}},
        ModeCase{"StackBottom", m<GraphStackBottom>(), false, {250, 150, 290, 60}, {10, 150, 40, 260}},
        ModeCase{"EqualWidth", m<GraphEqualWidth>(), false, {250, 20, 350, 60}, {10, 200, 110, 260}},
        ModeCase{"EqualHeight", m<GraphEqualHeight>(), false, {250, 20, 290, 70}, {10, 200, 40, 250}},
        ModeCase{"CinchXLeavesRectangles", m<GraphCinchX>(), true, {250, 20, 290, 60}, {10, 200, 40, 260}},
        ModeCase{"CinchX2LeavesRectangles", m<GraphCinchX2>(), true, {250, 20, 290, 60}, {10, 200, 40, 260}},
        ModeCase{"CinchYLeavesRectangles", m<GraphCinchY>(), true, {250, 20, 290, 60}, {10, 200, 40, 260}},
        ModeCase{"CinchY2LeavesRectangles", m<GraphCinchY2>(), true, {250, 20, 290, 60}, {10, 200, 40, 260}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Arrangement, CinchFitsThePrimaryCellToo)
{
    ShownView view;
    RealCells kit;
    auto marquee = std::make_shared<ListMarquee>(view.journal, &view.tool);
    std::vector<std::shared_ptr<Cell>> cells;
    for (const char* text : {"one two", "three", "four five six"}) {
        auto cell = kit.newCell(300, 300);
        testing::fillCell(*cell, QString::fromLatin1(text));
        cell->shift33();
        marquee->select(cell, QString::fromLatin1(text));
        cells.push_back(cell);
    }
    OperationsManager list;
    // The last argument includes the primary cell; without it one of the three would stay 300 wide
    // and the loop below would fail.
    list.exec(std::make_shared<AlignAndStackCompositeOperation>(marquee, std::make_shared<GraphCinchX2>(), true));
    for (const auto& cell : cells) {
        EXPECT_EQ(cell->boundary()->x(), 0.0) << "X2 keeps the left edge";
        EXPECT_LT(cell->boundary()->w(), 300.0) << "every cell, the primary one too, fits its text";
    }
    list.undo();
    for (const auto& cell : cells)
        EXPECT_EQ(cell->boundary()->w(), 300.0);
}

TEST(Arrangement, RepaintsTheMarqueeAroundEveryPartsComposite)
{
    ThreeParts t;
    t.view.journal.clear();
    t.list.exec(std::make_shared<AlignAndStackCompositeOperation>(t.marquee, std::make_shared<GraphAlignLeft>(), false));
    const QStringList& e = t.view.journal.entries;
    ASSERT_FALSE(e.isEmpty());
    EXPECT_EQ(e.first(), QStringLiteral("marquee.repaint into"));
    // The left handle goes to R's x of 100 at the part's own middle height: (20 + 60) / 2 = 40 for
    // A and (200 + 260) / 2 = 230 for B. Positions 1 and 2 put both moves straight after the first
    // marquee repaint.
    EXPECT_EQ(e.indexOf(QStringLiteral("a.ML to 100,40")), 1) << "the modes act before any step runs";
    EXPECT_EQ(e.indexOf(QStringLiteral("b.ML to 100,230")), 2);
    EXPECT_EQ(e.count(QStringLiteral("r.repaint")), 0) << "the primary is not treated";
    EXPECT_EQ(e.last(), QStringLiteral("updateUI"));
}

} // namespace
} // namespace varnel
