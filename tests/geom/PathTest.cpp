/*
 * Builds small paths from hand-picked coordinates and checks the subpath rings, close segments,
 * bounds, transforms, frames, copies and emission that follow from them. The tests keep shared
 * handles to segments and points, so they can tell an object changed in place from a replaced one.
 * Bounds come from the stored points, control points included, and a close segment derives its end
 * instead of storing it. The same points are used across moves, transforms and restores, which is
 * why many tests collect them before a change and compare them afterwards.
 */
#include "common/RecordingGraphicContext.h"
#include "geom/FrameBoundary.h"
#include "geom/Matrix.h"
#include "geom/PathBoundary.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using testing::RecordingGraphicContext;

// Takes the far corner, not a size: x2 and y2 are coordinates, and the expected width and height
// are derived from them. A box (10, 5, 30, 20) must therefore also report w 20 and h 15.
void expectRect(const RectDouble& r, double x, double y, double x2, double y2)
{
    EXPECT_DOUBLE_EQ(r.x(), x);
    EXPECT_DOUBLE_EQ(r.y(), y);
    EXPECT_DOUBLE_EQ(r.x2(), x2);
    EXPECT_DOUBLE_EQ(r.y2(), y2);
    EXPECT_DOUBLE_EQ(r.w(), x2 - x);
    EXPECT_DOUBLE_EQ(r.h(), y2 - y);
}

// Append order is ring order. The segments stay shared with the caller, so a test can inspect or
// remove one through its own handle afterwards.
std::shared_ptr<SubPath> subPathOf(std::initializer_list<std::shared_ptr<PathSegment>> segments)
{
    auto sp = SubPath::make();
    for (const auto& s : segments)
        sp->appendSegment(s);
    return sp;
}

TEST(SubPathRing, LinksALoneSegmentToItselfAndRemovalLeavesItsLinks)
{
    auto move = MoveSegment::make(3, 4);
    auto sp = subPathOf({ move });
    EXPECT_EQ(move->prevSegment(), move);
    EXPECT_EQ(move->nextSegment(), move);
    // A move takes its start from the end of the segment before it in the ring. Alone, it is its
    // own predecessor, so start and end are both 3.
    EXPECT_DOUBLE_EQ(move->x(), 3);
    EXPECT_DOUBLE_EQ(move->x2(), 3);
    expectRect(*sp->rect(), 3, 4, 3, 4);

    // Removal goes by raw pointer; the local handle keeps the segment alive once the ring lets go
    // of it, so its links can still be read.
    sp->removeSegment(move.get());
    EXPECT_EQ(sp->count(), 0);
    EXPECT_EQ(move->nextSegment(), move);
    EXPECT_EQ(move->subPath(), nullptr);
    expectRect(*sp->rect(), 0, 0, 0, 0);
}

TEST(SubPathRing, RelinksNeighboursAroundARemovedSegment)
{
    auto a = MoveSegment::make(0, 0);
    auto b = LineSegment::make(1, 0);
    auto c = LineSegment::make(2, 0);
    auto sp = subPathOf({ a, b, c });
    EXPECT_EQ(c->nextSegment(), a);
    EXPECT_EQ(a->prevSegment(), c);
    // Taking out the last segment must close the gap on both sides: b leads on to a, and a looks
    // back to b.
    sp->removeSegment(c.get());
    EXPECT_EQ(b->nextSegment(), a);
    EXPECT_EQ(a->prevSegment(), b);
    EXPECT_DOUBLE_EQ(a->x(), 1); // a move starts where the ring's last segment ends
    sp->removeSegment(c.get()); // not held any more: nothing
    EXPECT_EQ(sp->count(), 2);
}

TEST(SubPathClose, EndsAtTheStartAndAppendsOnce)
{
    auto sp = subPathOf({ MoveSegment::make(0, 0), LineSegment::make(10, 0) });
    EXPECT_FALSE(SubPath::make()->isClosed());
    sp->close();
    // The second close finds the subpath already closed and adds nothing, leaving move, line and
    // close.
    sp->close();
    ASSERT_EQ(sp->count(), 3);
    EXPECT_TRUE(sp->isClosed());
    const auto close = sp->lastSegment();
    EXPECT_DOUBLE_EQ(close->x(), 10);
    EXPECT_DOUBLE_EQ(close->x2(), 0);
    EXPECT_DOUBLE_EQ(close->y2(), 0);

    // The close segment hands out a fresh point on request. Writing (50, 50) into it cannot shift
    // the end, which is still derived from the subpath's start.
    const auto p1 = std::static_pointer_cast<CloseSegment>(close)->p();
    p1->xy(50, 50);
    EXPECT_NE(std::static_pointer_cast<CloseSegment>(close)->p(), p1);
    EXPECT_DOUBLE_EQ(close->x2(), 0);

    // A line after the close makes the subpath open again, although the close segment is still in
    // the ring.
    sp->appendSegment(LineSegment::make(5, 5));
    EXPECT_FALSE(sp->isClosed());
}

TEST(SubPathClose, WithNothingToReturnToEndsWhereTheSubpathStarts)
{
    PathBoundary path;
    path.startNewSubpath();
    path.lastSubPath()->appendSegment(MoveSegment::make(1, 2));
    path.lastSubPath()->appendSegment(LineSegment::make(7, 8));
    // This subpath gets no move, so its closes have no starting point of their own and must look
    // to the subpath before it, which ends at (7, 8).
    path.startNewSubpath();
    auto lone = CloseSegment::make();
    auto second = CloseSegment::make();
    path.lastSubPath()->appendSegment(lone);
    path.lastSubPath()->appendSegment(second);

    EXPECT_DOUBLE_EQ(lone->x2(), 7); // the previous subpath's last point
    EXPECT_DOUBLE_EQ(lone->y2(), 8);
    EXPECT_DOUBLE_EQ(second->x(), 7);
    expectRect(*path.lastSubPath()->rect(), 7, 8, 7, 8);

    auto first = subPathOf({ CloseSegment::make() });
    EXPECT_DOUBLE_EQ(first->firstSegment()->x2(), 0); // the first subpath starts at (0, 0)
    EXPECT_DOUBLE_EQ(CloseSegment::make()->x2(), 0); // outside any subpath
}

TEST(SubPathBounds, AreTheControlPointBox)
{
    // The curve itself peaks at y = 0.5 * 100 = 50 halfway along, yet the box reaches 100 because
    // the control point counts in full.
    auto quad = subPathOf({ MoveSegment::make(0, 0), std::make_shared<QuadSegment>(50, 100, 100, 0) });
    expectRect(*quad->rect(), 0, 0, 100, 100);

    // Standing outside any subpath, the cubic has no predecessor to start from and reports its
    // first control point, while x2 is its end point.
    auto cubic = std::make_shared<CubicSegment>(1, 2, 3, 4, 5, 6);
    EXPECT_DOUBLE_EQ(cubic->x(), 1);
    EXPECT_DOUBLE_EQ(cubic->y(), 2);
    EXPECT_DOUBLE_EQ(cubic->x2(), 5);
}

TEST(SubPathTransform, MapsEveryStoredPointInPlace)
{
    auto move = MoveSegment::make(0, 0);
    auto cubic = std::make_shared<CubicSegment>(1, 2, 3, 4, 5, 6);
    auto sp = subPathOf({ move, cubic, CloseSegment::make() });
    PathPoints before;
    sp->collectPoints(before);
    // One point comes from the move and three from the cubic. The close contributes none, since it
    // has no stored end.
    ASSERT_EQ(before.size(), 4u);
    EXPECT_EQ(before[0], move->point());
    EXPECT_EQ(before[1], cubic->control1());
    EXPECT_EQ(before[3], cubic->end());

    // A pure translation by (10, 5). The handles collected before must equal those collected
    // after, while the coordinates read through them have changed: control2 goes from y 4 to 9.
    sp->transform(Matrix(1, 0, 0, 1, 10, 5));
    PathPoints after;
    sp->collectPoints(after);
    EXPECT_EQ(after, before);
    EXPECT_DOUBLE_EQ(move->point()->x(), 10);
    EXPECT_DOUBLE_EQ(cubic->control2()->y(), 9);
    EXPECT_DOUBLE_EQ(sp->lastSegment()->x2(), 10); // the close follows the first point
    EXPECT_DOUBLE_EQ(sp->lastSegment()->y2(), 5);
}

// move (10, 20), line (30, 5)
std::shared_ptr<PathBoundary> oneLine()
{
    auto path = std::make_shared<PathBoundary>();
    path->startNewSubpath();
    path->appendSegment(MoveSegment::make(10, 20));
    path->appendSegment(LineSegment::make(30, 5));
    return path;
}

TEST(PathBounds, FollowThePointsAndIgnoreEdgeWrites)
{
    auto path = oneLine();
    expectRect(*path->rect(), 10, 5, 30, 20);
    EXPECT_DOUBLE_EQ(path->w(), 20);
    EXPECT_DOUBLE_EQ(path->h(), 15);
    EXPECT_DOUBLE_EQ(path->xMid(), 20);

    // Edge, size, whole-rectangle and midpoint writes are all accepted as calls but leave the
    // points alone, so the box stays as the points define it.
    path->x(0);
    path->w(1);
    path->rect(RectDouble::make(0, 0, 1, 1));
    path->xMid(0);
    expectRect(*path->rect(), 10, 5, 30, 20);

    PathPoints points;
    path->collectPoints(points);
    // Moving does reach the points: y runs from 5 - 5 = 0 to 20 - 5 = 15, and the point objects
    // remain the same ones.
    path->moveBy(5, -5);
    expectRect(*path->rect(), 15, 0, 35, 15);
    PathPoints moved;
    path->collectPoints(moved);
    EXPECT_EQ(moved, points);
}

TEST(PathBounds, UniteTheSubpathsAndCountAnEmptyOneAtTheOrigin)
{
    PathBoundary two;
    two.startNewSubpath();
    two.appendSegment(MoveSegment::make(0, 0));
    two.appendSegment(LineSegment::make(10, 10));
    two.startNewSubpath();
    two.appendSegment(MoveSegment::make(20, -5));
    two.appendSegment(LineSegment::make(25, 0));
    expectRect(*two.rect(), 0, -5, 25, 10);
    EXPECT_EQ(two.subPath(0)->prevSubPath(), nullptr);
    // Neighbouring subpaths are linked both ways, but the chain has a beginning: the first has no
    // predecessor, unlike a segment in its ring.
    EXPECT_EQ(two.subPath(1)->prevSubPath(), two.subPath(0));
    EXPECT_EQ(two.subPath(0)->nextSubPath(), two.subPath(1));

    PathBoundary withEmpty;
    // This first subpath stays empty and counts as a zero rectangle at (0, 0), which pulls the
    // united box from (10, 10) back to the origin.
    withEmpty.startNewSubpath();
    withEmpty.startNewSubpath();
    withEmpty.appendSegment(MoveSegment::make(10, 10));
    withEmpty.appendSegment(LineSegment::make(20, 20));
    expectRect(*withEmpty.rect(), 0, 0, 20, 20);

    expectRect(*PathBoundary().rect(), 0, 0, 0, 0); // no subpath at all
}

TEST(PathFrame, FollowsThePointsAndCarriesItsOwnerToThePath)
{
    auto path = oneLine();
    FrameBoundary frame(nullptr, path);
    path->moveBy(1, 1);
    expectRect(*frame.rect(), 11, 6, 31, 21);
    frame.x(0); // a path ignores edge writes, so its frame does too
    expectRect(*frame.rect(), 11, 6, 31, 21);

    PathBoundary owner; // any node will do as the owner here
    frame.parent(&owner);
    EXPECT_EQ(path->owner(), &owner);
    // Clears the link the frame had set, so the next check can only pass if postSerialize carries
    // the owner down to the path again.
    path->parent(nullptr);
    frame.postSerialize();
    EXPECT_EQ(path->owner(), &owner);
}

TEST(PathData, WithoutAMoveStartsASubpathAtTheOrigin)
{
    PathBoundary lineFirst;
    // With no subpath yet, a line needs somewhere to start: a subpath opens with a move to (0, 0)
    // and then takes the line, giving two segments.
    lineFirst.appendSegment(LineSegment::make(10, 10));
    ASSERT_EQ(lineFirst.subPathCount(), 1);
    ASSERT_EQ(lineFirst.lastSubPath()->count(), 2);
    EXPECT_TRUE(dynamic_cast<MoveSegment*>(lineFirst.lastSubPath()->firstSegment().get()));
    expectRect(*lineFirst.rect(), 0, 0, 10, 10);

    PathBoundary closeFirst;
    closeFirst.closeSubpath();
    ASSERT_EQ(closeFirst.lastSubPath()->count(), 2);
    EXPECT_TRUE(closeFirst.lastSubPath()->isClosed());

    PathBoundary moveFirst;
    // A move supplies the start itself, so no extra one is put before it.
    moveFirst.appendSegment(MoveSegment::make(3, 3));
    EXPECT_EQ(moveFirst.lastSubPath()->count(), 1);
}

TEST(PathCopies, AreDeepAndWriteBackIntoTheSamePoints)
{
    auto path = oneLine();
    path->closeSubpath();
    auto saved = cloneAs<PathBoundary>(*path);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->subPathCount(), 1);
    EXPECT_NE(saved->subPath(0), path->subPath(0));
    EXPECT_EQ(saved->subPath(0)->parent(), saved.get());
    EXPECT_EQ(saved->subPath(0)->count(), 3);

    PathPoints points;
    // Collected before the move so that the restore can be checked for identity as well as for
    // coordinates.
    path->collectPoints(points);
    path->moveBy(100, 100);
    expectRect(*saved->rect(), 10, 5, 30, 20);

    // Copying back writes coordinates into the existing points instead of replacing them, so
    // handles taken before the move remain valid.
    path->copyValuesFrom(*saved); // the undo of the move
    expectRect(*path->rect(), 10, 5, 30, 20);
    PathPoints restored;
    path->collectPoints(restored);
    EXPECT_EQ(restored, points);

    // Even after the restore the two paths share no points: moving the copy must not disturb the
    // original.
    saved->moveBy(1, 1);
    expectRect(*path->rect(), 10, 5, 30, 20);
}

TEST(PathEmission, HandsEverySegmentToTheContextAndTheWriter)
{
    PathBoundary path;
    path.startNewSubpath();
    path.appendSegment(MoveSegment::make(0, 0));
    path.appendSegment(LineSegment::make(1, 0));
    path.appendSegment(std::make_shared<QuadSegment>(2, 2, 3, 0));
    path.appendSegment(std::make_shared<CubicSegment>(4, 1, 5, 1, 6, 0));
    path.closeSubpath();

    RecordingGraphicContext gc;
    path.appendSegments(gc);
    EXPECT_EQ(gc.ops(), QStringList({ "moveTo", "lineTo", "quadTo", "curveTo", "closePath" }));
    EXPECT_EQ(gc.calls[3].values, (std::vector<double> { 4, 1, 5, 1, 6, 0 }));

    // Records which method each segment calls on the writer. The loop below passes no type
    // information, so the right name appears only if writeVNL selects the method for the segment's
    // own type.
    struct Writer final : PathSegmentWriter {
        QStringList written;
        void writeCloseSegment(const CloseSegment&) override { written << "close"; }
        void writeCubicSegment(const CubicSegment&) override { written << "cubic"; }
        void writeLineSegment(const LineSegment&) override { written << "line"; }
        void writeMoveSegment(const MoveSegment&) override { written << "move"; }
        void writeQuadSegment(const QuadSegment&) override { written << "quad"; }
    } writer;
    const auto sp = path.subPath(0);
    for (int i = 0; i < sp->count(); ++i)
        sp->segment(i)->writeVNL(writer);
    EXPECT_EQ(writer.written, QStringList({ "move", "line", "quad", "cubic", "close" }));
}

} // namespace
} // namespace varnel
