/*
 * Runs paging, view mode, zoom and pan commands against a complete book panel rig, where show
 * picks a view type, loads its pages and fits before a command is executed. Commands go through
 * the package's operations manager, so a test can check the resulting page, zoom or offset, then
 * undo and redo it, and also see what was recorded. Scroll gestures and resizes enter through
 * NavigationActions instead, which decides whether to extend the last step, add one or record
 * nothing. The operations need the tip of the current rig, so they are built after show.
 */
#include "ops/NavFixtures.h"

#include "doc/TwoPoint.h"
#include "geom/RectDouble.h"
#include "ui/NavigationActions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace varnel {
namespace {

using namespace testing;

// --- paging and view modes ---

struct PagingCase {
    const char* name;
    int pages;
    int viewType;
    int startPage; // set directly, so it may be unaligned
    // A factory rather than a finished operation, because the tip it needs exists only once the
    // test has built its rig.
    std::function<std::shared_ptr<Operation>(std::shared_ptr<TooltipI>)> make;
    int afterExec;
    // Undo returns to the exact start page, even an unaligned one: paging left from page 1 shows
    // 0, and undo shows 1 again rather than an aligned page.
    int afterUndo;
    int afterRedo;
};

class Paging : public ::testing::TestWithParam<PagingCase> {};

TEST_P(Paging, RecordsOneStepThatUndoAndRedoReplay)
{
    const PagingCase& c = GetParam();
    BookShape shape;
    shape.pages = c.pages;
    NavRig rig(shape);
    rig.show(c.viewType);
    // Must follow show, because the start page belongs to the view that was just made active.
    rig.panel->currentPage(c.startPage);

    rig.opMan().exec(c.make(rig.tip()));
    EXPECT_EQ(rig.page(), c.afterExec);
    rig.opMan().undo();
    EXPECT_EQ(rig.page(), c.afterUndo);
    rig.opMan().redo();
    EXPECT_EQ(rig.page(), c.afterRedo);
    // The second undo shows that redo did not overwrite the remembered start page.
    rig.opMan().undo();
    EXPECT_EQ(rig.page(), c.afterUndo);
    // Undo leaves the operation in the list for redo, so the count stays at one. A refused page
    // turn is recorded too.
    EXPECT_EQ(rig.opMan().operations().size(), 1);
    EXPECT_FALSE(rig.opMan().isModified()) << "paging never changes the document";
}

template <class Op>
std::shared_ptr<Operation> make(std::shared_ptr<TooltipI> tip)
{
    return std::make_shared<Op>(std::move(tip));
}

// Pages count from 0. Going to page 7 in type 3 shows page 4, the start of the four-page screen
// holding 4 to 7. From page 4 of 5 in type 2 the next screen would start at 6, past the end, so
// the page stays.
INSTANTIATE_TEST_SUITE_P(Commands, Paging,
    ::testing::Values(PagingCase{ "rightInTwoPages", 5, 2, 0, make<PageRightOperation>, 2, 0, 2 },
        PagingCase{ "minorRightInEightPages", 20, 4, 0, make<PageMinRightOperation>, 2, 0, 2 },
        PagingCase{ "leftFromUnalignedPage", 5, 2, 1, make<PageLeftOperation>, 0, 1, 0 },
        PagingCase{ "lastInOnePage", 5, 1, 1, make<PageLastOperation>, 4, 1, 4 },
        PagingCase{ "firstInFourPages", 9, 3, 8, make<PageFirstOperation>, 0, 8, 0 },
        PagingCase{ "minorLeftInEightPages", 20, 4, 6, make<PageMinLeftOperation>, 4, 6, 4 },
        PagingCase{ "refusedRightAtTheEnd", 5, 2, 4, make<PageRightOperation>, 4, 4, 4 },
        PagingCase{ "goToTheScreenOfPage7", 20, 3, 0,
            [](std::shared_ptr<TooltipI> tip) { return std::make_shared<PageGoToOperation>(std::move(tip), 7); },
            4, 0, 4 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageMode, SwitchAlignsThePageAndUndoKeepsTheAlignedPage)
{
    BookShape shape;
    shape.pages = 12;
    NavRig rig(shape);
    rig.show(1);
    // Page 5 is no valid start for four pages side by side, so the switch rounds it down to 4. The
    // view then covers pages 4 to 7, and its upper number, 8, is one past the last.
    rig.panel->currentPage(5);

    rig.opMan().exec(std::make_shared<PageModeOperation>(rig.tip(), 3));
    EXPECT_EQ(rig.panel->activeAdapter(), rig.panel->adapter(3));
    EXPECT_EQ(rig.view().lowerPageNum(), 4);
    EXPECT_EQ(rig.view().upperPageNum(), 8);
    EXPECT_NE(rig.view().pageAt(0), nullptr);

    rig.opMan().undo();
    EXPECT_EQ(rig.panel->activeAdapter(), rig.panel->adapter(1));
    EXPECT_EQ(rig.page(), 4) << "the page the switch aligned is not put back";
    rig.opMan().redo();
    EXPECT_EQ(rig.panel->activeAdapter(), rig.panel->adapter(3));
    EXPECT_FALSE(rig.opMan().isModified());
}

TEST(PageMode, EachModeKeepsItsOwnZoom)
{
    NavRig rig;
    rig.show(1);
    rig.adapter().transform().zoom = 2.0;
    // The second adapter is not active yet, so its zoom is set directly. The switch must pick up
    // this value and not carry 2.0 over.
    rig.panel->adapter(2)->transform().zoom = 0.5;
    rig.opMan().exec(std::make_shared<PageModeOperation>(rig.tip(), 2));
    EXPECT_EQ(rig.zoom(), 0.5);
    rig.opMan().undo();
    EXPECT_EQ(rig.zoom(), 2.0);
}

TEST(PageMode, TheModeShownIsRecordedAndRunsFocusReloadAndRefit)
{
    NavRig rig;
    rig.show(2);
    // Changing the field notifies nobody, so the viewport keeps its old width until the command
    // fits again.
    rig.panel->canvasW = 300; // the re-fit must see the new canvas
    rig.journal.clear();

    rig.opMan().exec(std::make_shared<PageModeOperation>(rig.tip(), 2));
    EXPECT_EQ(rig.recorded(), QStringList{ QStringLiteral("PageModeOperation") });
    // Choosing the mode already shown is no shortcut: the tip still loses focus and takes it back,
    // and the step is still recorded.
    EXPECT_EQ(rig.journal.entries, (QStringList{ QStringLiteral("default loseFocus"), QStringLiteral("default takeFocus") }));
    EXPECT_EQ(rig.adapter().viewportWidth(), 300);
    EXPECT_FALSE(rig.panel->xBar.calls.empty());
}

TEST(PageMode, ATypeOutsideTheSixKeepsTheAdapterAndStillRefits)
{
    NavRig rig;
    rig.show(2);
    rig.journal.clear();
    rig.opMan().exec(std::make_shared<PageModeOperation>(rig.tip(), 9));
    EXPECT_EQ(rig.panel->activeAdapter(), rig.panel->adapter(2));
    // The two entries are the same focus loss and gain as for a known type, so an unknown type
    // takes the same path except for the change of adapter.
    EXPECT_EQ(rig.journal.entries.size(), 2);
}

// --- zoom ---

TEST(Zoom, InAndOutByAQuarterAndUndoRestoresZoomAndCentre)
{
    // The operation takes the target zoom, not a factor, so the caller does the arithmetic: 0.75
    // becomes 0.9375 going in and 0.6 going out.
    for (const double z : { 0.75 * 1.25, 0.75 / 1.25 }) {
        NavRig rig;
        BookAdapter& a = rig.show(1);
        a.transform().zoom = 0.75;
        a.adapterBoundary().normX = 0.3;
        rig.opMan().exec(ZoomOperation::zoom(rig.tip(), z));
        EXPECT_EQ(rig.zoom(), z);
        EXPECT_EQ(a.adapterBoundary().normX, 0.3) << "the centre is kept";
        rig.opMan().undo();
        EXPECT_EQ(rig.zoom(), 0.75);
        EXPECT_EQ(a.adapterBoundary().normX, 0.3);
        EXPECT_FALSE(rig.opMan().isModified());
    }
    EXPECT_EQ(0.75 * 1.25, 0.9375);
    EXPECT_EQ(0.75 / 1.25, 0.6);
}

TEST(Zoom, FitPageUsesThePaneAndMovesTheCentreOnlyWhenTheViewOverflows)
{
    BookShape shape;
    shape.width = 600;
    shape.height = 800;
    shape.gap = 20;
    NavRig rig(shape);
    // The pane differs from the 1000 by 800 canvas on purpose. A fit that used the canvas height
    // would give about 0.554 instead of 0.623.
    rig.panel->paneW = 1200;
    rig.panel->paneH = 900;
    const CorePage& page = *rig.panel->book()->pages().first();

    rig.show(1);
    auto one = ZoomOperation::zoomFitPageAction(rig.tip(), page);
    ASSERT_NE(one, nullptr);
    EXPECT_NEAR(one->newZoom(), 0.6229, 1e-4);
    // With a gap on both sides the page takes 640 by 840. The width would allow about 1.090 and
    // the height about 0.623, so the smaller one wins and the whole page fits.
    EXPECT_EQ(one->newZoom(), std::min((1200 / 1.72) / 640, (900 / 1.72) / 840));
    EXPECT_EQ(one->newNormX(), 0.5);

    rig.show(2);
    auto two = ZoomOperation::zoomFitPageAction(rig.tip(), page);
    ASSERT_NE(two, nullptr);
    // With two pages shown the centre moves left of the middle, to about 0.246, towards the first
    // page that is being fitted.
    EXPECT_EQ(two->newNormX(), 310.0 / 1260.0);
    EXPECT_NEAR(two->newNormX(), 0.246, 1e-3);

    rig.opMan().exec(two);
    EXPECT_EQ(rig.zoom(), two->newZoom());
    EXPECT_EQ(rig.adapter().adapterBoundary().normX, two->newNormX());
}

TEST(Zoom, AFitWithoutAFiniteZoomAboveZeroBuildsNothing)
{
    // Zero page size and zero gap make the divisor zero and the zoom infinite. The second rig has
    // the opposite case, a pane of zero size that gives a zoom of zero. Both yield null, so
    // callers must check before executing.
    BookShape flat;
    flat.width = 0;
    flat.height = 0;
    flat.gap = 0;
    NavRig rig(flat);
    rig.show(1);
    EXPECT_EQ(ZoomOperation::zoomFitPageAction(rig.tip(), *rig.panel->book()->pages().first()), nullptr);

    NavRig noPane;
    noPane.panel->canvasW = 0;
    noPane.panel->canvasH = 0;
    noPane.show(1);
    EXPECT_EQ(ZoomOperation::zoomFitPageAction(noPane.tip(), *noPane.panel->book()->pages().first()), nullptr);
}

// A selection double fitting one block.
class FitTip final : public Recording<Tooltip>, public FitSelectionI {
public:
    FitTip(Journal& journal, std::shared_ptr<Block> block, double margin)
        : Recording<Tooltip>(journal, QStringLiteral("marquee"))
        , block_(std::move(block))
        , margin_(margin)
    {
    }
    Block* fitBlock() const override { return block_.get(); }
    // The block's display rectangle, widened by the margin on all four sides. The block must not
    // be null here.
    std::shared_ptr<RectDouble> rectRepaint() const override
    {
        const auto s = block_->rectMidderDispYesRotation();
        return RectDouble::make(s->x() - margin_, s->y() - margin_, s->x2() + margin_, s->y2() + margin_);
    }

private:
    std::shared_ptr<Block> block_;
    double margin_;
};

std::shared_ptr<FitTip> fitTipOn(NavRig& rig, double x, double y, double w, double h)
{
    auto part = RectPart::brandNew(x, y, x + w, y + h);
    rig.panel->book()->pages().first()->add(part);
    // The pages are loaded again after the part is added, before anything asks for its display
    // rectangle.
    rig.view().loadPages();
    auto tip = std::make_shared<FitTip>(rig.journal, part, 5);
    tip->setTool(&rig.tool());
    return tip;
}

TEST(Zoom, FitSelectionFillsThePaneWithThePartAndItsMargin)
{
    NavRig rig;
    rig.panel->paneW = 1000;
    rig.panel->paneH = 800;
    rig.show(1);
    const double z0 = rig.zoom();
    auto tip = fitTipOn(rig, 10, 20, 40, 10);
    const auto S = tip->fitBlock()->rectMidderDispYesRotation();

    auto op = ZoomOperation::zoomFitSelectionAction(tip);
    ASSERT_NE(op, nullptr);
    // The margin of 5 on both sides takes 10 off the pane, unscaled. The rectangle was measured at
    // the current zoom, so the ratio is multiplied by that zoom to get the new one.
    EXPECT_EQ(op->newZoom(), std::min((1000 - 10) / S->w(), (800 - 10) / S->h()) * z0);
    EXPECT_EQ(op->tip(), tip);

    auto flat = fitTipOn(rig, 10, 20, 0, 0);
    EXPECT_EQ(ZoomOperation::zoomFitSelectionAction(flat), nullptr) << "a point has no zoom to fill the pane";
}

// --- pans and the scroll-bar gesture ---

// The bars show where each pan, its undo and its redo left the view.
TEST(Pan, AGestureIsOneStepThatUndoesToItsStart)
{
    NavRig rig;
    rig.show(1);
    NavigationActions ua(rig.window);
    // Reads the first value of the bar's latest call, with -1 for a bar that was never set, so
    // that a missing update cannot pass for position 0.
    const auto shown = [](const RecordingBar& bar) { return bar.calls.empty() ? -1 : bar.calls.back()[0]; };
    // The second argument chooses the bar: 77 pans x here, and 1 pans y further down.
    ua.scroll(10, 77);
    EXPECT_EQ(shown(rig.panel->xBar), 10);
    ua.scrollContinue(20, 77);
    ua.scrollContinue(30, 77);
    // The continuations moved the view to 20 and 30 by extending the first operation, which is why
    // one undo goes straight back to 0.
    EXPECT_EQ(rig.recorded(), QStringList{ QStringLiteral("PanXOperation") });
    EXPECT_EQ(rig.adapter().adapterBoundary().viewX, 30);
    EXPECT_EQ(shown(rig.panel->xBar), 30);
    rig.opMan().undo();
    EXPECT_EQ(rig.adapter().adapterBoundary().viewX, 0);
    EXPECT_EQ(shown(rig.panel->xBar), 0);
    rig.opMan().redo();
    EXPECT_EQ(rig.adapter().adapterBoundary().viewX, 30);
    EXPECT_EQ(shown(rig.panel->xBar), 30);
    EXPECT_FALSE(rig.opMan().isModified());

    ua.scroll(40, 1);
    ua.scrollContinue(45, 1);
    EXPECT_EQ(rig.adapter().adapterBoundary().viewY, 45);
    EXPECT_EQ(shown(rig.panel->yBar), 45);
    EXPECT_EQ(rig.recorded().size(), 2);
}

TEST(Pan, AContinuationAfterAnotherStepStartsANewStep)
{
    NavRig rig;
    rig.show(1);
    NavigationActions ua(rig.window);
    ua.scroll(10, 77);
    rig.tip()->activateRectangleTool(); // the state changes during the gesture
    // The tip change is now the latest step, so extending the earlier pan would alter history
    // beneath it. A new pan from 10 to 20 is recorded, and undoing it gives 10.
    ua.scrollContinue(20, 77);
    EXPECT_EQ(rig.recorded(),
        (QStringList{ QStringLiteral("PanXOperation"), QStringLiteral("ChangeTipOperation"), QStringLiteral("PanXOperation") }));
    rig.opMan().undo();
    EXPECT_EQ(rig.adapter().adapterBoundary().viewX, 10) << "the first pan kept its own offset";

    // An undone gesture is not continued either.
    NavRig other;
    other.show(1);
    NavigationActions ua2(other.window);
    ua2.scroll(10, 77);
    other.opMan().undo();
    // The undone pan is still in the list but no longer applied. The new pan replaces it, so the
    // list holds one step and the top index is 0.
    ua2.scrollContinue(20, 77);
    EXPECT_EQ(other.recorded(), QStringList{ QStringLiteral("PanXOperation") });
    EXPECT_EQ(other.opMan().topIndex(), 0);
    EXPECT_EQ(other.adapter().adapterBoundary().viewX, 20);
}

TEST(Pan, AContinuationWithoutAFirstChangeRecordsOne)
{
    NavRig rig;
    rig.show(1);
    NavigationActions ua(rig.window);
    ua.scrollContinue(20, 77);
    EXPECT_EQ(rig.recorded(), QStringList{ QStringLiteral("PanXOperation") });
}

// --- re-fit after a resize ---

TEST(Refit, AResizeRefitsAndRecordsNothing)
{
    NavRig rig;
    rig.show(1);
    rig.opMan().exec(ZoomOperation::zoom(rig.tip(), 2.0));
    rig.panel->canvasW = 123;
    NavigationActions ua(rig.window);
    ua.windowResizedWidth();
    EXPECT_EQ(rig.adapter().viewportWidth(), 123);
    rig.panel->canvasH = 77;
    // A second route to the same fit, through the panel itself instead of the window's actions.
    rig.panel->canvasResized(rig.panel->canvasW, rig.panel->canvasH);
    EXPECT_EQ(rig.adapter().viewportHeight(), 77);
    EXPECT_EQ(rig.recorded(), QStringList{ QStringLiteral("ZoomOperation") });
    rig.opMan().undo();
    EXPECT_EQ(rig.zoom(), 0.75) << "undo after a resize undoes the last recorded step";
}

} // namespace
} // namespace varnel
