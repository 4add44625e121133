/*
 * Checks how a book view is fitted into a canvas: margins, scroll offsets, scroll bar values, the
 * zoom that shows the whole view, and what a cloned adapter keeps. A test takes an adapter from a
 * ViewRig, writes the zoom and the panel's canvas size, then runs a fit, which reads both and so
 * must come after them. The fit turns the remembered centre (normX, normY) into an offset (viewX,
 * viewY); panning goes the other way and rewrites the centre from the offset.
 */
#include "view/ViewFixtures.h"

#include "geom/MatrixStack.h"
#include "geom/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace varnel::testing {
namespace {

// A one-page view of 100 × 150 points with a gap of 20 is 140 × 190 points; at zoom 1 that many
// display units.
BookShape onePage()
{
    BookShape s;
    s.view = 1;
    return s;
}

struct AxisCase {
    const char* what;
    double canvas;
    double normX;
    double margin;
    double viewX;
    int32_t viewport;
    int32_t content;
};

class ViewportFit : public ::testing::TestWithParam<AxisCase> {};

TEST_P(ViewportFit, CentresANarrowViewAndClampsAWideOne)
{
    const auto& c = GetParam();
    ViewRig rig(onePage());
    BookAdapter& a = rig.adapter(1);
    a.transform().zoom = 1.0;
    rig.panel->canvasW = c.canvas;
    a.adapterBoundary().normX = c.normX;
    a.setViewX();
    const BookAdapterBoundary& b = a.adapterBoundary();
    EXPECT_DOUBLE_EQ(b.rect()->x(), c.margin);
    EXPECT_DOUBLE_EQ(b.rect()->w(), 140.0);
    EXPECT_DOUBLE_EQ(b.rect()->x2(), c.margin + 140.0);
    EXPECT_DOUBLE_EQ(b.viewX, c.viewX);
    EXPECT_DOUBLE_EQ(b.normX, c.normX); // the remembered centre survives the fit
    EXPECT_EQ(a.viewportWidth(), c.viewport);
    EXPECT_EQ(a.contentWidth(), c.content);
    EXPECT_DOUBLE_EQ(b.x(), c.margin - c.viewX);
}

// A narrow view gets the margin (1000 - 140) / 2 = 430. A canvas of -50 gives the offset 70 + 25 =
// 95 but a viewport of 0; a canvas of 100.5 gives 70 - 50.25 = 19.75.
INSTANTIATE_TEST_SUITE_P(Cases, ViewportFit,
    ::testing::Values(AxisCase { "narrower, centred whatever normX", 1000, 0.9, 430, 0, 1000, 140 },
        AxisCase { "wider, centred at 0.5", 100, 0.5, 0, 20, 100, 140 },
        AxisCase { "wider, clamped at W - C", 100, 0.9, 0, 40, 100, 140 },
        AxisCase { "wider, clamped at 0", 100, 0.1, 0, 0, 100, 140 },
        AxisCase { "negative canvas before layout", -50, 0.5, 0, 95, 0, 140 },
        AxisCase { "fractional canvas rounds half up", 100.5, 0.5, 0, 19.75, 101, 140 }));

// The view is 190 × 2 = 380 high, so the centre 0.5 gives the offset 190 - 50 = 140. One call fits
// both axes, which is why the horizontal margin (1000 - 280) / 2 = 360 is there to check.
TEST(AdapterTest, TheVerticalAxisFitsLikeTheHorizontal)
{
    ViewRig rig(onePage());
    BookAdapter& a = rig.adapter(1);
    a.transform().zoom = 2.0; // 380 high
    rig.panel->canvasH = 100;
    a.adapterBoundary().normY = 0.5;
    a.setView_XY_WH_Value();
    EXPECT_DOUBLE_EQ(a.adapterBoundary().viewY, 140.0);
    EXPECT_EQ(a.viewportHeight(), 100);
    EXPECT_EQ(a.contentHeight(), 380);
    EXPECT_DOUBLE_EQ(a.adapterBoundary().rect()->y(), 0.0);
    // The 280-wide view sits in the middle of the 1000-wide canvas.
    EXPECT_DOUBLE_EQ(a.adapterBoundary().rect()->x(), 360.0);
}

// xValueNew takes the offset as given, even out of range, and derives normX from it. After -40 the
// centre is 10 / 140, which the next fit turns back into -40 and raises to 0.
TEST(AdapterTest, PanningStoresTheOffsetAndTheNextFitClampsIt)
{
    ViewRig rig(onePage());
    BookAdapter& a = rig.adapter(1);
    a.transform().zoom = 1.0;
    rig.panel->canvasW = 100;
    a.setViewX();
    a.xValueNew(-40);
    EXPECT_DOUBLE_EQ(a.adapterBoundary().viewX, -40.0);
    EXPECT_DOUBLE_EQ(a.adapterBoundary().normX, (50.0 - 40.0) / 140.0);
    a.setViewX();
    EXPECT_DOUBLE_EQ(a.adapterBoundary().viewX, 0.0);

    // While the view fits, the centre is the middle whatever the offset.
    rig.panel->canvasW = 1000;
    // No fit runs after the canvas grows, so the pan itself must see that 140 fits into 1000; with
    // the old width the centre would be (50 + 30) / 140.
    a.xValueNew(30);
    EXPECT_DOUBLE_EQ(a.adapterBoundary().normX, 0.5);
}

// Each bar gets the offset, the viewport, 0 and the content size, in that order. Half up means
// towards plus infinity: 12.5 becomes 13, but -2.5 becomes -2.
TEST(AdapterTest, ScrollBarsGetOffsetsRoundedHalfUpAndTheIntegerSizes)
{
    ViewRig rig(onePage());
    BookAdapter& a = rig.show(1);
    a.transform().zoom = 1.0;
    rig.panel->canvasW = 100;
    rig.panel->canvasH = 50;
    a.setView_XY_WH_Value();
    rig.panel->xBar.calls.clear();
    rig.panel->yBar.calls.clear();
    a.xValueNew(12.5);
    a.yValueNew(-2.5);
    a.updateScrollBars();
    ASSERT_EQ(rig.panel->xBar.calls.size(), 1u);
    ASSERT_EQ(rig.panel->yBar.calls.size(), 1u);
    EXPECT_EQ(rig.panel->xBar.calls[0], (std::array<int32_t, 4> { 13, 100, 0, 140 }));
    EXPECT_EQ(rig.panel->yBar.calls[0], (std::array<int32_t, 4> { -2, 50, 0, 190 }));

    // The panel sets the bars from its active adapter only.
    rig.panel->xBar.calls.clear();
    // Adapter 3 is not the one shown, so its request repeats adapter 1's offset of 13.
    rig.adapter(3).updateScrollBars();
    ASSERT_EQ(rig.panel->xBar.calls.size(), 1u);
    EXPECT_EQ(rig.panel->xBar.calls[0][0], 13);
}

// No fit has run on these adapters, so viewport and content are still 0; the view types share one
// preset.
TEST(AdapterTest, AFreshAdapterStartsFromThePreset)
{
    ViewRig rig;
    for (int type : { 1, 2, 3, 4, 5, 6 }) {
        SCOPED_TRACE(type);
        const BookAdapter& a = rig.adapter(type);
        EXPECT_DOUBLE_EQ(a.adapterBoundary().normX, 0.5);
        EXPECT_DOUBLE_EQ(a.adapterBoundary().normY, 0.5);
        EXPECT_DOUBLE_EQ(a.adapterBoundary().viewX, 0.0);
        EXPECT_DOUBLE_EQ(a.adapterBoundary().viewY, 0.0);
        EXPECT_DOUBLE_EQ(a.transform().zoom, 0.75);
        EXPECT_DOUBLE_EQ(a.transform().dpp, 1.0);
        EXPECT_EQ(a.viewportWidth(), 0);
        EXPECT_EQ(a.contentWidth(), 0);
        EXPECT_EQ(a.depth(), 1);
        EXPECT_EQ(a.shortName(), QStringLiteral("Book Adapter"));
        EXPECT_EQ(a.book(), rig.book.get());
    }
}

struct FitCase {
    const char* what;
    double width, height, gap;
    double canvasW, canvasH;
    double expected; // the zoom answered; < 0: the current zoom
};

class FitToBook : public ::testing::TestWithParam<FitCase> {};

// The answer is the smaller of canvas / view over both axes, with the view measured at zoom 1. A
// page of 360 × 560 with a gap of 20 makes a view of 400 × 600, so a canvas of 800 × 600 gives
// min(2, 1) = 1.
TEST_P(FitToBook, AnswersTheSmallerRatioOrKeepsTheZoom)
{
    const auto& c = GetParam();
    BookShape s = onePage();
    s.width = c.width;
    s.height = c.height;
    s.gap = c.gap;
    ViewRig rig(s);
    rig.panel->canvasW = c.canvasW;
    rig.panel->canvasH = c.canvasH;
    BookAdapter& a = rig.adapter(1);
    a.transform().zoom = 0.3;
    const double fit = a.zoomValueToFitBook();
    EXPECT_DOUBLE_EQ(fit, c.expected < 0 ? 0.3 : c.expected);
    EXPECT_DOUBLE_EQ(a.transform().zoom, 0.3); // nothing changed
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// In the last row 1e300 / 1e-300 exceeds the range of a double and becomes infinite, so the
// current zoom is answered instead.
INSTANTIATE_TEST_SUITE_P(Cases, FitToBook,
    ::testing::Values(FitCase { "the height decides", 360, 560, 20, 800, 600, 1.0 },
        FitCase { "the width decides", 360, 560, 20, 200, 600, 0.5 },
        FitCase { "a view without size", 0, 0, 0, 800, 600, -1 },
        FitCase { "a view without width", 0, 560, 0, 800, 600, -1 },
        FitCase { "a negative size fits its extent", -400, 560, 20, 800, 600, 1.0 },
        FitCase { "a gap that is not a number", 100, 150, nan, 800, 600, -1 },
        FitCase { "an infinite page", inf, 150, 20, 800, 600, -1 },
        FitCase { "a canvas without area", 100, 150, 20, 0, 600, -1 },
        FitCase { "a negative canvas", 100, 150, 20, 800, -1, -1 },
        FitCase { "a ratio that overflows", 1e-300, 1e-300, 0, 1e300, 1e300, -1 }));

struct BadSizeCase {
    const char* what;
    double width, gap;
    int32_t content; // the content width after a fit at zoom 1
};

class BadSizes : public ::testing::TestWithParam<BadSizeCase> {};

// Sizes from a damaged file: the fit keeps the numbers in range and every view paints without
// fault.
TEST_P(BadSizes, FitAndPaintWithinRange)
{
    const auto& c = GetParam();
    BookShape s;
    s.width = c.width;
    s.gap = c.gap;
    ViewRig rig(s);
    for (int type : { 1, 2, 3, 4, 5, 6 }) {
        SCOPED_TRACE(type);
        BookAdapter& a = rig.show(type);
        a.transform().zoom = 1.0;
        a.setView_XY_WH_Value();
        a.updateScrollBars();
        EXPECT_GE(a.contentWidth(), 0);
        EXPECT_GE(a.adapterBoundary().viewX, 0.0);
        EXPECT_FALSE(std::isnan(a.adapterBoundary().rect()->x()));
        RecordingGraphicContext gc;
        a.paint(gc, RectDouble(0, 0, 1000, 800));
        for (const auto& fill : gc.callsOf(QStringLiteral("fillRectDisp")))
            EXPECT_EQ(static_cast<uint32_t>(fill.argb) >> 24, 255u);
    }
    // The loop ends with type 6 shown, while the expected content is that of the one-page view, so
    // that view is fitted again.
    rig.show(1).transform().zoom = 1.0;
    rig.adapter(1).setViewX();
    EXPECT_EQ(rig.adapter(1).contentWidth(), c.content);
}

// A width of -500 makes the view -500 + 40 = -460 wide, reported as a content of 0. Sizes beyond
// int32_t stop at its maximum, since converting such a double to an integer is undefined in C++.
INSTANTIATE_TEST_SUITE_P(Cases, BadSizes,
    ::testing::Values(BadSizeCase { "gap not a number", 100, nan, 0 }, BadSizeCase { "negative width", -500, 20, 0 },
        BadSizeCase { "huge width saturates", 1e300, 20, std::numeric_limits<int32_t>::max() },
        BadSizeCase { "infinite width saturates", inf, 20, std::numeric_limits<int32_t>::max() },
        BadSizeCase { "no size at all", 0, 0, 0 }));

// The margins are 430 and 305 at zoom 1; one gap of 20 further in, the paper starts at (450, 325).
TEST(AdapterTest, TheDisplayTransformPlacesFormPointsOnTheCanvas)
{
    ViewRig rig(onePage());
    BookAdapter& a = rig.show(1);
    a.transform().zoom = 1.0;
    a.setView_XY_WH_Value();
    // Page 0's paper starts one gap into the view, the view in the middle of the canvas.
    const CorePage* page = rig.view(1).pageAt(0);
    ASSERT_NE(page, nullptr);
    auto stack = const_cast<CorePage*>(page)->stackDispYesRotation();
    ASSERT_NE(stack, nullptr);
    const auto r = stack->rect(*page->rect());
    EXPECT_EQ(r->rectString(), RectDouble(450, 325, 550, 475).rectString());

    // Zoomed and scrolled: display = margin - offset + s × form.
    a.transform().zoom = 2.0;
    rig.panel->canvasW = 100;
    a.setView_XY_WH_Value();
    a.xValueNew(30);
    stack = const_cast<CorePage*>(page)->stackDispYesRotation();
    const auto z = stack->rect(*page->rect());
    // The view is now 280 wide on a canvas of 100, so the margin is 0 and the paper, 20 .. 120 in
    // the form, lands on 10 .. 210.
    EXPECT_DOUBLE_EQ(z->x(), -30.0 + 2.0 * 20.0);
    EXPECT_DOUBLE_EQ(z->x2(), -30.0 + 2.0 * 120.0);
    EXPECT_EQ(a.tranDisp(), &a.transform());
    EXPECT_EQ(a.viewRoot(), rig.panel.get());
}

TEST(AdapterTest, ACloneHasTheSameViewportAFreshToolAndNoPanel)
{
    ViewRig rig;
    BookAdapter& a = rig.show(3);
    // The values set here differ from the preset, so a clone that was merely built afresh would
    // fail.
    a.transform().zoom = 1.7;
    a.adapterBoundary().normX = 0.25;
    a.adapterBoundary().viewY = 12;
    const size_t toolsBefore = rig.tools->tools.size();
    const auto clone = cloneAs<BookAdapter>(a);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->bookPanel(), nullptr);
    EXPECT_EQ(clone->book(), rig.book.get());
    EXPECT_DOUBLE_EQ(clone->transform().zoom, 1.7);
    EXPECT_NE(&clone->transform(), &a.transform());
    EXPECT_DOUBLE_EQ(clone->adapterBoundary().normX, 0.25);
    EXPECT_DOUBLE_EQ(clone->adapterBoundary().viewY, 12.0);
    ASSERT_EQ(rig.tools->tools.size(), toolsBefore + 1);
    EXPECT_EQ(clone->tool(), rig.tools->tools.back());
    EXPECT_EQ(rig.tools->tools.back()->adapter, clone.get());
    auto* view = dynamic_cast<PageView*>(clone->view());
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view, rig.adapter(3).view());
    EXPECT_EQ(view->adapter(), clone.get());
    EXPECT_EQ(view->parent(), clone.get());
    EXPECT_EQ(view->rows(), 2);
    EXPECT_EQ(view->columns(), 2);
    EXPECT_EQ(view->viewType(), 3);
    // The grid is copied but the frames are not.
    EXPECT_EQ(view->children()->count(), 0);
}

} // namespace
} // namespace varnel::testing

namespace varnel::testing {
namespace {

// Fragments are looked for instead of the whole text, so the printed numbers are left open; the
// order is checked by the first FORM standing before the first Viewport.
TEST(AdapterTest, PrintsTheViewTheOffsetsAndTheViewport)
{
    ViewRig rig;
    BookAdapter& a = rig.show(1);
    a.xValueNew(3);
    TabbedStream s;
    a.printLine(s);
    const QString text = s.toString();
    for (const char* part : { "[Page View FORM][", "[Page View DISP][", "Scroll X = ", " - Scroll Y = ", " - Tran: ",
             "[Viewport DISP][" })
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << " in " << text.toStdString();
    EXPECT_LT(text.indexOf(QLatin1String("FORM")), text.indexOf(QLatin1String("Viewport")));
}

} // namespace
} // namespace varnel::testing
