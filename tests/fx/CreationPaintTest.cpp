/*
 * Sends mouse events to a canvas that runs the real tool states and reads pixels back to see what
 * the tools paint while they work. Each test builds a rig, activates a tool, drives it with clicks
 * or drags and checks points worked out from page coordinates. The checks follow the stages of a
 * gesture: what shows before the release, what the release leaves behind and, for the cubic and
 * the guide, what an undo brings back. Colours are compared exactly, so a probe must fall where
 * nothing else is painted over it.
 */
#include "CanvasRig.h"
#include "FxCells.h"
#include "PaintSupport.h"

#include "doc/CorePackage.h"
#include "tools/BookToolStates.h"
#include "tools/EyeHelperTooltip.h"
#include "tools/PathTooltip.h"
#include "text/TextCanvas.h"
#include "text/VisibleLine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace varnel::testing {
namespace {

// Blue is expected of the rectangle band and of a path after its last release, red of a path still
// being drawn.
constexpr Rgb blue { 0, 0, 255 };
constexpr Rgb red { 255, 0, 0 };
constexpr Rgb band { 204, 204, 255 };

std::shared_ptr<ToolStateFactory> realStates(Journal&)
{
    return std::make_shared<BookToolStates>();
}

// The pointer on the canvas, one event at a time, far enough apart never to make a double click.
struct Pointer {
    FX_VnlCanvas& canvas;
    quint64 when = 1000;

    // The clock advances before the event is sent: the first press comes at 2000, its release at
    // 2020 and the next press at 3020.
    void press(QPointF at) { send(canvas, QEvent::MouseButtonPress, at, when += 1000); }
    void move(QPointF at) { send(canvas, QEvent::MouseMove, at, when += 20); }
    void release(QPointF at) { send(canvas, QEvent::MouseButtonRelease, at, when += 20); }
    void click(QPointF at)
    {
        press(at);
        release(at);
    }
};

// Whether some pixel within two of the point has the colour (curves are not snapped to it).
bool near(const QImage& image, QPointF at, Rgb color)
{
    // The coordinates are cut to whole pixels first, so a point at x 100.7 searches columns 98 to
    // 102.
    return countOf(image, QRect(int(at.x()) - 2, int(at.y()) - 2, 5, 5), color) > 0;
}

// The pixels of the colour on the four edges of a band box, its right and bottom edge included.
int onEdges(const QImage& image, const QRect& box, Rgb color)
{
    // The two rows and two columns overlap at the corners, so each corner pixel counts twice; a
    // complete band gives 2 * (width + 1) + 2 * (height + 1).
    return countOf(image, QRect(box.left(), box.top(), box.width() + 1, 1), color)
        + countOf(image, QRect(box.left(), box.bottom() + 1, box.width() + 1, 1), color)
        + countOf(image, QRect(box.left(), box.top(), 1, box.height() + 1), color)
        + countOf(image, QRect(box.right() + 1, box.top(), 1, box.height() + 1), color);
}

TEST(CreationPaint, TheBandShowsWhileTheButtonIsDownAndEveryReleaseErasesIt)
{
    CanvasRig rig(SelRig::shapedBook(2, 2), 2, realStates);
    CorePage& page = *rig.panel->book()->pageFrameAt(0);
    rig.tool().current()->activateRectangleTool();
    Pointer pointer { rig.canvas };
    const QImage& image = rig.image();

    struct Drag {
        const char* name;
        double x, y, x2, y2; // page points
        bool made;
    };
    // The second drag spans only 6 by 6 points: its band must show and vanish like the first, but
    // no part may come of it. It starts right of the first rectangle, so that part does not lie
    // under its band.
    for (const Drag d : { Drag { "made", 50.2, 50.7, 150.6, 120.1, true }, Drag { "too small", 200, 60, 206, 66, false } }) {
        SCOPED_TRACE(d.name);
        const QPointF from = CanvasRig::disp(page, d.x, d.y), to = CanvasRig::disp(page, d.x2, d.y2);
        // QRect takes its second corner as inclusive, hence the - 1: a drag from column 100 to 300
        // gives a width of 200, and onEdges looks for the right edge at column 300.
        const QRect box(QPoint(int(from.x()), int(from.y())), QPoint(int(to.x()) - 1, int(to.y()) - 1));
        const int before = page.children()->count();
        pointer.press(from);
        pointer.move((from + to) / 2);
        pointer.move(to);
        EXPECT_EQ(onEdges(image, box, blue), 2 * (box.width() + 1) + 2 * (box.height() + 1));
        image.save(paintedImagePath(QStringLiteral("band-%1-down").arg(QString::fromLatin1(d.name).replace(' ', '-'))));
        pointer.release(to);
        EXPECT_EQ(onEdges(image, box, blue), 0);
        image.save(paintedImagePath(QStringLiteral("band-%1-up").arg(QString::fromLatin1(d.name).replace(' ', '-'))));
        EXPECT_EQ(page.children()->count(), before + (d.made ? 1 : 0));
    }
}

struct PathCanvas {
    PathCanvas()
        : rig(SelRig::shapedBook(1, 1), 1, realStates)
        , page(*rig.panel->book()->pageFrameAt(0))
        , pointer { rig.canvas }
    {
    }
    // The cast is unchecked, so a path tool must have been activated before this is called.
    PathTooltip& path() const { return static_cast<PathTooltip&>(*rig.tool().pathTool()); }
    QPointF at(double x, double y) const { return CanvasRig::disp(page, x, y); }
    const QImage& image() { return rig.image(); }

    // The rig must stay declared before page and pointer: members are initialised in this order,
    // and both of the others refer into it.
    CanvasRig rig;
    CorePage& page;
    Pointer pointer;
};

TEST(CreationPaint, TheLinePreviewShowsRedWhileTheButtonIsDownThenBlue)
{
    PathCanvas t;
    t.rig.tool().current()->activatePoly();
    t.pointer.click(t.at(50, 50));
    // Halfway between x 50 and 200 on a horizontal line, so reading one pixel is enough.
    const QPointF mid = t.at(125, 50);
    t.pointer.press(t.at(200, 50));
    EXPECT_EQ(at(t.image(), int(mid.x()), int(mid.y())), red);
    t.pointer.release(t.at(200, 50));
    EXPECT_EQ(at(t.image(), int(mid.x()), int(mid.y())), blue);
}

TEST(CreationPaint, TheCubicClicksShowTheirControlLinesAndTheCurveBeforeTheThirdRelease)
{
    PathCanvas t;
    t.rig.tool().current()->activateBezier();
    const QPointF l = t.at(100, 200), p0 = t.at(150, 100), p1 = t.at(250, 100), p2 = t.at(300, 200);
    // The cubic at its halfway parameter, with weights 1, 3, 3, 1 over 8. In page points that is
    // (200, 125), 25 below the middle of the control line from p0 to p1, so the two cannot be
    // mistaken for each other.
    const QPointF curve = (l + 3 * p0 + 3 * p1 + p2) / 8;
    t.pointer.click(l);
    t.pointer.click(p0);
    EXPECT_TRUE(near(t.image(), (l + p0) / 2, red));
    t.pointer.click(p1);
    EXPECT_TRUE(near(t.image(), (l + p0) / 2, red));
    EXPECT_TRUE(near(t.image(), (p0 + p1) / 2, red));
    // The end point is still unknown after three clicks, so there are control lines but no curve
    // yet.
    EXPECT_FALSE(near(t.image(), curve, red));

    t.pointer.press(p2);
    EXPECT_TRUE(near(t.image(), curve, red)) << "the curve while the button is down";
    EXPECT_TRUE(near(t.image(), (p1 + p2) / 2, red));
    t.image().save(paintedImagePath(QStringLiteral("cubic-down")));
    t.pointer.release(p2);
    EXPECT_TRUE(near(t.image(), curve, blue));
    EXPECT_FALSE(near(t.image(), (p0 + p1) / 2, red)) << "the control lines are gone";
    keepIfFailed(t.image(), QStringLiteral("cubic-up"));

    // One undo takes back just the last click: the curve goes and the control lines return, as
    // they stood before p2 was pressed.
    t.rig.tool().undoAction();
    EXPECT_EQ(t.path().activeTip()->index(), 1);
    EXPECT_FALSE(near(t.image(), curve, blue));
    EXPECT_TRUE(near(t.image(), (p0 + p1) / 2, red));
    keepIfFailed(t.image(), QStringLiteral("cubic-undone"));
}

// The packaged faces loaded, so that the text paints over the band.
class GuidePaint : public PackagedFaces {};

TEST_F(GuidePaint, TheBandLiesBehindItsLineWhileTheGuideIsCurrent)
{
    // A cell of four short paragraphs on the first page of a package's book.
    auto pack = CorePackage::newPackage(std::make_shared<VnlFxFactory>());
    auto book = shapedPackageBook(*pack, SelRig::shape(1, 1));
    auto cell = Cell::brandNew(40, 40, 300, 200);
    // Without a fill and with a line thickness of 0 the cell adds no colour of its own at the
    // probes.
    cell->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, 1.0));
    book->pages().first()->add(cell);
    fillCell(*cell, QStringLiteral("one\ntwo\nthree\nfour"));
    cell->shift33(nullptr);
    CanvasRig rig(book, 1, realStates);
    const auto lines = visibleLinesOf(*cell->textCanvas());
    // Fatal, because probe indexes this list up to 3.
    ASSERT_EQ(lines.size(), 4u);
    // A point of each line right of its text.
    auto probe = [&](int i) {
        // Twenty pixels in from the line's right end and halfway down it; the short words do not
        // reach that far, so no glyph covers the band.
        const auto r = lines[static_cast<size_t>(i)]->rectMidderDisp();
        return QPoint(int(r->x2()) - 20, int((r->y() + r->y2()) / 2));
    };
    auto shows = [&](int i) { return at(rig.image(), probe(i).x(), probe(i).y()) == band; };

    rig.tool().current()->activateEyeHelperTool();
    Pointer pointer { rig.canvas };
    pointer.click(probe(1));
    EXPECT_TRUE(shows(1));
    EXPECT_FALSE(shows(0));
    auto& guide = static_cast<EyeHelperTooltip&>(*rig.tool().current());
    guide.downKey({});
    guide.downKey({});
    EXPECT_TRUE(shows(3));
    EXPECT_FALSE(shows(1));
    rig.tool().undoAction();
    EXPECT_TRUE(shows(2));
    EXPECT_FALSE(shows(3));
    rig.image().save(paintedImagePath(QStringLiteral("guide")));
    keepIfFailed(rig.image(), QStringLiteral("guide-failed"));

    rig.tool().current()->activateSelectionTool();
    EXPECT_FALSE(shows(2)) << "only the guide shows the band";
    pack->removeYourExp(*pack);
}

} // namespace
} // namespace varnel::testing
