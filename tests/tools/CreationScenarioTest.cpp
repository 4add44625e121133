/*
 * Draws one part of each kind with the mouse in a package that was saved and opened again, saves
 * the result, and compares the reopened parts with the drawn coordinates. It then undoes and
 * redoes everything and expects the saved bytes to match those taken before and after the drawing.
 * DrawingRig owns the file and the tool rig and turns page points into display positions for the
 * drags and clicks.
 */
#include "tools/ToolRig.h"

#include "select/SavedPackage.h"

#include "common/FakeFontManager.h"
#include "common/TextFixtures.h"

#include "doc/Cell.h"
#include "text/TextCanvas.h"
#include "text/VisibleLine.h"

#include "doc/CoreBook.h"
#include "doc/CorePackage.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// A saved package of two 400 x 300 pages, opened again and shown in the two-page view of a tool
// with the real states, at zoom 2 (so display pixels and page points differ).
struct DrawingRig {
    DrawingRig()
        : file(made())
    {
        // Without an opened package there is no book to show; rig then stays null, and a test has
        // to assert on it before use.
        if (!file.package)
            return;
        rig = std::make_unique<ToolRig>(file.package->books().first(), 2, 2.0);
        rig->pack->package(file.package);
    }
    static std::shared_ptr<CorePackage> made()
    {
        auto pack = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
        shapedPackageBook(*pack, SelRig::shape(2, 2));
        return pack;
    }
    // The switch goes through the tool's own operation, so it is a step that undo takes back too,
    // and the corners may come in either order.
    void box(const std::shared_ptr<Tooltip>& tool, int page, double x, double y, double x2, double y2) const
    {
        rig->tool().execChangeTipOperation(tool);
        rig->drag(rig->disp(page, x, y), rig->disp(page, x2, y2));
    }
    void clicks(int page, std::initializer_list<std::pair<double, double>> points) const
    {
        for (const auto& [x, y] : points)
            rig->click(rig->disp(page, x, y));
    }

    // Declared before rig so that it is destroyed after it: the rig shows a book of this package.
    SavedPackage file;
    std::unique_ptr<ToolRig> rig;
};

struct Drawn {
    int page;
    const char* kind;
    double x, y, x2, y2;
};

TEST(DrawingScenario, OnePartOfEachKindReopensWhereDrawnAndUndoAllGivesTheFileBack)
{
    DrawingRig t;
    ASSERT_TRUE(t.rig);
    const QByteArray before = t.file.saved();
    ASSERT_FALSE(before.isEmpty());
    Tool& tool = t.rig->tool();

    t.box(tool.rectangleTool(), 0, 40, 40, 140, 100);
    // Drawn from the lower right to the upper left; the expected rectangle below has the corners
    // sorted, 160, 40 to 260, 120.
    t.box(tool.ellipseTool(), 0, 260, 120, 160, 40);
    t.box(tool.textBoxTool(), 1, 30, 30, 200, 100);
    {
        const auto cell = std::dynamic_pointer_cast<Cell>(static_cast<TextBoxTooltip&>(*tool.textBoxTool()).lastPart());
        ASSERT_TRUE(cell);
        const auto lines = visibleLinesOf(*cell->textCanvas());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_GT(lines.front()->rect()->h(), 0.0) << "measured with the package's fonts";
    }
    t.box(tool.lineTool(), 1, 250, 250, 50, 150);
    t.rig->current().activatePoly();
    t.clicks(0, { { 50, 200 }, { 150, 250 }, { 250, 200 } });
    t.rig->current().finishAndLeaveOpenAction();
    t.rig->current().activateBezier();
    t.clicks(1, { { 300, 50 }, { 350, 20 }, { 380, 80 }, { 330, 120 } });
    t.rig->current().finishAndcloseAction();
    EXPECT_EQ(tool.current(), tool.pathTool().get());

    const QByteArray after = t.file.saved();
    const auto reopened = t.file.reopened();
    ASSERT_TRUE(reopened);
    // Ordered by page and, within a page, by drawing. The open path was drawn after the text box
    // but comes before it here, because it lies on the first page. The path rectangles are the
    // extremes of the clicked points, such as 300 to 380 and 20 to 120 for the last one.
    const Drawn expected[] = {
        { 0, "Rect", 40, 40, 140, 100 },
        { 0, "Ellipse", 160, 40, 260, 120 },
        { 0, "Path", 50, 200, 250, 250 },
        { 1, "Cell", 30, 30, 200, 100 },
        { 1, "Path", 50, 150, 250, 250 },
        { 1, "Path", 300, 20, 380, 120 },
    };
    const auto pages = reopened->books().first()->pages();
    ASSERT_EQ(pages.size(), 2);
    // Runs on across both pages. The check inside the loop stops a surplus part from reading past
    // the table, and the one after the loop catches a part that is lacking.
    size_t next = 0;
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < pages[p]->children()->count(); ++i, ++next) {
            ASSERT_LT(next, std::size(expected));
            const Drawn& d = expected[next];
            const auto part = std::dynamic_pointer_cast<Part>(pages[p]->children()->get(i));
            ASSERT_TRUE(part);
            SCOPED_TRACE(next);
            EXPECT_EQ(p, d.page);
            EXPECT_EQ(part->shortName(), QString::fromLatin1(d.kind));
            const auto r = part->rect();
            EXPECT_NEAR(r->x(), d.x, 1e-9);
            EXPECT_NEAR(r->y(), d.y, 1e-9);
            EXPECT_NEAR(r->x2(), d.x2, 1e-9);
            EXPECT_NEAR(r->y2(), d.y2, 1e-9);
        }
    }
    EXPECT_EQ(next, std::size(expected));
    // The third child of the second page, after the text box and the line.
    const auto closed = std::dynamic_pointer_cast<Path>(pages[1]->children()->get(2));
    ASSERT_TRUE(closed);
    EXPECT_TRUE(closed->pathBoundary()->subPath(0)->isClosed());

    tool.undoAllAction();
    EXPECT_EQ(t.file.saved(), before);
    EXPECT_FALSE(tool.needSave());
    tool.redoAllAction();
    EXPECT_EQ(t.file.saved(), after);
}

} // namespace
} // namespace varnel::testing
