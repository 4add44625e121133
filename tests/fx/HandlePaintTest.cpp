#include "PaintSupport.h"
#include "select/PartSelFixtures.h"

#include "FX_GraphicContext.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// The handles of a primary rectangle (one corner current), of a path and of the group frame
// around both, painted on the canvas as the tool paints them.
TEST(HandlePaint, TheSquaresShowTheirRolesOnTheCanvas)
{
    SelRig rig(1, 1);
    const auto rect = rectPart(60, 60, 160, 120);
    const auto path = pathThrough({ { 220, 80 }, { 300, 160 } });
    rig.page(0)->add(rect);
    rig.page(0)->add(path);
    const auto primary = rig.select(rect);
    const auto other = rig.select(path);
    rig.tool().execChangeTipOperation(primary->topLeft()->sharedTip());

    QImage image = whiteImage(1000, 800);
    {
        FX_GraphicContext gc(*rig.adapter().tranDisp(), 1, image);
        rig.tool().paint(gc, RectDouble(0, 0, 1000, 800));
    }
    image.save(paintedImagePath(QStringLiteral("handles")));

    auto centre = [](const PointSelection& h) {
        const Press c = centreOf(h);
        return QPoint(int(c.x), int(c.y));
    };
    auto edge = [](const PointSelection& h) {
        const auto r = h.rect();
        return QPoint(int(r->x()), int((r->y() + r->y2()) / 2));
    };
    const Rgb magenta { 255, 0, 255 }, blue { 0, 0, 255 }, green { 0, 255, 0 }, purple { 160, 32, 240 };
    // The current corner is filled; the primary's other squares are outlines.
    EXPECT_EQ(at(image, centre(*primary->topLeft()).x(), centre(*primary->topLeft()).y()), magenta);
    EXPECT_EQ(at(image, edge(*primary->bottomRight()).x(), edge(*primary->bottomRight()).y()), magenta);
    EXPECT_EQ(at(image, centre(*primary->bottomRight()).x(), centre(*primary->bottomRight()).y()), white);
    EXPECT_EQ(at(image, edge(*other->midLeft()).x(), edge(*other->midLeft()).y()), blue);
    EXPECT_EQ(at(image, edge(*other->handles()[9]).x(), edge(*other->handles()[9]).y()), purple);
    // The group frame's squares: green, two pixels wide.
    TransientGroupSel& gs = *rig.marquee().groupSelection();
    const QPoint g = edge(*gs.bottomRight());
    EXPECT_EQ(at(image, g.x(), g.y()), green);
    EXPECT_EQ(countOf(image, QRect(g.x() - 3, g.y(), 7, 1), green), 2);
    keepIfFailed(image, QStringLiteral("handles-failed"));
}

} // namespace
} // namespace varnel::testing
