/*
 * Works the handles of a selected part by pointer, arrow key and typed value, then checks the
 * resulting frame, the recorded steps and the undo. Most pointer tests send the press through the
 * marquee and read the part's frame back relative to where it started. The shared fixture has to
 * place a part before a handle is looked up, because that call makes the selection and stores the
 * start corner. The tests with a rig of their own cover repainting, painting, changes of state and
 * a part out of view.
 */
#include "select/PartSelFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace varnel::testing {
namespace {

// A press on the handle at (x, y), one drag step to (x + dx, y + dy) and the release there, all
// three with Shift held or not.
void drag(Marquee& m, PointSelection& h, double x, double y, double dx, double dy, bool shift = false)
{
    dragThrough(m, h, { x, y }, { { { x + dx, y + dy }, shift } }, false, shift);
}

// The same, pressed on the handle's centre.
void dragBy(Marquee& m, PointSelection& h, double dx, double dy, bool shift = false)
{
    // Read at each call, so a second drag presses the handle where the first one left it.
    const Press c = centreOf(h);
    drag(m, h, c.x, c.y, dx, dy, shift);
}

// A part of 100 x 50 display pixels (zoom 1) alone on a one-page view, with its selection.
struct OneFrame : ::testing::Test {
    OneFrame()
        : rig(1, 1)
    {
    }
    // Must run before handle() and frame(), since it makes the selection and stores the start
    // corner. The corner is read only once the part is on the page, as its display position
    // depends on the page.
    void place(std::shared_ptr<Part> p)
    {
        part = std::move(p);
        rig.page(0)->add(part);
        sel = rig.select(part);
        const auto f = part->rectMidderDispNoRotation();
        x0 = f->x();
        y0 = f->y();
    }
    // The part's unrotated display frame relative to where its top-left corner started.
    QString frame() const
    {
        const auto f = part->rectMidderDispNoRotation();
        // Keeps rounding noise out of the text comparison: a leftover of -1e-12 becomes plain 0.0,
        // where rounding alone would give a negative zero.
        auto clean = [](double v) { return std::abs(v) < 1e-9 ? 0.0 : std::round(v * 1e6) / 1e6; };
        return RectDouble(clean(f->x() - x0), clean(f->y() - y0), clean(f->x2() - x0), clean(f->y2() - y0))
            .rectString();
    }
    SelFramePoint* handle(const char* name) const
    {
        // Returns null when no short name matches, and callers dereference the result at once, so
        // the name must exist. The cast holds for the frame's own handles; the point handles of a
        // path are fetched by index instead.
        for (PointSelection* h : sel->handles())
            if (h->shortName() == QLatin1String(name))
                return static_cast<SelFramePoint*>(h);
        return nullptr;
    }

    SelRig rig;
    std::shared_ptr<Part> part;
    std::shared_ptr<PartSelection> sel;
    double x0 = 0, y0 = 0;
};

struct FrameDrag {
    const char* name;
    const char* handle;
    double dx, dy; // pointer movement from the handle's centre
    bool shift;
    bool image; // an image of the same size instead of a rectangle
    double x, y, x2, y2; // the frame relative to the start corner
};

class FrameDrags : public OneFrame, public ::testing::WithParamInterface<FrameDrag> { };

TEST_P(FrameDrags, ResizeOrMoveTheFrameAsTheHandleSays)
{
    const auto& c = GetParam();
    if (c.image)
        place(imagePart(100, 100, 100, 50));
    else
        place(rectPart(100, 100, 200, 150));
    dragBy(rig.marquee(), *handle(c.handle), c.dx, c.dy, c.shift);
    EXPECT_EQ(frame(), RectDouble(c.x, c.y, c.x2, c.y2).rectString()) << c.name;
    EXPECT_EQ(rig.opMan().operations().size(), 1) << c.name;
}

// Shift on a corner uses the larger of the two factors: 20 out gives 120 / 100 = 1.2 and so 60
// high, while 10 in gives 0.9 against an unchanged 1 and nothing moves. Shift on a side scales the
// other direction about its middle: width 80 makes height 40, from 5 to 45. A left edge at 130 has
// passed the right edge at 100, so the frame keeps its width and slides to 130..230. Images keep
// their proportions without Shift.
INSTANTIATE_TEST_SUITE_P(Table, FrameDrags,
    ::testing::Values(
        FrameDrag { "corner out with Shift", "TopLeft", -20, 0, true, false, -20, -10, 100, 50 },
        FrameDrag {
            "corner in with Shift keeps the larger factor", "TopLeft", 10, 0, true, false, 0, 0, 100, 50 },
        FrameDrag {
            "left edge past the right edge slides", "MidLeft", 130, 0, false, false, 130, 0, 230, 50 },
        FrameDrag { "left edge onto the right edge", "MidLeft", 100, 0, false, false, 100, 0, 100, 50 },
        FrameDrag { "left edge with Shift", "MidLeft", 20, 0, true, false, 20, 5, 100, 45 },
        FrameDrag { "top edge dragged diagonally", "TopCenter", 30, 10, false, false, 0, 10, 100, 50 },
        FrameDrag { "centre moves without resizing", "MidCenter", 7, -3, true, false, 7, -3, 107, 47 },
        FrameDrag { "corner without Shift", "BottomRight", 20, 0, false, false, 0, 0, 120, 50 },
        FrameDrag { "image corner keeps its aspect", "BottomRight", 20, 0, false, true, 0, 0, 120, 60 },
        FrameDrag { "image side keeps its aspect", "MidRight", 20, 0, false, true, 0, -5, 120, 55 }),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter name and wants each
        // name once, so no two rows may share a name.
        QString n = QString::fromLatin1(info.param.name);
        n.replace(QLatin1Char(' '), QLatin1Char('_'));
        return n.toStdString();
    });

TEST_F(OneFrame, AKeepDragOnAFrameWithoutWidthStaysFinite)
{
    place(rectPart(100, 100, 100, 150));
    dragBy(rig.marquee(), *handle("BottomRight"), 20, 10, true);
    // The frame is 20 x 60 by now. Moving the left edge out by 5 makes it 25 wide, a factor of
    // 1.25, so the height becomes 75 and grows evenly: 7.5 above and 7.5 below.
    dragBy(rig.marquee(), *handle("MidLeft"), -5, 0, true);
    const auto r = part->rect();
    for (const double v : { r->x(), r->y(), r->x2(), r->y2() })
        EXPECT_TRUE(std::isfinite(v)) << r->rectString().toStdString();
    // Without width the corner simply moves; the frame it makes then has proportions to keep.
    EXPECT_EQ(frame(), RectDouble(-5, -7.5, 20, 67.5).rectString());
}

TEST_F(OneFrame, TheGrabOffsetIsKeptFromThePress)
{
    place(rectPart(100, 100, 200, 150));
    SelFramePoint& right = *handle("MidRight");
    const auto r = right.rect();
    // Pressed 3 pixels right of the centre, dragged 10: the edge moves 10, not 13.
    drag(rig.marquee(), right, (r->x() + r->x2()) / 2 + 3, (r->y() + r->y2()) / 2, 10, 0);
    EXPECT_EQ(frame(), RectDouble(0, 0, 110, 50).rectString());
    EXPECT_DOUBLE_EQ(right.grabX(), 3.0);
}

TEST_F(OneFrame, APathsSideSquareStandsOutWithoutAddingToTheDrag)
{
    place(pathThrough({ { 100, 100 }, { 200, 100 }, { 200, 150 } }));
    SelFramePoint& right = *handle("MidRight");
    const auto f = part->rectMidderDispNoRotation();
    // Squares are 10 wide, so adding 5 to the left or top gives their centre. On a path that
    // centre lies 10 outside the frame, which moves the square off those on the points.
    EXPECT_DOUBLE_EQ((right.rect()->x() + right.rect()->x2()) / 2, f->x2() + 10);
    EXPECT_DOUBLE_EQ(handle("TopLeft")->rect()->x() + 5, f->x() - 10);
    EXPECT_DOUBLE_EQ(handle("TopLeft")->rect()->y() + 5, f->y() - 10);
    // The point squares sit on the points.
    auto* corner = static_cast<SelPolyPoint*>(sel->handles()[10]);
    // Handle 10 is the second point, (200, 100): the nine frame handles take indexes 0 to 8 and
    // the path's points follow in order.
    EXPECT_DOUBLE_EQ(corner->xMidDisp(), f->x2());
    EXPECT_DOUBLE_EQ(corner->yMidDisp(), f->y());
    dragBy(rig.marquee(), right, 1, 0);
    // The edge goes from 100 to 101. Counting the 10 pixels between square and edge as movement
    // would give 111.
    EXPECT_EQ(frame(), RectDouble(0, 0, 101, 50).rectString());
}

TEST_F(OneFrame, APathPointFollowsThePointerWithoutGrabCorrection)
{
    place(pathThrough({ { 100, 100 }, { 200, 100 }, { 200, 150 } }));
    auto& point = *static_cast<SelPolyPoint*>(sel->handles()[9]);
    const double x = point.xMidDisp();
    const double y = point.yMidDisp();
    // Pressed 4 pixels left of the point, dragged 1 pixel right: the point is 3 left of where it was.
    drag(rig.marquee(), point, x - 4, y, 1, 0);
    // The point goes to the pointer itself: -4 from the press and +1 from the drag make -3. A
    // frame handle pressed the same way would have moved by 1.
    EXPECT_DOUBLE_EQ(point.xMidDisp(), x - 3);
    EXPECT_DOUBLE_EQ(point.point()->x(), 97);
    EXPECT_DOUBLE_EQ(point.xPointValue(), 97);
}

TEST_F(OneFrame, ARotatedPartShowsItsSquaresOnItsUnrotatedFrame)
{
    auto r = rectPart(100, 100, 200, 150);
    r->rotation(45);
    place(r);
    const auto f = part->rectMidderDispNoRotation();
    EXPECT_DOUBLE_EQ(handle("TopLeft")->rect()->x() + 5, f->x());
    EXPECT_DOUBLE_EQ(handle("BottomRight")->rect()->y() + 5, f->y2());
    // The centre handle's point is the same on either frame.
    EXPECT_NEAR(handle("MidCenter")->xMidDisp(), (f->x() + f->x2()) / 2, 1e-9);
}

TEST(HandleRepaint, TheRoundedSquareGrowsByTwoBeforeAndFourAfter)
{
    struct Square final : PointSelection {
        explicit Square(RectDouble r)
            : square(r.x(), r.y(), r.x2(), r.y2())
        {
        }
        void moveToDispWithOffset(double, double, bool) override { }
        std::shared_ptr<RectDouble> rect() const override
        {
            return RectDouble::make(square.x(), square.y(), square.x2(), square.y2());
        }
        double xMidDisp() const override { return 0; }
        double yMidDisp() const override { return 0; }
        double xForm() const override { return 0; }
        double yForm() const override { return 0; }
        void moveToFormMID(double, double, bool) override { }
        std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }
        QString shortName() const override { return QStringLiteral("Square"); }
        RectDouble square;
    };
    SelRig rig;
    // Each coordinate is rounded first, with halves going up, then the top left moves out by 2 and
    // the bottom right by 4. So 20.5 becomes 21 and then 19, and 30.5 becomes 31 and then 35. The
    // negative row rules out rounding away from zero: -12.5 becomes -12 and then -14, not -15.
    const struct {
        RectDouble square;
        const char* asked;
    } cases[] = {
        { RectDouble(10.4, 20.5, 20.4, 30.5), "8, 19, 24, 35" },
        { RectDouble(-12.5, -7.5, -2.5, 2.5), "-14, -9, 2, 7" },
    };
    for (const auto& c : cases) {
        rig.journal.clear();
        Square(RectDouble(c.square.x(), c.square.y(), c.square.x2(), c.square.y2())).repaint(rig.panel.get());
        ASSERT_EQ(rig.journal.entries.size(), 1);
        const QString expected = QStringLiteral("dirty ") + [&] {
            const QStringList n = QString::fromLatin1(c.asked).split(QStringLiteral(", "));
            return RectDouble(n[0].toDouble(), n[1].toDouble(), n[2].toDouble(), n[3].toDouble())
                .rectString();
        }();
        EXPECT_EQ(rig.journal.entries.first(), expected);
    }
}

// Nudges in a handle state move the whole part, 5 display pixels or 1 with Shift, one step each.
TEST(HandleNudge, ArrowKeysMoveThePartByDisplayPixels)
{
    SelRig rig(1, 1);
    rig.zoom(2.0);
    const auto part = rectPart(100, 100, 200, 150);
    rig.page(0)->add(part);
    const auto sel = rig.select(part);
    // At zoom 2 a step of 5 display pixels is 2.5 units, so the left edge goes from 100 to 102.5.
    // The right edge goes with it, although the key went to a corner.
    sel->topLeft()->rightKey(keyEvent(false));
    EXPECT_EQ(part->rect()->rectString(), RectDouble(102.5, 100, 202.5, 150).rectString());
    // One pixel is 0.5 units here. Another handle takes the key, and again the whole part moves.
    sel->handles()[5]->downKey(keyEvent(true));
    EXPECT_EQ(part->rect()->rectString(), RectDouble(102.5, 100.5, 202.5, 150.5).rectString());
    EXPECT_EQ(rig.opMan().operations().size(), 2);
    rig.tool().undoAction();
    rig.tool().undoAction();
    EXPECT_EQ(part->rect()->rectString(), RectDouble(100, 100, 200, 150).rectString());
}

TEST(HandleState, APressInAHandleStateGoesBackToTheMarqueeFirst)
{
    SelRig rig(1, 1);
    const auto part = rectPart(100, 100, 200, 150);
    rig.page(0)->add(part);
    const auto sel = rig.select(part);
    PointSelection& corner = *sel->topLeft();
    // A still click on a corner of a single part makes that corner current.
    dragBy(rig.marquee(), corner, 0.6, 0.4);
    // Moving by 0.6 and 0.4 pixels is too little to count as a drag, so only the state changes and
    // the part keeps its rectangle.
    EXPECT_EQ(rig.tool().current(), &corner);
    EXPECT_EQ(part->rect()->rectString(), RectDouble(100, 100, 200, 150).rectString());
    EXPECT_TRUE(rig.journal.entries.contains(QStringLiteral("console absolute")));
    rig.journal.clear();
    // No part lies at (0, 0), so this one call passes through two switches: corner to marquee,
    // then marquee to default.
    corner.mousePressed(0, 0, CoreMouseEvent {});
    // The marquee takes nothing at an empty spot either and hands the press on to the default state.
    EXPECT_EQ(rig.tool().current(), rig.tool().defaultTip().get());
    EXPECT_TRUE(rig.journal.entries.contains(QStringLiteral("default press")));
    EXPECT_EQ(corner.parentPrimaryTip().get(), &rig.marquee());
    EXPECT_EQ(corner.rootSel(), &rig.marquee());
    // The default state's step and both switches are undone one by one.
    rig.tool().undoAction();
    // Four steps were on the stack: the click's switch to the corner, the two switches made by the
    // press, and the default state's own step on top. The second undo therefore returns to the
    // marquee, the third to the corner and the fourth to the marquee again.
    rig.tool().undoAction();
    EXPECT_EQ(rig.tool().current(), &rig.marquee());
    rig.tool().undoAction();
    EXPECT_EQ(rig.tool().current(), &corner);
    rig.tool().undoAction();
    EXPECT_EQ(rig.tool().current(), &rig.marquee());
}

TEST(HandleQueries, AHandleAnswersForItsPart)
{
    SelRig rig(1, 1);
    const auto cell = Cell::brandNew(100, 100, 200, 150);
    rig.page(0)->add(cell);
    const auto sel = rig.select(cell);
    PointSelection& h = *sel->bottomRight();
    EXPECT_TRUE(h.atLeastOneCellSelected());
    EXPECT_TRUE(h.atLeastOnePageSelected());
    EXPECT_TRUE(h.atLeastOnePartSelected());
    EXPECT_TRUE(h.canLeftKey() && h.canRightKey() && h.canUpKey() && h.canDownKey());
    EXPECT_EQ(h.page(), rig.page(0).get());
    EXPECT_EQ(h.parts(), QList<Part*> { cell.get() });
    EXPECT_TRUE(h.isShiftRequired());
    EXPECT_FALSE(sel->midCenter()->isShiftRequired());
    // A corner answers with the part's own coordinates, here its bottom right. The centre gives
    // (100 + 200) / 2 = 150 across.
    EXPECT_DOUBLE_EQ(h.xPointValue(), 200);
    EXPECT_DOUBLE_EQ(h.yPointValue(), 150);
    EXPECT_DOUBLE_EQ(sel->midCenter()->xForm(), 150);
    EXPECT_DOUBLE_EQ(sel->topCenter()->yForm(), 100);
    EXPECT_FALSE(rig.marquee().groupSelection()->midCenter()->atLeastOnePageSelected());
}

// A part on a page no frame shows has no square: its handles paint, hit and repaint nothing.
TEST(HandleHidden, APartOnAPageOutOfViewHasNoSquare)
{
    SelRig rig(1, 2);
    const auto part = rectPart(100, 100, 200, 150);
    rig.page(1)->add(part);
    const auto sel = rig.select(part);
    EXPECT_EQ(sel->topLeft()->rect(), nullptr);
    EXPECT_EQ(sel->rectRepaint(), nullptr);
    rig.journal.clear();
    // With rect() null there is no area to ask for, so the journal has to stay empty.
    sel->topLeft()->repaint(rig.panel.get());
    EXPECT_TRUE(rig.journal.entries.isEmpty());
    RecordingGraphicContext gc;
    sel->paint(gc, RectDouble(0, 0, 1000, 1000));
    EXPECT_TRUE(gc.callsOf(QStringLiteral("drawRectFrameDisp")).empty());
    // A nudge has nothing to move from.
    sel->topLeft()->rightKey(keyEvent(false));
    EXPECT_TRUE(rig.opMan().operations().isEmpty());
}

// Colours as the recording context sees them: primary magenta twice and filled when current,
// other members blue, the group frame green 2 pixels wide, path points purple.
TEST(HandlePaint, ColoursWidthsAndFillsMarkTheRoles)
{
    SelRig rig(1, 1);
    const auto first = rectPart(50, 50, 100, 100);
    const auto path = pathThrough({ { 150, 50 }, { 200, 100 } });
    rig.page(0)->add(first);
    rig.page(0)->add(path);
    const auto primary = rig.select(first);
    const auto other = rig.select(path);
    rig.tool().execChangeTipOperation(primary->topLeft()->sharedTip());
    RecordingGraphicContext gc;
    rig.marquee().paint(gc, RectDouble(0, 0, 1000, 1000));
    const auto frames = gc.callsOf(QStringLiteral("drawRectFrameDisp"));
    const auto fills = gc.callsOf(QStringLiteral("fillRectDisp"));
    auto argb = [](int r, int g, int b) { return int32_t(VnlColor(r, g, b, 255).argb()); };
    // 9 handles twice, 11 once (9 frame, 2 points), 9 group handles.
    ASSERT_EQ(frames.size(), 18u + 11u + 9u);
    // The calls are recorded in paint order, so the index tells the owner: 0 to 17 the primary, 18
    // to 26 the path's frame, 27 and 28 its points, 29 to 37 the group frame.
    for (size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(frames[i].argb, argb(255, 0, 255)) << i;
        EXPECT_EQ(frames[i].values[0], 1.0) << i;
    }
    for (size_t i = 18; i < 27; ++i)
        EXPECT_EQ(frames[i].argb, argb(0, 0, 255)) << i;
    for (size_t i = 27; i < 29; ++i)
        EXPECT_EQ(frames[i].argb, argb(160, 32, 240)) << i;
    for (size_t i = 29; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].argb, argb(0, 255, 0)) << i;
        EXPECT_EQ(frames[i].values[0], 2.0) << i;
    }
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].argb, argb(255, 0, 255));
    const auto square = primary->topLeft()->rect();
    EXPECT_EQ(
        fills[0].values, (std::vector<double> { square->x(), square->y(), square->x2(), square->y2() }));
}

} // namespace
} // namespace varnel::testing

namespace varnel::testing {
namespace {

// Typed moves from the console's point editors: one recorded step each, undone exactly.
TEST_F(OneFrame, TypedMovesAreOneStepEach)
{
    place(rectPart(100, 100, 200, 150));
    handle("TopLeft")->moveToForm(80, 90, false);
    EXPECT_EQ(part->rect()->rectString(), RectDouble(80, 90, 200, 150).rectString());
    // A side handle uses only its own direction: the 99 is ignored and the right edge goes from
    // 200 to 210.
    handle("MidRight")->moveByForm(10, 99, false);
    EXPECT_EQ(part->rect()->rectString(), RectDouble(80, 90, 210, 150).rectString());
    // The centre handle moves without resizing, even with the keep flag set. The frame is 130 x 60
    // by now, so centring it on (0, 0) gives -65 to 65 and -30 to 30.
    handle("MidCenter")->moveToForm(0, 0, true);
    EXPECT_EQ(part->rect()->rectString(), RectDouble(-65, -30, 65, 30).rectString());
    ASSERT_EQ(rig.opMan().operations().size(), 3);
    EXPECT_EQ(rig.opMan().operations()[0]->shortName(), QStringLiteral("PointAbsoluteMoveFormOperation"));
    for (int i = 0; i < 3; ++i)
        rig.tool().undoAction();
    EXPECT_EQ(part->rect()->rectString(), RectDouble(100, 100, 200, 150).rectString());
}

TEST_F(OneFrame, OnlyTheBottomRightTypedMoveOfAnImageKeepsItsAspectUnasked)
{
    place(imagePart(100, 100, 100, 50));
    // The flag is false, yet this corner keeps an image's aspect. Width 200 is a factor of 2 and
    // height 50 a factor of 1; the larger wins, so the height is 100 and the bottom lands on 200,
    // not 150.
    handle("BottomRight")->moveToForm(300, 150, false);
    EXPECT_EQ(part->rect()->rectString(), RectDouble(100, 100, 300, 200).rectString());
    handle("MidLeft")->moveByForm(100, 0, false);
    EXPECT_EQ(part->rect()->rectString(), RectDouble(200, 100, 300, 200).rectString());
    // With the flag set the width doubles from 100 to 200, so the height doubles too, about the
    // middle at 150: from 50 to 250.
    handle("MidLeft")->moveByForm(-100, 0, true);
    EXPECT_EQ(part->rect()->rectString(), RectDouble(100, 50, 300, 250).rectString());
}

TEST_F(OneFrame, ATypedFrameMoveOfAPathChangesNothingButIsAStep)
{
    place(pathThrough({ { 100, 100 }, { 200, 150 } }));
    const QString before = part->rect()->rectString();
    handle("BottomRight")->moveToForm(400, 400, false);
    handle("MidCenter")->moveByForm(10, 10, false);
    EXPECT_EQ(part->rect()->rectString(), before);
    // Each typed move is recorded even though the rectangle did not change, so the count is 2 and
    // not 0.
    EXPECT_EQ(rig.opMan().operations().size(), 2);
}

TEST_F(OneFrame, ATypedPointMovePutsThePointWhereAsked)
{
    place(pathThrough({ { 100, 100 }, { 200, 150 } }));
    auto& end = *static_cast<SelPolyPoint*>(sel->handles()[10]);
    end.moveToForm(250.5, 175.25, false);
    EXPECT_DOUBLE_EQ(end.xPointValue(), 250.5);
    EXPECT_DOUBLE_EQ(end.yPointValue(), 175.25);
    end.moveByForm(-0.5, 0.75, false);
    EXPECT_DOUBLE_EQ(end.xForm(), 250);
    EXPECT_DOUBLE_EQ(end.yForm(), 176);
    EXPECT_EQ(rig.opMan().operations().size(), 2);
    rig.tool().undoAction();
    rig.tool().undoAction();
    EXPECT_DOUBLE_EQ(end.xPointValue(), 200);
    EXPECT_DOUBLE_EQ(end.yPointValue(), 150);
    EXPECT_EQ(sel->frameHandle(FrameHandle::BR), sel->bottomRight());
    EXPECT_EQ(end.partSelection(), sel);
}

TEST_F(OneFrame, ATypedKeepMoveOfAFrameWithoutHeightStaysFinite)
{
    place(rectPart(100, 100, 200, 100));
    // Height 0 gives no vertical factor to scale by. The test asks only that the four coordinates
    // stay finite and leaves the exact frame open.
    handle("TopLeft")->moveToForm(50, 80, true);
    const auto r = part->rect();
    for (const double v : { r->x(), r->y(), r->x2(), r->y2() })
        EXPECT_TRUE(std::isfinite(v)) << r->rectString().toStdString();
}

} // namespace
} // namespace varnel::testing
