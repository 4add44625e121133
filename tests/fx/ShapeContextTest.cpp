/*
 * Checks that FX_GraphicContextShape turns drawing calls into QGraphicsScene items under one root
 * rectangle, instead of painting pixels. Most tests make a few calls on a fresh context and read
 * back the items' geometry, brushes and pens. The context also carries state from call to call,
 * namely the transform stack, the current colours, the collected path points and the clips, and
 * the tests check how the calls change it. The text test first lays out a chain, because
 * drawString needs a token from it.
 */
#include "FxCells.h"
#include "PaintSupport.h"

#include "FX_GraphicContextShape.h"
#include "VnlFxImage.h"

#include "doc/CoreImage.h"
#include "doc/Path.h"
#include "geom/PathBoundary.h"
#include "geom/PathSegments.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// The low alpha of 30 shows whether a call uses the colour's own alpha: the expected fills are 255
// or follow the opacity argument, never 30.
const VnlColor faintRed(255, 0, 0, 30);
const VnlColor blue(0, 0, 255, 255);

class Shapes : public ::testing::Test {
protected:
    // Returns the root's single child as an Item. A wrong count records a failure and gives null,
    // and a child of another type gives null as well, so callers assert on the result before using
    // it.
    template <class Item>
    Item* only() const
    {
        const auto children = gc.root()->childItems();
        EXPECT_EQ(children.size(), 1);
        return children.size() == 1 ? dynamic_cast<Item*>(children.first()) : nullptr;
    }

    // Declared before gc, like the scene, because gc is built from both; members are destroyed in
    // reverse order, so gc also goes first.
    std::shared_ptr<Transform> tran = unitTransform();
    QGraphicsScene scene;
    FX_GraphicContextShape gc { *tran, 1, scene };
};

TEST_F(Shapes, TheRootIsAPenlessClippingRectangleInTheScene)
{
    ASSERT_EQ(scene.items().size(), 1);
    EXPECT_EQ(scene.items().first(), gc.root());
    EXPECT_EQ(gc.root()->pen().style(), Qt::NoPen);
    EXPECT_TRUE(gc.root()->flags() & QGraphicsItem::ItemClipsChildrenToShape);
    // The size the root has while no clip is pushed; getClipBounds still reports null then, not
    // this rectangle.
    EXPECT_EQ(gc.root()->rect(), QRectF(0, 0, 40000, 40000));
    EXPECT_EQ(gc.getClipBounds(), nullptr);
}

TEST_F(Shapes, RectanglesAreTakenAsGivenAndFilledOpaqueOrAtAPartsOpacity)
{
    gc.stack().translate(QStringLiteral("Page"), 100, 100); // not applied to rectangles
    gc.fillRect(RectDouble(10.5, 20.25, 30.5, 25.25), faintRed);
    auto* item = only<QGraphicsRectItem>();
    ASSERT_NE(item, nullptr);
    // RectDouble takes two corners while QRectF takes a size: 30.5 - 10.5 = 20 wide and 25.25 -
    // 20.25 = 5 high.
    EXPECT_EQ(item->rect(), QRectF(10.5, 20.25, 20, 5));
    EXPECT_EQ(item->brush().color(), QColor(255, 0, 0, 255));
    EXPECT_EQ(item->pen().style(), Qt::NoPen);
    EXPECT_EQ(gc.fillColor(), QColor(255, 0, 0, 255));
    // A part's fill takes its opacity, not the colour's alpha byte.
    gc.fillRectOpacity(RectDouble(1, 2, 3, 4), faintRed, 0.5);
    // A negative opacity ends as alpha 0, and the item is still added.
    gc.fillRectDispOpacity(RectDouble(1, 2, 3, 4), faintRed, -55.0);
    // Siblings come in stacking order, here the order of drawing, so index 1 is the half-opaque
    // fill and index 2 the transparent one.
    const auto items = gc.root()->childItems();
    ASSERT_EQ(items.size(), 3);
    auto* half = dynamic_cast<QGraphicsRectItem*>(items[1]);
    auto* none = dynamic_cast<QGraphicsRectItem*>(items[2]);
    ASSERT_TRUE(half && none);
    EXPECT_EQ(half->rect(), QRectF(1, 2, 2, 2));
    EXPECT_NEAR(half->brush().color().alphaF(), 0.5, 0.01);
    EXPECT_EQ(none->brush().color().alpha(), 0);
}

TEST_F(Shapes, LinesAreMappedAndSetTheFillColour)
{
    gc.stack().translate(QStringLiteral("Page"), 5, 7);
    gc.drawLine(3.0, RectDouble(1, 2, 11, 12), blue);
    auto* item = only<QGraphicsLineItem>();
    ASSERT_NE(item, nullptr);
    // Both ends are moved by the translation (5, 7): (1, 2) becomes (6, 9) and (11, 12) becomes
    // (16, 19).
    EXPECT_EQ(item->line(), QLineF(6, 9, 16, 19));
    EXPECT_EQ(gc.fillColor(), QColor(0, 0, 255));
}

TEST_F(Shapes, EllipsesAreCentredOnTheRectangleWithItsColoursKept)
{
    // The first colour becomes the fill, made opaque, and the second the stroke.
    gc.printEllipse(0.0, RectDouble(10, 20, 50, 30), faintRed, blue, 0.0, 0.0);
    auto* item = only<QGraphicsEllipseItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->rect(), QRectF(10, 20, 40, 10));
    EXPECT_EQ(gc.strokeColor(), QColor(0, 0, 255));
    EXPECT_EQ(gc.fillColor(), QColor(255, 0, 0, 255));
}

TEST_F(Shapes, ImagesAreFittedKeepingTheirProportions)
{
    QImage pixels(20, 10, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    const auto part = CoreImage::brandNew(std::make_shared<VnlFxImage>(pixels), 0, 0, 1, 1);
    gc.drawImage(*part, RectDouble(5, 6, 105, 206));
    auto* item = only<QGraphicsPixmapItem>();
    ASSERT_NE(item, nullptr);
    // The smaller factor wins, so the picture covers 100 x 50 of the 100 x 200 area and stays at
    // its top left corner rather than being centred.
    EXPECT_EQ(item->pos(), QPointF(5, 6));
    EXPECT_DOUBLE_EQ(item->scale(), 5.0); // width 100 / 20; the height would allow 20
}

TEST_F(Shapes, TheOperationsWithoutAShapeAddNothing)
{
    gc.drawBezierDev(blue, 0, 0, 1, 1, 2, 2, 3, 3);
    gc.drawGuides(1, RectDouble(0, 0, 10, 10), RectDouble(1, 1, 9, 9), blue);
    gc.drawLineDev(1, RectDouble(0, 0, 10, 10), blue);
    gc.drawQuadDev(0, 0, 1, 1, 2, 2);
    gc.drawRectFrameDisp(2, RectDouble(0, 0, 10, 10), blue);
    gc.setPartRotation(Matrix::make(QStringLiteral("Part"), 0, 1, -1, 0, 0, 0));
    gc.popPartRotation();
    gc.startNewPath(nullptr);
    gc.moveTo(0, 0);
    gc.lineTo(5, 5);
    // Even a path that was begun and printed adds no child to the root; the painted path is
    // reached through currentPath() instead.
    gc.printPath(1.0, faintRed, 1.0, blue, 1.0);
    EXPECT_TRUE(gc.root()->childItems().isEmpty());
    EXPECT_EQ(gc.rotationMatrix(), Matrix::identity());
}

TEST_F(Shapes, PrintPathPaintsThePathItemEvenOdd)
{
    gc.stack().translate(QStringLiteral("Page"), 0.5, 0.5);
    gc.startNewPath(nullptr);
    gc.moveTo(10.9, 10.9);
    gc.lineTo(20, 10);
    gc.quadTo(25, 15, 20, 20);
    gc.closePath();
    gc.printPath(1.0, faintRed, 1.0, blue, 1.0);
    QGraphicsPathItem* path = gc.currentPath();
    EXPECT_EQ(path->brush().color(), QColor(255, 0, 0, 255));
    EXPECT_EQ(path->pen().color(), QColor(0, 0, 255));
    EXPECT_EQ(path->path().fillRule(), Qt::OddEvenFill);
    // The translation comes before the truncation: 10.9 + 0.5 = 11.4 gives 11. The collected
    // points below keep the untranslated 10.9.
    EXPECT_EQ(path->path().elementAt(0), QPointF(11, 11)); // 11.4, truncated
    EXPECT_EQ(gc.pointCount(), 2); // moves and lines only
    EXPECT_EQ(gc.pathPoints(), (std::vector<double> { 10.9, 10.9, 20, 10 }));
}

// A path of two subpaths: a closed triangle (move, two lines, close) and an open line.
std::shared_ptr<Path> twoSubpaths()
{
    auto path = Path::brandNew();
    path->startNewSubpath();
    path->appendSegment(MoveSegment::make(0, 0));
    path->appendSegment(LineSegment::make(10, 0));
    path->appendSegment(LineSegment::make(10, 10));
    path->closeSubpath();
    path->startNewSubpath();
    path->appendSegment(MoveSegment::make(20, 20));
    path->appendSegment(LineSegment::make(30, 25));
    return path;
}

TEST_F(Shapes, TheFirstSubpathSizesThePointsButEveryPointIsKept)
{
    const auto path = twoSubpaths();
    gc.startNewPath(path.get());
    // The first subpath has a move, two lines and a close, so 4 - 1 = 3 points of two doubles each
    // make 6. The second subpath is not counted here.
    EXPECT_EQ(gc.pathPoints().size(), 6u); // four segments, one fewer for the close
    // Five points need 10 doubles, more than the 6 set aside, so the list must grow while the
    // segments are appended. The close adds no point.
    path->pathBoundary()->appendSegments(gc);
    EXPECT_EQ(gc.pointCount(), 5);
    EXPECT_EQ(gc.pathPoints(), (std::vector<double> { 0, 0, 10, 0, 10, 10, 20, 20, 30, 25 }));

    const auto open = Path::brandNewLineSegment(1, 2, 3, 4);
    gc.startNewPath(open.get());
    // Starting a path resets the count while the list already has its size, so the count, not the
    // size, tells how many points have been added.
    EXPECT_EQ(gc.pointCount(), 0);
    EXPECT_EQ(gc.pathPoints().size(), 4u); // room for both points of the open subpath
    gc.startNewPath(Path::brandNew().get());
    EXPECT_TRUE(gc.pathPoints().empty());
}

TEST_F(Shapes, PopClipRestoresTheEnclosingClip)
{
    gc.pushClip(QStringLiteral("A"), RectDouble::make(10, 10, 60, 60));
    gc.pushClip(QStringLiteral("B"), RectDouble::make(40, 40, 90, 90));
    // The root takes the inner clip as given. An intersection with the first clip would span only
    // 40..60, a 20 x 20 rectangle.
    EXPECT_EQ(gc.root()->rect(), QRectF(40, 40, 50, 50));
    gc.popClip();
    EXPECT_EQ(gc.getClipBounds()->rectString(), RectDouble(10, 10, 60, 60).rectString());
    EXPECT_EQ(gc.root()->rect(), QRectF(10, 10, 50, 50));
    gc.popClip();
    EXPECT_EQ(gc.root()->rect(), QRectF(0, 0, 40000, 40000));
    gc.popClip(); // nothing pushed: changes nothing
    EXPECT_EQ(gc.root()->rect(), QRectF(0, 0, 40000, 40000));
}

// --- text ---

class ShapeText : public PackagedFaces {
protected:
    // The chain is laid out with the fixture's faces, so it is released before the base class
    // tears down; left to the destructor, it would outlive that step.
    void TearDown() override
    {
        chain.reset();
        PackagedFaces::TearDown();
    }
    std::unique_ptr<FxChain> chain;
};

TEST_F(ShapeText, EachCharacterIsAGlyphItemAtItsFittedPosition)
{
    chain = std::make_unique<FxChain>(1, 300, 100);
    chain->style(sizedStyle(20));
    appendText(*chain, QStringLiteral("Ab"));
    // Must follow the style and the text, as the token fetched next comes from the finished
    // layout.
    chain->reflow();
    VisibleToken* token = chain->first().nextVisToken();
    ASSERT_NE(token, nullptr);

    const auto tran = unitTransform();
    QGraphicsScene scene;
    FX_GraphicContextShape gc(*tran, 1, scene);
    // This context offers no glyph positions to callers, yet drawString places both glyphs itself.
    EXPECT_TRUE(gc.grphyPositions(40, *token).empty());
    gc.drawString(QStringLiteral("Ab"), RectDouble(10, 5, 50, 30), *token, blue, 99.0);
    const auto children = gc.root()->childItems();
    ASSERT_EQ(children.size(), 2);
    auto* a = dynamic_cast<FX_GlyphItem*>(children[0]);
    auto* b = dynamic_cast<FX_GlyphItem*>(children[1]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->character(), QStringLiteral("A"));
    EXPECT_EQ(b->character(), QStringLiteral("b"));
    // The cell has no frame line; the baseline is the font size below the top.
    EXPECT_EQ(a->origin(), QPointF(10, 25));
    // Only bounded by the rectangle's sides, because the exact advance of the first glyph depends
    // on the font.
    EXPECT_GT(b->origin().x(), 10);
    EXPECT_LT(b->origin().x(), 50);
    EXPECT_EQ(a->color(), QColor(0, 0, 255));
    EXPECT_TRUE(a->font().isValid());
    EXPECT_FALSE(a->boundingRect().isEmpty());
}

} // namespace
} // namespace varnel::testing
