/*
 * Checks the temporary group that frames the selected parts, and the mouse drags that move or
 * stretch parts by their handles. The first tests compare the group's rectangle, handle offset and
 * style values with those of its members, then drag its handles and look at what happened to each
 * part. The later ones send a press, some pointer steps and a release through the drag handler and
 * check three things: the part's rectangle, the operations recorded for undo, and which tip is
 * current. Rectangles are compared as strings, in the part's own coordinates or in those of the
 * view.
 */
#include "select/PartSelFixtures.h"

#include "ops/MarqueeMoveOperation.h"
#include "view/PageView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace varnel::testing {
namespace {

// The part's rectangle in the view's form coordinates, without its rotation.
QString inView(Part& part)
{
    auto stack = part.stackFormYesRotation();
    part.resetTransformSelf(*stack);
    return stack->rectProper(*part.rect())->rectString();
}

// Works out the expected frame without asking the group: smallest left and top, largest right and
// bottom. Before the view's transform, (20, 30, 80, 90) and (100, 10, 150, 40) give (20, 10, 150,
// 90).
QString unionOf(Part& a, Part& b)
{
    // The same steps as inView(), but keeping the numbers so that they can be compared.
    auto r = [](Part& p) {
        auto s = p.stackFormYesRotation();
        p.resetTransformSelf(*s);
        return s->rectProper(*p.rect());
    };
    const auto ra = r(a);
    const auto rb = r(b);
    return RectDouble(std::min(ra->x(), rb->x()), std::min(ra->y(), rb->y()), std::max(ra->x2(), rb->x2()),
        std::max(ra->y2(), rb->y2()))
        .rectString();
}

TEST(TransientGroup, ItsRectangleIsTheUnionOfTheMembersInTheView)
{
    SelRig rig(2, 2);
    const auto a = rectPart(20, 30, 80, 90);
    const auto b = rectPart(100, 10, 150, 40);
    const auto c = rectPart(50, 60, 120, 110);
    c->rotation(45);
    rig.page(0)->add(a);
    rig.page(0)->add(b);
    rig.page(1)->add(c);
    auto& m = rig.marquee();
    TransientGroup& group = m.groupSelection()->group();
    // With no members the group still has a rectangle, all zeros, and not a null one.
    EXPECT_EQ(group.rect()->rectString(), RectDouble(0, 0, 0, 0).rectString());
    rig.select(a);
    rig.select(b);
    EXPECT_EQ(group.rect()->rectString(), unionOf(*a, *b));
    EXPECT_NE(group.rect()->x(), 20.0); // shifted by the page frame and the page
    // Across two pages, the rotated part by its unrotated rectangle.
    m.removeSel(*m.member(1));
    // Members count from zero, so the line above dropped b. The frame now has to span a on the
    // first page and c on the second.
    rig.select(c);
    EXPECT_EQ(group.rect()->rectString(), unionOf(*a, *c));
    EXPECT_EQ(group.memberParts().size(), 2u);
    EXPECT_EQ(group.groupElements()->count(), 2);
}

TEST(TransientGroup, AMemberOnAPageOutOfViewIsLeftOutAndLeftAlone)
{
    SelRig rig(1, 2);
    const auto shown = rectPart(20, 30, 80, 90);
    const auto hidden = rectPart(100, 10, 150, 40);
    rig.page(0)->add(shown);
    rig.page(1)->add(hidden);
    rig.select(shown);
    const auto away = rig.select(hidden);
    TransientGroupSel& gs = *rig.marquee().groupSelection();
    // The second member is on the page that isn't shown, so the frame is that of the first part
    // alone.
    EXPECT_EQ(gs.group().rect()->rectString(), QString(inView(*shown)));
    const Press from = centreOf(*gs.midRight());
    dragThrough(rig.marquee(), *gs.midRight(), from, { { { from.x + 60, from.y }, false } });
    // The frame is 60 wide and its right edge moves by 60, so the width doubles from 60 to 120 and
    // the edge lands on 140.
    EXPECT_EQ(shown->rect()->rectString(), RectDouble(20, 30, 140, 90).rectString());
    EXPECT_EQ(hidden->rect()->rectString(), RectDouble(100, 10, 150, 40).rectString());
    away->repage();
    EXPECT_EQ(hidden->page(), rig.page(1).get());
}

TEST(TransientGroup, ARadioMembersFrameIsWhereItIsDrawn)
{
    SelRig rig(1, 1);
    // The box's coordinates count from the radio group's corner and not from the page's, so a
    // frame that ignored the parent would sit near the page's top left.
    const auto box = checkBox(10, 5, 50, 45);
    const auto radio = groupOf<RadioGroup>(100, 120, 200, 180, { box, checkBox(60, 5, 90, 45) });
    rig.page(0)->add(radio);
    rig.select(box);
    TransientGroup& group = rig.marquee().groupSelection()->group();
    EXPECT_EQ(group.rectMidderDispNoRotation()->rectString(), box->rectMidderDispNoRotation()->rectString());
    EXPECT_EQ(inView(group), inView(*box));
}

TEST(TransientGroup, TheRightHandleDoublesWidthsAndDistancesFromTheLeft)
{
    SelRig rig(1, 1);
    const auto a = rectPart(100, 100, 140, 150);
    const auto b = rectPart(160, 120, 200, 130);
    rig.page(0)->add(a);
    rig.page(0)->add(b);
    rig.select(a);
    rig.select(b);
    TransientGroupSel& gs = *rig.marquee().groupSelection();
    EXPECT_EQ(gs.offset(), 10);
    dragThrough(rig.marquee(), *gs.midRight(), centreOf(*gs.midRight()),
        { { { centreOf(*gs.midRight()).x + 100, centreOf(*gs.midRight()).y }, false } });
    // The frame runs from 100 to 200 and gains 100, a factor of 2 measured from its left edge. The
    // second part starts 60 from that edge and ends 100 from it, which becomes 120 and 200, so it
    // lies from 220 to 300. Heights are untouched.
    EXPECT_EQ(a->rect()->rectString(), RectDouble(100, 100, 180, 150).rectString());
    EXPECT_EQ(b->rect()->rectString(), RectDouble(220, 120, 300, 130).rectString());
    // One operation for both members, so the single undo below puts both back.
    ASSERT_EQ(rig.opMan().operations().size(), 1);
    EXPECT_EQ(rig.opMan().operations()[0]->shortName(), QStringLiteral("MarqueeMoveOperation"));
    rig.tool().undoAction();
    EXPECT_EQ(a->rect()->rectString(), RectDouble(100, 100, 140, 150).rectString());
    EXPECT_EQ(b->rect()->rectString(), RectDouble(160, 120, 200, 130).rectString());
}

TEST(TransientGroup, APathMemberPushesTheGroupHandlesFurtherOut)
{
    SelRig rig(1, 1);
    const auto a = rectPart(100, 100, 140, 150);
    const auto p = pathThrough({ { 200, 100 }, { 250, 150 } });
    rig.page(0)->add(a);
    rig.page(0)->add(p);
    rig.select(a);
    rig.select(p);
    TransientGroupSel& gs = *rig.marquee().groupSelection();
    // Rectangles alone gave an offset of 10; one path among the members is enough to make it 20.
    EXPECT_EQ(gs.offset(), 20);
    const auto f = gs.part()->rectMidderDispNoRotation();
    EXPECT_DOUBLE_EQ(centreOf(*gs.topLeft()).x, f->x() - 20);
}

TEST(TransientGroup, AGroupWithoutWidthCollapsesItsMembersOntoTheNewEdge)
{
    SelRig rig(1, 1);
    // Both parts have no width and share the same x, so the frame's width is zero and a stretch
    // factor can't be had by dividing by it.
    const auto a = rectPart(100, 100, 100, 150);
    const auto b = rectPart(100, 160, 100, 200);
    rig.page(0)->add(a);
    rig.page(0)->add(b);
    rig.select(a);
    rig.select(b);
    TransientGroupSel& gs = *rig.marquee().groupSelection();
    const Press from = centreOf(*gs.midRight());
    dragThrough(rig.marquee(), *gs.midRight(), from, { { { from.x + 20, from.y }, false } });
    // The right edge was pulled by 20, but the part keeps its zero width and its place at 100.
    EXPECT_EQ(a->rect()->rectString(), RectDouble(100, 100, 100, 150).rectString());
    const Press corner = centreOf(*gs.bottomRight());
    // With Shift held the stretch follows the frame's proportions, which are degenerate when one
    // side is zero. What is required afterwards is that no coordinate is infinite or NaN, not a
    // particular position.
    dragThrough(rig.marquee(), *gs.bottomRight(), corner, { { { corner.x + 20, corner.y + 10 }, true } });
    for (const auto& p : { a, b }) {
        const auto r = p->rect();
        for (const double v : { r->x(), r->y(), r->x2(), r->y2() })
            EXPECT_TRUE(std::isfinite(v)) << r->rectString().toStdString();
    }
}

TEST(TransientGroup, ItsValueSetsAndThicknessComeFromTheMembers)
{
    SelRig rig(1, 1);
    const auto thin = rectPart(10, 10, 20, 20, 2.0);
    const auto thick = rectPart(30, 10, 40, 20, 4.0);
    rig.page(0)->add(thin);
    rig.page(0)->add(thick);
    TransientGroup& group = rig.marquee().groupSelection()->group();
    // The thickness reported while the group has no members.
    EXPECT_EQ(group.lineThicknessPartInherited(), 99.0);
    rig.select(thin);
    rig.select(thick);
    EXPECT_EQ(group.lineThicknessPartInherited(), 2.0);
    // The single value above is 2.0 although the members differ; the set is what shows both 2.0
    // and 4.0.
    EXPECT_EQ(group.lineThicknessPartSet().size(), 2u);
    // The members are not the group's children, so a walk down the document tree won't meet them a
    // second time here.
    EXPECT_EQ(group.children()->count(), 0);
}

TEST(TransientGroup, PastingPutsEveryMemberOnThePageAndTakesItOffAgain)
{
    SelRig rig(1, 1);
    const auto a = rectPart(10, 10, 20, 20);
    const auto b = rectPart(30, 10, 40, 20);
    // The z-orders run against the order of selection, so the check below can tell which of the
    // two decides the place on the page.
    a->zOrder(7);
    b->zOrder(3);
    rig.select(a);
    rig.select(b);
    TransientGroup& group = rig.marquee().groupSelection()->group();
    group.addToPage(*rig.page(0));
    EXPECT_EQ(a->page(), rig.page(0).get());
    // The part with z-order 3 comes before the one with 7, although it was selected second.
    EXPECT_EQ(rig.page(0)->children()->first(), b);
    // The members went to the page, but the group itself stays attached to the view.
    EXPECT_EQ(group.parent(), &rig.view());
    group.removeFromPage();
    EXPECT_EQ(rig.page(0)->children()->count(), 0);
    EXPECT_EQ(a->parent(), nullptr);
}

// --- the drag handler ---

struct Dragging : ::testing::Test {
    Dragging()
        : rig(1, 1)
    {
        part = rectPart(100, 100, 200, 150);
        rig.page(0)->add(part);
        sel = rig.select(part);
    }
    QString where() const { return part->rect()->rectString(); }
    // Declared first, so it is built before the part and the selection and destroyed after them.
    SelRig rig;
    std::shared_ptr<RectPart> part;
    std::shared_ptr<PartSelection> sel;
};

TEST_F(Dragging, TheExtentOfThePointersPathDecidesWhatIsRecorded)
{
    const QString start = where();
    const Press c = centreOf(*sel->midCenter());
    // Out and back: recorded, though nothing moved in the end.
    dragThrough(
        rig.marquee(), *sel->midCenter(), c, { { { c.x + 10, c.y }, false }, { { c.x, c.y }, false } });
    EXPECT_EQ(where(), start);
    // The pointer went 10 pixels out before it came back, and that distance counts, not the zero
    // between press and release.
    EXPECT_EQ(rig.opMan().operations().size(), 1);
    rig.tool().undoAction();
    rig.tool().redoAction();
    // Undo and redo must both work on a move whose start and end are the same.
    EXPECT_EQ(where(), start);
    // One whole pixel counts.
    dragThrough(rig.marquee(), *sel->midCenter(), c, { { { c.x + 1, c.y }, false } });
    EXPECT_EQ(rig.opMan().operations().size(), 2);
    EXPECT_EQ(where(), RectDouble(101, 100, 201, 150).rectString());
    // Half a pixel: the move is undone and only the switch to the handle is recorded; the
    // handler drops its command.
    const auto handler = dragThrough(rig.marquee(), *sel->midCenter(), c, { { { c.x + 0.5, c.y }, false } });
    // Still at 101, where the previous drag left it, so the half pixel has been taken back
    // completely.
    EXPECT_EQ(where(), RectDouble(101, 100, 201, 150).rectString());
    ASSERT_EQ(rig.opMan().operations().size(), 3);
    EXPECT_EQ(rig.opMan().operations()[2]->shortName(), QStringLiteral("ChangeTipOperation"));
    EXPECT_EQ(rig.tool().current(), sel->midCenter());
    EXPECT_EQ(handler->dragOperation(), nullptr);
}

TEST_F(Dragging, AStillClickMakesACornerCurrentUnlessThePressSelectedIt)
{
    const Press c = centreOf(*sel->bottomRight());
    // The last argument says that the press itself selected the part. The pointer moves less than
    // a pixel each way, so this is a click, and the marquee stays current with nothing recorded.
    dragThrough(rig.marquee(), *sel->bottomRight(), c, { { { c.x + 0.6, c.y + 0.4 }, false } }, true);
    EXPECT_EQ(rig.tool().current(), &rig.marquee());
    EXPECT_TRUE(rig.opMan().operations().isEmpty());
    // The group frame's handles never become current either.
    const auto other = rectPart(300, 100, 350, 150);
    rig.page(0)->add(other);
    rig.select(other);
    PointSelection& groupCentre = *rig.marquee().groupSelection()->midCenter();
    // The empty list of steps makes this a press and a release with no movement between them.
    dragThrough(rig.marquee(), groupCentre, centreOf(groupCentre), {});
    EXPECT_EQ(rig.tool().current(), &rig.marquee());
    EXPECT_TRUE(rig.opMan().operations().isEmpty());
}

TEST_F(Dragging, UndoRestoresEveryMemberAlsoTheOnesNotDragged)
{
    const auto other = rectPart(300, 100, 350, 150);
    rig.page(0)->add(other);
    rig.select(other);
    const Press c = centreOf(*sel->bottomRight());
    dragThrough(rig.marquee(), *sel->bottomRight(), c, { { { c.x + 30, c.y + 5 }, false } });
    // Two parts are selected, but this handle belongs to one of them, so that part alone grows by
    // 30 and 5.
    EXPECT_EQ(where(), RectDouble(100, 100, 230, 155).rectString());
    // Meanwhile the other member is moved behind the command's back: undo puts it back too.
    other->boundary()->moveBy(5, 5);
    rig.tool().undoAction();
    EXPECT_EQ(where(), RectDouble(100, 100, 200, 150).rectString());
    // The command must hold the old rectangle of each selected part, since this one was never
    // touched by the drag and still returns to 300.
    EXPECT_EQ(other->rect()->rectString(), RectDouble(300, 100, 350, 150).rectString());
}

TEST_F(Dragging, ShiftDuringTheDragRulesFromTheNextStepOn)
{
    const Press c = centreOf(*sel->bottomRight());
    dragThrough(rig.marquee(), *sel->bottomRight(), c,
        { { { c.x + 20, c.y }, false }, { { c.x + 100, c.y }, true } });
    // The first step stretches freely to 120 x 50; the second keeps those proportions.
    const auto r = part->rect();
    EXPECT_DOUBLE_EQ(r->x2(), 300);
    // The second step makes the part 200 wide, so its height is 50 * 200 / 120, about 83.3, and y2
    // about 183.3. Proportions taken from the start of the drag, 100 x 50, would give a height of
    // 100 and y2 of 200.
    EXPECT_NEAR(r->y2(), 100 + 50.0 * 200 / 120, 1e-9);
}

TEST(DraggingOntoPlaceholders, APartLeftOnAPlaceholderOrOnNoPageGoesBack)
{
    SelRig rig(2, 3);
    auto& view = static_cast<PageView&>(rig.view());
    // The view shows two pages at a time and the book has three, so turning to the last one leaves
    // a placeholder in the second slot.
    view.pageGoTo(2);
    view.loadPages();
    rig.adapter().setView_XY_WH_Value();
    const auto part = rectPart(100, 100, 200, 150);
    rig.page(2)->add(part);
    const auto sel = rig.select(part);
    const auto placeholder = view.pageAt(1);
    ASSERT_NE(placeholder, nullptr);
    ASSERT_TRUE(placeholder->placeholder());
    const Press c = centreOf(*sel->midCenter());
    // Released over the placeholder: put back, nothing recorded.
    dragThrough(rig.marquee(), *sel->midCenter(), c, { { { c.x + 420, c.y }, false } });
    EXPECT_EQ(part->page(), rig.page(2).get());
    EXPECT_EQ(part->rect()->rectString(), RectDouble(100, 100, 200, 150).rectString());
    EXPECT_TRUE(rig.opMan().operations().isEmpty());

    // A page turn while the part lies on the placeholder drops the placeholder under it.
    auto handler = dragHandlerOn(rig.marquee(), *sel->midCenter());
    handler->mousePressed(c.x, c.y, shiftEvent(false));
    handler->mouseDragged(c.x + 420, c.y, shiftEvent(false));
    // During the drag the part really is moved onto the placeholder, and it is the release that
    // decides whether it may stay.
    ASSERT_TRUE(part->page() && part->page()->placeholder());
    view.pageGoTo(0);
    view.loadPages();
    // Loading the other pages removed the placeholder, which leaves the part on no page at all
    // when the button is released.
    EXPECT_EQ(part->page(), nullptr);
    handler->mouseReleased(c.x + 420, c.y, shiftEvent(false));
    // It goes back to the page where the drag began, although the view has meanwhile turned to the
    // start of the book.
    EXPECT_EQ(part->page(), rig.page(2).get());
    EXPECT_EQ(part->rect()->rectString(), RectDouble(100, 100, 200, 150).rectString());
    EXPECT_TRUE(rig.opMan().operations().isEmpty());
}

} // namespace
} // namespace varnel::testing
