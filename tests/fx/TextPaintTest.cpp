#include "FxCells.h"
#include "PaintSupport.h"
#include "SurfaceSupport.h"
#include "tools/TextRig.h"

#include "FX_VnlCanvas.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

constexpr Rgb caret { 255, 170, 170 };
constexpr Rgb selected { 192, 240, 240 };

// The display rectangle of a cell on the canvas.
QRect areaOf(Cell& cell)
{
    const auto r = cell.rectMidderDisp();
    return QRect(QPoint(int(r->x()), int(r->y())), QPoint(int(r->x2()) - 1, int(r->y2()) - 1));
}

using TextPaint = PackagedFaces;

TEST_F(TextPaint, TheCaretAndARunOverTheChainShowInTheirColours)
{
    SavedTextPackage saved(twoCellChainPackage(sampleText(), std::make_shared<VnlFxFactory>()));
    ASSERT_TRUE(saved.package);
    auto panel = std::make_shared<CanvasBookPanel>();
    FX_VnlCanvas canvas(panel.get());
    panel->canvas = &canvas;
    TextRig rig(saved.package, TextSelection::EditRange::nearTheEdit, panel);
    resizeNow(canvas, 1000, 800);
    const QImage& image = canvas.backingImage();
    ASSERT_EQ(countOf(image, areaOf(rig.upper()), caret), 0);

    // A click: the caret, where the click was, in its own colour.
    const auto at = rig.atChar(6);
    rig.click(at);
    const QRect around(int(at.first) - 4, int(at.second) - 4, 9, 9);
    EXPECT_GT(countOf(image, around, caret), 0);
    EXPECT_EQ(countOf(image, areaOf(rig.lower()), caret), 0);

    // A drag from the upper cell into the lower one: the run in the selection colour in both,
    // and no caret.
    rig.drag(rig.atChar(20), rig.atChar(110));
    EXPECT_GT(countOf(image, areaOf(rig.upper()), selected), 0);
    EXPECT_GT(countOf(image, areaOf(rig.lower()), selected), 0);
    EXPECT_EQ(countOf(image, areaOf(rig.upper()), caret), 0);
    image.save(paintedImagePath(QStringLiteral("text-run")));
    // Typed over, the run goes and the caret comes back.
    rig.type(QStringLiteral("x"));
    rig.flush(); // the caret paint the edit posted
    EXPECT_EQ(countOf(image, areaOf(rig.lower()), selected), 0);
    EXPECT_GT(countOf(image, areaOf(rig.upper()), caret), 0);

    image.save(paintedImagePath(QStringLiteral("text")));
    keepIfFailed(image, QStringLiteral("text"));
}

} // namespace
} // namespace varnel::testing
