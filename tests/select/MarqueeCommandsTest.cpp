#include "select/PartSelFixtures.h"

#include "doc/Cell.h"
#include "doc/CorePage.h"
#include "doc/Group.h"
#include "ops/OperationsManager.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

QString rectOf(const Part& part)
{
    return part.rect()->rectString();
}

// Three rectangles on the first page, selected A (primary), B, C.
struct ThreeSelected {
    explicit ThreeSelected(SelRig& rig)
    {
        for (const auto& p : { a, b, c })
            rig.page(0)->add(p);
        rig.view().loadPages();
        for (const auto& p : { a, b, c })
            rig.select(p);
    }
    std::shared_ptr<RectPart> a = rectPart(100, 100, 200, 150);
    std::shared_ptr<RectPart> b = rectPart(150, 200, 220, 240);
    std::shared_ptr<RectPart> c = rectPart(10, 20, 60, 50);
};

TEST(MarqueeQueries, ThreeShapesEnableTheCommandsOfSeveralParts)
{
    SelRig rig(1, 2);
    ThreeSelected three(rig);
    Marquee& m = rig.marquee();
    EXPECT_TRUE(m.canCopy() && m.canCut() && m.canDelete());
    EXPECT_TRUE(m.canPerformGeometry() && m.canGroup() && m.canBringToFront() && m.canFitSelection());
    EXPECT_TRUE(m.atLeastOnePartSelected() && m.atLeastOnePageSelected());
    EXPECT_FALSE(m.atLeastOneCellSelected());
    EXPECT_FALSE(m.canUngroup()); // two or more members
    EXPECT_FALSE(m.canRadio());
    EXPECT_FALSE(m.canChain() || m.canChainVert() || m.canUnchain());
    EXPECT_DOUBLE_EQ(m.xPointValue(), rig.marquee().primarySelection()->xPointValue());
}

TEST(MarqueeQueries, GroupingNeedsOneParentAndRadioOnlyCheckBoxes)
{
    SelRig rig(2, 2);
    const auto a = rectPart(10, 10, 50, 50);
    const auto b = rectPart(10, 10, 50, 50);
    rig.page(0)->add(a);
    rig.page(1)->add(b);
    rig.view().loadPages();
    rig.select(a);
    rig.select(b);
    EXPECT_FALSE(rig.marquee().canGroup());

    SelRig boxes(1, 1);
    const auto x = checkBox(10, 10, 30, 30);
    const auto y = checkBox(40, 10, 60, 30);
    boxes.page(0)->add(x);
    boxes.page(0)->add(y);
    boxes.select(x);
    boxes.select(y);
    EXPECT_TRUE(boxes.marquee().canRadio());
    const auto r = rectPart(70, 10, 90, 30);
    boxes.page(0)->add(r);
    boxes.select(r);
    EXPECT_FALSE(boxes.marquee().canRadio());
}

TEST(MarqueeQueries, ACellGoesOnlyWithItsWholeChain)
{
    SelRig rig(1, 1);
    const auto upper = Cell::brandNew(10, 10, 100, 60);
    const auto lower = Cell::brandNew(10, 100, 100, 160);
    const auto shape = rectPart(200, 10, 250, 60);
    for (const std::shared_ptr<Part>& p : std::vector<std::shared_ptr<Part>>{ upper, lower, shape })
        rig.page(0)->add(p);
    ASSERT_TRUE(upper->chainTo(*lower));
    rig.view().loadPages();
    rig.select(shape);
    rig.select(upper);
    Marquee& m = rig.marquee();
    EXPECT_FALSE(m.canCopy() || m.canCut() || m.canDelete());
    EXPECT_TRUE(m.canUnchain());
    EXPECT_TRUE(m.atLeastOneCellSelected());
    rig.select(lower);
    EXPECT_TRUE(m.canCopy() && m.canCut() && m.canDelete());
    EXPECT_FALSE(m.canChainVert()); // the upper cell is chained onward

    m.unchainAction();
    EXPECT_EQ(rig.opMan().operations().size(), 1);
    EXPECT_FALSE(m.canUnchain());
    rig.tool().undoAction();
    EXPECT_TRUE(m.canUnchain());
}

TEST(MarqueeCommands, DeleteThenUndoBringsThePartsBackInReverseOrder)
{
    SelRig rig(1, 2);
    ThreeSelected three(rig);
    Marquee& m = rig.marquee();
    m.deleteKey();
    ASSERT_EQ(rig.opMan().operations().size(), 1);
    EXPECT_EQ(rig.tool().current(), rig.tool().defaultTip().get());
    for (const auto& p : { three.a, three.b, three.c })
        EXPECT_EQ(p->parent(), nullptr);

    rig.tool().undoAction();
    EXPECT_EQ(rig.tool().current(), &m);
    ASSERT_EQ(m.count(), 3);
    EXPECT_EQ(m.member(0)->selectedPart(), three.c);
    EXPECT_EQ(m.member(2)->selectedPart(), three.a);
    EXPECT_EQ(m.primarySelection(), m.member(0));
    for (const auto& p : { three.a, three.b, three.c })
        EXPECT_EQ(p->page(), rig.page(0).get());
}

TEST(MarqueeCommands, CutPutsThePartsOnTheClipboardAndOneUndoBringsThemBack)
{
    SelRig rig(1, 2);
    ThreeSelected three(rig);
    rig.marquee().cutAction();
    EXPECT_EQ(rig.board.puts, QStringList{ QStringLiteral("parts") });
    ASSERT_EQ(rig.board.parts.parts.size(), 3u);
    EXPECT_EQ(rig.board.parts.primary, 0);
    EXPECT_EQ(three.b->parent(), nullptr);
    ASSERT_EQ(rig.opMan().operations().size(), 1);
    rig.tool().undoAction();
    EXPECT_EQ(three.b->page(), rig.page(0).get());
    EXPECT_EQ(rig.marquee().count(), 3);
}

TEST(MarqueeCommands, CopyWithoutAClipboardDoesNothing)
{
    SelRig rig(1, 2);
    ThreeSelected three(rig);
    rig.root->board = nullptr;
    rig.marquee().copyAction();
    EXPECT_TRUE(rig.board.puts.isEmpty());
    EXPECT_TRUE(rig.opMan().operations().isEmpty());
}

TEST(MarqueeCommands, BringToFrontRaisesOnlyThePrimarysPart)
{
    SelRig rig(1, 2);
    ThreeSelected three(rig);
    rig.marquee().bringToFrontAction();
    const auto& kids = *rig.page(0)->children();
    EXPECT_EQ(kids.get(kids.count() - 1), three.a);
    EXPECT_EQ(kids.get(0), three.b);
}

TEST(MarqueeCommands, GroupingMakesTheGroupTheOnlyMemberAndPrimary)
{
    SelRig rig(1, 2);
    ThreeSelected three(rig);
    Marquee& m = rig.marquee();
    m.groupAction();
    ASSERT_EQ(m.count(), 1);
    EXPECT_EQ(m.primarySelection(), m.member(0));
    EXPECT_EQ(three.a->parent(), m.member(0)->selectedPart().get());
    EXPECT_TRUE(m.canUngroup());
    rig.tool().undoAction();
    EXPECT_EQ(m.count(), 3);
}

// --- arrange ---

TEST(MarqueeArrange, AlignLeftStretchesOrPushesAndOneUndoRestores)
{
    SelRig rig(1, 2);
    ThreeSelected three(rig);
    const QString b = rectOf(*three.b), c = rectOf(*three.c);
    rig.marquee().graphAlignLeftButton();
    ASSERT_EQ(rig.opMan().operations().size(), 1);
    EXPECT_EQ(rectOf(*three.a), RectDouble(100, 100, 200, 150).rectString());
    EXPECT_EQ(rectOf(*three.b), RectDouble(100, 200, 220, 240).rectString()); // wider
    EXPECT_EQ(rectOf(*three.c), RectDouble(100, 20, 150, 50).rectString());  // pushed along
    rig.tool().undoAction();
    EXPECT_EQ(rectOf(*three.b), b);
    EXPECT_EQ(rectOf(*three.c), c);
}

TEST(MarqueeArrange, EqualWidthKeepsTheAspectWhenTheWindowAsks)
{
    SelRig rig(1, 2);
    ThreeSelected three(rig);
    rig.marquee().equalWidthButton();
    EXPECT_EQ(rectOf(*three.b), RectDouble(150, 200, 250, 240).rectString());
    rig.tool().undoAction();

    rig.window.preserveAspect(true);
    rig.marquee().equalWidthButton();
    // 70 wide and 40 high becomes 100 wide: the height grows in the same ratio, half each side.
    const auto r = three.b->rect();
    EXPECT_DOUBLE_EQ(r->w(), 100);
    EXPECT_NEAR(r->h(), 40 * 100.0 / 70.0, 1e-9);
    EXPECT_NEAR(r->y() + r->h() / 2, 220, 1e-9);
}

TEST(MarqueeArrange, ARadioMemberAlignedLeftLandsOnTheReferencesPageX)
{
    SelRig rig(1, 1);
    const auto ref = rectPart(30, 300, 90, 340);
    const auto box = checkBox(10, 5, 50, 45);
    const auto radio = groupOf<RadioGroup>(100, 120, 200, 180, { box, checkBox(60, 5, 90, 45) });
    rig.page(0)->add(ref);
    rig.page(0)->add(radio);
    rig.view().loadPages();
    rig.select(ref);
    rig.select(box);
    rig.marquee().graphAlignLeftButton();
    // The box's own coordinates are the group's: 100 to its left on the page.
    EXPECT_DOUBLE_EQ(box->rect()->x() + 100, 30);
}

} // namespace
} // namespace varnel::testing
