/*
 * Drives the creation tools through simulated mouse input and checks the parts they make, the
 * operations they record and the areas they repaint. The first tests cover the states the tool
 * holds, switching, undo and stray mouse events; the next ones cover the band drawn during a drag;
 * a table then runs boxes of many sizes and places at two zooms. ToolRig supplies the view, the
 * operation list and a journal of dirty areas and paints. Tests that count only creations switch
 * with replaceWith(), which records no step, while the activate calls do record one.
 */
#include "tools/ToolRig.h"

#include "common/TextFixtures.h"

#include "doc/Cell.h"
#include "doc/TwoPoint.h"
#include "ops/PartOperations.h"
#include "text/TextCanvas.h"
#include "text/VisibleLine.h"
#include "view/PageView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace varnel::testing {
namespace {

// --- the tools as the tool holds them ---

TEST(CreationTools, TheToolHoldsOneRealInstanceOfEachState)
{
    ToolRig rig;
    Tool& tool = rig.tool();
    EXPECT_EQ(tool.current(), tool.defaultTip().get());
    EXPECT_TRUE(tool.textBoxTool()->isTextTool());
    EXPECT_TRUE(tool.rectangleTool()->isRectTool());
    EXPECT_TRUE(tool.lineTool()->isLineTool());
    EXPECT_TRUE(tool.ellipseTool()->isEllipseTool());
    EXPECT_TRUE(tool.eyeHelperTool()->isEyeHelperTool());
    EXPECT_TRUE(tool.pathTool()->isPathTool());
    // In the same order as the list in the loop below, which steps through both with one index.
    const QStringList names { "BookSelection", "TextBoxTooltip", "RectangleTooltip", "LineTooltip", "EllipseTooltip",
        "EyeHelperTooltip", "PathTooltip" };
    int i = 0;
    for (const auto* s : { &tool.defaultTip(), &tool.textBoxTool(), &tool.rectangleTool(), &tool.lineTool(),
             &tool.ellipseTool(), &tool.eyeHelperTool(), &tool.pathTool() }) {
        EXPECT_EQ((*s)->shortName(), names[i++]);
        EXPECT_EQ((*s)->tool(), &tool);
        EXPECT_EQ((*s)->parentPrimaryTip(), nullptr);
    }
    // A clone of a box tool or of the path tool is a fresh, empty instance of its class.
    auto clone = std::dynamic_pointer_cast<RectangleTooltip>(tool.rectangleTool()->newClone());
    ASSERT_TRUE(clone);
    EXPECT_NE(clone->oid(), tool.rectangleTool()->oid());
    EXPECT_EQ(clone->lastPart(), nullptr);
    auto path = std::dynamic_pointer_cast<PathTooltip>(tool.pathTool()->newClone());
    ASSERT_TRUE(path);
    EXPECT_EQ(path->currentSubPath()->count(), 0);
    // The guide, unlike the box and path tools above, gives no clone, so a caller has to expect
    // null.
    EXPECT_EQ(tool.eyeHelperTool()->newClone(), nullptr);
}

TEST(CreationTools, ARectangleIsOneStepAfterTheSwitchAndTheToolStaysCurrent)
{
    ToolRig rig;
    rig.current().activateRectangleTool();
    Tooltip* rectangle = rig.tool().rectangleTool().get();
    rig.drag(rig.disp(0, 50, 50), rig.disp(0, 150, 120));
    EXPECT_EQ(rig.recorded(), (QStringList { "ChangeTipOperation", "CreatePartOperation" }));
    ASSERT_EQ(rig.page(0)->children()->count(), 1);
    // Holding the part here keeps it alive through the undo, so its page can still be read once it
    // has left the book.
    const auto part = static_cast<RectangleTooltip*>(rectangle)->lastPart();
    EXPECT_EQ(part->page(), rig.page(0).get());
    EXPECT_EQ(rig.tool().current(), rectangle);
    EXPECT_TRUE(rig.tool().needSave());

    // Two steps were recorded, so two undos are needed: the first takes the part off its page, the
    // second takes back the switch to the rectangle tool. The redos replay them in the opposite
    // order and put the same part object back.
    rig.tool().undoAction();
    EXPECT_EQ(part->page(), nullptr);
    EXPECT_EQ(rig.tool().current(), rectangle) << "the first undo removes the part only";
    rig.tool().undoAction();
    EXPECT_EQ(rig.tool().current(), rig.tool().defaultTip().get());
    rig.tool().redoAction();
    rig.tool().redoAction();
    EXPECT_EQ(part->page(), rig.page(0).get());
    EXPECT_EQ(rig.tool().current(), rectangle);
}

TEST(CreationTools, SwitchesAloneNeedNoSaveAndEscapeRecordsNothing)
{
    ToolRig rig;
    Tool& tool = rig.tool();
    rig.current().activateTextTool();
    rig.current().activateLineTool();
    rig.current().activateEllipseTool();
    rig.current().activateEyeHelperTool();
    rig.current().activatePoly(); // the line sub-tool is active: only the switch to the path tool
    rig.current().activateRectangleTool();
    // Six switches give a top index of 5, as the index counts from 0; an empty list has -1.
    EXPECT_EQ(rig.opMan().topIndex(), 5);
    EXPECT_FALSE(tool.needSave());

    for (const auto* s : { &tool.textBoxTool(), &tool.rectangleTool(), &tool.lineTool(), &tool.ellipseTool(),
             &tool.eyeHelperTool(), &tool.pathTool() }) {
        // Leaves the operation list alone, which is why the top index is still 5 after the loop.
        // Each tool has to remain current after Escape.
        tool.replaceWith(*s);
        rig.current().escapeAction();
        EXPECT_EQ(tool.current(), s->get()) << (*s)->shortName().toStdString();
    }
    EXPECT_EQ(rig.opMan().topIndex(), 5);

    tool.undoAllAction();
    EXPECT_EQ(rig.opMan().topIndex(), -1);
    EXPECT_EQ(tool.current(), tool.defaultTip().get());
}

TEST(CreationTools, ADragOrReleaseWithoutAPressOfTheToolsOwnDoesNothing)
{
    ToolRig rig;
    Tool& tool = rig.tool();
    const Press a = rig.disp(0, 50, 50), b = rig.disp(0, 150, 120);
    for (const auto* s : { &tool.textBoxTool(), &tool.rectangleTool(), &tool.lineTool(), &tool.ellipseTool(),
             &tool.pathTool() }) {
        tool.replaceWith(*s);
        // Cleared after the switch, so that an entry found below can come only from the drag or
        // the release.
        rig.journal.clear();
        rig.current().mouseDragged(a.x, a.y, {});
        rig.current().mouseReleased(b.x, b.y, {});
        EXPECT_TRUE(rig.journal.entries.isEmpty()) << (*s)->shortName().toStdString();
    }
    EXPECT_TRUE(rig.opMan().operations().isEmpty());
    EXPECT_EQ(rig.page(0)->children()->count(), 0);
}

// --- the band ---

QString dirty(double x, double y, double x2, double y2)
{
    // Built with the same rectString() as the journal's own entries, so that fractional
    // coordinates compare as equal text.
    return QStringLiteral("dirty ") + RectDouble(x, y, x2, y2).rectString();
}

TEST(CreationBand, ADragRepaintsTheOldAndTheNewBandAndEveryReleasePaintsItAway)
{
    ToolRig rig;
    rig.tool().replaceWith(rig.tool().rectangleTool());
    Tooltip& tip = rig.current();
    const Press p = rig.disp(0, 50, 50);
    tip.mousePressed(p.x, p.y, {});
    rig.journal.clear();
    // The dirty area reaches 1 pixel before the band and 2 past it. The press left a band of no
    // size, hence p - 1 to p + 2; the drag by 40.5 and 30.25 then gives p + 42.5 and p + 32.25.
    // The old area has to be marked as well, or a shrinking band would leave traces.
    tip.mouseDragged(p.x + 40.5, p.y + 30.25, {});
    EXPECT_EQ(rig.journal.entries,
        (QStringList { dirty(p.x - 1, p.y - 1, p.x + 2, p.y + 2),
            dirty(p.x - 1, p.y - 1, p.x + 42.5, p.y + 32.25), "paint" }));

    // Too small to make a part: the box, then the band with its margins, then one paint.
    tip.mouseDragged(p.x + 5.5, p.y + 5.5, {});
    rig.journal.clear();
    // The release position is not used for the band: although it is 0, 0, the area painted away
    // still ends at p + 7.5, which is the last drag's 5.5 plus the margin of 2.
    tip.mouseReleased(0, 0, {});
    const RectDouble box = static_cast<RectBasedTooltip&>(tip).bandBox();
    EXPECT_EQ(rig.journal.entries,
        (QStringList { QStringLiteral("dirty ") + box.rectString(), dirty(p.x - 1, p.y - 1, p.x + 7.5, p.y + 7.5),
            "paint" }));
    EXPECT_TRUE(rig.opMan().operations().isEmpty());

    // A part made: the release still ends with the band area and a paint after the creation's.
    tip.mousePressed(p.x, p.y, {});
    tip.mouseDragged(p.x + 60, p.y + 50, {});
    rig.journal.clear();
    tip.mouseReleased(0, 0, {});
    ASSERT_EQ(rig.recorded(), QStringList { "CreatePartOperation" });
    ASSERT_GE(rig.journal.entries.size(), 3);
    // One paint comes from the creation and one from the release.
    EXPECT_EQ(rig.journal.entries.count(QStringLiteral("paint")), 2);
    EXPECT_EQ(rig.journal.entries.mid(rig.journal.entries.size() - 2),
        (QStringList { dirty(p.x - 1, p.y - 1, p.x + 62, p.y + 52), "paint" }));
    EXPECT_FALSE(static_cast<RectBasedTooltip&>(tip).pressing());
}

// The vertical corners 2.7 and -3.7 are cut towards zero, to 2 and -3, and sorted; rounding down
// would give -4 instead. The horizontal ones, at 1e300, are far outside the range of any integer
// type and have to come through unchanged, so the cut can't go by way of an integer.
TEST(CreationBand, TheBandBoxTruncatesHugeCornersWithoutOverflow)
{
    ToolRig rig;
    rig.tool().replaceWith(rig.tool().ellipseTool());
    auto& tip = static_cast<RectBasedTooltip&>(rig.current());
    tip.mousePressed(-1e300, 2.7, {});
    tip.mouseDragged(1e300, -3.7, {});
    const RectDouble box = tip.bandBox();
    EXPECT_EQ(box.x(), -1e300);
    EXPECT_EQ(box.x2(), 1e300);
    EXPECT_EQ(box.y(), -3.0);
    EXPECT_EQ(box.y2(), 2.0);
    tip.mouseReleased(0, 0, {});
    EXPECT_TRUE(rig.opMan().operations().isEmpty());
}

// --- what a box makes, at two zooms ---

enum class Kind { rectangle, ellipse, textBox, line };

// One row of the table. The points are page points, turned into display positions only at the
// drag, so a row means the same at each zoom. The last field may be left out for rows on a real
// page.
struct BoxCase {
    const char* name;
    Kind kind;
    double x, y, x2, y2; // page points of the press and the release, on the first page
    bool made;
    bool onPlaceholder = false; // the view turned to the last spread, the box on its empty slot
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

// The parameter pairs a zoom with a row, so that each row runs at each zoom.
class BoxTable : public ::testing::TestWithParam<std::tuple<double, BoxCase>> {};

TEST_P(BoxTable, MakesThePartAsDrawnOrNothing)
{
    const auto& [zoom, c] = GetParam();
    ToolRig rig(2, 3, zoom);
    CorePage* page = rig.page(0).get();
    // Three pages, two to a view, leave the last spread with one real page and an empty slot, at
    // index 1. The pages have to be loaded and the view values set before the drag, since the
    // display positions are worked out from the page as it is then placed.
    if (c.onPlaceholder) {
        rig.view().pageGoTo(2);
        rig.view().loadPages();
        rig.adapter().setView_XY_WH_Value();
        page = rig.view().pageAt(1);
        ASSERT_TRUE(page && page->placeholder());
    }
    Tool& tool = rig.tool();
    // Indexed by the value of Kind, so the order has to match the enumerators: rectangle, ellipse,
    // text box, line. A new kind needs its tool at the same position.
    const std::shared_ptr<Tooltip> tools[] = { tool.rectangleTool(), tool.ellipseTool(), tool.textBoxTool(),
        tool.lineTool() };
    tool.replaceWith(tools[static_cast<int>(c.kind)]);
    auto& tip = static_cast<RectBasedTooltip&>(rig.current());

    rig.drag(ToolRig::disp(*page, c.x, c.y), ToolRig::disp(*page, c.x2, c.y2));

    EXPECT_EQ(tool.current(), &tip);
    // A refused box must leave no trace: no operation, no child on the page and no last part.
    if (!c.made) {
        EXPECT_TRUE(rig.opMan().operations().isEmpty());
        EXPECT_EQ(page->children()->count(), 0);
        EXPECT_EQ(tip.lastPart(), nullptr);
        return;
    }
    EXPECT_EQ(rig.recorded(), QStringList { "CreatePartOperation" });
    const auto part = tip.lastPart();
    ASSERT_TRUE(part);
    EXPECT_EQ(part->page(), page);
    // A line keeps its direction, so it is compared point by point and not by its rectangle.
    // Segment 0 ends at the press and segment 1 at the release; for the line from 300, 250 to 50,
    // 40 these stay in that order, where a rectangle would sort them.
    if (c.kind == Kind::line) {
        const auto& sub = *static_cast<Path&>(*part).pathBoundary()->subPath(0);
        ASSERT_EQ(sub.count(), 2);
        // From the press to the release, whichever way the drag went.
        EXPECT_NEAR(sub.segment(0)->x2(), c.x, 1e-9);
        EXPECT_NEAR(sub.segment(0)->y2(), c.y, 1e-9);
        EXPECT_NEAR(sub.segment(1)->x2(), c.x2, 1e-9);
        EXPECT_NEAR(sub.segment(1)->y2(), c.y2, 1e-9);
        return;
    }
    // The corners come out sorted: the ellipse dragged from 110, 110 to 100, 100 has its upper
    // left at 100, 100.
    const auto r = part->rect();
    EXPECT_NEAR(r->x(), std::min(c.x, c.x2), 1e-9);
    EXPECT_NEAR(r->y(), std::min(c.y, c.y2), 1e-9);
    EXPECT_NEAR(r->x2(), std::max(c.x, c.x2), 1e-9);
    EXPECT_NEAR(r->y2(), std::max(c.y, c.y2), 1e-9);
}

// The size limit holds in page points, not pixels: 9.9 points are too few at zoom 2 as well,
// though they cover 19.8 pixels there, and exactly 10 are enough. A line has no least size, so a
// mere click makes one. A box that ends past the page edge is kept unclipped, but a release
// outside the view makes nothing, even for a line.
INSTANTIATE_TEST_SUITE_P(ZoomOneAndTwo, BoxTable,
    ::testing::Combine(::testing::Values(1.0, 2.0),
        ::testing::Values(BoxCase { "rectangle 9.9 points wide", Kind::rectangle, 100, 100, 109.9, 150, false },
            BoxCase { "ellipse 9.9 points high", Kind::ellipse, 100, 100, 150, 109.9, false },
            BoxCase { "rectangle 10 by 10", Kind::rectangle, 100, 100, 110, 110, true },
            BoxCase { "ellipse 10 by 10", Kind::ellipse, 110, 110, 100, 100, true },
            BoxCase { "text box 10 by 10", Kind::textBox, 100, 110, 110, 100, true },
            BoxCase { "rectangle click", Kind::rectangle, 100, 100, 100, 100, false },
            BoxCase { "ellipse click", Kind::ellipse, 100, 100, 100, 100, false },
            BoxCase { "text box click", Kind::textBox, 100, 100, 100, 100, false },
            BoxCase { "line click", Kind::line, 100, 100, 100, 100, true },
            BoxCase { "line from lower right to upper left", Kind::line, 300, 250, 50, 40, true },
            BoxCase { "rectangle past the page edge", Kind::rectangle, 340, 240, 440, 320, true },
            BoxCase { "rectangle above every page", Kind::rectangle, 100, -100, 200, -40, false },
            BoxCase { "line above every page", Kind::line, 100, -100, 200, -40, false },
            BoxCase { "rectangle released outside the view", Kind::rectangle, 300, 150, -150, 150, false },
            BoxCase { "line released outside the view", Kind::line, 300, 150, -150, 150, false },
            BoxCase { "rectangle on a placeholder", Kind::rectangle, 100, 100, 200, 200, false, true },
            BoxCase { "line on a placeholder", Kind::line, 100, 100, 200, 200, false, true })));

TEST(CreationTools, ADoubleClickWithTheLineToolMakesTwoLines)
{
    ToolRig rig;
    rig.tool().replaceWith(rig.tool().lineTool());
    const Press at = rig.disp(0, 120, 80);
    rig.click(at);
    // The double click comes between two ordinary clicks and must add nothing itself: each click
    // makes one line of no length, so two parts are expected, not three.
    rig.current().mouseClickedDouble(at.x, at.y, {});
    rig.click(at);
    EXPECT_EQ(rig.recorded(), (QStringList { "CreatePartOperation", "CreatePartOperation" }));
    EXPECT_EQ(rig.page(0)->children()->count(), 2);
}

} // namespace
} // namespace varnel::testing
