#include "common/RecordingGraphicContext.h"
#include "common/StandInBlocks.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using testing::RecordingGraphicContext;
using testing::StandInBlock;

constexpr double slack = 1e-11;

void expectRect(const RectDouble& r, double x, double y, double x2, double y2)
{
    EXPECT_NEAR(r.x(), x, 1e-9);
    EXPECT_NEAR(r.y(), y, 1e-9);
    EXPECT_NEAR(r.x2(), x2, 1e-9);
    EXPECT_NEAR(r.y2(), y2, 1e-9);
    EXPECT_NEAR(r.w(), x2 - x, 1e-9);
    EXPECT_NEAR(r.h(), y2 - y, 1e-9);
}

std::shared_ptr<Transform> transform()
{
    return std::make_shared<Transform>(1.0, 1.0, 1.0, 1.0, 0.1, 1.0, 1.0);
}

// The geometry (10, 10)-(110, 60) framed by a line of thickness t, shown at zoom (a display stack
// that scales by zoom). td: the display thickness; hn: half the normalised form thickness.
struct FrameCase {
    double t, zoom;
    double td, hn;
};

void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << "t " << c.t << " at zoom " << c.zoom;
}

class FrameRects : public ::testing::TestWithParam<FrameCase> { };

TEST_P(FrameRects, MeasureTheFrameInWholeDisplayUnits)
{
    const auto& c = GetParam();
    auto part = StandInBlock::framed("Part", 10, 10, 110, 60, c.t);
    const auto& frame = dynamic_cast<const FrameBoundary&>(*part->boundary());
    const auto tran = transform();
    MatrixStack stack;
    stack.scalePre(c.zoom);

    EXPECT_DOUBLE_EQ(frame.normThicknessDisp(*tran, stack), c.td);
    EXPECT_NEAR(frame.normThicknessForm(*tran, stack) / 2.0, c.hn, 1e-12);

    expectRect(*frame.rectInnerNormFormNotStacked(*tran, stack), 10 + c.hn, 10 + c.hn, 110 - c.hn, 60 - c.hn);
    expectRect(*frame.rectOuterNormFormNotStacked(*tran, stack), 10 - c.hn, 10 - c.hn, 110 + c.hn, 60 + c.hn);

    const double z = c.zoom;
    const auto outer = frame.rectOuterNormDispStacked(*tran, stack);
    expectRect(*outer, z * (10 - c.hn) + slack, z * (10 - c.hn) + slack, z * (110 + c.hn) + slack,
        z * (60 + c.hn) + slack);
    const auto inner = frame.rectInnerNormDispStacked(*tran, stack);
    expectRect(*inner, outer->x() + c.td, outer->y() + c.td, outer->x2() - c.td, outer->y2() - c.td);
    expectRect(*frame.rectOuterNormDispYesRotation(*tran, stack), z * (10 - c.hn), z * (10 - c.hn),
        z * (110 + c.hn), z * (60 + c.hn));

    // The plain inner form rectangle uses the thickness as it is, at every zoom.
    expectRect(*frame.rectInnerFormNotStacked(), 10 + c.t / 2, 10 + c.t / 2, 110 - c.t / 2, 60 - c.t / 2);
}

INSTANTIATE_TEST_SUITE_P(ThicknessesAndZooms, FrameRects,
    ::testing::Values(FrameCase { 2, 1, 2, 1 }, // whole units already
        FrameCase { 0, 1, 0, 0 }, // no line: inner and outer coincide
        FrameCase { 0.05, 1, 0, 0 }, // below the minimum display width
        FrameCase { 0.1, 0.5, 0, 0 }, // thin enough at this zoom only
        FrameCase { 0.5, 1, 1, 0.5 }, // raised to one display unit
        FrameCase { 3, 2, 6, 1.5 }, // scaled with the zoom
        FrameCase { 2.3, 1.5, 3, 1.0 }, // 3.45 display units snap to 3
        FrameCase { 1, 2.75, 3, 3 / 2.75 / 2 })); // 2.75 snaps up to 3

TEST(FramePaint, StrokesTheGeometryInTheDisplayThicknessOrNothing)
{
    const VnlColor red(255, 0, 0, 255);
    for (const double t : { 2.0, 0.0, 0.05 }) {
        auto part = StandInBlock::framed("Part", 10, 10, 110, 60, t);
        const auto& frame = dynamic_cast<const FrameBoundary&>(*part->boundary());
        RecordingGraphicContext gc;
        gc.stack().translate("T", 5, 0);
        frame.paintSelf(gc, RectDouble(0, 0, 1, 1), red);
        if (t == 2.0) {
            ASSERT_EQ(gc.calls.size(), 1u);
            EXPECT_EQ(gc.calls[0].op, QStringLiteral("drawRectFrameDisp"));
            EXPECT_EQ(gc.calls[0].values, (std::vector<double> { 2, 15, 10, 115, 60 }));
            EXPECT_EQ(gc.calls[0].argb, red.argb());
        } else {
            EXPECT_TRUE(gc.calls.empty()) << t;
        }
    }
}

TEST(FrameGeometry, PassesEdgesThroughAndClonesItsGeometry)
{
    auto part = StandInBlock::framed("Part", 0, 0, 100, 50, 3);
    auto& frame = dynamic_cast<FrameBoundary&>(*part->boundary());
    EXPECT_EQ(frame.inner()->owner(), part.get());
    expectRect(*frame.rectInnerFormNotStacked(), 1.5, 1.5, 98.5, 48.5);

    frame.x(20); // only the left edge of the geometry moves
    expectRect(*frame.inner()->rect(), 20, 0, 100, 50);

    auto copy = cloneAs<FrameBoundary>(frame);
    ASSERT_TRUE(copy);
    ASSERT_NE(copy->inner(), frame.inner());
    copy->moveBy(10, 10);
    expectRect(*frame.rect(), 20, 0, 100, 50);
    expectRect(*copy->rect(), 30, 10, 110, 60);

    frame.copyValuesFrom(*copy); // the undo of a move
    expectRect(*frame.rect(), 30, 10, 110, 60);
}

} // namespace
} // namespace varnel
