// Text too small to read is drawn as grey bars over its words (greeking) in the real window;
// text large enough to read is drawn as before.

#include "app/TypingWindow.h"

#include "FX_GraphicContext.h"

#include "geom/MatrixStack.h"
#include "geom/Transform.h"
#include "text/VisibleToken.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace varnel::testing {
namespace {

// The em of the first word in device pixels, as the window shows it now.
double emDev(TypingWindow& w)
{
    const Transform& t = w.program.window().activeAdapter()->transform();
    return w.first().nextVisToken()->fontSizeInherited() * t.dpp * t.zoom * t.reduction * t.deviceScale;
}

// The pixels each word of the chain covers on the canvas now, snapped as the bars are (edges
// rounded half up, at least one pixel each way), for the words whose box lies in its cell.
std::vector<QRect> wordBoxes(TypingWindow& w)
{
    const auto snap = [](double v) { return int(std::floor(v + 0.5)); };
    std::vector<QRect> boxes;
    for (VisibleToken* t = w.first().nextVisToken(); t; t = t->nextVisToken()) {
        if (!t->isBlackToken() || !t->cell())
            continue;
        const auto box = t->stackDispYesRotation()->rect(*t->rect());
        const auto cell = t->cell()->rectMidderDisp();
        if (!box || !cell || box->x() < cell->x() || box->x2() > cell->x2() || box->y() < cell->y()
            || box->y2() > cell->y2())
            continue;
        const int x = snap(box->x()), y = snap(box->y());
        boxes.emplace_back(x, y, std::max(snap(box->x2()) - x, 1), std::max(snap(box->y2()) - y, 1));
    }
    return boxes;
}

int pixelsIn(const QImage& image, const std::vector<QRect>& boxes, QRgb colour)
{
    int n = 0;
    for (const QRect& box : boxes)
        n += pixelsOf(image, box, colour);
    return n;
}

// Every pixel of the image darker than the lightest grey a glyph's edge leaves: glyphs are black.
int darkPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 150;
    return n;
}

// The whole canvas painted again now, with greeking below em device pixels.
QImage repaintedWithGreekingBelow(TypingWindow& w, double em, const QString& name)
{
    FX_GraphicContext::greekingEm(em);
    w.program.bookPanel()->repaint();
    w.program.bookPanel()->paintCanvas_FX();
    const QImage shot = w.shot(name);
    FX_GraphicContext::greekingEm(FX_GraphicContext::greekingEmDev);
    return shot;
}

TEST(SmallTextPaint, WordsBelowThreePixelsShowGreyBarsWhereTheyAreLaidOutAndNoGlyphs)
{
    TypingWindow w;
    ASSERT_TRUE(w.written && w.opened);
    w.ua().bookModeAction();
    struct Case {
        double zoom;
        const char* shot;
    };
    // Whole-book views at two sizes below three device pixels an em: one as a small view, one
    // as a whole big book fitted to the window.
    for (const Case c : { Case { 0.2, "varnel-greeked-book-0.2.png" }, Case { 0.05, "varnel-greeked-book-0.05.png" } }) {
        SCOPED_TRACE(c.shot);
        w.ua().zoomAction(c.zoom);
        ASSERT_LT(emDev(w), 3.0);
        const QImage shot = repaintedWithGreekingBelow(w, FX_GraphicContext::greekingEmDev, QLatin1String(c.shot));
        const std::vector<QRect> boxes = wordBoxes(w);
        ASSERT_GT(boxes.size(), 20u);
        const QRgb bar = FX_GraphicContext::greekingArgb;
        int covered = 0;
        for (const QRect& box : boxes)
            covered += box.width() * box.height();
        EXPECT_EQ(pixelsIn(shot, boxes, bar), covered) << "every pixel of every word is grey";
        EXPECT_EQ(darkPixels(shot), 0) << "no glyph anywhere";
        // Drawn with every glyph, the same view shows glyphs there and no bars.
        const QImage glyphs = repaintedWithGreekingBelow(w, 0.0, QStringLiteral("varnel-ungreeked-book.png"));
        EXPECT_NE(glyphs, shot);
        EXPECT_LT(pixelsIn(glyphs, boxes, bar), covered / 10);
    }
}

TEST(SmallTextPaint, AtFullSizeThePagesPixelsEqualTheViewDrawnWithoutGreeking)
{
    TypingWindow w;
    ASSERT_TRUE(w.written && w.opened);
    for (const auto mode : { &UserActions::bookModeAction, &UserActions::pageModeAction }) {
        (w.ua().*mode)();
        w.ua().zoomAction(1.0);
        ASSERT_GE(emDev(w), 3.0);
        const QImage greeking = repaintedWithGreekingBelow(w, FX_GraphicContext::greekingEmDev,
            QStringLiteral("varnel-full-size-greeking.png"));
        const QImage plain = repaintedWithGreekingBelow(w, 0.0, QStringLiteral("varnel-full-size-plain.png"));
        EXPECT_GT(darkPixels(greeking), 100);
        EXPECT_EQ(greeking, plain);
    }
}

} // namespace
} // namespace varnel::testing
