/*
 * Feeds the path tool mouse presses, drags and releases in display coordinates, then checks the
 * sub-path that grows, the undo list and the part a finish puts on the page. PathRig makes the
 * path tool current and hands each test an empty journal. The line, quadratic and cubic tips each
 * keep their own buffer of pending points, while all three append to one shared sub-path. A click
 * fills the next slot, and the click that completes the set adds a segment. A successful finish
 * converts the sub-path to page points and leaves an empty one for the next clicks.
 */
#include "tools/ToolRig.h"

#include "ops/PathOperations.h"
#include "view/PageView.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// The path tool current in the two-page view, at zoom 1 unless asked.
struct PathRig : ToolRig {
    explicit PathRig(double zoom = 1.0)
        : ToolRig(2, 3, zoom)
    {
        // The switch has to come before the clear: whatever it logs would otherwise be taken for
        // the effect of a test's first press, which is expected to log nothing.
        tool().replaceWith(tool().pathTool());
        journal.clear();
    }
    PathTooltip& path() const { return pathTool(); }
    // A click at a point of the first page.
    void clickAt(double x, double y) const { click(disp(0, x, y)); }
    QString shape() const { return shapeOf(*path().currentSubPath()); }
    // The slot filled last in the active tip's buffer, or -1 while no point is pending. With the
    // cubic tip it goes -1, 0, 1 and back to -1 once the end point completes the curve.
    int index() const { return path().activeTip()->index(); }
};

TEST(PathTool, TheFirstPressDoesNothingAndTheReleaseStartsThePath)
{
    PathRig rig;
    // The two points differ so that the shape tells which one counts: the Move must carry (70,
    // 90), where the button came up, and not (50, 60), where it went down.
    const Press p = rig.disp(0, 50, 60), r = rig.disp(0, 70, 90);
    rig.current().mousePressed(p.x, p.y, {});
    EXPECT_TRUE(rig.journal.entries.isEmpty());
    rig.current().mouseDragged(r.x, r.y, {});
    EXPECT_TRUE(rig.journal.entries.isEmpty());
    rig.current().mouseReleased(r.x, r.y, {});
    EXPECT_EQ(rig.shape(), QStringLiteral("Move(%1 %2)").arg(r.x, 0, 'f', 3).arg(r.y, 0, 'f', 3));
    EXPECT_EQ(rig.recorded(), QStringList { "CompositeOperation R" });
    EXPECT_TRUE(rig.tool().needSave()) << "a point alone is a change of the document";
    EXPECT_FALSE(rig.path().canPathFinish());
}

TEST(PathTool, ThePressShowsItsPointWhileTheButtonIsDown)
{
    PathRig rig;
    rig.clickAt(50, 50);
    // The first click has to start the path, because a first press shows nothing. Its own entries
    // are dropped here so that the paint found below can come from the second press alone.
    rig.journal.clear();
    const Press p = rig.disp(0, 90, 70);
    rig.current().mousePressed(p.x, p.y, {});
    ASSERT_FALSE(rig.journal.entries.isEmpty());
    EXPECT_EQ(rig.journal.entries.last(), QStringLiteral("paint"));
    EXPECT_EQ(rig.index(), 0);
    rig.journal.clear();
    rig.current().mouseDragged(p.x + 5, p.y + 5, {});
    EXPECT_EQ(rig.journal.entries.last(), QStringLiteral("paint"));
    EXPECT_EQ(rig.path().activeTip()->xs()[0], p.x + 5) << "the drag moves the point the press placed";
    rig.current().mouseReleased(0, 0, {});
    EXPECT_EQ(rig.path().currentSubPath()->lastSegment()->x2(), p.x + 5) << "the release point is not read";
}

TEST(PathTool, FourLineClicksFinishedClosedMakeMoveThreeLinesAndClose)
{
    PathRig rig;
    for (const auto& [x, y] : { std::pair { 50.0, 50.0 }, { 150.0, 50.0 }, { 150.0, 150.0 }, { 50.0, 150.0 } })
        rig.clickAt(x, y);
    EXPECT_TRUE(rig.path().canPathFinish());
    rig.current().finishAndcloseAction();
    ASSERT_EQ(rig.page(0)->children()->count(), 1);
    // The reference is read again after the undo has taken the part off the page, so the part must
    // outlive its removal. The redo must then put this same object back, not a copy.
    const auto& part = dynamic_cast<Path&>(*rig.page(0)->children()->get(0));
    EXPECT_EQ(shapeOf(part),
        QStringLiteral("Move(50.000 50.000) Line(150.000 50.000) Line(150.000 150.000) Line(50.000 150.000) "
                       "Close(50.000 50.000)"));
    EXPECT_EQ(rig.path().currentSubPath()->count(), 0) << "a new empty path";
    EXPECT_EQ(rig.tool().current(), &rig.path());

    // Undo gives back the path under construction, without the close, and takes the part away.
    rig.tool().undoAction();
    EXPECT_EQ(part.page(), nullptr);
    // The four are the Move and the three Lines. The Close belonged to the finish, so it goes away
    // with it.
    EXPECT_EQ(rig.path().currentSubPath()->count(), 4);
    EXPECT_FALSE(rig.path().currentSubPath()->isClosed());
    rig.tool().redoAction();
    EXPECT_EQ(part.page(), rig.page(0).get());
    EXPECT_EQ(rig.path().currentSubPath()->count(), 0);
}

TEST(PathTool, ADoubleClickIsTwoClicks)
{
    PathRig rig;
    rig.clickAt(50, 50);
    const Press at = rig.disp(0, 100, 80);
    rig.click(at);
    rig.current().mouseClickedDouble(at.x, at.y, {});
    rig.click(at);
    // Move, the Line to (100, 80) and a second Line to the same place. The double-click event
    // between the two clicks adds no segment of its own.
    EXPECT_EQ(rig.path().currentSubPath()->count(), 3);
    const auto last = rig.path().currentSubPath()->lastSegment();
    EXPECT_EQ(last->x(), last->x2()) << "the second line has no length";
}

TEST(PathTool, CubicClicksRunControlControlEndAndUndoBringsThePointsBack)
{
    PathRig rig;
    rig.current().activateBezier();
    EXPECT_TRUE(rig.path().isPathBezierTool());
    rig.clickAt(50, 50);
    rig.clickAt(80, 20);
    EXPECT_EQ(rig.index(), 0);
    // A control point is waiting in the buffer, and a path can't be finished until the curve it
    // belongs to is complete.
    EXPECT_FALSE(rig.path().canPathFinish());
    rig.clickAt(120, 20);
    EXPECT_EQ(rig.index(), 1);
    rig.clickAt(150, 50);
    EXPECT_EQ(rig.index(), -1);
    EXPECT_EQ(rig.path().currentSubPath()->lastSegment()->shortName(), QStringLiteral("Curve"));
    EXPECT_TRUE(rig.path().canPathFinish());

    rig.tool().undoAction();
    // Undoing the completing click removes the curve, so the Move alone is left, and makes both
    // control points pending again. The buffer must still hold their values, as the redo rebuilds
    // the curve from them.
    EXPECT_EQ(rig.index(), 1);
    EXPECT_EQ(rig.path().currentSubPath()->count(), 1);
    EXPECT_EQ(rig.path().activeTip()->xs()[1], rig.disp(0, 120, 20).x);

    // Finished open, the curve lands in page points.
    rig.tool().redoAction();
    rig.current().finishAndLeaveOpenAction();
    ASSERT_EQ(rig.page(0)->children()->count(), 1);
    const auto& part = dynamic_cast<Path&>(*rig.page(0)->children()->get(0));
    const auto& curve = static_cast<const CubicSegment&>(*part.pathBoundary()->subPath(0)->segment(1));
    EXPECT_NEAR(curve.control1()->x(), 80, 1e-9);
    EXPECT_NEAR(curve.control2()->y(), 20, 1e-9);
    EXPECT_NEAR(curve.end()->x(), 150, 1e-9);
}

TEST(PathTool, QuadraticClicksAlternateControlAndEnd)
{
    PathRig rig;
    rig.current().activateQuad();
    EXPECT_TRUE(rig.path().isPathQuadTool());
    EXPECT_FALSE(rig.path().isPathBezierTool());
    EXPECT_FALSE(rig.path().isPathLineTool());
    for (const auto& [x, y] : { std::pair { 50.0, 50.0 }, { 80.0, 20.0 }, { 110.0, 50.0 }, { 140.0, 80.0 } })
        rig.clickAt(x, y);
    // The second and third clicks make one curve after the Move. The fourth is the control point
    // of a curve not yet ended, so it sits in slot 0 and isn't counted as a segment.
    EXPECT_EQ(rig.path().currentSubPath()->count(), 2);
    EXPECT_EQ(rig.index(), 0);
    EXPECT_FALSE(rig.path().canPathFinish());
    rig.current().finishAndLeaveOpenAction(); // a point is pending: no finish
    EXPECT_EQ(rig.page(0)->children()->count(), 0);
}

TEST(PathTool, ASubToolSwitchKeepsThePendingPoints)
{
    PathRig rig;
    rig.current().activateBezier();
    rig.clickAt(50, 50);
    rig.clickAt(80, 20);
    // Read from the cubic tip itself and not from the active tip, since the active tip changes
    // below while this buffer has to stay as it is.
    const double pending = rig.path().cubicTip()->xs()[0];
    const int steps = rig.opMan().topIndex();
    rig.current().activatePoly();
    EXPECT_EQ(rig.opMan().topIndex(), steps + 1);
    EXPECT_EQ(rig.recorded().last(), QStringLiteral("ChangeTipOperation"));
    EXPECT_TRUE(rig.path().isPathLineTool());
    rig.current().activatePoly(); // the active one: nothing
    EXPECT_EQ(rig.opMan().topIndex(), steps + 1);
    rig.clickAt(100, 100); // a line, with the control point still waiting
    rig.current().activateBezier();
    EXPECT_EQ(rig.path().cubicTip()->index(), 0);
    EXPECT_EQ(rig.path().cubicTip()->xs()[0], pending);
    EXPECT_EQ(rig.tool().current(), &rig.path());
}

TEST(PathTool, AFinishOnNoPageOrAPlaceholderRecordsNothingAndLeavesNoClose)
{
    PathRig rig;
    auto& view = rig.view();
    view.pageGoTo(2);
    view.loadPages();
    rig.adapter().setView_XY_WH_Value();
    CorePage* placeholder = view.pageAt(1);
    // If the view ever showed a real page here, the clicks would build a finishable path and the
    // test would prove nothing, so it stops at this point.
    ASSERT_TRUE(placeholder && placeholder->placeholder());
    for (const auto& [x, y] : { std::pair { 50.0, 50.0 }, { 150.0, 50.0 }, { 150.0, 150.0 } })
        rig.click(ToolRig::disp(*placeholder, x, y));
    const int steps = rig.opMan().topIndex();
    rig.current().finishAndcloseAction();
    rig.current().finishAndLeaveOpenAction();
    // Both finishes must back out completely: no undo step, and no Close left on the sub-path by
    // the first attempt for the second one to find.
    EXPECT_EQ(rig.opMan().topIndex(), steps);
    EXPECT_EQ(rig.path().currentSubPath()->count(), 3);
    EXPECT_FALSE(rig.path().currentSubPath()->isClosed());
    EXPECT_EQ(placeholder->children()->count(), 0);

    // Above every page: the same.
    PathRig off;
    for (const auto& [x, y] : { std::pair { 50.0, -150.0 }, { 150.0, -150.0 }, { 150.0, -100.0 } })
        off.clickAt(x, y);
    off.current().finishAndcloseAction();
    // Three clicks are three steps at indexes 0 to 2, so the refused finish added none.
    EXPECT_EQ(off.opMan().topIndex(), 2);
    EXPECT_FALSE(off.path().currentSubPath()->isClosed());
    off.clickAt(60, 60); // ready for further clicks
    EXPECT_EQ(off.path().currentSubPath()->count(), 4);
}

TEST(PathTool, ThePathStaysWhenTheToolIsLeftAndEscapeKeepsIt)
{
    PathRig rig;
    rig.clickAt(50, 50);
    rig.clickAt(90, 50);
    rig.current().escapeAction();
    rig.current().activateRectangleTool();
    rig.current().activatePoly();
    EXPECT_EQ(rig.tool().current(), &rig.path());
    EXPECT_EQ(rig.path().currentSubPath()->count(), 2);
}

// The buffer steps move the index as the table says, whatever the buffer size.
struct IndexCase {
    // n is the buffer size and from the starting index; advanced and back are the indexes expected
    // after one step forward and one step back from there.
    int32_t n, from, advanced, back;
};

// Calls the two index steps directly, without a mouse event, so that starting values which
// ordinary clicking may not reach can be covered too.
class IndexArithmetic : public ::testing::TestWithParam<IndexCase> {};

TEST_P(IndexArithmetic, AdvancesModuloNAndStepsBackKeepingTheSign)
{
    const IndexCase c = GetParam();
    PathRig rig;
    const std::shared_ptr<PathTip> tips[] = { rig.path().polyTip(), rig.path().quadTip(), rig.path().cubicTip() };
    // The array is ordered by buffer size, so n - 1 picks the tip with n slots. The size check
    // below stops the case if that order is ever broken.
    rig.path().activateTip(tips[c.n - 1]);
    PathTip& tip = *rig.path().activeTip();
    ASSERT_EQ(tip.size(), c.n);
    PathAddPointOperation step(std::dynamic_pointer_cast<PathToolI>(rig.tool().pathTool()));
    tip.index(c.from);
    step.midRedo();
    EXPECT_EQ(tip.index(), c.advanced);
    // Set again because midRedo has moved the index; both steps must start from the same value.
    tip.index(c.from);
    step.midUndo();
    EXPECT_EQ(tip.index(), c.back);
}

// The rows follow (from + 1) % n and (from - 1) % n with the C++ remainder, which takes the sign
// of the dividend. For n = 3, going back from 0 gives -1 and from -1 gives -2, not a wrapped 2 or
// 1; advancing from 2 gives 3 % 3 = 0.
INSTANTIATE_TEST_SUITE_P(Buffers, IndexArithmetic,
    ::testing::Values(IndexCase { 1, -1, 0, 0 }, IndexCase { 1, 0, 0, 0 }, IndexCase { 2, -1, 0, 0 },
        IndexCase { 2, 0, 1, -1 }, IndexCase { 2, 1, 0, 0 }, IndexCase { 3, -1, 0, -2 }, IndexCase { 3, 0, 1, -1 },
        IndexCase { 3, 1, 2, 0 }, IndexCase { 3, 2, 0, 1 }));

TEST(PathTool, APressStoresOnlyIntoTheBuffersSlots)
{
    PathRig rig;
    rig.current().activateBezier();
    rig.clickAt(50, 50);
    rig.clickAt(70, 30);
    // Undoing clicks after a lost release (a press whose release never came) can leave this.
    rig.path().activeTip()->index(-2);
    rig.clickAt(130, 80); // advances to -1: no slot to write
    EXPECT_EQ(rig.index(), -1);
    // Slot 0 keeps the earlier control point and the sub-path still holds just its Move, so a
    // press with a negative index neither writes to the buffer nor completes a curve.
    EXPECT_EQ(rig.path().cubicTip()->xs()[0], rig.disp(0, 70, 30).x);
    EXPECT_EQ(rig.path().currentSubPath()->count(), 1);
}

TEST(PathTool, PointsTakenBeforeAZoomLandWhereTheyAreShownAtTheFinish)
{
    PathRig rig;
    for (const auto& [x, y] : { std::pair { 50.0, 50.0 }, { 150.0, 50.0 } })
        rig.clickAt(x, y);
    // Taken before the zoom on purpose. The path under construction keeps its display coordinates
    // while the page scales beneath it, so the finish must convert with the zoom then in force.
    // Mapping the finished point back at zoom 2 has to give this same display position.
    const Press start = rig.disp(0, 50, 50);
    rig.zoom(2.0);
    rig.current().finishAndLeaveOpenAction();
    ASSERT_EQ(rig.page(0)->children()->count(), 1);
    const auto& part = dynamic_cast<Path&>(*rig.page(0)->children()->get(0));
    const Press landed = rig.disp(0, part.pathBoundary()->subPath(0)->segment(0)->x2(),
        part.pathBoundary()->subPath(0)->segment(0)->y2());
    EXPECT_NEAR(landed.x, start.x, 1e-9);
    EXPECT_NEAR(landed.y, start.y, 1e-9);
}

} // namespace
} // namespace varnel::testing
