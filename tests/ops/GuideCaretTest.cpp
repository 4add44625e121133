/*
 * Runs steps that move a highlight or a caret, and checks that undo and redo bring back the exact
 * positions. The guide tests hand a visible line to EyeHelperOperation through GuideRig.move; the
 * operation may nest a page turn and scrolls, which the tests read from the returned object. One
 * guide test leaves the undo list aside and checks how LineRefCache finds a line again after the
 * text was laid out anew. The caret tests press arrow operations through CaretRig, whose tip holds
 * two text references that a range collapses onto before the move. Neither kind of step may mark
 * the document as modified.
 */
#include "ops/NavFixtures.h"

#include "common/RealCells.h"
#include "common/TextFixtures.h"

#include "common/FakeFontManager.h"

#include "doc/Cell.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "geom/RectDouble.h"
#include "style/GraphStyle.h"
#include "text/BottomLine.h"
#include "text/PadTokens.h"
#include "text/TextCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace varnel {
namespace {

using namespace testing;

// --- the reading-line guide ---

// Two chained cells, the upper on page 0 and the lower far down page 1, in a one-page view at
// zoom 1 on a canvas smaller than the page.
struct GuideRig {
    // The fixed sizes decide what the tests see: the page is 400 by 600, the canvas 300 by 300 at
    // zoom 1, and the lower cell starts at y 500. A move to that cell therefore has to turn the
    // page and also scroll down.
    GuideRig()
    {
        BookShape shape;
        shape.pages = 3;
        shape.width = 400;
        shape.height = 600;
        shape.view = 1;
        // The book of a package, so that its text measures through the package's fonts.
        pack = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
        auto book = shapedPackageBook(*pack, shape);
        rig = std::make_unique<NavRig>(book);
        upper = addCell(0, 20, 20, 60);
        lower = addCell(1, 20, 500, 60);
        upper->chainTo(*lower);
        fillCell(*lower, QStringLiteral("one two three four five six seven eight nine ten eleven twelve thirteen "
                                        "fourteen fifteen sixteen seventeen eighteen nineteen twenty"));
        // The text was put into the lower cell, but the shift starts at the upper one, the head of
        // the chain. The tests rely on finding at least one visible line in each cell afterwards.
        upper->shift33(nullptr);
        rig->panel->canvasW = 300;
        rig->panel->canvasH = 300;
        rig->show(1).transform().zoom = 1.0;
        // Called after the canvas size and zoom are written, because those are plain fields and
        // the adapter's view values have to be brought in line with them. Tests that change the
        // canvas later repeat this call.
        rig->adapter().setView_XY_WH_Value();
        guide = rig->guide();
    }
    std::shared_ptr<Cell> addCell(int page, double x, double y, double w)
    {
        // The four numbers are two corners, not a corner and a size. For the lower cell, x 20, y
        // 500 and w 60 give the corners (20, 500) and (80, 524).
        auto cell = Cell::brandNew(x, y, x + w, y + 24);
        cell->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, 1.0));
        rig->panel->book()->pages()[page]->add(cell);
        return cell;
    }
    // Runs the move through the undo list and returns the operation, so that a test can ask which
    // nested steps it made. A null line is allowed and clears the highlight.
    std::shared_ptr<EyeHelperOperation> move(VisibleLine* to)
    {
        auto op = std::make_shared<EyeHelperOperation>(guide, to);
        rig->opMan().exec(op);
        return op;
    }
    double viewX() const { return rig->adapter().adapterBoundary().viewX; }
    double viewY() const { return rig->adapter().adapterBoundary().viewY; }

    // Members are destroyed in reverse order, so the package, declared first, outlives the rig,
    // cells and guide that work on its book.
    std::shared_ptr<CorePackage> pack;
    std::unique_ptr<NavRig> rig;
    std::shared_ptr<Cell> upper;
    std::shared_ptr<Cell> lower;
    std::shared_ptr<GuideTip> guide;
};

TEST(Guide, ALineOnAPageOutOfViewTurnsAndScrollsAndUndoAndRedoReplayTheRun)
{
    GuideRig g;
    const auto upperLines = visibleLinesOf(*g.upper->textCanvas());
    const auto lowerLines = visibleLinesOf(*g.lower->textCanvas());
    ASSERT_GE(upperLines.size(), 1u);
    ASSERT_GE(lowerLines.size(), 1u);
    // Set directly and not through move, so the undo list is still empty and the operation under
    // test becomes its only entry. This is also the line that undo must return to.
    g.guide->setLine(upperLines.back());
    const double startY = g.viewY();

    auto op = g.move(lowerLines.front());
    EXPECT_EQ(g.guide->line(), lowerLines.front());
    ASSERT_NE(op->pageTurn(), nullptr);
    EXPECT_EQ(g.rig->page(), 1);
    ASSERT_NE(op->verticalScroll(), nullptr) << "the line lies below the canvas";
    // The rectangle is read after the scroll and is relative to the view, so a y2 equal to the
    // viewport height means that the line sits flush with the bottom edge and was scrolled no
    // further than needed.
    EXPECT_DOUBLE_EQ(lowerLines.front()->rectMidderDisp()->y2(), g.rig->adapter().viewportHeight())
        << "its bottom edge comes to the canvas's bottom edge";
    const double turnedY = g.viewY();
    const double turnedX = g.viewX();

    g.rig->opMan().undo();
    EXPECT_EQ(g.guide->line(), upperLines.back());
    EXPECT_EQ(g.rig->page(), 0);
    // Compared exactly, here and after redo, since a replay has to return to the same offset and
    // not to one that differs by rounding.
    EXPECT_EQ(g.viewY(), startY);
    g.rig->opMan().redo();
    EXPECT_EQ(g.guide->line(), lowerLines.front());
    EXPECT_EQ(g.rig->page(), 1);
    EXPECT_EQ(g.viewY(), turnedY);
    EXPECT_EQ(g.viewX(), turnedX);
    // The page turn and the scroll ran inside the one operation. If they were recorded on their
    // own, a single undo would take back just part of the move.
    EXPECT_EQ(g.rig->recorded(), QStringList{ QStringLiteral("EyeHelperOperation") }) << "nested steps are not recorded";
    EXPECT_FALSE(g.rig->opMan().isModified());
}

TEST(Guide, ALineLeftOfOrBelowTheCanvasScrollsItsEdgeToTheCanvasEdge)
{
    GuideRig g;
    VisibleLine* line = visibleLinesOf(*g.upper->textCanvas()).front();
    const double x0 = line->rectMidderDisp()->x();
    // Put the line's left edge 30 units left of the canvas.
    g.rig->adapter().xValueNew(g.viewX() + x0 + 30);
    ASSERT_DOUBLE_EQ(line->rectMidderDisp()->x(), -30);
    const double X = g.viewX();
    auto op = g.move(line);
    ASSERT_NE(op->horizontalScroll(), nullptr);
    // Moving the view back by 30 brings the edge from -30 to 0, the left edge of the canvas. The
    // line is on the page already shown, hence no page turn.
    EXPECT_DOUBLE_EQ(op->horizontalScroll()->newOffset(), X - 30);
    EXPECT_EQ(op->pageTurn(), nullptr);

    // The view at its top (viewY 0); a line whose bottom lies 50 units below the canvas moves
    // the view 50 down.
    GuideRig h;
    VisibleLine* low = visibleLinesOf(*h.upper->textCanvas()).back();
    // Writing normY alone is not enough for the test; the following call carries it into the view
    // values, and viewY is checked to be 0 further down.
    h.rig->adapter().adapterBoundary().normY = 0;
    h.rig->adapter().setView_XY_WH_Value();
    // Measured while the view is at the top, before the canvas shrinks, because the new canvas
    // height is derived from it.
    const double y2 = low->rectMidderDisp()->y2();
    h.rig->panel->canvasH = std::floor(y2) - 50;
    h.rig->adapter().setView_XY_WH_Value();
    ASSERT_EQ(h.viewY(), 0);
    auto down = h.move(low);
    ASSERT_NE(down->verticalScroll(), nullptr);
    EXPECT_DOUBLE_EQ(down->verticalScroll()->newOffset(), y2 - h.rig->adapter().viewportHeight());
    // The floor drops the fraction of y2, so the distance can be a little over 50. With y2 = 90.4
    // the canvas height is 40, and a viewport of that height needs a scroll of 50.4, hence the
    // tolerance of 1.
    EXPECT_NEAR(down->verticalScroll()->newOffset(), 50, 1.0);
    EXPECT_EQ(h.viewY(), down->verticalScroll()->newOffset());
}

TEST(Guide, ALineInSightOnlyMovesTheHighlight)
{
    GuideRig g;
    // A canvas of 2000 by 2000 is larger than the 400 by 600 page at zoom 1, so the line is in
    // sight whatever its place, and the operation needs no nested step.
    g.rig->panel->canvasW = 2000;
    g.rig->panel->canvasH = 2000;
    g.rig->adapter().setView_XY_WH_Value();
    VisibleLine* line = visibleLinesOf(*g.upper->textCanvas()).front();
    auto op = g.move(line);
    EXPECT_EQ(op->pageTurn(), nullptr);
    EXPECT_EQ(op->horizontalScroll(), nullptr);
    EXPECT_EQ(op->verticalScroll(), nullptr);
    g.rig->opMan().undo();
    // The rig never sets a line itself, so the state before this first move is no line, and undo
    // has to restore that null.
    EXPECT_EQ(g.guide->line(), nullptr);
    g.rig->opMan().redo();
    EXPECT_EQ(g.guide->line(), line);

    g.move(nullptr);
    EXPECT_EQ(g.guide->line(), nullptr) << "no line clears the highlight";
}

// The cache remembers a canvas and a line index, not the line object, because a new layout
// replaces the objects. cacheLoc takes the position from the guide, and restoreLoc looks up
// whatever line stands at that index and hands it to the guide.
TEST(Guide, APositionOutlivesARelayoutAndNeverLandsInTheNextCell)
{
    GuideRig g;
    TextCanvas& canvas = *g.upper->textCanvas();
    ASSERT_FALSE(visibleLinesOf(*g.lower->textCanvas()).empty());

    // An empty line at the top is the guide's line at index 0.
    auto first = VisibleLine::newLine();
    // The canvas's own top line is not counted, so the line inserted right after it gets index 0.
    canvas.addAfter(*canvas.topLine(), first);
    g.guide->setLine(first.get());
    LineRefCache cache(g.guide.get());
    cache.cacheLoc();
    EXPECT_EQ(cache.index(), 0);
    EXPECT_EQ(cache.canvas().get(), &canvas);

    // Laid out anew with as many lines: another object stands at the index.
    auto again = VisibleLine::newLine();
    canvas.addAfter(*canvas.topLine(), again);
    // The replacement goes in before the old line is taken out, and right after the top line, so
    // the count is unchanged and index 0 now belongs to the new object.
    first->deleteSelf();
    // Cleared first, so that the line found afterwards can only have come from restoreLoc.
    g.guide->setLine(nullptr);
    cache.restoreLoc();
    EXPECT_EQ(g.guide->line(), again.get());

    // The last line's position, then one line fewer: the highlight goes, although the text runs
    // on into the next cell.
    g.guide->setLine(visibleLinesOf(canvas).back());
    LineRefCache last(g.guide.get());
    last.cacheLoc();
    EXPECT_EQ(last.index(), static_cast<int32_t>(visibleLinesOf(canvas).size()) - 1);
    // Taking out one line makes the cached index equal to the new count. With three lines the
    // cached index is 2, and after the removal just 0 and 1 exist, so restoreLoc must give null
    // and not carry on into the chained cell.
    again->deleteSelf();
    last.restoreLoc();
    EXPECT_EQ(g.guide->line(), nullptr);

    // A line no longer in any canvas caches no canvas.
    auto loose = VisibleLine::newLine();
    g.guide->setLine(loose.get());
    LineRefCache none(g.guide.get());
    none.cacheLoc();
    EXPECT_EQ(none.canvas(), nullptr);
    // With no canvas to look in, restoreLoc clears the guide, which still pointed at the loose
    // line.
    none.restoreLoc();
    EXPECT_EQ(g.guide->line(), nullptr);
}

// --- caret moves ---

class NoteCaret final : public CaretCursorI {
public:
    // Every call becomes a journal entry, so the order of the caret calls can be compared. The
    // journal is held by reference and must outlive the caret.
    explicit NoteCaret(Journal& journal)
        : journal_(journal)
    {
    }
    void blinkCount(int32_t count) override { journal_.note(QStringLiteral("blinkCount %1").arg(count)); }
    void visible(bool on) override { journal_.note(on ? QStringLiteral("visible") : QStringLiteral("hidden")); }
    void tick() override { journal_.note(QStringLiteral("tick")); }
    void blinking(bool on) override { journal_.note(on ? QStringLiteral("blinking") : QStringLiteral("still")); }

private:
    Journal& journal_;
};

// A text selection over a stand-in chain: two references, the moves by the text engine.
class CaretTip final : public FakeTip, public CaretSelectionI {
public:
    // The caret writes to the same journal as the tip, so the entries of both appear in the order
    // of the calls.
    CaretTip(ToolI* tool, Journal& journal)
        : FakeTip(tool)
        , caret_(journal)
        , journal_(journal)
    {
    }
    TokenRef& firstCursorRef() override { return anchor; }
    TokenRef& secondCursorRef() override { return other; }
    // The anchor may lie before or after the other end, so the earlier one is asked for by text
    // order. With the anchor at 5 and the other end at 2, both go to 2.
    void mergeFirst() override { collapseOnto(*TokenRef::first(anchor, other)); }
    // TokenRef::first returns a pointer to one of its two arguments, so comparing addresses tells
    // which end is earlier, and the remaining one is the later. An anchor at 2 and another end at
    // 5 both go to 5.
    void mergeLast() override { collapseOnto(TokenRef::first(anchor, other) == &anchor ? other : anchor); }
    // The four questions look at the anchor alone, which speaks for the whole selection once a
    // merge has brought both ends together.
    bool canLeftKey() const override { return anchor.canLeftKey(); }
    bool canRightKey() const override { return anchor.canRightKey(); }
    bool canUpKey() const override { return anchor.canUpKey(); }
    bool canDownKey() const override { return anchor.canDownKey(); }
    // Moves the anchor and copies its place to the other end, so the selection stays collapsed.
    // Without the copy, a step would open a range of one character.
    void leftCursor() override
    {
        anchor.leftCursor();
        other.set(anchor.tokenShared(), anchor.offset());
    }
    void rightCursor() override
    {
        anchor.rightCursor();
        other.set(anchor.tokenShared(), anchor.offset());
    }
    CaretCursorI& caret() override { return caret_; }
    void cursorOn() override { journal_.note(QStringLiteral("cursorOn")); }
    void repaint() override { journal_.note(QStringLiteral("repaint")); }

    TokenRef anchor;
    TokenRef other;

private:
    void collapseOnto(const TokenRef& end)
    {
        // The reference passed in is one of the two being written, so its token and offset are
        // copied out before either is set. The copied shared pointer also keeps the token alive
        // meanwhile.
        const auto token = end.tokenShared();
        const int offset = end.offset();
        anchor.set(token, offset);
        other.set(token, offset);
    }
    NoteCaret caret_;
    Journal& journal_;
};

struct CaretRig {
    CaretRig()
        : window(journal)
        , panel(journal, &window)
        , tool(journal, &panel)
        , chain(1, 40, 400)
        , tip(std::make_shared<CaretTip>(&tool, journal))
    {
        appendText(chain, QStringLiteral("abc def ghi jkl mno pqr stu"));
        // The text needs its lines before the references are placed; the up and down moves have
        // nothing to move between otherwise.
        chain.reflow();
    }
    // Takes character indexes, the first for the anchor. It may be larger than the second, which
    // gives a selection made backwards.
    void select(int from, int to)
    {
        refAt(tip->anchor, chain, from);
        refAt(tip->other, chain, to);
    }
    // Turns both ends back into character indexes counted from the start of the chain, so that a
    // test can compare places without knowing which token holds them.
    std::pair<int, int> ends() const
    {
        return { charIndex(chain.first(), tip->anchor), charIndex(chain.first(), tip->other) };
    }
    template <class Op>
    void press()
    {
        list.exec(std::make_shared<Op>(tip));
    }

    // Construction follows this order: the journal comes first because the window, panel, tool and
    // tip refer to it. The list comes last and so is destroyed first, releasing operations that
    // share the tip while the tool behind it still exists.
    Journal journal;
    RecordingWindow window;
    RecordingBookPanel panel;
    FakeTool tool;
    testing::Chain chain;
    std::shared_ptr<CaretTip> tip;
    OperationsManager list;
};

using Ends = std::pair<int, int>;

TEST(Caret, ARangeCollapsesOntoTheEndForRightAndTheStartForLeftAndUndoBringsItBack)
{
    CaretRig right;
    right.select(2, 5);
    right.press<ArrowRightOperation>();
    // The range 2 to 5 collapses onto 5 and the move then goes one further, to 6. A single undo
    // takes back both parts.
    EXPECT_EQ(right.ends(), Ends(6, 6));
    right.list.undo();
    EXPECT_EQ(right.ends(), Ends(2, 5));

    CaretRig left;
    // A backward selection: its start is the other end at 2, so the caret ends at 1. Undo must
    // restore 5 and 2 in that order, not just the same range.
    left.select(5, 2);
    left.press<ArrowLeftOperation>();
    EXPECT_EQ(left.ends(), Ends(1, 1));
    left.list.undo();
    EXPECT_EQ(left.ends(), Ends(5, 2));
    EXPECT_FALSE(left.list.isModified());
}

TEST(Caret, UpAndDownCollapseOntoTheEndThenChangeLine)
{
    CaretRig rig;
    ASSERT_GE(rig.chain.canvas(0).linesHeightSumDyna(), 0);
    rig.select(9, 13);
    // Where the end moves up to, by the text engine itself.
    TokenRef a;
    TokenRef b;
    // Both references start at 13, the later end of the selection, because the operation collapses
    // there before it goes up.
    refAt(a, rig.chain, 13);
    refAt(b, rig.chain, 13);
    a.token()->upCursor(a, b);
    const int expected = charIndex(rig.chain.first(), a);
    // A place before 9 lies outside the selected range, so a collapse onto either end could not
    // pass for the move.
    ASSERT_LT(expected, 9) << "the text has a line above";

    rig.press<ArrowUpOperation>();
    EXPECT_EQ(rig.ends(), Ends(expected, expected));
    rig.list.undo();
    EXPECT_EQ(rig.ends(), Ends(9, 13));
    rig.list.redo();
    EXPECT_EQ(rig.ends(), Ends(expected, expected));

    rig.press<ArrowDownOperation>();
    // Just the direction is checked, as the place reached depends on how the lines broke.
    EXPECT_GT(rig.ends().first, expected);
}

TEST(Caret, AMoveTheSelectionRefusesOnlyCollapsesAndIsStillOneStep)
{
    CaretRig rig;
    // The range collapses onto 0, where a further left move is refused. The step is recorded all
    // the same, so undo can bring back 3 and 0.
    rig.select(3, 0);
    rig.press<ArrowLeftOperation>();
    EXPECT_EQ(rig.ends(), Ends(0, 0));
    EXPECT_EQ(rig.list.operations().size(), 1);
    rig.list.undo();
    EXPECT_EQ(rig.ends(), Ends(3, 0));
}

TEST(Caret, FiveRightsWalkBackAndForthThroughTheSamePositions)
{
    CaretRig rig;
    rig.select(0, 0);
    std::vector<int> walked;
    for (int i = 0; i < 5; ++i) {
        rig.press<ArrowRightOperation>();
        walked.push_back(rig.ends().first);
    }
    EXPECT_EQ(walked, (std::vector<int>{ 1, 2, 3, 4, 5 }));
    for (int i = 4; i >= 0; --i) {
        // Checked before each undo: the first round expects 5, the last expects 1, and the undo
        // after that leads to 0.
        EXPECT_EQ(rig.ends(), Ends(walked[static_cast<size_t>(i)], walked[static_cast<size_t>(i)]));
        rig.list.undo();
    }
    EXPECT_EQ(rig.ends(), Ends(0, 0));
    for (int i = 0; i < 5; ++i) {
        rig.list.redo();
        EXPECT_EQ(rig.ends().first, walked[static_cast<size_t>(i)]);
    }
    EXPECT_FALSE(rig.list.isModified()) << "caret moves never ask for a save";
}

TEST(Caret, TheCaretIsSwitchedOffAroundEveryRun)
{
    CaretRig rig;
    rig.select(1, 1);
    rig.journal.clear();
    rig.press<ArrowRightOperation>();
    const QStringList off{ QStringLiteral("blinkCount 0"), QStringLiteral("hidden"), QStringLiteral("tick"),
        QStringLiteral("still") };
    // The switch-off calls come after a first repaint and before the caret is turned on again; the
    // closing repaint, paint and updateUI then show the new place once.
    const QStringList expected = QStringList{ QStringLiteral("repaint") } + off
        + QStringList{ QStringLiteral("cursorOn"), QStringLiteral("repaint"), QStringLiteral("paint"),
            QStringLiteral("updateUI") };
    EXPECT_EQ(rig.journal.entries, expected);
    rig.journal.clear();
    rig.list.undo();
    // Skips the first entry and takes the next five: the four switch-off calls and cursorOn. What
    // surrounds them on undo is left unchecked.
    EXPECT_EQ(rig.journal.entries.mid(1, 5), off + QStringList{ QStringLiteral("cursorOn") });
}

} // namespace
} // namespace varnel
