/*
 * Checks that a book panel holds one adapter per view type, makes one of them active, and draws
 * focus, scroll bar numbers and the display transform from that one. A ViewRig supplies the book,
 * window, tools and panel; the tests switch views with setView or show, then read zoom, scroll
 * position and current page back. The later tests cover what a panel answers without a parent, a
 * boundary or an active adapter, and what an adapter sees once its panel is gone.
 */
#include "view/ViewFixtures.h"

#include "geom/Boundary.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// Sets only the view the book opens with; the other fields keep the defaults of BookShape.
BookShape stored(int view)
{
    BookShape s;
    s.view = view;
    return s;
}

TEST(BookPanelTest, BuildsSixAdaptersInFactoryOrderAndActivatesTheStoredView)
{
    ViewRig rig(stored(3));
    EXPECT_EQ(rig.tools->made, (std::vector<int> { 1, 2, 3, 4, 6, 5 }));
    ASSERT_EQ(rig.panel->activeAdapter(), rig.panel->adapter(3));
    EXPECT_EQ(rig.panel->adapter(3)->parent(), rig.panel.get());
    EXPECT_EQ(rig.panel->book(), rig.book.get());
    // Type 5 is left out because its view is a BookView without this grid; it is checked after the
    // loop.
    const struct {
        int type, rows, columns;
    } grids[] = { { 1, 1, 1 }, { 2, 1, 2 }, { 3, 2, 2 }, { 4, 2, 4 }, { 6, 3, 6 } };
    for (const auto& g : grids) {
        SCOPED_TRACE(g.type);
        const auto* v = dynamic_cast<const PageView*>(rig.panel->adapter(g.type)->view());
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->rows(), g.rows);
        EXPECT_EQ(v->columns(), g.columns);
        EXPECT_EQ(v->viewType(), g.type);
        EXPECT_EQ(rig.panel->adapter(g.type)->bookPanel(), rig.panel.get());
        // The tools are indexed in the order they were made, not by type: types 1 to 4 sit at 0 to
        // 3, and type 6 was made fifth, so it sits at 4.
        EXPECT_EQ(rig.panel->adapter(g.type)->tool()->currentTip(), rig.tools->tools[static_cast<size_t>(
                      g.type == 6 ? 4 : g.type - 1)]->tip.get());
    }
    EXPECT_NE(dynamic_cast<const BookView*>(rig.panel->adapter(5)->view()), nullptr);
    for (int other : { 0, 7, -1 })
        EXPECT_EQ(rig.panel->adapter(other), nullptr);
    // Compares addresses: the panel must hand out the active adapter's own transform, since a copy
    // would miss later zoom changes.
    EXPECT_EQ(rig.panel->tranDisp(), &rig.panel->adapter(3)->transform());
}

TEST(BookPanelTest, AStoredViewOutsideTheTypesOpensTheWholeBook)
{
    for (int bad : { -1, 0, 7 }) {
        SCOPED_TRACE(bad);
        ViewRig rig(stored(bad));
        EXPECT_EQ(rig.panel->activeAdapter(), rig.panel->adapter(5));
        EXPECT_EQ(rig.book->bookStyle()->preferredView(), bad); // the style keeps its value
        rig.show(5);
    }
}

TEST(BookPanelTest, SetViewActivatesOnlyTheSixTypesAndAlignsTheCurrentPage)
{
    ViewRig rig(stored(1));
    rig.panel->currentPage(7);
    // A type without an adapter changes neither the active adapter nor the current page.
    rig.panel->setView(7);
    EXPECT_EQ(rig.panel->activeAdapter(), rig.panel->adapter(1));
    EXPECT_EQ(rig.panel->currentPage(), 7);
    rig.panel->setView(3);
    EXPECT_EQ(rig.panel->activeAdapter(), rig.panel->adapter(3));
    // The 2 × 2 grid shows four pages at a time, so page 7 falls in the group 4 .. 7 and the
    // current page moves back to 4.
    EXPECT_EQ(rig.panel->currentPage(), 4);
    rig.panel->setView(5);
    EXPECT_EQ(rig.panel->activeAdapter(), rig.panel->adapter(5));
    EXPECT_EQ(rig.panel->currentPage(), 4); // the whole book keeps it
}

TEST(BookPanelTest, FittingAllLeavesTheEighteenPageZoom)
{
    ViewRig rig(stored(1));
    // An arbitrary zoom that no fit would give, so that a change by zoomFitBookAll would show.
    rig.panel->adapter(6)->transform().zoom = 0.42;
    rig.panel->zoomFitBookAll();
    // The smaller ratio wins: the width would allow 1000 / 140, about 7.14, but the height only
    // 800 / 190, about 4.21.
    EXPECT_DOUBLE_EQ(rig.panel->adapter(6)->transform().zoom, 0.42);
    // One page of 140 × 190 on 1000 × 800: the height decides.
    EXPECT_DOUBLE_EQ(rig.panel->adapter(1)->transform().zoom, 800.0 / 190.0);
    for (int type : { 1, 2, 3, 4, 5 })
        EXPECT_DOUBLE_EQ(rig.panel->adapter(type)->transform().zoom, rig.panel->adapter(type)->zoomValueToFitBook());
}

TEST(BookPanelTest, EachModeKeepsItsZoomCentreAndTool)
{
    ViewRig rig(stored(3));
    BookAdapter& four = rig.show(3);
    four.transform().zoom = 3.0;
    // At zoom 3 even one page of 140 takes 420, more than this canvas of 300, so the view
    // overhangs and has a scroll position worth keeping.
    rig.panel->canvasW = 300;
    four.setView_XY_WH_Value();
    four.xValueNew(200);
    const double normX = four.adapterBoundary().normX;
    AdapterToolI* tool = four.tool();
    // Zoom and scroll position are changed in another mode in between; if the adapters shared
    // either, the values read back for type 3 would differ.
    rig.show(5).transform().zoom = 0.2;
    rig.panel->adapter(5)->xValueNew(0);
    BookAdapter& again = rig.show(3);
    EXPECT_EQ(&again, &four);
    EXPECT_DOUBLE_EQ(again.transform().zoom, 3.0);
    EXPECT_DOUBLE_EQ(again.adapterBoundary().normX, normX);
    EXPECT_EQ(again.tool(), tool);
}

TEST(BookPanelTest, FocusGoesToTheActiveAdaptersState)
{
    ViewRig rig(stored(2));
    rig.tools->log.clear();
    rig.panel->takeFocus22();
    rig.panel->loseFocus22();
    EXPECT_EQ(rig.tools->log, (QStringList { "takeFocus", "loseFocus" }));
    // Cleared before the clone is made, so that the clone ends up with a stateless tool while the
    // panel's own adapters keep theirs.
    rig.tools->withStates = false;
    const auto bare = cloneAs<BookAdapter>(*rig.panel->adapter(2));
    bare->takeFocus22(); // a tool without a current state: nothing to tell
    EXPECT_EQ(rig.tools->log.size(), 2);
}

TEST(BookPanelTest, ScrollBarsTakeTheActiveAdaptersNumbers)
{
    ViewRig rig(stored(1));
    BookAdapter& a = rig.show(1);
    a.transform().zoom = 1.0;
    rig.panel->canvasW = 100;
    a.setView_XY_WH_Value();
    // The arguments are deliberately absurd: the panel must ignore them and use the active
    // adapter's numbers.
    rig.panel->updateScrollBar_X(999, 999, 999);
    ASSERT_EQ(rig.panel->xBar.calls.size(), 1u);
    // Value, extent, minimum, maximum. The view is 140 wide on a canvas of 100, so centred it
    // starts at (140 - 100) / 2 = 20.
    EXPECT_EQ(rig.panel->xBar.calls[0], (std::array<int32_t, 4> { 20, 100, 0, 140 }));
    rig.panel->updateScrollBar_Y(0, 0, 0);
    // The canvas height of 800 exceeds the view's 190, so nothing is left to scroll and the value
    // stays 0.
    EXPECT_EQ(rig.panel->yBar.calls[0], (std::array<int32_t, 4> { 0, 800, 0, 190 }));

    TestPanel empty; // nothing active: nothing set
    empty.updateScrollBar_X(1, 2, 3);
    EXPECT_TRUE(empty.xBar.calls.empty());
}

TEST(BookPanelTest, DesignAidsAndTheWindowComeFromAbove)
{
    ViewRig rig;
    rig.window.designAids().paragMarker = true;
    EXPECT_EQ(rig.panel->win(), &rig.window);
    EXPECT_TRUE(rig.panel->designAids().paragMarker);
    // Without a parent there is no window to ask, so the panel falls back to design aids with the
    // marker off.
    rig.panel->parent(nullptr);
    EXPECT_EQ(rig.panel->win(), nullptr);
    EXPECT_FALSE(rig.panel->designAids().paragMarker);
}

TEST(BookPanelTest, ADyingPanelLeavesNoAdapterPointingAtIt)
{
    std::shared_ptr<BookAdapter> kept;
    {
        ViewRig rig;
        // Shared ownership keeps the adapter alive past its panel. The panel therefore has to
        // clear the adapter's parent as it dies, or the pointer would dangle.
        kept = std::static_pointer_cast<BookAdapter>(rig.panel->adapter(5)->shared_from_this());
        rig.panel.reset();
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_EQ(kept->viewRoot(), nullptr);
}

// --- the element base ---

TEST(AppElementTest, AsksItsParentToRemoveItAndPrintsItsBoundary)
{
    TestWindow window;
    WindowHolder holder(&window);
    TestPanel panel;
    panel.name(QStringLiteral("AppBookPanel"));
    // Without a parent there is nobody to ask, so the call does nothing; with one, the holder
    // receives the element's name.
    panel.deleteSelf();
    EXPECT_TRUE(holder.removed.isEmpty());
    panel.parent(&holder);
    panel.deleteSelf();
    EXPECT_EQ(holder.removed, (QStringList { "AppBookPanel" }));

    TabbedStream s;
    panel.printBoundary(s);
    panel.printMid(s);
    EXPECT_EQ(s.toString(), QStringLiteral("INVALID BOUNDARY[AppBookPanel]"));
    EXPECT_DOUBLE_EQ(panel.xMid(), 0.0);
    // The middle is the mean of opposite edges: (10 + 30) / 2 = 20 across and (20 + 60) / 2 = 40
    // down. Before a boundary is set, xMid gives 0.
    panel.boundary(RectBoundary::make(nullptr, 10, 20, 30, 60));
    EXPECT_DOUBLE_EQ(panel.xMid(), 20.0);
    EXPECT_DOUBLE_EQ(panel.yMid(), 40.0);
    panel.parent(nullptr);
}

} // namespace
} // namespace varnel::testing
