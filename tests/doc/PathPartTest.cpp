#include "common/RecordingGraphicContext.h"
#include "common/RecordingWriter.h"
#include "common/StandInBlocks.h"

#include "doc/Conditions.h"
#include "doc/CoreBook.h"
#include "doc/CorePage.h"
#include "doc/Path.h"
#include "geom/FrameBoundary.h"
#include "geom/PathBoundary.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnel {
namespace {

using testing::RecordingGraphicContext;
using testing::RecordingWriter;
using testing::StandInBlock;
using testing::StandInPanel;

// Flattens the points of the whole path into pairs, in the order collectPoints gives them. The
// pairs are copies of the numbers, so a result taken earlier does not follow later changes to the
// path.
std::vector<std::pair<double, double>> pointsOf(const Path& path)
{
    PathPoints points;
    path.collectPoints(points);
    std::vector<std::pair<double, double>> xy;
    for (const auto& p : points)
        xy.emplace_back(p->x(), p->y());
    return xy;
}

// One closed subpath that fills the box from (0, 0) to (100, 80). The expected numbers of the
// reshape cases are worked out from this box, so changing a corner here changes them too.
std::shared_ptr<Path> triangle()
{
    auto path = Path::brandNew();
    path->startNewSubpath();
    path->appendSegment(MoveSegment::make(0, 0));
    path->appendSegment(LineSegment::make(100, 0));
    path->appendSegment(LineSegment::make(50, 80));
    path->closeSubpath();
    return path;
}

// A display root whose child coordinates are its display coordinates scaled by `scale`, with a
// panel, so that what it holds is shown.
class Root final : public StandInBlock {
public:
    // The default scale of 1 makes display units equal to form units, which the reshape cases
    // count on.
    explicit Root(double scale = 1.0)
        : StandInBlock(QStringLiteral("Root"))
        , scale_(scale)
    {
        root = true;
        panel = &shownIn;
        boundary(RectBoundary::make(nullptr, 0, 0, 4000, 4000));
        setChildren(std::make_shared<ManyComposite>());
    }
    // Both axes take the same factor. With a scale of 2 a child point at (20, 30) is shown at (40,
    // 60).
    void setTransformChild(MatrixStack& stack) override { stack.scalePre(scale_, scale_); }

    // Held by value so that the panel pointer set in the constructor stays good for as long as the
    // root lives.
    StandInPanel shownIn;

private:
    double scale_;
};

TEST(PathPart, ALineSegmentPathIsOneOpenSubpathOfTwoPoints)
{
    const auto path = Path::brandNewLineSegment(10, 20, 110, 20);
    ASSERT_NE(path->pathBoundary(), nullptr);
    ASSERT_EQ(path->pathBoundary()->subPathCount(), 1);
    const auto subpath = path->pathBoundary()->subPath(0);
    ASSERT_EQ(subpath->count(), 2);
    EXPECT_NE(dynamic_cast<MoveSegment*>(subpath->segment(0).get()), nullptr);
    EXPECT_NE(dynamic_cast<LineSegment*>(subpath->segment(1).get()), nullptr);
    EXPECT_FALSE(subpath->isClosed());
    EXPECT_EQ(path->boundary()->rect()->rectString(), RectDouble(10, 20, 110, 20).rectString());
    // The line is horizontal, so its box has no height. Reshaping has to cope with this, as the
    // flat line case below shows.
    EXPECT_EQ(path->boundary()->h(), 0.0);
    EXPECT_EQ(pointsOf(*path).size(), 2u);
    EXPECT_TRUE(path->identifier().startsWith(QStringLiteral("path-")));
    EXPECT_EQ(path->graphStyle(), GraphStyle::inheritGraphStyle());
    EXPECT_EQ(path->frame()->factor(), 0.5);
    // The boundary refers back to the path that owns it, and the clone test checks that a copy
    // gets its own such link.
    EXPECT_EQ(path->pathBoundary()->parent(), path.get());
}

struct ReshapeCase {
    const char* name;
    bool line; // the line (10, 20)-(110, 20), else the triangle
    double x, y, x2, y2; // the target, in display units = form units
    // The expected coordinates, in the order pointsOf returns them.
    std::vector<std::pair<double, double>> points;
};

// GoogleTest finds this by argument type and prints the case name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const ReshapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class Reshape : public ::testing::TestWithParam<ReshapeCase> {};

TEST_P(Reshape, MapsThePointsOntoTheRectangle)
{
    const auto& c = GetParam();
    auto root = std::make_shared<Root>();
    const auto path = c.line ? Path::brandNewLineSegment(10, 20, 110, 20) : triangle();
    root->add(path);
    path->setBoundaryDispNoRotation(RectDouble(c.x, c.y, c.x2, c.y2), false);
    EXPECT_EQ(pointsOf(*path), c.points);
}

// The flat line has no height to scale by, so its y becomes the middle of 5 and 35, which is 20,
// while x stretches from 10..110 to 0..200. The triangle doubles in x only, so its tip moves from
// 50 to 100. Moving by (5, 7) takes the tip from (50, 80) to (55, 87). With the corners reversed,
// x becomes 100 - x, so 0 and 100 change places and the tip stays at 50.
INSTANTIATE_TEST_SUITE_P(Cases, Reshape, ::testing::Values(
    ReshapeCase{"FlatLineIsMovedNotStretched", true, 0, 5, 200, 35, {{0, 20}, {200, 20}}},
    ReshapeCase{"TriangleFillsTheRectangle", false, 0, 0, 200, 80, {{0, 0}, {200, 0}, {100, 80}}},
    ReshapeCase{"SameSizeTranslates", false, 5, 7, 105, 87, {{5, 7}, {105, 7}, {55, 87}}},
    ReshapeCase{"ReversedCornersMirror", false, 100, 0, 0, 80, {{100, 0}, {0, 0}, {50, 80}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathPart, SetPointDispMapsBackThroughTheDisplayStack)
{
    auto root = std::make_shared<Root>(2.0);
    const auto path = Path::brandNewLineSegment(0, 0, 10, 10);
    root->add(path);
    PathPoints points;
    path->collectPoints(points);
    // The display point (40, 60) divided by the root's scale of 2 gives (20, 30). The other end of
    // the line must stay where it was.
    path->setPointDisp(*points[1], 40, 60);
    EXPECT_EQ(pointsOf(*path), (std::vector<std::pair<double, double>>{{0, 0}, {20, 30}}));
}

TEST(PathPart, PaintsTheSegmentsThenOnePrintPath)
{
    const auto book = CoreBook::brandNew();
    const auto page = book->addNewPage();
    auto root = std::make_shared<Root>();
    root->add(page);
    book->graphStyle(GraphStyle::newGraphStyle(VnlColor(1, 2, 3, 255), VnlColor(0, 0, 0, 255), 0.0, 0.0));
    const auto path = triangle();
    page->add(path);

    RecordingGraphicContext gc;
    // The path is painted directly and not through its page, so the page's child transform has to
    // be put on the stack by hand first.
    page->setTransformChild(gc.stack());
    path->paint(gc, RectDouble(0, 0, 4000, 4000));
    QStringList drawing;
    for (const auto& op : gc.ops())
        if (!op.contains(QStringLiteral("TransformChild")))
            drawing << op;
    EXPECT_EQ(drawing, (QStringList{"startNewPath", "moveTo", "lineTo", "lineTo", "closePath", "printPath"}));
    // Not filled (opacity 0) and not stroked (thickness 0); the context decides from these.
    EXPECT_EQ(gc.callsOf(QStringLiteral("printPath")).at(0).values, (std::vector<double>{0.0, 0.0, 0.0}));
    // The page belongs to the book as well, so it is taken out of the root before the locals are
    // destroyed, the root ahead of the page and the book.
    root->remove(page.get());
}

TEST(PathPart, IsALeafOfTheSearch)
{
    const auto path = Path::brandNew();
    const PartCondition isPart;
    // Limit 4 finds nothing and limit 5 finds the path. Limit 99 still finds only one element, so
    // nothing below the path takes part in the search.
    for (const int limit : {4, 5, 99}) {
        auto page = CorePage::brandNew();
        page->add(path);
        SearchResults results;
        path->search(DepthCondition(limit), isPart, results);
        EXPECT_EQ(results.list().size(), limit >= 5 ? 1u : 0u) << limit;
    }
}

TEST(PathPart, ACloneSharesNoGeometry)
{
    const auto path = triangle();
    const auto copy = cloneAs(*path);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->pathBoundary(), nullptr);
    EXPECT_NE(copy->pathBoundary(), path->pathBoundary());
    EXPECT_EQ(copy->pathBoundary()->parent(), copy.get());
    EXPECT_EQ(pointsOf(*copy), pointsOf(*path));
    PathPoints points;
    copy->collectPoints(points);
    // Moves the first point of the copy from x 0 to 33. Shared points would show 33 in the
    // original as well.
    points[0]->x(33);
    EXPECT_EQ(pointsOf(*path)[0].first, 0.0);
}

TEST(PathPart, WritesItselfAndTheWriterWalksTheSegments)
{
    auto path = Path::brandNew();
    RecordingWriter empty;
    path->writeVNL(empty);
    // A path without subpaths still announces itself to the writer, with no segment calls after
    // it.
    EXPECT_EQ(empty.calls, QStringList{"path"});

    path->startNewSubpath();
    path->appendSegment(MoveSegment::make(0, 0));
    path->appendSegment(std::make_shared<QuadSegment>(5, 5, 10, 0));
    // Only this subpath is closed, so "close" must appear once, between the two subpaths, and not
    // after the last line.
    path->closeSubpath();
    path->startNewSubpath();
    path->appendSegment(MoveSegment::make(20, 0));
    path->appendSegment(std::make_shared<CubicSegment>(21, 1, 22, 2, 23, 3));
    path->appendSegment(LineSegment::make(30, 0));
    RecordingWriter writer;
    path->writeVNL(writer);
    EXPECT_EQ(writer.calls, (QStringList{"path", "moveTo", "quad", "close", "moveTo", "cubic", "lineTo"}));
}

} // namespace
} // namespace varnel
