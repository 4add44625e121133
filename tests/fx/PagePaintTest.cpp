#include "FxCells.h"
#include "PaintSupport.h"

#include "FX_GraphicContext.h"
#include "VnlFxImage.h"

#include "common/StandInBlocks.h"
#include "doc/CoreImage.h"
#include "doc/CorePage.h"
#include "doc/Path.h"
#include "doc/TwoPoint.h"
#include "geom/PathSegments.h"
#include "style/GraphStyle.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace varnel::testing {
namespace {

constexpr Rgb grey210 { 210, 210, 210 };
constexpr Rgb steel { 70, 130, 180 };
constexpr Rgb amber { 240, 170, 60 };
constexpr Rgb crimson { 200, 30, 60 };
constexpr Rgb paper { 255, 252, 230 };

std::shared_ptr<GraphStyle> styleOf(Rgb fill, Rgb line, double thickness)
{
    return GraphStyle::newGraphStyle(VnlColor(fill.r, fill.g, fill.b, 255), VnlColor(line.r, line.g, line.b, 255),
        thickness, 1.0);
}

// A picture of four coloured quarters.
std::shared_ptr<VnlFxImage> quarters()
{
    QImage pixels(40, 30, QImage::Format_ARGB32);
    QPainter p(&pixels);
    p.fillRect(0, 0, 20, 15, QColor(220, 40, 40));
    p.fillRect(20, 0, 20, 15, QColor(40, 160, 60));
    p.fillRect(0, 15, 20, 15, QColor(40, 60, 200));
    p.fillRect(20, 15, 20, 15, QColor(250, 220, 0));
    p.end();
    return std::make_shared<VnlFxImage>(pixels);
}

// A real page of the first book of a package made by the application's factory, holding one of
// each painted kind, shown in a stand-in view root.
class RealPage : public PackagedFaces {
protected:
    void SetUp() override
    {
        PackagedFaces::SetUp();
        chain = std::make_unique<FxChain>(1, 300, 90);
        page = chain->page;

        Cell& cell = chain->cell(0);
        cell.graphStyle(styleOf(paper, Rgb { 60, 60, 60 }, 1.0));
        cell.boundary()->moveBy(40, 330);
        chain->style(sizedStyle(20));
        appendText(*chain, QStringLiteral("Painted through the canvas, fitted to its layout."));
        chain->reflow();

        auto rect = RectPart::brandNew(40, 40, 200, 140);
        rect->graphStyle(styleOf(steel, Rgb { 20, 20, 20 }, 3.0));
        page->add(rect);

        auto turned = RectPart::brandNew(420, 200, 520, 240);
        turned->graphStyle(styleOf(crimson, Rgb { 0, 0, 0 }, 1.0));
        turned->rotation(30);
        page->add(turned);

        auto ellipse = EllipsePart::brandNew(240, 40, 400, 160);
        ellipse->graphStyle(styleOf(amber, Rgb { 90, 50, 0 }, 2.0));
        page->add(ellipse);

        auto triangle = Path::brandNew();
        triangle->startNewSubpath();
        triangle->appendSegment(MoveSegment::make(60, 200));
        triangle->appendSegment(LineSegment::make(200, 200));
        triangle->appendSegment(std::make_shared<QuadSegment>(260, 260, 130, 300));
        triangle->closeSubpath();
        triangle->graphStyle(styleOf(crimson, Rgb { 0, 0, 160 }, 2.0));
        page->add(triangle);

        auto thin = Path::brandNewLineSegment(240, 190, 400, 300);
        thin->graphStyle(GraphStyle::newGraphStyle(std::nullopt, VnlColor(0, 0, 0, 255), 0.5, 0.0));
        page->add(thin);

        page->add(CoreImage::brandNew(quarters(), 420, 40, 120, 90));

        root->root = true;
        root->panel = &panel;
        root->add(page); // shown, as a view's page frame shows it
    }
    void TearDown() override
    {
        root->remove(page.get());
        chain.reset();
        PackagedFaces::TearDown();
    }

    // The repaint step of a book panel over damage, with a stand-in adapter that shows the page
    // on white paper.
    QImage paint(const RectDouble& damage)
    {
        QImage image = whiteImage(660, 840);
        const auto tran = unitTransform();
        FX_GraphicContext gc(*tran, 1, image);
        gc.pushClip(QStringLiteral("FX_AppBookPanel"), RectDouble::make(damage.x(), damage.y(), damage.x2(), damage.y2()));
        gc.fillRectDisp(damage, VnlColor(210, 210, 210, 255));
        gc.fillRectDisp(*page->boundary()->rect(), VnlColor(255, 255, 255, 255));
        page->paint(gc, damage);
        gc.popClip();
        return image;
    }

    std::unique_ptr<FxChain> chain;
    std::shared_ptr<CorePage> page;
    std::shared_ptr<StandInBlock> root = StandInBlock::make(QStringLiteral("Root"), 0, 0, 2000, 2000);
    StandInPanel panel;
};

// The page's parts start at half the book's page gap (9, 9) on the display.
TEST_F(RealPage, PaintsEveryKindThroughBlockPaint)
{
    const QImage image = paint(RectDouble(0, 0, 660, 840));
    image.save(paintedImagePath(QStringLiteral("page")));
    std::cout << "painted page: " << paintedImagePath(QStringLiteral("page")).toStdString() << '\n';

    EXPECT_EQ(at(image, 3, 3), grey210);
    EXPECT_EQ(at(image, 20, 20), white);
    EXPECT_EQ(at(image, 129, 99), steel);
    EXPECT_EQ(at(image, 329, 109), amber);
    EXPECT_EQ(at(image, 129, 229), crimson);
    EXPECT_EQ(at(image, 459, 69), (Rgb { 220, 40, 40 }));
    EXPECT_EQ(at(image, 519, 109), (Rgb { 250, 220, 0 }));
    EXPECT_EQ(at(image, 479, 229), crimson); // the middle of the turned rectangle

    // The text: dark ink inside the cell, none outside it.
    int ink = 0;
    for (int y = 339; y < 429; ++y)
        for (int x = 49; x < 349; ++x)
            ink += at(image, x, y).r < 100;
    EXPECT_GT(ink, 300);
    EXPECT_EQ(at(image, 50 + 295, 339 + 85), paper);
    keepIfFailed(image, QStringLiteral("page-failed"));
}

TEST_F(RealPage, PaintsOnlyWithinTheDamage)
{
    const QImage image = paint(RectDouble(100, 80, 300, 250));
    EXPECT_EQ(at(image, 129, 99), steel);
    EXPECT_EQ(at(image, 60, 60), white); // the rectangle outside the damage: not painted
    EXPECT_EQ(at(image, 329, 109), white);
    keepIfFailed(image, QStringLiteral("page-damage"));
}

// A small repaint, as a drag step makes, must give the pixels a whole repaint gives there: areas
// just clear of a part's stroke, across its edge, over the turned rectangle's corner, the text and
// the hairline.
TEST_F(RealPage, ASmallRepaintMatchesTheWholeRepaintWithinItsArea)
{
    const QImage whole = paint(RectDouble(0, 0, 660, 840));
    const struct {
        const char* name;
        RectDouble area;
    } cases[] = {
        { "right of the rectangle's stroke", RectDouble(211, 60, 261, 110) },
        { "across the rectangle's edge", RectDouble(205, 130, 255, 180) },
        { "touching the stroke", RectDouble(210, 20, 240, 50) },
        { "the turned corner", RectDouble(420, 190, 470, 240) },
        { "the quadratic curve", RectDouble(190, 200, 240, 250) },
        { "the hairline", RectDouble(300, 240, 350, 290) },
        { "the text", RectDouble(60, 345, 110, 395) },
        { "between parts, half units", RectDouble(230.5, 165.5, 280.5, 215.5) },
        { "outside the page", RectDouble(560, 700, 660, 840) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage part = paint(c.area);
        int differing = 0;
        for (int y = int(std::ceil(c.area.y())); y < int(c.area.y2()); ++y)
            for (int x = int(std::ceil(c.area.x())); x < int(c.area.x2()); ++x)
                differing += !(at(part, x, y) == at(whole, x, y));
        EXPECT_EQ(differing, 0);
        keepIfFailed(part, QStringLiteral("page-small-repaint"));
    }
}

} // namespace
} // namespace varnel::testing
