/*
 * Selects several parts, asks the marquee which commands it allows, runs them and checks the
 * parts, the clipboard and the undo. Each test adds parts to a page and selects them in a set
 * order, because the first one selected becomes the primary that the others are aligned or sized
 * against. A chained cell ties the commands to the rest of its chain, however deep in groups it
 * lies. Commands that act on several parts are expected to record one operation, so that one undo
 * brings everything back.
 */
#include "select/PartSelFixtures.h"

#include "doc/Cell.h"
#include "doc/CorePage.h"
#include "doc/Group.h"
#include "ops/OperationsManager.h"

#include "common/RealCells.h"
#include "common/RecordCodes.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

QString rectOf(const Part& part)
{
    return part.rect()->rectString();
}

// Three rectangles on the first page, selected A (primary), B, C.
struct ThreeSelected {
    // The parts are added and the pages loaded before anything is selected. The second loop must
    // keep a in front, because the first selection becomes the primary and the expected numbers
    // are worked out from it.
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

// One part on each of the first two pages, selected first (primary), second.
struct OnTwoPages {
    // Needs a rig with at least two pages. The parts end up with different parents, which the
    // grouping and cross-page tests rely on.
    OnTwoPages(SelRig& rig, std::shared_ptr<RectPart> onFirst, std::shared_ptr<RectPart> onSecond)
        : first(std::move(onFirst))
        , second(std::move(onSecond))
    {
        rig.page(0)->add(first);
        rig.page(1)->add(second);
        rig.view().loadPages();
        rig.select(first);
        rig.select(second);
    }
    std::shared_ptr<RectPart> first, second;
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
    OnTwoPages two(rig, rectPart(10, 10, 50, 50), rectPart(10, 10, 50, 50));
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
    // One rectangle among the check boxes is enough to turn the answer to no.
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
    // The upper cell is selected without the lower one it is chained to, and that holds back copy,
    // cut and delete for the whole selection, rectangle included. Selecting the lower cell
    // completes the chain.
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

// Empty cells chained c1 -> c2 -> c3, on no page yet.
struct ChainOfThree {
    // The cells already exist here, although they are declared further down: member initialisers
    // run before the constructor's body.
    ChainOfThree()
    {
        c1->chainTo(*c2);
        c2->chainTo(*c3);
    }
    std::shared_ptr<Cell> c1 = Cell::brandNew(10, 10, 100, 60);
    std::shared_ptr<Cell> c2 = Cell::brandNew(10, 100, 100, 160);
    std::shared_ptr<Cell> c3 = Cell::brandNew(10, 200, 100, 260);
};

TEST(MarqueeQueries, GroupingAMiddleChainCellKeepsTheGroupFromGoingAlone)
{
    SelRig rig(1, 1);
    const auto [c1, c2, c3] = ChainOfThree();
    const auto shape = rectPart(200, 100, 250, 160);
    for (const std::shared_ptr<Part>& p : std::vector<std::shared_ptr<Part>> { c1, c2, c3, shape })
        rig.page(0)->add(p);
    ASSERT_EQ(c1->nextCell(), c2.get());
    rig.view().loadPages();
    rig.select(c2);
    rig.select(shape);
    Marquee& m = rig.marquee();
    m.groupAction();
    ASSERT_EQ(c2->parent(), m.member(0)->selectedPart().get());
    // The group holds only c2, whose chain runs to c1 and c3 outside it. Selecting c1 still leaves
    // c3 out; with c3 as well the whole chain is in the selection.
    EXPECT_FALSE(m.canCopy() || m.canCut() || m.canDelete());
    rig.select(c1);
    EXPECT_FALSE(m.canDelete());
    rig.select(c3);
    EXPECT_TRUE(m.canCopy() && m.canCut() && m.canDelete());
}

// Delete and Cut reached without the commands' check (a script, a binding that skips the
// query): a group holding the middle cell of a chain goes nowhere, and nothing is recorded,
// copied or logged.
TEST(MarqueeCommands, DeleteAndCutRefuseAGroupHoldingAChainedMiddleCell)
{
    for (const bool cut : { false, true }) {
        SCOPED_TRACE(cut ? "cut" : "delete");
        SelRig rig(1, 1);
        const auto [c1, c2, c3] = ChainOfThree();
        const auto shape = rectPart(200, 100, 250, 160);
        for (const std::shared_ptr<Part>& p : std::vector<std::shared_ptr<Part>> { c1, c2, c3, shape })
            rig.page(0)->add(p);
        rig.view().loadPages();
        rig.select(c2);
        rig.select(shape);
        Marquee& m = rig.marquee();
        m.groupAction();
        const std::shared_ptr<Part> group = m.member(0)->selectedPart();
        ASSERT_EQ(c2->parent(), group.get());
        // Counted after the grouping, which is a step of its own, so a difference below could come
        // only from the refused command.
        const auto steps = rig.opMan().operations().size();
        RecordCodes log;
        if (cut)
            m.cutAction();
        else
            m.deleteKey();
        EXPECT_EQ(rig.opMan().operations().size(), steps);
        EXPECT_TRUE(rig.board.puts.isEmpty());
        EXPECT_TRUE(log.codes().isEmpty()) << log.codes().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(group->page(), rig.page(0).get());
        EXPECT_EQ(c2->parent(), group.get());
        EXPECT_EQ(c1->nextCell(), c2.get());
        EXPECT_EQ(c2->nextCell(), c3.get());
        // A delete that goes through ends in the default state, so staying in the marquee with its
        // one member shows that none took place.
        EXPECT_EQ(rig.tool().current(), &m);
        EXPECT_EQ(m.count(), 1);
    }
}

struct NestedCase {
    int depth; // of the groups around the middle cell
    bool wholeChain; // the groups hold all three cells, else only the middle one and a shape
    bool withOthers; // the two outer cells are selected beside the top group
    bool deletable;
};

class NestedChainCell : public ::testing::TestWithParam<NestedCase> { };

TEST_P(NestedChainCell, IsHeldToItsChainAtEveryDepth)
{
    const auto& c = GetParam();
    SelRig rig(1, 2);
    const auto [c1, c2, c3] = ChainOfThree();
    std::vector<std::shared_ptr<Part>> inside { c2, rectPart(200, 100, 250, 160) };
    if (c.wholeChain)
        inside.insert(inside.end(), { c1, c3 });
    else
        for (const auto& outer : { c1, c3 })
            rig.page(0)->add(outer);
    std::shared_ptr<Part> top;
    // Each pass wraps the previous group in a new one, so the cells sit in the innermost group and
    // top ends as the outermost. The depth must be at least 1, or top stays null.
    for (int i = 0; i < c.depth; ++i) {
        top = groupOf<Group>(0, 0, 300, 300, inside);
        inside = { top };
    }
    rig.page(0)->add(top);
    rig.view().loadPages();
    rig.select(top);
    if (c.withOthers) {
        rig.select(c1);
        rig.select(c3);
    }
    Marquee& m = rig.marquee();
    EXPECT_EQ(m.canCopy(), c.deletable);
    EXPECT_EQ(m.canDelete(), c.deletable);
    // The page goes with all its parts: only a chain running off the page holds it back.
    auto onPage = PageSelection::make(&rig.tool(), rig.page(0));
    EXPECT_TRUE(onPage->canDelete());
    if (!c.wholeChain) {
        for (const auto& outer : { c1, c3 }) {
            // Once c1 and c3 are on the other page, the chain of c2 runs off this one, and that
            // blocks copying and deleting the page.
            rig.page(0)->remove(outer.get());
            rig.page(1)->add(outer);
        }
        EXPECT_FALSE(onPage->canCopy() || onPage->canDelete());
    }
}

// The answer is no with only c2 inside, and yes once c1 and c3 are selected beside the group or
// lie in it. The 200 levels check that the cell is still found very deep down.
INSTANTIATE_TEST_SUITE_P(Table, NestedChainCell,
    ::testing::Values(NestedCase { 5, false, false, false }, NestedCase { 5, false, true, true },
        NestedCase { 5, true, false, true }, NestedCase { 200, false, false, false }));

TEST(MarqueeQueries, ChainingNeedsTwoCellsTheLowerOneEmpty)
{
    struct Case {
        const char* name;
        bool fullFirst;
        int cells;
        bool chain, chainVert;
    };
    for (const Case& c : { Case{ "full primary, empty other", true, 2, true, true },
                           Case{ "empty primary, full other", false, 2, false, true },
                           Case{ "three cells", true, 3, false, true } }) {
        SCOPED_TRACE(c.name);
        SelRig rig(1, 1);
        const auto full = Cell::brandNew(10, 10, 100, 60);
        fillCell(*full, QStringLiteral("some text"));
        std::vector<std::shared_ptr<Cell>> order{ Cell::brandNew(10, 100, 100, 160) };
        // List order is also selection order, so this decides which cell is the primary. Positions
        // do not change with it: the full cell is the topmost in each case.
        order.insert(c.fullFirst ? order.begin() : order.end(), full);
        if (c.cells == 3)
            order.push_back(Cell::brandNew(10, 200, 100, 260));
        for (const auto& cell : order)
            rig.page(0)->add(cell);
        rig.view().loadPages();
        for (const auto& cell : order)
            rig.select(cell);
        // The second case tells the two queries apart. An empty primary with a full second cell
        // fails canChain(), yet canChainVert() accepts the same pair, where the full cell lies
        // above the empty one. Three cells pass only the vertical query.
        EXPECT_EQ(rig.marquee().canChain(), c.chain);
        EXPECT_EQ(rig.marquee().canChainVert(), c.chainVert);
    }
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
    // Selected as A, B, C, the members return as C, B, A, so the primary is now C and no longer A.
    EXPECT_EQ(m.member(0)->selectedPart(), three.c);
    EXPECT_EQ(m.member(2)->selectedPart(), three.a);
    EXPECT_EQ(m.primarySelection(), m.member(0));
    for (const auto& p : { three.a, three.b, three.c })
        EXPECT_EQ(p->page(), rig.page(0).get());
}

TEST(MarqueeCommands, DeleteOnTwoPagesPutsEachBackInItsPlace)
{
    SelRig rig(1, 2);
    // Takes index 0, so the part to be deleted sits at index 1. An undo that put it back at the
    // front would fail the last check.
    rig.page(0)->add(rectPart(0, 0, 20, 20));
    OnTwoPages two(rig, rectPart(10, 10, 50, 50), rectPart(10, 10, 50, 50));
    const auto& a = two.first;
    const auto& b = two.second;
    rig.marquee().deleteKey();
    EXPECT_EQ(rig.page(0)->children()->count(), 1);
    EXPECT_EQ(rig.page(1)->children()->count(), 0);
    rig.tool().undoAction();
    EXPECT_EQ(a->page(), rig.page(0).get());
    EXPECT_EQ(b->page(), rig.page(1).get());
    EXPECT_EQ(rig.page(0)->children()->get(1), a);
}

TEST(MarqueeCommands, CutPutsThePartsOnTheClipboardAndOneUndoBringsThemBack)
{
    SelRig rig(1, 2);
    ThreeSelected three(rig);
    rig.marquee().cutAction();
    EXPECT_EQ(rig.board.puts, QStringList{ QStringLiteral("parts") });
    ASSERT_EQ(rig.board.parts.parts.size(), 3u);
    // Index 0 is A, the first one selected.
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
    // Only the link is cut. The rig's recorder still exists, so its empty list shows that the
    // command put nothing there.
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
    // The children were added as A, B, C and now stand as B, C, A: the raised part goes last and
    // the others keep their order.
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
    // A group as the only member can be ungrouped, unlike the three shapes that were selected
    // before.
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
    // The left edges go to A's 100. B spans 150 to 220, so its left edge can be drawn out while
    // the right one stays, which makes it 120 wide. C ends at 60, left of the target; moving only
    // its left edge would turn it inside out, so it shifts whole to 100..150 and stays 50 wide.
    rig.marquee().graphAlignLeftButton();
    ASSERT_EQ(rig.opMan().operations().size(), 1);
    EXPECT_EQ(rectOf(*three.a), RectDouble(100, 100, 200, 150).rectString());
    EXPECT_EQ(rectOf(*three.b), RectDouble(100, 200, 220, 240).rectString()); // wider
    EXPECT_EQ(rectOf(*three.c), RectDouble(100, 20, 150, 50).rectString());  // pushed along
    rig.tool().undoAction();
    EXPECT_EQ(rectOf(*three.b), b);
    EXPECT_EQ(rectOf(*three.c), c);
}

TEST(MarqueeArrange, CentreAndStackModesMoveTheOthersAgainstThePrimary)
{
    struct Case {
        const char* name;
        void (Marquee::*button)();
        RectDouble b, c;
    };
    // The first row by numbers: B is 70 wide, so centred on 150 it spans 115 to 185, and C with 50
    // spans 125 to 175. In the second, A's bottom is at 150. B's top goes there from 200 while its
    // bottom stays at 240; C, 30 high and wholly above that line, becomes 150 to 180.
    for (const Case& k : {
             // Centres on A's (150); sizes and heights stay.
             Case{ "x centre", &Marquee::graphAlignXCenterButton, { 115, 200, 185, 240 }, { 125, 20, 175, 50 } },
             // B lies wholly below A: its top is drawn up and it grows; C is pushed down whole.
             Case{ "stack bottom", &Marquee::graphStackBottomButton, { 150, 150, 220, 240 }, { 10, 150, 60, 180 } },
         }) {
        SCOPED_TRACE(k.name);
        SelRig rig(1, 2);
        ThreeSelected three(rig);
        (rig.marquee().*k.button)();
        EXPECT_EQ(rig.opMan().operations().size(), 1);
        EXPECT_EQ(rectOf(*three.a), RectDouble(100, 100, 200, 150).rectString());
        EXPECT_EQ(rectOf(*three.b), k.b.rectString());
        EXPECT_EQ(rectOf(*three.c), k.c.rectString());
    }
}

TEST(MarqueeArrange, AMemberOnTheNextPageTakesTheReferencesPageX)
{
    SelRig rig(1, 2);
    OnTwoPages two(rig, rectPart(30, 30, 90, 90), rectPart(200, 100, 260, 140));
    const auto& other = two.second;
    rig.marquee().graphAlignLeftButton();
    // Alignment compares positions within each page: x goes from 200 to 30 on the part's own page,
    // and the part does not move over to the primary's.
    EXPECT_EQ(other->page(), rig.page(1).get());
    EXPECT_DOUBLE_EQ(other->rect()->x(), 30);
}

TEST(MarqueeArrange, CinchFitsTheTextCellAndLeavesTheRectangle)
{
    SelRig rig(1, 1);
    const auto cell = Cell::brandNew(10, 10, 300, 60);
    fillCell(*cell, QStringLiteral("two words"));
    const auto shape = rectPart(10, 100, 60, 140);
    rig.page(0)->add(cell);
    rig.page(0)->add(shape);
    rig.view().loadPages();
    rig.select(cell);
    rig.select(shape);
    ASSERT_TRUE(rig.marquee().canCinchX());
    rig.marquee().cinchButtonX();
    EXPECT_EQ(rig.opMan().operations().size(), 1);
    // The exact width depends on the font, so the test asks only for less than the original 290.
    EXPECT_LT(cell->boundary()->w(), 290);
    EXPECT_EQ(rectOf(*shape), RectDouble(10, 100, 60, 140).rectString());
}

TEST(MarqueeArrange, EqualWidthKeepsTheAspectWhenTheWindowAsks)
{
    SelRig rig(1, 2);
    ThreeSelected three(rig);
    rig.marquee().equalWidthButton();
    EXPECT_EQ(rectOf(*three.b), RectDouble(150, 200, 250, 240).rectString());
    // Puts B back to 70 wide; otherwise the second run would find it at 100 already and have
    // nothing to scale.
    rig.tool().undoAction();

    rig.window.preserveAspect(true);
    rig.marquee().equalWidthButton();
    // 70 wide and 40 high becomes 100 wide: the height grows in the same ratio, half each side.
    const auto r = three.b->rect();
    EXPECT_DOUBLE_EQ(r->w(), 100);
    // This is about 57.14, so B reaches roughly from 191.4 to 248.6 around its old middle at 220.
    EXPECT_NEAR(r->h(), 40 * 100.0 / 70.0, 1e-9);
    EXPECT_NEAR(r->y() + r->h() / 2, 220, 1e-9);
}

TEST(MarqueeArrange, ARadioMemberAlignedLeftLandsOnTheReferencesPageX)
{
    SelRig rig(1, 1);
    const auto ref = rectPart(30, 300, 90, 340);
    // These are group coordinates: with the group at 100, the box starts at 110 on the page.
    // Landing on the reference's 30 means an x of -70 inside the group; writing 30 there directly
    // would put the box at 130.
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
