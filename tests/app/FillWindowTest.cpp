// The window draws a part's fill as the export writes it: at the part's opacity over what lies
// below, and not at all without a fill colour.
#include "app/TypingWindow.h"

#include "doc/TwoPoint.h"
#include "style/GraphStyle.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace varnel::testing {
namespace {

VnlColor rgb(int r, int g, int b)
{
    return VnlColor(r, g, b, 255);
}

// The pixel's colour as "r g b", for the failure message.
std::string text(QRgb p)
{
    return std::to_string(qRed(p)) + " " + std::to_string(qGreen(p)) + " " + std::to_string(qBlue(p));
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 && std::abs(qBlue(a) - qBlue(b)) <= 2;
}

TEST(FillWindow, AHalfOpaqueRectangleShowsTheOneBelowAndACellWithoutFillColourThePage)
{
    TypingWindow w(sampleText(), [](CorePackage& pack) {
        const auto book = pack.books().first();
        // No level of the cascade gives a cell below a fill colour.
        book->graphStyle(GraphStyle::newGraphStyle(std::nullopt, rgb(0, 0, 0), 0.0, 1.0));
        CorePage& page = *book->pages().first();
        auto blue = RectPart::brandNew(230, 20, 330, 120);
        blue->graphStyle(GraphStyle::newGraphStyle(rgb(0, 0, 255), rgb(0, 0, 0), 0.0, 1.0));
        page.add(blue);
        auto red = RectPart::brandNew(280, 70, 380, 170);
        red->graphStyle(GraphStyle::newGraphStyle(rgb(255, 0, 0), rgb(0, 0, 0), 0.0, 0.5));
        page.add(red);
        // Without a fill colour, with an opacity and without one.
        for (const double opacity : { 1.0, Inherit::opacity }) {
            auto cell = Cell::brandNew(230, opacity > 0 ? 190 : 240, 390, opacity > 0 ? 230 : 280);
            cell->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, opacity));
            page.add(cell);
            fillCell(*cell, QStringLiteral("Black words on the page"));
            cell->shift33(nullptr);
        }
    });
    ASSERT_TRUE(w.written && w.opened);
    const QImage shot = w.shot(QStringLiteral("varnel-fill-opacity.png"));
    CorePage& page = *w.book().pages().first();
    const auto pixel = [&](double x, double y) {
        const QPoint p = canvasPointOf(page, x, y);
        return shot.pixel(p);
    };
    const QRgb paper = pixel(390, 290);
    EXPECT_EQ(pixel(250, 40), qRgb(0, 0, 255));
    const QRgb blend = qRgb(128, 0, 127);
    EXPECT_TRUE(near(pixel(305, 95), blend)) << text(pixel(305, 95));
    const QRgb overPaper = qRgb((255 + qRed(paper)) / 2, qGreen(paper) / 2, qBlue(paper) / 2);
    EXPECT_TRUE(near(pixel(355, 150), overPaper)) << text(pixel(355, 150)) << " over " << text(paper);
    // Black words on the page's colour, in both cells: the page shows around them.
    auto& parts = *page.children();
    for (int i = parts.count() - 2; i < parts.count(); ++i) {
        auto* cell = dynamic_cast<Cell*>(parts.get(i).get());
        ASSERT_NE(cell, nullptr);
        const QRect box = TypingWindow::boxOf(*cell).adjusted(2, 2, -2, -2);
        EXPECT_GT(inkIn(shot, box), 30) << i;
        EXPECT_EQ(shot.pixel(box.bottomRight()), paper) << text(shot.pixel(box.bottomRight()));
        EXPECT_GT(pixelsOf(shot, box, paper), box.width() * box.height() / 2) << i;
    }
}

} // namespace
} // namespace varnel::testing
