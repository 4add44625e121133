#include "common/RecordingGraphicContext.h"
#include "geom/PathBoundary.h"

#include <QPainterPath>
#include <QRectF>

#include <gtest/gtest.h>

#include <random>

// The toolkit's own path answers the box of its control points; for paths whose subpaths start
// with a move and draw something it must agree with the path boundary's rectangle.
namespace varnel {
namespace {

using testing::RecordingGraphicContext;

// The path as the context received it, rebuilt as a toolkit path. The toolkit raises a quadratic
// segment to a cubic whose control points lie between the ends and the quadratic's control point,
// so its box would leave that point out: the stored control point goes in as both cubic controls.
QPainterPath toolkitPathOf(const RecordingGraphicContext& gc)
{
    QPainterPath p;
    for (const auto& c : gc.calls) {
        const auto& v = c.values;
        if (c.op == QStringLiteral("moveTo"))
            p.moveTo(v[0], v[1]);
        else if (c.op == QStringLiteral("lineTo"))
            p.lineTo(v[0], v[1]);
        else if (c.op == QStringLiteral("quadTo"))
            p.cubicTo(v[0], v[1], v[0], v[1], v[2], v[3]);
        else if (c.op == QStringLiteral("curveTo"))
            p.cubicTo(v[0], v[1], v[2], v[3], v[4], v[5]);
        else if (c.op == QStringLiteral("closePath"))
            p.closeSubpath();
    }
    return p;
}

TEST(PathControlBox, AgreesWithTheToolkitForRandomPaths)
{
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> coord(-1000, 1000);
    std::uniform_int_distribution<int> subpaths(1, 4);
    std::uniform_int_distribution<int> drawing(1, 6);
    std::uniform_int_distribution<int> kind(0, 2);
    std::bernoulli_distribution closed(0.4);

    for (int round = 0; round < 300; ++round) {
        PathBoundary path;
        const int n = subpaths(rng);
        for (int s = 0; s < n; ++s) {
            path.startNewSubpath();
            path.appendSegment(MoveSegment::make(coord(rng), coord(rng)));
            const int m = drawing(rng);
            for (int k = 0; k < m; ++k) {
                switch (kind(rng)) {
                case 0:
                    path.appendSegment(LineSegment::make(coord(rng), coord(rng)));
                    break;
                case 1:
                    path.appendSegment(
                        std::make_shared<QuadSegment>(coord(rng), coord(rng), coord(rng), coord(rng)));
                    break;
                default:
                    path.appendSegment(std::make_shared<CubicSegment>(
                        coord(rng), coord(rng), coord(rng), coord(rng), coord(rng), coord(rng)));
                    break;
                }
            }
            if (closed(rng))
                path.closeSubpath();
        }

        RecordingGraphicContext gc;
        path.appendSegments(gc);
        const QRectF want = toolkitPathOf(gc).controlPointRect();
        const auto got = path.rect();
        SCOPED_TRACE(round);
        EXPECT_DOUBLE_EQ(got->x(), want.left());
        EXPECT_DOUBLE_EQ(got->y(), want.top());
        EXPECT_NEAR(got->x2(), want.left() + want.width(), 1e-9);
        EXPECT_NEAR(got->y2(), want.top() + want.height(), 1e-9);
    }
}

} // namespace
} // namespace varnel
