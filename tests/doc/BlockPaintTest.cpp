#include "common/RecordingGraphicContext.h"
#include "common/StandInBlocks.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using testing::Affine;
using testing::GcCall;
using testing::RecordingGraphicContext;
using testing::StandInBlock;
using testing::StandInPanel;

// The colours serve as keys for fillOf: two elements sharing one would make it return whichever
// was painted first.
constexpr int32_t pageColor = 0x11;
constexpr int32_t rotatedColor = 0x22;
constexpr int32_t innerColor = 0x33;
constexpr int32_t plainColor = 0x44;

// A page at (5, 5) holding a part turned by 90 degrees that clips its one child, followed by a
// plain sibling. The page is shown in a panel and clips its parts too.
class PaintOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = StandInBlock::make("Page", 5, 5, 205, 305);
        page->page = page->part = page->clips = true;
        page->argb = pageColor;
        // The panel is set on the page alone, and taking it away there is enough to stop the
        // painting of the whole tree.
        page->panel = &panel;

        rotated = StandInBlock::make("Rotated", 10, 10, 50, 30);
        rotated->part = rotated->clips = true;
        rotated->degrees = 90;
        rotated->argb = rotatedColor;
        inner = StandInBlock::make("Inner", 2, 2, 20, 10);
        inner->argb = innerColor;
        rotated->add(inner);

        plain = StandInBlock::make("Plain", 100, 100, 150, 150);
        plain->part = true;
        plain->argb = plainColor;

        // Children are painted in the order they are added, so the plain part comes after the
        // rotated one and would show any rotation or clip left behind.
        page->add(rotated);
        page->add(plain);
    }

    const GcCall& fillOf(int32_t color) const
    {
        for (const auto& c : gc.calls)
            if (c.op == QStringLiteral("fillRectDisp") && c.argb == color)
                return c;
        // ADD_FAILURE marks the test as failed but goes on, since a fatal assertion cannot be used
        // in a function that returns a value.
        ADD_FAILURE() << "no fill in colour " << color;
        return gc.calls.front();
    }

    StandInPanel panel;
    RecordingGraphicContext gc;
    std::shared_ptr<StandInBlock> page, rotated, inner, plain;
};

TEST_F(PaintOrder, PopsTheClipBeforeTheRotationSoTheNextSiblingIsDrawnUnrotated)
{
    page->paint(gc, RectDouble(0, 0, 1000, 1000));

    // The pushes and pops must nest: a part sets its rotation before its own fill and clip, and
    // drops the clip before the rotation. Popping in the other order would leave the plain part
    // turned or clipped by its neighbour.
    EXPECT_EQ(gc.ops(),
        QStringList({ "fillRectDisp", "pushClip Page", "setTransformChild Page", "setPartRotation",
            "fillRectDisp", "pushClip Rotated", "setTransformChild Rotated", "fillRectDisp",
            "setTransformChild Inner", "resetTransformChild Inner", "resetTransformChild Rotated", "popClip",
            "popPartRotation", "fillRectDisp", "setTransformChild Plain", "resetTransformChild Plain",
            "resetTransformChild Page", "popClip" }));

    // The part turns about its display middle (35, 25): (x, y) -> (60 - y, x - 10).
    const Affine turned { 0, 1, -1, 0, 60, -10 };
    const Affine shifted { 1, 0, 0, 1, 5, 5 }; // the page's child transform
    EXPECT_TRUE(fillOf(pageColor).canvas.isIdentity());
    EXPECT_EQ(fillOf(rotatedColor).canvas, turned) << fillOf(rotatedColor).canvas.text().toStdString();
    EXPECT_EQ(fillOf(innerColor).canvas, turned);
    EXPECT_EQ(fillOf(rotatedColor).stack, shifted);
    // The shifts add up without the rotation, which is kept on the canvas: 5 for the page plus 10
    // for the part gives 15 on both axes.
    EXPECT_EQ(fillOf(innerColor).stack, (Affine { 1, 0, 0, 1, 15, 15 }));
    EXPECT_TRUE(fillOf(plainColor).canvas.isIdentity()) << fillOf(plainColor).canvas.text().toStdString();
    EXPECT_EQ(fillOf(plainColor).stack, shifted);

    // The part's clip was set under its rotation; the sibling is clipped by the page alone.
    ASSERT_EQ(fillOf(innerColor).clips.size(), 2u);
    // Entry 0 is the page's clip and entry 1 the part's own, which is why the size is asserted
    // before indexing.
    EXPECT_EQ(fillOf(innerColor).clips[1].under, turned);
    ASSERT_EQ(fillOf(plainColor).clips.size(), 1u);
    EXPECT_TRUE(fillOf(plainColor).clips[0].under.isIdentity());

    EXPECT_EQ(gc.rotationDepth(), 0);
    EXPECT_EQ(gc.clipDepth(), 0);
    EXPECT_EQ(gc.stack().depth, 0);
    EXPECT_TRUE(gc.canvasTransform().isIdentity());
    EXPECT_EQ(gc.rotationMatrix(), Matrix::identity()); // no stale rotation for what culls through it
}

TEST_F(PaintOrder, PaintsEachPartOnlyWhereTheDamageMeetsIt)
{
    // Damage over the plain sibling only: the rotated part is culled (its rotation pushed and
    // popped again), the page and the sibling paint the damaged area.
    page->paint(gc, RectDouble(110, 110, 120, 120));

    EXPECT_EQ(gc.ops(),
        QStringList({ "fillRectDisp", "pushClip Page", "setTransformChild Page", "setPartRotation",
            "popPartRotation", "fillRectDisp", "setTransformChild Plain", "resetTransformChild Plain",
            "resetTransformChild Page", "popClip" }));
    // The plain part covers (105, 105) to (155, 155) on the display, so the damage lies wholly
    // inside it and the fill is the damage rectangle rather than the part's.
    EXPECT_EQ(fillOf(plainColor).values, (std::vector<double> { 110, 110, 120, 120 }));
    EXPECT_EQ(gc.rotationDepth(), 0);
}

TEST_F(PaintOrder, PaintsNothingOutsideTheDamageNorForAnElementNotShown)
{
    // The page ends at (205, 305), so this damage misses it and not even a clip or a transform is
    // pushed.
    page->paint(gc, RectDouble(500, 500, 600, 600));
    EXPECT_TRUE(gc.calls.empty());

    page->panel = nullptr;
    page->paint(gc, RectDouble(0, 0, 1000, 1000));
    EXPECT_TRUE(gc.calls.empty());
}

TEST_F(PaintOrder, ARotatedPartThinnerThanItsFramePaintsItselfButNoChildren)
{
    // The part is 1 wide but its line is 4 thick. Half the line on either side takes 2 + 2, which
    // leaves no inner area for a child to be shown in.
    auto thin = StandInBlock::framed("Thin", 60, 10, 61, 40, 4);
    thin->part = true;
    thin->degrees = 30;
    thin->add(StandInBlock::make("Child", 0, 0, 1, 1));
    page->add(thin);

    page->paint(gc, RectDouble(0, 0, 1000, 1000));

    const QStringList ops = gc.ops();
    // The thin part was added last, so the last rotation is its own and not that of the part from
    // the fixture.
    const int at = static_cast<int>(ops.lastIndexOf("setPartRotation"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(ops.mid(at, 3), QStringList({ "setPartRotation", "fillRectDisp", "popPartRotation" }));
    EXPECT_FALSE(ops.contains("setTransformChild Thin"));
    EXPECT_EQ(gc.rotationDepth(), 0);
}

TEST_F(PaintOrder, TheOutlineAidGrowsAPartsVisibleAreaByOneUnit)
{
    // Each run paints into a fresh context, so the first call in the plain colour belongs to that
    // run. If there is none the result is empty, which the size assertions below catch before any
    // indexing.
    const auto visibleOfPlain = [&](bool outline) {
        panel.aids.outline = outline;
        RecordingGraphicContext fresh;
        page->paint(fresh, RectDouble(0, 0, 1000, 1000));
        for (const auto& c : fresh.calls)
            if (c.argb == plainColor)
                return c.values;
        return std::vector<double> {};
    };
    const auto off = visibleOfPlain(false);
    const auto on = visibleOfPlain(true);
    ASSERT_EQ(off.size(), 4u);
    ASSERT_EQ(on.size(), 4u);
    EXPECT_DOUBLE_EQ(on[0], off[0] - 1);
    EXPECT_DOUBLE_EQ(on[1], off[1] - 1);
    EXPECT_DOUBLE_EQ(on[2], off[2] + 1);
    EXPECT_DOUBLE_EQ(on[3], off[3] + 1);
}

TEST(BlockClear, FillsTheInnerDisplayRectangleWithTheFillColourAtItsOpacity)
{
    auto b = StandInBlock::framed("Cell", 10, 10, 110, 60, 2);
    b->alpha = 0.5;
    RecordingGraphicContext gc;
    b->clear(gc);
    ASSERT_EQ(gc.calls.size(), 1u);
    EXPECT_EQ(gc.calls[0].op, QStringLiteral("fillRectDisp"));
    // Half of the 2-point line lies inside the boundary, so the inner rectangle runs from 10 + 1 =
    // 11 to 60 - 1 = 59 in height.
    EXPECT_NEAR(gc.calls[0].values[0], 11, 1e-9);
    EXPECT_NEAR(gc.calls[0].values[3], 59, 1e-9);
    // The opacity is truncated, not rounded: 0.5 * 255 = 127.5 becomes 127.
    EXPECT_EQ(VnlColor::fromArgb(static_cast<uint32_t>(gc.calls[0].argb)), VnlColor(220, 220, 220, 127));
}

} // namespace
} // namespace varnel
