#include "CanvasRig.h"
#include "PaintSupport.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

constexpr Rgb fill { 200, 30, 30 };

// One page in the one-page view of a 1000 x 800 canvas, with the book selection as the default
// state, holding one filled rectangle.
TEST(SelectDrag, AnOutlinePressDragsTheRectangleAndUndoPutsItBack)
{
    BookShape shape;
    shape.pages = 1;
    shape.width = 400;
    shape.height = 300;
    shape.view = 1;
    auto book = makeViewBook(shape);
    auto page = book->pageFrameAt(0);
    auto rect = RectPart::brandNew(40, 40, 140, 100);
    rect->graphStyle(GraphStyle::newGraphStyle(VnlColor(200, 30, 30, 255), VnlColor(0, 0, 0, 255), 1.0, 1.0));
    page->add(rect);
    CanvasRig rig(book, 1, [](Journal& j) { return std::make_shared<BookStates>(j); });
    FX_VnlCanvas& canvas = rig.canvas;
    auto disp = [&](double x, double y) { return CanvasRig::disp(*page, x, y); };
    const QImage& image = canvas.backingImage();
    const QPoint oldCentre = disp(90, 70).toPoint();
    const QPoint newCentre = disp(90 + 60, 70 + 40).toPoint();
    ASSERT_EQ(at(image, oldCentre.x(), oldCentre.y()), fill);
    ASSERT_NE(at(image, newCentre.x(), newCentre.y()), fill);

    // A press on the left outline, a move, a release.
    const QPointF onOutline = disp(38, 70);
    send(canvas, QEvent::MouseButtonPress, onOutline, 1000);
    send(canvas, QEvent::MouseMove, onOutline + QPointF(30, 20), 1020);
    send(canvas, QEvent::MouseMove, onOutline + QPointF(60, 40), 1040);
    send(canvas, QEvent::MouseButtonRelease, onOutline + QPointF(60, 40), 1060);
    Tool& tool = rig.tool();
    EXPECT_EQ(tool.current()->shortName(), QStringLiteral("Marquee"));
    EXPECT_EQ(rect->rect()->rectString(), RectDouble(100, 80, 200, 140).rectString());
    EXPECT_EQ(at(image, newCentre.x(), newCentre.y()), fill);
    EXPECT_NE(at(image, oldCentre.x(), oldCentre.y()), fill);
    keepIfFailed(image, QStringLiteral("select-drag-moved"));
    image.save(paintedImagePath(QStringLiteral("select-drag-moved")));

    tool.undoAction();
    EXPECT_EQ(rect->rect()->rectString(), RectDouble(40, 40, 140, 100).rectString());
    EXPECT_EQ(at(image, oldCentre.x(), oldCentre.y()), fill);
    EXPECT_NE(at(image, newCentre.x(), newCentre.y()), fill);
    EXPECT_EQ(tool.current()->shortName(), QStringLiteral("Marquee"));
    tool.undoAction();
    EXPECT_EQ(tool.current(), tool.defaultTip().get());
    EXPECT_EQ(tool.current()->shortName(), QStringLiteral("BookSelection"));
    keepIfFailed(image, QStringLiteral("select-drag-undone"));
}

} // namespace
} // namespace varnel::testing
