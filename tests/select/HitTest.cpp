#include "select/PartSelFixtures.h"

#include "doc/Conditions.h"
#include "select/Search.h"
#include "text/AbsToken.h"
#include "text/TextCanvas.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// The display point of (x, y) in the child coordinates of container.
std::pair<double, double> toDisp(Block& container, double x, double y)
{
    auto stack = container.stackDispYesRotation();
    container.setTransformChild(*stack);
    const auto p = stack->point(x, y);
    return { p->x(), p->y() };
}

// One page in the one-page view at zoom 1, holding a rectangle with a 4-pt line, an image, a plain
// group of two rectangles, a radio group of two check boxes, two overlapping cells (z 1 and 2)
// and a rectangle rotated by 45 degrees.
struct HitPage : ::testing::Test {
    HitPage()
        : rig(1, 2)
    {
        page = rig.page(0);
        framed = rectPart(20, 20, 120, 80, 4.0);
        image = imagePart(150, 20, 80, 60);
        plainLeft = rectPart(0, 0, 50, 60);
        plainRight = rectPart(70, 0, 120, 60);
        plain = groupOf<Group>(20, 120, 140, 180, { plainLeft, plainRight });
        boxA = checkBox(0, 0, 40, 40);
        boxB = checkBox(60, 0, 100, 40);
        radio = groupOf<RadioGroup>(160, 120, 260, 160, { boxA, boxB });
        back = Cell::brandNew(280, 20, 360, 100);
        front = Cell::brandNew(300, 40, 380, 120);
        back->zOrder(1);
        front->zOrder(2);
        turned = rectPart(280, 180, 360, 260);
        turned->rotation(45);
        for (const std::shared_ptr<Part>& p :
            std::initializer_list<std::shared_ptr<Part>> { framed, image, plain, radio, back, front, turned })
            page->add(p);
    }

    std::pair<double, double> onPage(double x, double y) { return toDisp(*page, x, y); }
    // The view's form coordinates of a page point.
    std::pair<double, double> formOf(double x, double y)
    {
        auto stack = page->stackFormYesRotation();
        page->setTransformChild(*stack);
        const auto p = stack->point(x, y);
        return { p->x(), p->y() };
    }
    QList<Part*> touching(std::pair<double, double> p)
    {
        QList<Part*> found;
        const SearchResults results = Search::findPartTouching(rig.view(), p.first, p.second);
        for (const auto& e : results.list())
            found.append(dynamic_cast<Part*>(e.get()));
        return found;
    }

    SelRig rig;
    std::shared_ptr<CorePage> page;
    std::shared_ptr<RectPart> framed, plainLeft, plainRight, turned;
    std::shared_ptr<CoreImage> image;
    std::shared_ptr<Group> plain;
    std::shared_ptr<CheckBox> boxA, boxB;
    std::shared_ptr<RadioGroup> radio;
    std::shared_ptr<Cell> back, front;
};

// The outline picks, in display pixels relative to a part's outer display edge.
TEST_F(HitPage, OutlinePicksFollowTheStrokeAndTheSixPixelRing)
{
    const auto outer
        = framed->boundary()->rectOuterNormDispStacked(*framed->tranDisp(), *framed->stackDispYesRotation());
    const auto picture = image->rectMidderDisp();
    const double midY = (outer->y() + outer->y2()) / 2;
    struct Case {
        const char* name;
        std::pair<double, double> at;
        Part* expected; // none: nothing is picked
    };
    const Case cases[] = {
        { "well inside the frame", onPage(70, 50), nullptr },
        { "on the stroke", { outer->x() + 1, midY }, framed.get() },
        { "6 px outside the stroke", { outer->x() - 6, midY }, framed.get() },
        { "7 px outside the stroke", { outer->x() - 7, midY }, nullptr },
        { "exactly on an image's edge", { picture->x(), (picture->y() + picture->y2()) / 2 }, nullptr },
        { "1 px outside an image", { picture->x() - 1, (picture->y() + picture->y2()) / 2 }, image.get() },
        { "near a plain member's outline inside its group", toDisp(*plain, 53, 30), nullptr },
        { "just outside a plain group", onPage(20 - 3, 150), plain.get() },
        { "near a radio member's outline inside its group", toDisp(*radio, 43, 20), boxA.get() },
        { "3 px outside the page", onPage(200, -3), nullptr },
    };
    for (const auto& c : cases) {
        const auto found = touching(c.at);
        if (c.expected)
            EXPECT_EQ(found, QList<Part*> { c.expected }) << c.name;
        else
            EXPECT_TRUE(found.isEmpty()) << c.name << " found " << found.size();
    }
}

TEST_F(HitPage, PagesAreFoundByTheirFrameOrTheirBorderButNeverAsParts)
{
    const auto r = page->rectMidderDisp();
    const double midY = (r->y() + r->y2()) / 2;
    // Inside and on the edge: the frame, not the border.
    for (const double x : { r->x() + 10, r->x() }) {
        EXPECT_EQ(Search::findPageFrameDisp(rig.view(), x, midY), page) << x;
        EXPECT_EQ(Search::findPageTouching(rig.view(), x, midY), nullptr) << x;
    }
    // In the gap beside it: the border.
    EXPECT_EQ(Search::findPageTouching(rig.view(), r->x() - 5, midY), page);
    EXPECT_EQ(Search::findCenterPage(rig.view()), page);
}

TEST_F(HitPage, ABandFindsTopLevelPartsEitherWayRound)
{
    const auto [x1, y1] = onPage(10, 110);
    const auto [x2, y2] = onPage(270, 190);
    const RectDouble forward(x1, y1, x2, y2);
    const RectDouble backward(x2, y2, x1, y1);
    for (const RectDouble* band : { &forward, &backward }) {
        QList<Part*> found;
        const SearchResults results = Search::findPartsIntersecting(rig.view(), *band);
        for (const auto& e : results.list())
            found.append(dynamic_cast<Part*>(e.get()));
        // The two groups whole, never their members, and not the page the band lies in.
        EXPECT_EQ(found, (QList<Part*> { plain.get(), radio.get() }));
    }
    // A band without area finds nothing.
    EXPECT_TRUE(Search::findPartsIntersecting(rig.view(), RectDouble(x1, y1, x1, y2)).list().isEmpty());
}

TEST_F(HitPage, CheckBoxesAndCellsAreFoundUnderThePoint)
{
    const auto [bx, by] = toDisp(*radio, 80, 20);
    EXPECT_EQ(Search::findCheckBox(rig.view(), bx, by), boxB);
    EXPECT_EQ(Search::findCheckBox(rig.view(), onPage(70, 50).first, onPage(70, 50).second), nullptr);

    const auto [ox, oy] = formOf(310, 50);
    EXPECT_EQ(Search::findTopCellForm(rig.view(), ox, oy), front);
    const auto [bx2, by2] = formOf(285, 25);
    EXPECT_EQ(Search::findTopCellForm(rig.view(), bx2, by2), back);
    // Equal numbers keep the one found first.
    front->zOrder(1);
    EXPECT_EQ(Search::findTopCellForm(rig.view(), ox, oy), back);
}

TEST_F(HitPage, TheLineAndTokenSearchesStartFromTheCellsOwnStack)
{
    front->shift33(nullptr);
    // Near the front cell's top right: the page's origin in the view is not zero, so the point read
    // in the cell's child coordinates without the stack above the cell would miss the cell.
    const auto [x, y] = formOf(375, 42);
    ASSERT_GT(x - 375, 10.0);
    const auto line = Search::findOneLineForm(*front, x, y).first();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->parent(), static_cast<Node*>(front->canvas()));
    const auto token = Search::findTopTokenForm2(rig.view(), x, y);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->cell(), front.get());
    // Outside every cell.
    const auto [ex, ey] = formOf(200, 250);
    EXPECT_EQ(Search::findTopTokenForm2(rig.view(), ex, ey), nullptr);
}

TEST(PageTouching, TheNearerPageCentreWinsWhereTwoBordersMeet)
{
    SelRig rig(2, 2);
    const auto left = rig.page(0)->rectMidderDisp();
    const auto right = rig.page(1)->rectMidderDisp();
    const double midY = (left->y() + left->y2()) / 2;
    const double gapMiddle = (left->x2() + right->x()) / 2;
    // Both borders hold every point of the gap; a point left of its middle is nearer the left page.
    EXPECT_EQ(Search::findPageTouching(rig.view(), gapMiddle - 2, midY), rig.page(0));
    EXPECT_EQ(Search::findPageTouching(rig.view(), gapMiddle + 2, midY), rig.page(1));
    // At equal distance the earlier frame.
    EXPECT_EQ(Search::findPageTouching(rig.view(), gapMiddle, midY), rig.page(0));
}

} // namespace
} // namespace varnel::testing
