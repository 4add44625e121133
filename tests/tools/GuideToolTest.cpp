/*
 * Exercises the guide, the tool that marks one line of text and moves the mark by presses and by
 * the Up and Down keys. GuideRig builds two chained cells on different pages, and the tests
 * compare the marked line with the visible lines read from the two canvases. Each real move is one
 * undoable step that needs no save, while a key or press that changes nothing records none. The
 * last tests cover leaving the tool and coming back, and a line that is removed while it is
 * marked.
 */
#include "tools/ToolRig.h"

#include "common/FakeFontManager.h"
#include "common/RealCells.h"
#include "common/RecordingGraphicContext.h"
#include "common/TextFixtures.h"

#include "doc/Cell.h"
#include "doc/CorePackage.h"
#include "text/TextCanvas.h"
#include "text/VisibleLine.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// Two chained cells of a package's book, the upper on the first page, the lower far down the
// second, shown in the one-page view; the text has a run of empty paragraphs in the lower cell.
// The guide is current.
struct GuideRig {
    GuideRig()
        : pack(CorePackage::newPackage(std::make_shared<FakePlatformFactory>()))
    {
        BookShape shape;
        shape.pages = 3;
        shape.width = 400;
        shape.height = 600;
        shape.view = 1;
        auto book = shapedPackageBook(*pack, shape);
        upper = addCell(*book->pages()[0], 20, 20);
        lower = addCell(*book->pages()[1], 20, 500);
        upper->chainTo(*lower);
        // Filled only after the cells are chained, so that the text can run through both; the
        // cells are just 60 by 48 points, which breaks it into many short lines.
        fillCell(*lower, QStringLiteral("one two three four five six seven eight\n\n\nnine ten eleven twelve"));
        upper->shift33(nullptr);
        rig = std::make_unique<ToolRig>(book, 1);
        // Makes the guide current without recording a step, so steps() starts at 0 in each test.
        rig->tool().replaceWith(rig->tool().eyeHelperTool());
        rig->journal.clear();
    }
    static std::shared_ptr<Cell> addCell(CorePage& page, double x, double y)
    {
        auto cell = Cell::brandNew(x, y, x + 60, y + 48);
        cell->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, 1.0));
        page.add(cell);
        return cell;
    }
    // Every visible line of the chain, in text order.
    std::vector<VisibleLine*> lines() const
    {
        // The upper cell comes first in the chain, so its lines followed by those of the lower
        // cell give the text order.
        auto all = visibleLinesOf(*upper->textCanvas());
        for (VisibleLine* l : visibleLinesOf(*lower->textCanvas()))
            all.push_back(l);
        return all;
    }
    EyeHelperTooltip& guide() const { return rig->guide(); }
    void down() const { rig->current().downKey(keyEvent(false)); }
    void up() const { rig->current().upKey(keyEvent(false)); }
    // Presses 2 pixels inside the left edge at half the line's height. The position is a display
    // position, so the line's page has to be in view first.
    void pressOn(const VisibleLine& line) const
    {
        const auto r = const_cast<VisibleLine&>(line).rectMidderDisp();
        rig->current().mousePressed(r->x() + 2, (r->y() + r->y2()) / 2, {});
    }
    // The top index is -1 while nothing is recorded, which gives 0.
    int steps() const { return rig->opMan().topIndex() + 1; }

    // Members are destroyed from last to first, so the rig goes before the cells and the package
    // it shows.
    std::shared_ptr<CorePackage> pack;
    std::shared_ptr<Cell> upper;
    std::shared_ptr<Cell> lower;
    std::unique_ptr<ToolRig> rig;
};

TEST(GuideTool, TheKeysWalkTheLinesWithTextAcrossTheChainAndStopAtItsEnds)
{
    GuideRig g;
    const auto all = g.lines();
    // The lines the keys should stop at; lines holding only a paragraph mark are passed over.
    std::vector<VisibleLine*> text;
    for (VisibleLine* l : all)
        if (!l->isEmptyWithParag())
            text.push_back(l);
    ASSERT_GE(text.size(), 4u);
    ASSERT_GT(all.size(), text.size()) << "the fixture has lines of a paragraph mark only";
    ASSERT_TRUE(g.guide().canDownKey() && g.guide().canUpKey());

    // No line yet: the keys do nothing although they are allowed.
    g.down();
    g.up();
    EXPECT_EQ(g.steps(), 0);

    g.pressOn(*text.front());
    EXPECT_EQ(g.guide().line(), text.front());
    EXPECT_EQ(g.rig->panel->currentPage(), 0);
    g.up();
    EXPECT_EQ(g.steps(), 1) << "Up on the first line with text records nothing";
    for (size_t i = 1; i < text.size(); ++i) {
        g.down();
        EXPECT_EQ(g.guide().line(), text[i]) << i;
    }
    EXPECT_EQ(g.rig->panel->currentPage(), 1) << "the lower cell's page is shown";
    const int walked = g.steps();
    g.down();
    EXPECT_EQ(g.steps(), walked) << "Down on the last line with text records nothing";
    // The test lowers i before the body runs, so the walk starts one above the last line and ends
    // at 0 without wrapping the unsigned index: with four lines the body sees 2, 1, 0.
    for (size_t i = text.size() - 1; i-- > 0;) {
        g.up();
        EXPECT_EQ(g.guide().line(), text[i]) << i;
    }
    EXPECT_EQ(g.rig->panel->currentPage(), 0);
    EXPECT_FALSE(g.rig->tool().needSave());

    // The last step moved the mark from the second line with text to the first, so one undo gives
    // the second again.
    g.rig->tool().undoAction();
    EXPECT_EQ(g.guide().line(), text[1]);
}

TEST(GuideTool, APressMovesTheBandOrTakesItAwayAndUndoBringsItBack)
{
    GuideRig g;
    const auto all = g.lines();
    const auto upperLines = visibleLinesOf(*g.upper->textCanvas());
    g.pressOn(*upperLines.front());
    EXPECT_EQ(g.guide().line(), upperLines.front());

    // A line of a paragraph mark only gives the next line with text.
    const auto empty = std::find_if(all.begin(), all.end(), [](VisibleLine* l) { return l->isEmptyWithParag(); });
    ASSERT_NE(empty, all.end());
    // Starts the search at the empty line, so it finds the nearest line with text after it, not
    // one before.
    const auto withText = std::find_if(empty, all.end(), [](VisibleLine* l) { return !l->isEmptyWithParag(); });
    ASSERT_NE(withText, all.end());
    // The empty line may lie on a page that is not shown; its page has to be loaded and placed
    // before pressOn() can hit it.
    g.rig->view().pageGoTo((*empty)->page()->pageNumber());
    g.rig->view().loadPages();
    g.rig->adapter().setView_XY_WH_Value();
    g.pressOn(**empty);
    EXPECT_EQ(g.guide().line(), *withText);
    EXPECT_EQ(g.steps(), 2);

    // Empty page area: the band goes; a second such press records nothing.
    const Press blank = ToolRig::disp(*(*withText)->page(), 300, 100);
    g.rig->current().mousePressed(blank.x, blank.y, {});
    EXPECT_EQ(g.guide().line(), nullptr);
    g.rig->current().mousePressed(blank.x, blank.y, {});
    EXPECT_EQ(g.steps(), 3);
    // Drags and releases do nothing.
    g.rig->current().mouseDragged(blank.x, blank.y, {});
    g.rig->current().mouseReleased(blank.x, blank.y, {});
    EXPECT_EQ(g.steps(), 3);

    g.rig->tool().undoAction();
    EXPECT_EQ(g.guide().line(), *withText);
    EXPECT_FALSE(g.rig->tool().needSave());
}

TEST(GuideTool, OtherKeysAndEscapeChangeNothing)
{
    GuideRig g;
    VisibleLine* first = g.lines().front();
    g.pressOn(*first);
    const int steps = g.steps();
    Tooltip& tip = g.rig->current();
    tip.escapeAction();
    tip.leftKey(keyEvent(false));
    tip.rightKey(keyEvent(false));
    tip.pageUpKey(keyEvent(false));
    tip.pageDownKey(keyEvent(false));
    EXPECT_EQ(g.steps(), steps);
    EXPECT_EQ(g.rig->tool().current(), &g.guide());
    EXPECT_EQ(g.guide().line(), first);
}

TEST(GuideTool, LeavingAndComingBackShowsTheLineAtTheSamePosition)
{
    GuideRig g;
    const auto upperLines = visibleLinesOf(*g.upper->textCanvas());
    ASSERT_GE(upperLines.size(), 2u);
    g.pressOn(*upperLines[1]);
    RecordingGraphicContext gc;
    g.rig->tool().currentTip()->prePaint(gc, RectDouble(0, 0, 10, 10));
    EXPECT_EQ(gc.eyeHelperLine(), upperLines[1]);

    g.rig->current().activateSelectionTool();
    // On leaving, the guide keeps the canvas and the line's index in it, not just the line. Coming
    // back finds the line by that position, which is why the last check reads the canvas's lines
    // afresh.
    EXPECT_EQ(g.guide().lineCache().canvas().get(), g.upper->textCanvas());
    EXPECT_EQ(g.guide().lineCache().index(), 1);
    g.rig->current().activateEyeHelperTool();
    EXPECT_EQ(g.guide().line(), visibleLinesOf(*g.upper->textCanvas())[1]);
}

TEST(GuideTool, ALineTakenOutOfItsCanvasCountsAsNone)
{
    GuideRig g;
    VisibleLine* first = visibleLinesOf(*g.upper->textCanvas()).front();
    // Keeps the line alive once it is out of the canvas, so that the raw pointer stays valid and
    // its canvas can be read as null below.
    const auto held = ownerOf(first);
    g.pressOn(*first);
    ASSERT_EQ(g.guide().line(), first);
    g.upper->textCanvas()->removeFirst();
    EXPECT_EQ(held->canvas(), nullptr);
    EXPECT_EQ(g.guide().line(), nullptr);
    g.down();
    // The one step is the press: with the marked line gone, Down has no place to start from and
    // records nothing.
    EXPECT_EQ(g.steps(), 1);
    RecordingGraphicContext gc;
    g.guide().prePaint(gc, RectDouble(0, 0, 10, 10));
    EXPECT_EQ(gc.eyeHelperLine(), nullptr);
}

} // namespace
} // namespace varnel::testing
