/*
 * Checks the geometry that blocks derive from their place in the tree: transform stacks, hit
 * tests, repaint rectangles, fill opacity and the ownership of boundaries. The Stacks fixture
 * links a display root, a page, a turned part and a child, and its tests compare points mapped
 * through the stacks with sums worked out by hand. The parameterised suites feed limit values to
 * the opacity and frame hit calculations. The boundary tests follow the owner link through
 * cloning, renumbering and the death of the block.
 */
#include "common/QtPrinters.h"
#include "common/StandInBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace varnel {
namespace {

using testing::StandInBlock;
using testing::StandInPanel;

// A display root at (100, 50) shown in a panel, a page at (5, 5) in it and a part (10, 10)-(50, 30)
// on the page, turned by 90 degrees about its middle (30, 20).
class Stacks : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = StandInBlock::make("Root", 100, 50, 1000, 1000);
        root->root = true;
        // Only the root knows the panel, so the blocks below it count as shown just as long as
        // their parents lead up to it.
        root->panel = &panel;
        page = StandInBlock::make("Page", 5, 5, 600, 800);
        page->page = page->part = true;
        part = StandInBlock::make("Part", 10, 10, 50, 30);
        part->part = true;
        part->degrees = 90;
        child = StandInBlock::make("Child", 1, 1, 2, 2);
        root->add(page);
        page->add(part);
        part->add(child);
    }

    StandInPanel panel;
    std::shared_ptr<StandInBlock> root, page, part, child;
};

TEST_F(Stacks, BuildTheDisplayStackFromTheRootDownWithTheElementsOwnRotation)
{
    const auto yes = part->stackDispYesRotation();
    ASSERT_TRUE(yes);
    EXPECT_EQ(yes->depth, 5); // root and page child transforms, three levels of rotation
    // (10, 10) turns about (30, 20) to (40, 0), then the page and the root shift it.
    EXPECT_DOUBLE_EQ(yes->point(10, 10)->x(), 145);
    // Worked through: the turn gives (40, 0), the page adds (5, 5) and the root (100, 50), which
    // makes (145, 55).
    EXPECT_DOUBLE_EQ(yes->point(10, 10)->y(), 55);

    const auto no = part->stackDispNoRotation();
    ASSERT_TRUE(no);
    // Without the turn the same point is only shifted: 10 + 5 + 100 = 115 and 10 + 5 + 50 = 65.
    EXPECT_DOUBLE_EQ(no->point(10, 10)->x(), 115);
    EXPECT_DOUBLE_EQ(no->point(10, 10)->y(), 65);

    const auto form = part->stackFormYesRotation();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->depth, 5);
}

TEST_F(Stacks, PageCoordinatesLeaveOutThePageAndEveryRotation)
{
    const auto forPart = part->stackPage();
    ASSERT_TRUE(forPart);
    // The part sits directly on the page, so its page coordinates are its own and the stack stays
    // empty.
    EXPECT_EQ(forPart->depth, 0);
    const auto forChild = child->stackPage();
    ASSERT_TRUE(forChild);
    EXPECT_EQ(forChild->depth, 1);
    EXPECT_DOUBLE_EQ(forChild->point(0, 0)->x(), 10); // the part's child transform only
    EXPECT_DOUBLE_EQ(forChild->point(0, 0)->y(), 10);
}

TEST_F(Stacks, AnElementNotShownHasNoStacksNoTransformAndAsksNoRepaint)
{
    // This cuts the page off from the root, so the part keeps its parent but no longer reaches a
    // panel.
    page->deleteSelf();
    EXPECT_FALSE(part->stackDispYesRotation());
    EXPECT_FALSE(part->stackDispNoRotation());
    EXPECT_FALSE(part->stackFormYesRotation());
    EXPECT_FALSE(part->tranDisp());
    EXPECT_FALSE(part->containsDisp(135, 90));
    EXPECT_FALSE(part->rectMidderDisp());
    EXPECT_FALSE(part->rectMidderFormYesRotation());
    part->repaint();
    part->repaint(&panel);
    EXPECT_TRUE(panel.repainted.isEmpty());
    ASSERT_TRUE(part->stackPage()); // the page is still its page root
}

TEST_F(Stacks, HitTestsFollowTheRotatedArea)
{
    // Turned, the part covers x 20..40 and y 0..40 on the page, that is 125..145 and 55..95 on
    // the display.
    EXPECT_TRUE(part->containsDisp(135, 90));
    // This point lies in the unturned area, x 115 to 155 and y 65 to 85, but left of the turned
    // one, so a test that ignored the rotation would accept it.
    EXPECT_FALSE(part->containsDisp(120, 70));

    const auto stack = part->stackDispYesRotation();
    const Transform& tran = *panel.tran;
    EXPECT_TRUE(part->containsInverseForm(135, 90, tran, *stack)); // not in the unturned area
    EXPECT_FALSE(part->containsInverseForm(120, 70, tran, *stack)); // only in the unturned area

    // A scale of 0 cannot be inverted, so no point can be mapped back into the block and the
    // answer has to be false.
    MatrixStack flat;
    flat.scalePre(0.0);
    EXPECT_FALSE(part->containsInverseForm(0, 0, tran, flat));
}

TEST_F(Stacks, RepaintAsksForTheOuterDisplayRectangleRoundedHalvesUp)
{
    // The root shifts x by 100, so the edges land on 10.5 and 20.49 and round to 11 and 20. The y
    // edges move from 0 and 10 to 50 and 60.
    auto strip = StandInBlock::make("Strip", 10.5 - 100, 0, 20.49 - 100, 10);
    root->add(strip);
    strip->repaint();
    strip->repaint(&panel);
    const QString expected = RectDouble(11, 50, 20, 60).rectString();
    EXPECT_EQ(panel.repainted, QStringList({ expected, expected }));
}

struct AlphaCase {
    double opacity;
    int alpha;
};

class FillAlpha : public ::testing::TestWithParam<AlphaCase> { };

TEST_P(FillAlpha, TruncatesOpacityTimes255WithinTheChannelRange)
{
    auto b = StandInBlock::make("B", 0, 0, 1, 1);
    b->alpha = GetParam().opacity;
    const VnlColor c = b->fillColorAlpha();
    EXPECT_EQ(c.alpha(), GetParam().alpha);
    EXPECT_EQ(c.red(), 220);
    EXPECT_EQ(c.blue(), 220);
}

// Beyond truncation the cases cover both ends: 2.0 is held at 255, -1.0 at 0, and a value that is
// not a number gives 0 rather than an undefined conversion to int.
INSTANTIATE_TEST_SUITE_P(Opacities, FillAlpha,
    ::testing::Values(AlphaCase { 0.5, 127 }, AlphaCase { 1.0, 255 }, AlphaCase { 0.0, 0 },
        AlphaCase { 2.0, 255 }, AlphaCase { -1.0, 0 },
        AlphaCase { std::numeric_limits<double>::quiet_NaN(), 0 }));

struct TouchCase {
    double x, y, inside, outside;
    bool touches;
};

class Touches : public ::testing::TestWithParam<TouchCase> { };

// A frame from (100, 100) to (200, 200) on the display whose inner rectangle is (102, 102) to
// (198, 198): a 2-point line around (101, 101)-(199, 199) at one display unit per point.
TEST_P(Touches, CountsTheFrameLineAndTheToleranceAroundIt)
{
    const auto& c = GetParam();
    auto b = StandInBlock::framed("Frame", 101, 101, 199, 199, 2);
    const MatrixStack identity;
    EXPECT_EQ(b->touchesDisp(c.x, c.y, c.inside, c.outside,
                  *std::make_shared<Transform>(1, 1, 1, 1, 0.1, 1, 1), identity),
        c.touches);
}

// The outside tolerance moves the outer edge from 100 to 94, so 95 touches and 93 does not. The
// inside tolerance of 3 moves the inner edge from 102 to 105, which takes in 104.
INSTANTIATE_TEST_SUITE_P(Points, Touches,
    ::testing::Values(TouchCase { 95, 150, 0, 6, true }, TouchCase { 101, 150, 0, 6, true },
        TouchCase { 150, 150, 0, 6, false }, TouchCase { 93, 150, 0, 6, false },
        TouchCase { 104, 150, 3, 0, true }, TouchCase { 104, 150, 0, 0, false }));

TEST(BlockBoundary, IsOwnedByItsBlockAndClonedWithIt)
{
    auto source = StandInBlock::framed("Cell", 0, 0, 100, 50, 2);
    auto copy = std::make_shared<StandInBlock>("Cell");
    copy->setCloneValues(*source);

    ASSERT_NE(copy->boundary(), source->boundary());
    EXPECT_EQ(copy->boundary()->owner(), copy.get());
    const auto* frame = dynamic_cast<FrameBoundary*>(copy->boundary().get());
    ASSERT_TRUE(frame);
    // A frame holds a second boundary inside it, and its owner has to change with the clone too.
    EXPECT_EQ(frame->inner()->owner(), copy.get());

    source->boundary()->moveBy(10, 0);
    EXPECT_DOUBLE_EQ(copy->boundary()->x(), 0);
    EXPECT_DOUBLE_EQ(source->boundary()->x(), 10);

    const int32_t before = copy->boundary()->oid();
    // Clearing the parent here shows that postSerialize sets the owner again by itself.
    copy->boundary()->parent(nullptr);
    copy->postSerialize();
    EXPECT_EQ(copy->boundary()->owner(), copy.get());
    // The sum is made unsigned because it may pass the int32_t range, where signed overflow would
    // be undefined.
    EXPECT_EQ(copy->boundary()->oid(), static_cast<int32_t>(static_cast<uint32_t>(before) + 100000000u));
}

TEST(BlockBoundary, KeptAfterItsBlockDiesNamesNoOwner)
{
    auto block = StandInBlock::framed("Cell", 0, 0, 100, 50, 2);
    const auto kept = block->boundary();
    const auto* frame = dynamic_cast<FrameBoundary*>(kept.get());
    ASSERT_TRUE(frame);
    const auto inner = frame->inner();
    // The test still holds both boundaries, so they outlive the block and must have dropped their
    // links to it instead of pointing at freed memory.
    block.reset();
    EXPECT_EQ(kept->owner(), nullptr);
    EXPECT_EQ(inner->owner(), nullptr);
    EXPECT_EQ(kept->blockOwner(), nullptr);
}

} // namespace
} // namespace varnel
