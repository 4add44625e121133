#include "view/ViewFixtures.h"

#include "doc/Cell.h"
#include "doc/Chain.h"
#include "doc/Group.h"

#include <gtest/gtest.h>


namespace varnel::testing {
namespace {

BookShape onePage(int pages = 1)
{
    BookShape s;
    s.pages = pages;
    s.view = 1;
    return s;
}

// The context's calls with the tool's notes put in where they came.
QStringList paintLog(const RecordingGraphicContext& gc, const QStringList& notes)
{
    QStringList ops = gc.ops();
    QStringList merged;
    for (int i = 0; i <= ops.size(); ++i) {
        for (const QString& n : notes)
            if (n.endsWith(QStringLiteral("@%1").arg(i)))
                merged.append(n.section(QLatin1Char('@'), 0, 0));
        if (i < ops.size())
            merged.append(ops[i]);
    }
    return merged;
}

TEST(AdapterPaintTest, PaintsInElevenStepsInsideThePanelsClip)
{
    ViewRig rig(onePage());
    rig.window.designAids().chainLinks = true;
    BookAdapter& a = rig.show(1);
    a.transform().zoom = 1.0;
    a.setView_XY_WH_Value();
    rig.tools->log.clear();
    rig.panel->repaint(RectDouble(0, 0, 1000, 800));
    rig.panel->paintCanvas_FX();
    ASSERT_NE(rig.panel->lastContext, nullptr);
    const RecordingGraphicContext& gc = *rig.panel->lastContext;
    const QStringList expected {
        "pushClip FX_AppBookPanel", "fillRectDisp", // the panel: clip and background
        "prePaint", // 2
        "setTransformChild Book Adapter", // 4
        "fillRectDisp", "setTransformChild 1 Page View", // 5: the view's background, its frames
        "fillRectDisp", "fillRectDisp", "fillRectDisp", "setTransformChild PageFrame", "pushClip Page",
        "setTransformChild Page", "resetTransformChild Page", "popClip", "resetTransformChild PageFrame",
        "resetTransformChild 1 Page View",
        "setTransformChild 1 Page View", "pushClip 1 Page View", "resetTransformChild 1 Page View", "popClip", // 6
        "resetTransformChild Book Adapter", // 7
        "pushClip BookAdapter", // 8
        "tool paint", // 9
        "postPaint", // 10
        "popClip", // 11
        "popClip", // the panel's clip
    };
    EXPECT_EQ(paintLog(gc, rig.tools->log), expected);

    const auto fills = gc.callsOf(QStringLiteral("fillRectDisp"));
    ASSERT_EQ(fills.size(), 5u);
    EXPECT_EQ(static_cast<uint32_t>(fills[0].argb), AbsAppBookPanel::backgroundArgb);
    EXPECT_EQ(fills[0].values, (std::vector<double> { 0, 0, 1000, 800 }));
    // The view (140 × 190 in the middle of the canvas) in grey 220 on the panel's 210.
    EXPECT_EQ(static_cast<uint32_t>(fills[1].argb), 0xFFDCDCDCu);
    EXPECT_EQ(fills[1].values, (std::vector<double> { 430, 305, 570, 495 }));
    // The tool's marks are clipped as the panel clipped, not to the view.
    const auto clips = gc.callsOf(QStringLiteral("pushClip"));
    ASSERT_FALSE(clips.empty());
    EXPECT_EQ(clips.back().values, (std::vector<double> { 0, 0, 1000, 800 }));
    EXPECT_EQ(rig.panel->pendingRect(), nullptr);
}

TEST(AdapterPaintTest, TheWindowsDesignAidsReachTheContext)
{
    ViewRig rig(onePage());
    rig.show(1);
    for (const bool on : { true, false }) {
        rig.window.designAids() = DesignAids { on, on, on, false };
        RecordingGraphicContext gc;
        gc.outline(!on);
        gc.partGuidline(!on);
        gc.paragMarker(!on);
        rig.adapter(1).paint(gc, RectDouble(0, 0, 10, 10));
        EXPECT_EQ(gc.outline(), on);
        EXPECT_EQ(gc.partGuidline(), on);
        EXPECT_EQ(gc.paragMarker(), on);
    }
}

TEST(AdapterPaintTest, ADamagedAreaOffTheViewPaintsNoPageButStillTheTool)
{
    ViewRig rig(onePage());
    BookAdapter& a = rig.show(1);
    rig.tools->log.clear();
    RecordingGraphicContext gc;
    a.paint(gc, RectDouble(0, 0, 50, 50));
    EXPECT_TRUE(gc.callsOf(QStringLiteral("fillRectDisp")).empty());
    EXPECT_TRUE(rig.tools->log.filter(QStringLiteral("tool paint")).size() == 1);
    EXPECT_EQ(gc.clipDepth(), 0);
}

TEST(PanelRepaintTest, MergesPendingAreasAndPaintsThemOnce)
{
    ViewRig rig(onePage());
    rig.show(1);
    rig.panel->repaint(RectDouble(10, 10, 10, 40)); // no width: ignored
    rig.panel->repaint(RectDouble(10, 10, 40, 10)); // no height: ignored
    EXPECT_EQ(rig.panel->pendingRect(), nullptr);
    rig.panel->paintCanvas_FX();
    EXPECT_EQ(rig.panel->contextsMade, 0);

    rig.panel->repaint(RectDouble(10, 10, 20, 20));
    rig.panel->repaint(RectDouble(50, 5, 60, 15));
    ASSERT_NE(rig.panel->pendingRect(), nullptr);
    EXPECT_EQ(rig.panel->pendingRect()->rectString(), RectDouble(10, 5, 60, 20).rectString());
    rig.panel->paintCanvas_FX();
    ASSERT_EQ(rig.panel->contextsMade, 1);
    const auto fills = rig.panel->lastContext->callsOf(QStringLiteral("fillRectDisp"));
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].values, (std::vector<double> { 10, 5, 60, 20 }));
    rig.panel->paintCanvas_FX();
    EXPECT_EQ(rig.panel->contextsMade, 1);

    rig.panel->repaint();
    EXPECT_EQ(rig.panel->pendingRect()->rectString(), RectDouble(0, 0, 1000, 800).rectString());
}

// --- chain links ---

// A book of four pages, one cell at (10, 10) .. (30, 30) on each.
struct ChainRig : ViewRig {
    ChainRig()
        : ViewRig([] {
            BookShape s;
            s.pages = 4;
            s.view = 2;
            return s;
        }())
    {
        for (const auto& page : book->pages()) {
            auto cell = Cell::brandNew(10, 10, 30, 30);
            page->add(cell);
            cells.push_back(cell);
        }
    }
    // The chain links drawn by the view of the type with the current page at first.
    std::vector<GcCall> links(int type, int first) { return linksOf(type, first, first); }
    // The same with the frames loaded at one current page and the panel at another.
    std::vector<GcCall> linksOf(int type, int loadedAt, int current)
    {
        panel->currentPage(loadedAt);
        view(type).loadPages();
        panel->currentPage(current);
        RecordingGraphicContext gc;
        view(type).paintChains(gc, RectDouble(0, 0, 1, 1));
        EXPECT_EQ(gc.clipDepth(), 0);
        EXPECT_EQ(gc.stack().depth, 0);
        return gc.callsOf(QStringLiteral("drawLine"));
    }
    std::vector<std::shared_ptr<Cell>> cells;
};

TEST(ChainLinkTest, ASuccessorOffTheScreenGetsALineBeyondThePageCorner)
{
    ChainRig rig;
    ASSERT_TRUE(rig.cells[1]->chainTo(*rig.cells[2]));
    const auto lines = rig.links(2, 0); // pages 0 and 1
    ASSERT_EQ(lines.size(), 1u);
    // From the cell's centre on page 1 (slot 1) to half a gap beyond the page's bottom right.
    EXPECT_EQ(lines[0].values, (std::vector<double> { 1.0, 160, 40, 250, 180 }));
    EXPECT_EQ(static_cast<uint32_t>(lines[0].argb), 0xFFFFBEBEu);
}

TEST(ChainLinkTest, APredecessorOffTheScreenGetsALineToThePageCorner)
{
    ChainRig rig;
    ASSERT_TRUE(rig.cells[1]->chainTo(*rig.cells[2]));
    const auto lines = rig.links(2, 2); // pages 2 and 3
    ASSERT_EQ(lines.size(), 1u);
    // Up and left: the rectangle keeps its direction.
    EXPECT_EQ(lines[0].values, (std::vector<double> { 1.0, 40, 40, 20, 20 }));
}

TEST(ChainLinkTest, ALinkBetweenPagesInViewIsDrawnFromBothEnds)
{
    ChainRig rig;
    ASSERT_TRUE(rig.cells[1]->chainTo(*rig.cells[2]));
    const auto lines = rig.links(3, 0); // pages 0 .. 3; page 1 below page 0, page 2 right of it
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].values, (std::vector<double> { 1.0, 40, 210, 160, 40 }));
    EXPECT_EQ(lines[1].values, (std::vector<double> { 1.0, 160, 40, 40, 210 }));
}

TEST(ChainLinkTest, AFramedPageOfAnotherViewCountsAsOutOfView)
{
    ChainRig rig;
    ASSERT_TRUE(rig.cells[1]->chainTo(*rig.cells[2]));
    // Frames of pages 2 and 3 while the shared current page says 0: page 1 counts as in the page
    // window but is not framed here. (The placement counts slots from the current page: page 2 sits
    // in slot 2.)
    const auto lines = rig.linksOf(2, 2, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].values, (std::vector<double> { 1.0, 280, 40, 260, 20 }));
}

TEST(ChainLinkTest, AChainedCellInAGroupGetsNoLine)
{
    ChainRig rig;
    auto group = Group::brandNew();
    auto grouped = Cell::brandNew(0, 0, 20, 20);
    group->add(grouped);
    rig.book->pageFrameAt(0)->add(group);
    ASSERT_TRUE(grouped->chainTo(*rig.cells[3]));
    EXPECT_TRUE(rig.links(2, 0).empty()); // pages 0 and 1
}

TEST(ChainLinkTest, WithTheFlagOffTheAdapterDrawsNoLink)
{
    ChainRig rig;
    ASSERT_TRUE(rig.cells[0]->chainTo(*rig.cells[1]));
    BookAdapter& a = rig.show(2);
    for (const bool on : { false, true }) {
        rig.window.designAids().chainLinks = on;
        RecordingGraphicContext gc;
        a.paint(gc, RectDouble(0, 0, 1000, 800));
        EXPECT_EQ(gc.callsOf(QStringLiteral("drawLine")).size(), on ? 2u : 0u);
        EXPECT_FALSE(gc.callsOf(QStringLiteral("fillRectDisp")).empty());
    }
}

} // namespace
} // namespace varnel::testing
