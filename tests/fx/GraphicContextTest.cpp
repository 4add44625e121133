/*
 * Paints onto small images through FX_GraphicContext and checks single pixels and pixel counts,
 * which pins down rounding, clipping, opacity and stroke rules. A context paints on the image it
 * was given, and its painter has to end before the pixels are read, so tests draw first and then
 * call painted() or leave the block that holds the context. Comparing a colour's count over the
 * whole image with its count in one area proves that nothing was painted elsewhere. Contexts over
 * a null image cover the decisions and stacks that need no pixels.
 */
#include "PaintSupport.h"

#include "FX_GraphicContext.h"
#include "VnlFxImage.h"

#include "base/Loggers.h"
#include "doc/CoreImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace varnel::testing {
namespace {

const VnlColor black(0, 0, 0, 255);
const VnlColor red(255, 0, 0, 255);
const VnlColor blue(0, 0, 255, 255);
constexpr Rgb redPx { 255, 0, 0 };
constexpr Rgb bluePx { 0, 0, 255 };
constexpr Rgb guidePx { 255, 190, 190 };
const double nan = std::numeric_limits<double>::quiet_NaN();

// A 100 × 100 white image and a context over it at unit scale.
class Painting : public ::testing::Test {
protected:
    void TearDown() override { keepIfFailed(image, QString::fromStdString(
        ::testing::UnitTest::GetInstance()->current_test_info()->name())); }

    // Ends the painter, so the pixels can be read.
    const QImage& painted()
    {
        // Leaves gc null, so a test cannot draw any more once it has called this.
        gc.reset();
        return image;
    }

    std::shared_ptr<Transform> tran = unitTransform();
    QImage image = whiteImage(100, 100);
    // Declared last because it is built from the two members above. Members are destroyed in
    // reverse order, so the painter ends before its image goes away.
    std::unique_ptr<FX_GraphicContext> gc = std::make_unique<FX_GraphicContext>(*tran, 1, image);
};

// Captures what the console logger writes while it lives.
class ConsoleCapture {
public:
    ConsoleCapture() { AbsLogger::consoleLogger().setStream(&text); }
    // Points the logger back at standard output before the captured stream is destroyed; otherwise
    // it would keep a dangling pointer.
    ~ConsoleCapture() { AbsLogger::consoleLogger().setStream(&std::cout); }
    std::string str() const { return text.str(); }

private:
    std::ostringstream text;
};

// Adds the closed square from (a, a) to (b, b) to the path being built.
void square(AbsGraphicContext& gc, double a, double b)
{
    // The corners run the same way round on each call, which the even-odd test relies on.
    gc.moveTo(a, a);
    gc.lineTo(b, a);
    gc.lineTo(b, b);
    gc.lineTo(a, b);
    gc.closePath();
}

// --- the stroke decision ---

struct StrokeCase {
    double width; // display width (form width at unit scale)
    VnlColor color;
    VnlColor expected;
    double expectedWidth;
};

class StrokeDecision : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(StrokeDecision, KeepsWideLinesAndFadesThinOnesOneUnitWide)
{
    const auto& c = GetParam();
    const auto tran = unitTransform();
    QImage none;
    FX_GraphicContext gc(*tran, 1, none);
    // The last argument, 3.0, is the line width to hand back when the display width is at least 1.
    // Thinner lines get 1.0 instead, and their thinness moves into the colour.
    const auto decision = gc.setLineColorAndWidth(c.width, c.color, 3.0);
    ASSERT_TRUE(decision.has_value());
    EXPECT_EQ(decision->color.argb(), c.expected.argb()) << "width " << c.width;
    EXPECT_EQ(decision->lineWidth, c.expectedWidth);
}

INSTANTIATE_TEST_SUITE_P(Widths, StrokeDecision, ::testing::Values(
    StrokeCase{1.0, VnlColor(10, 20, 30, 255), VnlColor(10, 20, 30, 255), 3.0},
    StrokeCase{2.5, VnlColor(10, 20, 30, 7), VnlColor(10, 20, 30, 7), 3.0},
    StrokeCase{0.999, black, black, 1.0},
    StrokeCase{0.999, VnlColor(100, 0, 250, 255), VnlColor(100, 0, 250, 255), 1.0},
    StrokeCase{0.5, black, VnlColor(127, 127, 127, 255), 1.0},
    StrokeCase{0.25, black, VnlColor(191, 191, 191, 255), 1.0},
    StrokeCase{0.25, VnlColor(100, 255, 0, 40), VnlColor(216, 255, 191, 255), 1.0},
    StrokeCase{0.0, black, VnlColor(255, 255, 255, 255), 1.0}));

TEST(StrokeDecisionNaN, LogsItsConsoleLineAndDecidesNothing)
{
    const auto tran = unitTransform();
    QImage none;
    FX_GraphicContext gc(*tran, 1, none);
    ConsoleCapture console;
    // NaN is neither at least 1 nor below it, so no stroke is decided and the caller gets an empty
    // optional.
    EXPECT_FALSE(gc.setLineColorAndWidth(nan, black, 1.0).has_value());
    EXPECT_EQ(console.str(), "GraphicContext: setLineColorAndWidthDev");
}

TEST_F(Painting, AThinBlackLineIsOneRowOfGrey)
{
    gc->startNewPath(nullptr);
    gc->moveTo(10, 50);
    gc->lineTo(90, 50);
    // Fill opacity 0 leaves just the stroke. Its width of 0.25 turns black into 255 * 0.75 =
    // 191.25, hence the grey 191 in one full row.
    gc->printPath(0.0, red, 0.25, black, 1.0);
    const QImage& img = painted();
    EXPECT_EQ(at(img, 50, 50), (Rgb { 191, 191, 191 }));
    EXPECT_EQ(at(img, 50, 49), white);
    EXPECT_EQ(at(img, 50, 51), white);
    EXPECT_EQ(countOf(img, QRect(0, 0, 100, 100), Rgb { 191, 191, 191 }), countOf(img, QRect(0, 50, 100, 1), Rgb { 191, 191, 191 }));
}

TEST_F(Painting, ANaNStrokeWidthStillFills)
{
    ConsoleCapture console;
    gc->startNewPath(nullptr);
    square(*gc, 10, 60);
    gc->printPath(1.0, red, nan, blue, 1.0);
    const QImage& img = painted();
    EXPECT_EQ(console.str(), "GraphicContext: setLineColorAndWidthDev");
    EXPECT_EQ(at(img, 30, 30), redPx);
    // The stroke is dropped as a whole; it is not replaced by a default width.
    EXPECT_EQ(countOf(img, QRect(0, 0, 100, 100), bluePx), 0);
}

// --- snapping ---

TEST_F(Painting, RectanglesSnapTheirEdgesHalvesUp)
{
    // 10.5 goes up to 11 and 20.4 down to 20, so pixels 11 to 19 are filled, nine each way.
    gc->fillRectDisp(RectDouble(10.5, 10.5, 20.4, 20.4), red);
    // The left edge -0.5 goes up to 0, which fills columns 0 to 2.
    gc->fillRectDisp(RectDouble(-0.5, 40, 3, 42), blue);
    const QImage& img = painted();
    EXPECT_EQ(at(img, 10, 15), white);
    EXPECT_EQ(at(img, 11, 15), redPx);
    EXPECT_EQ(at(img, 19, 15), redPx);
    EXPECT_EQ(at(img, 20, 15), white);
    EXPECT_EQ(countOf(img, QRect(0, 0, 40, 40), redPx), 9 * 9);
    EXPECT_EQ(at(img, 0, 41), bluePx);
    EXPECT_EQ(at(img, 2, 41), bluePx);
    EXPECT_EQ(at(img, 3, 41), white);
}

TEST(HighDpi, TheImagesRatioScalesDisplayUnitsToDevicePixels)
{
    const auto tran = unitTransform();
    QImage image = whiteImage(100, 100);
    image.setDevicePixelRatio(2.0);
    {
        FX_GraphicContext gc(*tran, 1, image);
        gc.fillRectDisp(RectDouble(10.5, 10.5, 20.4, 20.4), red); // display 11 to 20
        gc.drawLineDev(1.0, RectDouble(0, 30, 40, 30), blue);
    }
    EXPECT_EQ(at(image, 21, 30), white);
    // Snapping happens in display units and the ratio is applied after it: 11 to 20 becomes device
    // columns 22 to 39. Snapping in device pixels would have started at 21.
    EXPECT_EQ(at(image, 22, 30), redPx);
    EXPECT_EQ(at(image, 39, 30), redPx);
    EXPECT_EQ(at(image, 40, 30), white);
    EXPECT_EQ(countOf(image, QRect(10, 0, 1, 100), bluePx), 2); // one display unit: two device rows
    keepIfFailed(image, QStringLiteral("high-dpi"));
}

TEST_F(Painting, FormRectanglesAreMappedThroughTheStackBeforeSnapping)
{
    gc->stack().translate(QStringLiteral("Page"), 5.25, 5.0);
    gc->fillRect(RectDouble(5, 5, 15, 15), red); // display 10.25 .. 20.25: pixels 10 to 19
    const QImage& img = painted();
    EXPECT_EQ(at(img, 10, 10), redPx);
    EXPECT_EQ(at(img, 19, 19), redPx);
    EXPECT_EQ(at(img, 20, 15), white);
    EXPECT_EQ(at(img, 9, 15), white);
}

TEST_F(Painting, PathPointsAreTruncatedNotSnapped)
{
    gc->startNewPath(nullptr);
    // 10.9 and 30.9 are cut to 10 and 30, which fills pixels 10 to 29. Rounding would have given
    // 11 and 31. The stroke opacity of 0 below keeps the outline from hiding the edges.
    square(*gc, 10.9, 30.9);
    gc->printPath(1.0, red, 1.0, black, 0.0);
    const QImage& img = painted();
    EXPECT_EQ(at(img, 10, 20), redPx);
    EXPECT_EQ(at(img, 9, 20), white);
    EXPECT_EQ(at(img, 29, 29), redPx);
    EXPECT_EQ(at(img, 30, 20), white);
}

TEST_F(Painting, PathsFillEvenOddLeavingTheHole)
{
    gc->startNewPath(nullptr);
    square(*gc, 10, 60);
    square(*gc, 25, 45); // the same direction: a non-zero fill would close the hole
    gc->printPath(1.0, red, 1.0, black, 0.0);
    const QImage& img = painted();
    EXPECT_EQ(at(img, 15, 15), redPx);
    // This point lies inside both squares, and an even number of crossings means outside.
    EXPECT_EQ(at(img, 35, 35), white);
}

// Within 2 of each channel: the painter rounds a blend either way.
bool near(Rgb a, Rgb b)
{
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

TEST_F(Painting, ColoursPaintOpaqueAndPartFillsAtTheirOpacity)
{
    // With alpha 10 a blended red would be almost white, so full red at the sample points proves
    // that the alpha byte was ignored.
    const VnlColor faint(255, 0, 0, 10);
    gc->fillRectDisp(RectDouble(0, 0, 10, 10), faint);
    gc->fillRect(RectDouble(10, 0, 20, 10), faint);
    gc->drawLineDev(1.0, RectDouble(0, 20, 50, 20), faint);
    gc->drawLine(1.0, RectDouble(0, 25, 50, 25), faint);
    // The fill opacity is the first argument: 0.1 of red over white leaves 255 * 0.9 = 229.5 in
    // green and blue. The outline has its own opacity, 1.0.
    gc->printEllipse(0.1, RectDouble(40, 40, 80, 80), faint, faint, 1.0, 1.0);
    gc->drawRectFrameDisp(2.0, RectDouble(10, 85, 30, 95), faint);
    // All four points lie on y = 30, so the curve is a straight line and its pixels are easy to
    // predict.
    gc->drawBezierDev(faint, 0, 30, 10, 30, 20, 30, 30, 30);
    // A part's fill lies over what is below at its opacity, kept within 0 to 1; the alpha byte
    // plays no part.
    gc->fillRectDisp(RectDouble(60, 0, 100, 15), blue);
    gc->fillRectDispOpacity(RectDouble(60, 0, 80, 15), faint, 0.5);
    // 1.5 is cut to 1, so the blue below is covered completely.
    gc->fillRectOpacity(RectDouble(80, 0, 100, 15), faint, 1.5);
    gc->fillRectDisp(RectDouble(85, 85, 100, 100), blue);
    // Zero, NaN and a negative opacity must each leave the blue as it was. NaN has to end up as 0,
    // not as 1.
    gc->fillRectDispOpacity(RectDouble(85, 85, 100, 100), red, 0.0);
    gc->fillRectDispOpacity(RectDouble(85, 85, 100, 100), red, nan);
    gc->fillRectDispOpacity(RectDouble(85, 85, 100, 100), red, -55.0);
    gc->startNewPath(nullptr);
    gc->moveTo(85, 40);
    gc->lineTo(99, 40);
    gc->lineTo(99, 70);
    gc->lineTo(85, 70);
    gc->closePath();
    gc->printPath(0.25, red, 1.0, black, 0.0);
    const QImage& img = painted();
    for (const auto& [x, y] : { std::pair { 5, 5 }, { 15, 5 }, { 25, 20 }, { 25, 25 }, { 20, 85 }, { 15, 30 }, { 90, 5 } })
        EXPECT_EQ(at(img, x, y), redPx) << x << ", " << y;
    // Counted in a small window around the leftmost point (40, 60), because the exact outline
    // pixels depend on the rasteriser.
    EXPECT_GT(countOf(img, QRect(38, 58, 4, 5), redPx), 0); // the ellipse's outline
    EXPECT_TRUE(near(at(img, 60, 60), Rgb { 255, 230, 230 })) << ::testing::PrintToString(at(img, 60, 60));
    EXPECT_TRUE(near(at(img, 70, 5), Rgb { 128, 0, 127 })) << ::testing::PrintToString(at(img, 70, 5));
    EXPECT_EQ(at(img, 92, 92), bluePx);
    EXPECT_TRUE(near(at(img, 92, 55), Rgb { 255, 191, 191 })) << ::testing::PrintToString(at(img, 92, 55));
}

TEST_F(Painting, LinesGoBetweenTheSnappedEndPointsOneRowThick)
{
    gc->stack().translate(QStringLiteral("Page"), 0.0, 0.4);
    gc->drawLine(1.0, RectDouble(10, 20, 80, 20), blue); // display y 20.4 snaps to 20
    const QImage& img = painted();
    EXPECT_EQ(at(img, 10, 20), bluePx);
    EXPECT_EQ(at(img, 80, 20), bluePx);
    // Equal counts mean that all the blue lies in row 20, with nothing spilled into the rows
    // beside it.
    EXPECT_EQ(countOf(img, QRect(0, 0, 100, 100), bluePx), countOf(img, QRect(0, 20, 100, 1), bluePx));
}

// --- clips and rotations ---

TEST_F(Painting, NestedClipsIntersectAndPopBack)
{
    gc->pushClip(QStringLiteral("A"), RectDouble::make(10, 10, 60, 60));
    gc->pushClip(QStringLiteral("B"), RectDouble::make(40, 40, 90, 90));
    // The clips overlap from 40 to 60 on both axes, so 20 by 20 pixels turn red.
    gc->fillRectDisp(RectDouble(0, 0, 100, 100), red);
    gc->popClip();
    // The bounds keep reporting the popped rectangle while clipSet is already false. Painting
    // itself is limited by clip A again, as the next fill shows.
    EXPECT_EQ(gc->getClipBounds()->rectString(), RectDouble(40, 40, 90, 90).rectString());
    EXPECT_FALSE(gc->clipSet());
    // Clip A starts at 10, so only 10 to 30 of this rectangle appears, again 20 by 20 pixels.
    gc->fillRectDisp(RectDouble(0, 0, 30, 30), blue);
    gc->popClip();
    gc->popClip(); // nothing pushed: changes nothing
    EXPECT_EQ(gc->clipStack().depth, 0);
    // This corner lies outside both clips and is filled only if they are really gone.
    gc->fillRectDisp(RectDouble(95, 95, 100, 100), blue);
    const QImage& img = painted();
    EXPECT_EQ(countOf(img, QRect(0, 0, 100, 100), redPx), 20 * 20);
    EXPECT_EQ(at(img, 40, 40), redPx);
    EXPECT_EQ(at(img, 59, 59), redPx);
    EXPECT_EQ(countOf(img, QRect(0, 0, 100, 100), bluePx), 20 * 20 + 5 * 5);
    EXPECT_EQ(at(img, 10, 10), bluePx);
}

TEST_F(Painting, ClipsFarBeyondTheCanvasOrInvertedKeepTheirArea)
{
    // Ten million is far past the canvas; the clip must neither wrap round nor vanish on
    // conversion to device coordinates.
    gc->pushClip(QStringLiteral("Wide"), RectDouble::make(-1e7, 10, 1e7, 20));
    // The swapped corners have to act as 5 to 60. Together with rows 10 to 20 of the wide clip,
    // that leaves 55 by 10 pixels.
    gc->pushClip(QStringLiteral("Inverted"), RectDouble::make(60, 60, 5, 5));
    gc->fillRectDisp(RectDouble(0, 0, 100, 100), red);
    gc->popClip();
    gc->popClip();
    const QImage& img = painted();
    EXPECT_EQ(countOf(img, QRect(0, 0, 100, 100), redPx), 55 * 10);
    EXPECT_EQ(at(img, 54, 15), redPx);
}

TEST_F(Painting, RotationsTurnTheCanvasAndPopBack)
{
    // A quarter turn about (50, 50): (x, y) -> (100 - y, x).
    gc->setPartRotation(Matrix::make(QStringLiteral("Part"), 0, 1, -1, 0, 100, 0));
    gc->fillRectDisp(RectDouble(60, 10, 90, 20), red); // lands on x 80..90, y 60..90
    gc->popPartRotation();
    EXPECT_EQ(gc->rotationMatrix(), Matrix::identity());
    gc->popPartRotation(); // nothing pushed: changes nothing
    gc->fillRectDisp(RectDouble(0, 0, 10, 10), blue);
    const QImage& img = painted();
    EXPECT_EQ(at(img, 85, 75), redPx);
    // This is where the rectangle would have landed without the turn.
    EXPECT_EQ(at(img, 75, 15), white);
    EXPECT_EQ(at(img, 5, 5), bluePx);
}

TEST_F(Painting, AClipPopBringsBackTheRotationOfItsPush)
{
    gc->pushClip(QStringLiteral("Page"), RectDouble::make(0, 0, 100, 100));
    gc->setPartRotation(Matrix::make(QStringLiteral("Part"), 0, 1, -1, 0, 100, 0));
    // The rotation was set after the push and is never popped by itself. Popping the clip goes
    // back to the state at the push, so the next rectangle lands at its own coordinates and not at
    // x 80 to 90.
    gc->popClip();
    gc->fillRectDisp(RectDouble(60, 10, 90, 20), red);
    const QImage& img = painted();
    EXPECT_EQ(at(img, 75, 15), redPx);
}

// --- ellipses, guides, frames and curves ---

TEST_F(Painting, AZeroWidthEllipseIsStrokedNotFilled)
{
    // The rectangle has no width, so there is no area to fill and the ellipse becomes an upright
    // line in the stroke colour. The second ellipse has stroke opacity 0 and shows the opposite
    // case, fill only.
    gc->printEllipse(1.0, RectDouble(20, 10, 20, 60), red, blue, 1.0, 1.0);
    gc->printEllipse(1.0, RectDouble(50, 10, 90, 60), red, blue, 1.0, 0.0);
    const QImage& img = painted();
    EXPECT_EQ(countOf(img, QRect(0, 0, 45, 100), redPx), 0);
    EXPECT_GT(countOf(img, QRect(19, 10, 3, 50), bluePx), 20);
    EXPECT_EQ(at(img, 70, 35), redPx);
}

TEST(Guides, BandsRunFarBeyondThePartAndTheRightOneStartsHigher)
{
    const auto tran = unitTransform();
    // Tall enough to show where both vertical bands end.
    QImage image = whiteImage(60, 8000);
    {
        FX_GraphicContext gc(*tran, 1, image);
        gc.drawGuides(1.0, RectDouble(20, 20, 40, 40), RectDouble(21, 21, 39, 39), black);
    }
    EXPECT_EQ(at(image, 0, 20), guidePx); // top band, from -100 across
    EXPECT_EQ(at(image, 59, 39), guidePx); // bottom band
    EXPECT_EQ(at(image, 30, 30), white);
    EXPECT_EQ(at(image, 20, 0), guidePx); // left band
    EXPECT_EQ(at(image, 39, 0), guidePx); // right band
    // The left band ends at -100 + 7920, the right one at -1000 + 7920.
    EXPECT_EQ(at(image, 20, 7000), guidePx);
    // Row 7000 lies between the two ends: the right band stops after row 6919, while the left one
    // runs on to 7819.
    EXPECT_EQ(at(image, 39, 7000), white);
    EXPECT_EQ(at(image, 39, 6919), guidePx);
    keepIfFailed(image, QStringLiteral("guides"));
}

TEST_F(Painting, GuidesOfANarrowPartFillItsOuterRectangle)
{
    // The inner rectangle is inverted, from 21 to 20, because the part is narrower than two bands.
    // Only the outer rectangle is painted then, 1 by 20 pixels, with no bands running beyond it.
    gc->drawGuides(1.0, RectDouble(20, 20, 21, 40), RectDouble(21, 21, 20, 39), black);
    const QImage& img = painted();
    EXPECT_EQ(countOf(img, QRect(0, 0, 100, 100), guidePx), 20);
    EXPECT_EQ(at(img, 20, 20), guidePx);
}

TEST_F(Painting, FrameBandsAreCentredOnTheEdges)
{
    // Half of the thickness of 4 lies on each side of an edge: the one at 20 covers pixels 18 to
    // 21, the one at 60 covers 58 to 61.
    gc->drawRectFrameDisp(4.0, RectDouble(20, 20, 60, 60), red);
    const QImage& img = painted();
    EXPECT_EQ(at(img, 18, 18), redPx);
    EXPECT_EQ(at(img, 21, 40), redPx);
    EXPECT_EQ(at(img, 61, 61), redPx);
    EXPECT_EQ(at(img, 17, 40), white);
    EXPECT_EQ(at(img, 22, 40), white);
    EXPECT_EQ(at(img, 40, 40), white);
}

TEST_F(Painting, QuadraticCurvesAreBlueAndOnePixelThick)
{
    gc->drawQuadDev(10, 80, 50, 0, 90, 80);
    const QImage& img = painted();
    // The curve is flat at its top, x = 50 and y = 40, so a one-pixel line touches that column
    // once.
    EXPECT_EQ(countOf(img, QRect(50, 0, 1, 100), bluePx), 1);
    // White and blue together make up every pixel, so the curve has no blended edge pixels.
    EXPECT_EQ(countOf(img, QRect(0, 0, 100, 100), white) + countOf(img, QRect(0, 0, 100, 100), bluePx), 100 * 100);
    // The curve spans 80 columns and is steeper than one pixel per column near its ends, so it
    // needs more than 80 pixels.
    EXPECT_GT(countOf(img, QRect(0, 0, 100, 100), bluePx), 80);
}

// --- images ---

TEST_F(Painting, ImagesAreScaledIntoTheSnappedRectangle)
{
    QImage pixels(2, 1, QImage::Format_ARGB32);
    pixels.setPixelColor(0, 0, Qt::red);
    pixels.setPixelColor(1, 0, Qt::blue);
    const auto part = CoreImage::brandNew(std::make_shared<VnlFxImage>(pixels), 0, 0, 10, 10);
    // 9.5 snaps to 10 and 50.4 to 50, so each source pixel is stretched over about 20 columns. The
    // colours are sampled near the outer ends, away from the middle, where smooth scaling could
    // mix them.
    gc->drawImage(*part, RectDouble(9.5, 20, 50.4, 30)); // pixels 10 to 49
    const QImage& img = painted();
    EXPECT_EQ(at(img, 9, 25), white);
    EXPECT_EQ(at(img, 12, 25), redPx);
    EXPECT_EQ(at(img, 47, 25), bluePx);
    EXPECT_EQ(at(img, 50, 25), white);
}

// --- state without pixels ---

TEST(NullImage, KeepsItsStacksAndPaintsNothing)
{
    const auto tran = unitTransform();
    QImage none;
    FX_GraphicContext gc(*tran, 1, none);
    EXPECT_TRUE(gc.isDisplayMode());
    EXPECT_NE(gc.toString().indexOf(QStringLiteral("GC Clip: NULL")), -1);
    gc.pushClip(QStringLiteral("A"), RectDouble::make(1, 2, 3, 4));
    // Drawing between the push and the pop must do nothing on a null image and leave the stacks
    // intact.
    gc.fillRectDisp(RectDouble(0, 0, 10, 10), red);
    gc.setPartRotation(Matrix::identity());
    gc.popPartRotation();
    gc.popClip();
    // The last clip's rectangle is still reported after its pop, as it is with a real image.
    EXPECT_EQ(gc.getClipBounds()->rectString(), RectDouble(1, 2, 3, 4).rectString());
    EXPECT_EQ(gc.wi(), 10);
}

} // namespace
} // namespace varnel::testing
