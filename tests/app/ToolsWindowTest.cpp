/*
 * Tests the drawing tools through the program's own window: mouse and key events go to the canvas
 * or to a bar button, and the result is read from canvas pixels, recorded undo steps and the
 * children of the pages. Each test builds its own DrawingWindow, which opens a saved package and
 * must report opened before the rest is used. Positions are given in page points and turned into
 * canvas pixels by at(). A topIndex() taken before an action is handed to stepsSince() after it,
 * so the place where it is taken decides whether a tool switch belongs to the expected list. The
 * longer tests save, undo, reopen or export what was drawn, and their gestures build on one
 * another, so their order matters.
 */
#include "app/AppRig.h"
#include "app/ExportChecks.h"

#include "common/QtPrinters.h"
#include "common/RealCells.h"
#include "common/TextFixtures.h"
#include "controls/FX_AppToolBar.h"
#include "file/ArchiveReading.h"

#include "doc/Cell.h"
#include "doc/CoreBook.h"
#include "doc/CorePage.h"
#include "doc/Path.h"
#include "geom/PathBoundary.h"
#include "geom/PathSegments.h"
#include "ops/Operation.h"
#include "ops/OperationsManager.h"
#include "text/TextCanvas.h"
#include "text/VisibleLine.h"
#include "tools/CreationTools.h"
#include "tools/EyeHelperTooltip.h"
#include "tools/PathTooltip.h"
#include "tools/Tool.h"
#include "ui/UserActions.h"
#include "view/BookAdapter.h"

#include <QImageReader>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace varnel::testing {
namespace {

// Pixels are compared with these values exactly, so a blended edge pixel is not counted. The
// thresholds in the tests are lower bounds for that reason.
constexpr QRgb toolsBlue = qRgb(0, 0, 255);
constexpr QRgb toolsRed = qRgb(255, 0, 0);
constexpr QRgb toolsGuideBand = qRgb(204, 204, 255);

// The program with a saved package of one book of two pages open in the two-page view; the
// book's pages may be filled before the file is written.
struct DrawingWindow {
    // Leaves opened false when a stage fails instead of throwing, so a test has to assert opened
    // first: canvas(), tool() and page() dereference the book panel without a check.
    explicit DrawingWindow(const std::function<void(CoreBook&)>& fill = {})
    {
        // The fill works on the package in memory, so the file has to be written again over the
        // same path. The result of that second save replaces file.saved, and the check below then
        // stops on a failed rewrite.
        if (fill) {
            fill(*file.package->books().first());
            PackageBuilder builder(file.package, FileDesc::newDesc(file.path), true);
            file.saved = builder.saveToFileZip(FileDesc::newDesc(file.path));
        }
        // The order of the three conditions counts: the file is opened only if it was saved, and
        // the panel is asked for only after the opening.
        if (!file.saved || !ua().openFileAction(file.path) || !program.bookPanel())
            return;
        // With both pages on one canvas, at() can be used for page index 0 and 1 alike without
        // turning pages. The mode is set before opened, so no test computes positions in the
        // earlier view.
        ua().twoPageModeAction();
        program.settle();
        opened = true;
    }
    UserActions& ua() const { return program.window().ua(); }
    FX_VnlCanvas* canvas() const { return program.bookPanel()->canvas(); }
    Tool& tool() const { return *dynamic_cast<Tool*>(program.bookPanel()->activeAdapter()->tool()); }
    OperationsManager& steps() const { return *program.pack()->opMan(); }
    CorePage& page(int index) const { return *program.bookPanel()->book()->pages()[index]; }
    // Where a point of a page (its own coordinates) is shown on the canvas, to the pixel.
    QPoint at(int index, double x, double y) const { return canvasPointOf(page(index), x, y); }
    // The canvas as the screen shows it, kept as a PNG.
    QImage shot(const QString& name) const
    {
        // In RGB32 a pixel reads back fully opaque, which is what qRgb() yields, so plain equality
        // works on it. The PNG goes to the temp folder under a fixed name, and a later run
        // overwrites it.
        const QImage image = canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        image.save(QDir::temp().filePath(name));
        return image;
    }
    // Press, moves in steps, release; the shot taken before the release when asked for.
    void drag(QPoint from, QPoint to, QImage* whileDown = nullptr, const QString& name = {}) const
    {
        // The press stays down over the moves, so the tool sees a real drag rather than a click at
        // the far end.
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        // The moves stop at a quarter, half, three quarters and the whole of the way. For a drag
        // 10 pixels wide the last one is 10 * 4 / 4 = 10, exactly the release point, so the
        // release adds no further movement.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(canvas(), from + (to - from) * step / 4);
        // Taken after the last move and before the release, so the picture holds the preview at
        // its full extent.
        if (whileDown)
            *whileDown = shot(name);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
    }
    void click(QPoint where) const { QTest::mouseClick(canvas(), Qt::LeftButton, {}, where); }
    // The steps recorded since the given count: each one's name and whether it changed the file.
    QStringList stepsSince(int32_t before) const
    {
        // The range runs from the step after the given index up to the current top, both included.
        // With before = 3 and a top of 5 it lists steps 4 and 5; with before = -1 it lists them
        // from the first; with a top at or below before it is empty. Undone steps above the top
        // are left out.
        QStringList out;
        for (int32_t i = before + 1; i <= steps().topIndex(); ++i) {
            const auto& op = steps().operations()[i];
            out.append(op->shortName() + (op->modifiesDocument() ? QStringLiteral(" change") : QString()));
        }
        return out;
    }

    // Declared ahead of program so that it is built first and destroyed last: the program opens a
    // file inside this object's folder. The book's name comes back in the name of the exported
    // EPUB.
    SavedPackage file{ { { QStringLiteral("Drawn"), 2 } } };
    Program program;
    bool opened = false;
};

// The cast is unchecked and relies on pathTool() holding a PathTooltip. The tool is looked up
// again at each call, so the reference reflects the adapter that is active at that moment.
PathTooltip& pathToolOf(const DrawingWindow& w)
{
    return static_cast<PathTooltip&>(*w.tool().pathTool());
}

// Whether any pixel of the rectangle's outline has the colour.
bool outlineHas(const QImage& image, const QRect& r, QRgb colour)
{
    // Top and bottom rows are scanned first, then the two side columns. The rectangle must lie
    // inside the image, because nothing is clipped here, unlike in countOf().
    for (int x = r.left(); x <= r.right(); ++x)
        if (image.pixel(x, r.top()) == colour || image.pixel(x, r.bottom()) == colour)
            return true;
    for (int y = r.top(); y <= r.bottom(); ++y)
        if (image.pixel(r.left(), y) == colour || image.pixel(r.right(), y) == colour)
            return true;
    return false;
}

int countOf(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    // Clipping keeps pixel() within the image when an area reaches past the canvas. An area wholly
    // outside gives an empty rectangle, neither loop runs and the count is 0.
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// One drag makes a part and one is too short to, and the band has to vanish in both cases. The
// part of the first case stays on the page while the second is drawn, so the two areas are kept
// apart: one ends at x = 200, the other starts at 260.
TEST(ToolsWindow, TheBandShowsBlueWhileTheButtonIsDownAndNoneIsLeftAfterTheRelease)
{
    DrawingWindow w;
    ASSERT_TRUE(w.opened);
    // Chosen before the loop reads topIndex(), so the expected lists hold no tool switch.
    w.ua().activateRectangleTool();
    ASSERT_TRUE(w.ua().isRectTool());
    struct BandCase {
        const char* name;
        const char* file; // of the shots
        double x, y, x2, y2; // page points on the first page
        bool made;
    };
    // The second drag covers just 3 by 4 points, from (260, 60) to (263, 64), and is expected to
    // record no step.
    const BandCase cases[] = {
        { "made", "made", 60, 60, 200, 150, true },
        { "too small", "small", 260, 60, 263, 64, false },
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint from = w.at(0, c.x, c.y), to = w.at(0, c.x2, c.y2);
        const QRect band = QRect(from, to).normalized();
        const int32_t before = w.steps().topIndex();
        QImage down;
        w.drag(from, to, &down, QStringLiteral("varnel-tools-band-down-%1.png").arg(QLatin1String(c.file)));
        // A one-pixel outline of a rectangle of width w and height h has 2 * (w + h) - 4 pixels,
        // and the check tolerates up to three missing. For 10 by 5 that is 26 pixels, and 23 are
        // enough.
        EXPECT_GT(countOf(down, band, toolsBlue), 2 * (band.width() + band.height()) - 8) << "the band's frame";
        EXPECT_TRUE(outlineHas(down, band, toolsBlue));
        const QImage after = w.shot(QStringLiteral("varnel-tools-band-up-%1.png").arg(QLatin1String(c.file)));
        EXPECT_FALSE(outlineHas(after, band, toolsBlue)) << "no band pixel is left on its edges";
        // Two pixels are added on each side to catch remains just outside the band, and the inside
        // is counted as well, which outlineHas() does not look at.
        EXPECT_EQ(countOf(after, band.adjusted(-2, -2, 2, 2), toolsBlue), 0);
        EXPECT_EQ(w.stepsSince(before), c.made ? QStringList{ "CreatePartOperation change" } : QStringList());
        EXPECT_TRUE(w.ua().isRectTool()) << "the tool stays current";
    }
    EXPECT_TRUE(w.program.codes.codes().isEmpty());
}

// A band of the selection tool that catches nothing leaves the canvas as it found it.
TEST(ToolsWindow, ASelectionBandOverAnEmptySpotLeavesNoPixelAfterTheRelease)
{
    DrawingWindow w;
    ASSERT_TRUE(w.opened);
    // No tool is chosen by the test itself: the selection tool has to be the current one right
    // after opening.
    ASSERT_TRUE(w.ua().isSelectionTool());
    struct BandCase {
        const char* name;
        double x, y, x2, y2; // page points on the first page
    };
    // The second case is the first one dragged backwards, so its corners need normalized() before
    // counting. The third ends beyond the page, so the repaint after the release has to cover the
    // surroundings of the page too.
    const BandCase cases[] = {
        { "inside the page", 200, 300, 330, 400 },
        { "up and to the left", 330, 400, 200, 300 },
        { "out over the page's edge", 500, 600, 700, 700 },
    };
    int shots = 0;
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t steps = w.steps().topIndex();
        // The counter is raised here and reused for the other two shots, so the three pictures of
        // a case share one number.
        const QImage before = w.shot(QStringLiteral("varnel-select-band-before-%1.png").arg(++shots));
        QImage down;
        const QPoint from = w.at(0, c.x, c.y), to = w.at(0, c.x2, c.y2);
        w.drag(from, to, &down, QStringLiteral("varnel-select-band-down-%1.png").arg(shots));
        EXPECT_GT(countOf(down, QRect(from, to).normalized(), qRgb(192, 240, 240)), 100) << "the band while dragged";
        const QImage after = w.shot(QStringLiteral("varnel-select-band-after-%1.png").arg(shots));
        // The whole canvas is compared, not just the band's area, so a stray pixel anywhere fails
        // the case. This also requires that nothing else on the canvas changes between the two
        // shots.
        EXPECT_EQ(after, before);
        EXPECT_EQ(w.stepsSince(steps), QStringList());
        EXPECT_TRUE(w.ua().isSelectionTool());
    }
    EXPECT_TRUE(w.program.codes.codes().isEmpty());
}

TEST(ToolsWindow, ARectangleIsTwoStepsAndTheFirstUndoRemovesItWithTheToolStillCurrent)
{
    DrawingWindow w;
    ASSERT_TRUE(w.opened);
    // Read before the tool is chosen, so the switch counts as the first of the two steps.
    const int32_t at = w.steps().topIndex();
    w.ua().activateRectangleTool();
    w.drag(w.at(0, 60, 60), w.at(0, 200, 150));
    ASSERT_EQ(w.stepsSince(at), QStringList({ "ChangeTipOperation", "CreatePartOperation change" }));
    const auto drawn = static_cast<RectangleTooltip&>(*w.tool().rectangleTool()).lastPart();
    ASSERT_TRUE(drawn);
    // x = 60 is the left side of the rectangle and y = 100 lies between its top at 60 and its
    // bottom at 150, so this pixel sits on the outline. It is white exactly when the rectangle is
    // not shown.
    const QPoint edge = w.at(0, 60, 100);
    EXPECT_NE(w.shot(QStringLiteral("varnel-tools-rect-drawn.png")).pixel(edge), qRgb(255, 255, 255));

    w.ua().undoAction();
    EXPECT_EQ(w.page(0).children()->count(), 0);
    EXPECT_TRUE(w.ua().isRectTool());
    EXPECT_EQ(w.shot(QStringLiteral("varnel-tools-rect-undone.png")).pixel(edge), qRgb(255, 255, 255));
    // The tool switch is still on the undo list here, but it does not modify the document, so no
    // save is due.
    EXPECT_FALSE(w.ua().needSave());
    // The second undo takes back the tool switch, which is why the current tool changes only now.
    w.ua().undoAction();
    EXPECT_TRUE(w.ua().isSelectionTool());
    // Redo replays in the original order: the first call brings back the tool, the second the
    // rectangle.
    w.ua().redoAction();
    w.ua().redoAction();
    EXPECT_TRUE(w.ua().isRectTool());
    EXPECT_EQ(w.page(0).children()->count(), 1);
    EXPECT_NE(w.shot(QStringLiteral("varnel-tools-rect-redone.png")).pixel(edge), qRgb(255, 255, 255));
    EXPECT_TRUE(w.ua().needSave());
}

// The band's rows of the guide's colour inside a line's rectangle on the canvas.
int guidePixels(const QImage& image, VisibleLine& line)
{
    // The rectangle is used as canvas pixels, with fractions cut off. A line from y = 100.4 to
    // 120.7 is counted over rows 101 to 118, and from x = 50.2 to 150.9 over columns 50 to 149, so
    // the bands of neighbouring lines stay out of the count.
    const auto r = line.rectMidderDisp();
    // A pixel in from the top and the bottom: the band of the line above may round onto the first row.
    return countOf(image, QRect(QPoint(int(r->x()), int(r->y()) + 1), QPoint(int(r->x2()) - 1, int(r->y2()) - 2)),
        toolsGuideBand);
}

TEST(ToolsWindow, TheGuideMadeCurrentThroughTheFacadeFollowsAPressAndTheArrowKeys)
{
    // The fill runs before the package is written, so the text reaches the window by way of the
    // file. The line breaks in a row put empty lines between the two texts.
    DrawingWindow w([](CoreBook& book) {
        auto cell = Cell::brandNew(40, 40, 100, 300);
        book.pages().first()->add(cell);
        fillCell(*cell, QStringLiteral("one two three four five six seven eight nine ten eleven twelve\n\n\nthirteen fourteen"));
        cell->shift33(nullptr); // laid out into lines before the save
    });
    ASSERT_TRUE(w.opened);
    // Fetched from the opened book: the cell made in the fill belongs to the package that was
    // saved, not to the one on the screen.
    const auto cell = std::dynamic_pointer_cast<Cell>(w.page(0).children()->get(0));
    ASSERT_TRUE(cell);
    // Lines for which isEmptyWithParag() holds are left out, so an index into this list names a
    // line with words. Three are needed, since the test moves the guide as far as text[2].
    std::vector<VisibleLine*> text;
    for (VisibleLine* l : visibleLinesOf(*cell->textCanvas()))
        if (!l->isEmptyWithParag())
            text.push_back(l);
    ASSERT_GE(text.size(), 3u);

    int32_t at = w.steps().topIndex();
    w.ua().activateEyeHelperTool();
    ASSERT_TRUE(w.ua().isEyeHelperTool());
    auto& guide = static_cast<EyeHelperTooltip&>(*w.tool().eyeHelperTool());
    EXPECT_EQ(w.stepsSince(at), QStringList{ "ChangeTipOperation" });
    const auto r = text[0]->rectMidderDisp();
    // Three pixels in from the left and at half height, so that rounding cannot move the press
    // onto a neighbouring line.
    w.click(QPoint(int(r->x()) + 3, int((r->y() + r->y2()) / 2)));
    ASSERT_EQ(guide.line(), text[0]);
    const QImage pressed = w.shot(QStringLiteral("varnel-tools-guide-pressed.png"));
    // A modest lower bound instead of the full area, because the letters are painted over the band
    // and take pixels from it.
    EXPECT_GT(guidePixels(pressed, *text[0]), 40) << "the band behind the pressed line";
    EXPECT_EQ(guidePixels(pressed, *text[1]), 0);

    // Two separate presses make two separate steps, and so the single undo below goes back to
    // text[1] and not to text[0].
    QTest::keyClick(w.canvas(), Qt::Key_Down);
    QTest::keyClick(w.canvas(), Qt::Key_Down);
    EXPECT_EQ(guide.line(), text[2]);
    const QImage down = w.shot(QStringLiteral("varnel-tools-guide-down.png"));
    EXPECT_GT(guidePixels(down, *text[2]), 40);
    EXPECT_EQ(guidePixels(down, *text[0]), 0);
    EXPECT_EQ(guidePixels(down, *text[1]), 0);

    w.ua().undoAction();
    EXPECT_EQ(guide.line(), text[1]);
    const QImage undone = w.shot(QStringLiteral("varnel-tools-guide-undone.png"));
    EXPECT_GT(guidePixels(undone, *text[1]), 40);
    EXPECT_EQ(guidePixels(undone, *text[2]), 0);
    EXPECT_FALSE(w.ua().needSave()) << "the guide's moves change nothing";

    // Escape leaves the guide current and records nothing.
    at = w.steps().topIndex();
    // The guide's line was moved back by the undo above, so topIndex() is read afresh just before
    // this key; the check is that the index stays as it is.
    QTest::keyClick(w.canvas(), Qt::Key_Escape);
    EXPECT_TRUE(w.ua().isEyeHelperTool());
    EXPECT_EQ(w.steps().topIndex(), at);
    EXPECT_TRUE(w.program.codes.codes().isEmpty());
}

void toolsDoubleClick(QWidget* canvas, QPoint at)
{
    // Static, so one variable serves the calls of the whole process instead of being set up again
    // for each double click.
    static quint64 stamp = 5000000;
    sendDoubleClick(*canvas, at, stamp);
}

TEST(ToolsWindow, ADoubleClickOnTheCanvasIsOneLineAndOnePathClick)
{
    DrawingWindow w;
    ASSERT_TRUE(w.opened);
    w.ua().activateLineTool();
    // Read after the tool switch, so the list holds only what the double click records.
    int32_t at = w.steps().topIndex();
    toolsDoubleClick(w.canvas(), w.at(0, 100, 100));
    // A press and release on one spot still makes a line, whereas the rectangle tool drops a band
    // that is too small. A second entry here would mean that both clicks of the double click had
    // drawn.
    EXPECT_EQ(w.stepsSince(at), QStringList{ "CreatePartOperation change" }) << "a line of zero length";
    EXPECT_EQ(w.page(0).children()->count(), 1);

    w.ua().activatePoly();
    // This click starts the path with its move and is kept out of the list by reading topIndex()
    // after it.
    w.click(w.at(0, 200, 200));
    at = w.steps().topIndex();
    toolsDoubleClick(w.canvas(), w.at(0, 300, 200));
    EXPECT_EQ(w.stepsSince(at), QStringList{ "CompositeOperation R change" });
    // Counting both clicks of the double click would give three segments: the move and two lines.
    EXPECT_EQ(pathToolOf(w).path()->pathBoundary()->subPath(0)->count(), 2) << "the move and one line";
}

// The content.xml of a save of the window's active package into a file of the folder.
QByteArray savedContent(const DrawingWindow& w, const QString& name)
{
    // Written to a file of its own, so the package's original file stays as it was and can still
    // be compared or reopened.
    const QString to = w.file.dir.filePath(name);
    if (!w.program.pack()->builder()->saveToFileZip(FileDesc::newDesc(to)))
        return {};
    // A failed save and a missing entry both come back as empty bytes. Callers therefore check for
    // empty content, or compare with content known not to be empty, so that a failure cannot pass
    // as a match.
    return entryBytes(to, QStringLiteral("content.xml")).value_or(QByteArray());
}

// The corners are stored as left, top, right and bottom whatever way the mouse went: the ellipse
// dragged from (260, 120) to (160, 40) is expected as 160, 40, 260, 120.
struct DrawnPart {
    int page;
    const char* kind;
    double x, y, x2, y2; // page points as drawn
};

TEST(ToolsWindow, OnePartOfEachKindDrawnWithTheMouseReopensWhereDrawnAndUndoAllGivesTheFileBack)
{
    DrawingWindow w;
    ASSERT_TRUE(w.opened);
    UserActions& ua = w.ua();
    // Read from the file as first saved, before anything is drawn. It is the reference for the
    // content after Undo All, and an empty one would make that comparison worthless.
    const QByteArray before = entryBytes(w.file.path, QStringLiteral("content.xml")).value_or(QByteArray());
    ASSERT_FALSE(before.isEmpty());
    // Reads the step index before choosing the tool, so its result includes the switch. Each call
    // here picks a tool other than the current one, hence the same two expected steps every time.
    const auto box = [&](void (UserActions::*choose)(), int page, double x, double y, double x2, double y2) {
        const int32_t at = w.steps().topIndex();
        (ua.*choose)();
        w.drag(w.at(page, x, y), w.at(page, x2, y2));
        return w.stepsSince(at);
    };
    const QStringList switchAndCreate{ "ChangeTipOperation", "CreatePartOperation change" };

    // Tool switches alone change nothing.
    ua.activateRectangleTool();
    // Going back to the selection tool also makes the next choice of the rectangle tool a real
    // switch, which the expected list below counts on.
    ua.activateSelectionTool();
    EXPECT_FALSE(ua.needSave());
    EXPECT_EQ(box(&UserActions::activateRectangleTool, 0, 40, 40, 140, 100), switchAndCreate);
    EXPECT_TRUE(ua.isRectTool());
    EXPECT_EQ(box(&UserActions::activateEllipseTool, 0, 260, 120, 160, 40), switchAndCreate);
    EXPECT_EQ(box(&UserActions::activateTextTool, 1, 30, 30, 200, 100), switchAndCreate);
    ASSERT_TRUE(ua.isTextTool()) << "the text-box tool stays current";

    // Escape does nothing in a creation tool; the selection tool then types into the new box.
    int32_t at = w.steps().topIndex();
    QTest::keyClick(w.canvas(), Qt::Key_Escape);
    EXPECT_TRUE(ua.isTextTool());
    EXPECT_EQ(w.stepsSince(at), QStringList());
    // Needed before the click: with the text-box tool still current, pressing inside the box would
    // begin another box.
    ua.activateSelectionTool();
    EXPECT_TRUE(ua.isSelectionTool());
    const auto cell = std::dynamic_pointer_cast<Cell>(static_cast<TextBoxTooltip&>(*w.tool().textBoxTool()).lastPart());
    ASSERT_TRUE(cell);
    // (50, 50) lies within the box from (30, 30) to (200, 100), so the keys that follow go into
    // this cell.
    w.click(w.at(1, 50, 50));
    QTest::keyClicks(w.canvas(), QStringLiteral("Hello"));
    w.program.settle();
    EXPECT_TRUE(cell->textCanvas()->string().startsWith(QStringLiteral("Hello"))) << cell->textCanvas()->string().toStdString();
    {
        const QImage typed = w.shot(QStringLiteral("varnel-tools-typed.png"));
        // One point in from each side of the drawn box, so the count is about its contents.
        const QRect inside = QRect(w.at(1, 31, 31), w.at(1, 199, 99));
        int dark = 0;
        // A grey value below 96 takes in the dark cores of the letters and skips their pale
        // smoothed edges.
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                dark += qGray(typed.pixel(x, y)) < 96;
        EXPECT_GT(dark, 40) << "the typed text is painted inside the box";
    }

    // The line from lower right to upper left.
    EXPECT_EQ(box(&UserActions::activateLineTool, 1, 250, 250, 50, 150), switchAndCreate);

    // A path of line clicks, finished closed: the first click starts it, each later one a line.
    at = w.steps().topIndex();
    ua.activatePoly();
    EXPECT_TRUE(ua.isPathTool());
    EXPECT_TRUE(ua.isPathLineTool());
    w.click(w.at(0, 50, 200));
    {
        // While the button is down the red line runs to the pressed point; the release makes it blue.
        const QPoint from = w.at(0, 50, 200), to = w.at(0, 150, 250);
        // Limited to the rectangle spanned by these two points, so the counts concern this one
        // segment of the path.
        const QRect between = QRect(from, to).normalized();
        QTest::mousePress(w.canvas(), Qt::LeftButton, {}, to);
        EXPECT_GT(countOf(w.shot(QStringLiteral("varnel-tools-poly-down.png")), between, toolsRed), 40);
        QTest::mouseRelease(w.canvas(), Qt::LeftButton, {}, to);
        const QImage up = w.shot(QStringLiteral("varnel-tools-poly-up.png"));
        EXPECT_EQ(countOf(up, between, toolsRed), 0);
        EXPECT_GT(countOf(up, between, toolsBlue), 40);
    }
    for (const auto& [x, y] : { std::pair{ 250.0, 200.0 }, { 150.0, 300.0 } })
        w.click(w.at(0, x, y));
    // Five entries: the switch to the path tool, then one for each of the four clicks at (50,
    // 200), (150, 250), (250, 200) and (150, 300). The closing is counted separately below.
    EXPECT_EQ(w.stepsSince(at), QStringList({ "ChangeTipOperation", "CompositeOperation R change",
                                     "CompositeOperation R change", "CompositeOperation R change",
                                     "CompositeOperation R change" }))
        << "the line sub-tool was active: no second step";
    EXPECT_TRUE(ua.canPathFinish());
    at = w.steps().topIndex();
    ua.finishAndcloseAction();
    EXPECT_EQ(w.stepsSince(at), QStringList{ "CompositeOperation R change" });
    EXPECT_TRUE(ua.isPathTool()) << "the path tool stays current";

    // A cubic one, finished open: red previews while the buttons are down, blue segments after.
    at = w.steps().topIndex();
    ua.activateBezier();
    // Unlike a switch between tools, this change of sub-tool is reported as modifying the
    // document, so the expected name carries the suffix.
    EXPECT_EQ(w.stepsSince(at), QStringList({ "ChangeTipOperation change" }))
        << "the path tool was current: only the sub-tool changes";
    EXPECT_TRUE(ua.isPathBezierTool());
    // After the starting click a cubic segment takes three more: two control points, then the end
    // point.
    const QPoint start = w.at(1, 300, 200), c1 = w.at(1, 350, 170), c2 = w.at(1, 380, 230), end = w.at(1, 330, 270);
    w.click(start);
    // Spans all four points, with 3 pixels more on each side for strokes that run along the
    // border.
    const QRect previewArea = QRect(start, start).united(QRect(c1, c2)).united(QRect(end, end)).adjusted(-3, -3, 3, 3);
    QTest::mousePress(w.canvas(), Qt::LeftButton, {}, c1);
    const QImage firstDown = w.shot(QStringLiteral("varnel-tools-cubic-1.png"));
    EXPECT_GT(countOf(firstDown, QRect(start, c1).normalized(), toolsRed), 10) << "red line to the pressed point";
    QTest::mouseRelease(w.canvas(), Qt::LeftButton, {}, c1);
    w.click(c2);
    const QImage two = w.shot(QStringLiteral("varnel-tools-cubic-2.png"));
    EXPECT_GT(countOf(two, QRect(c1, c2).normalized(), toolsRed), 10) << "red control lines stay after the release";
    // The index is 1 while both control points are pending and -1 once none is. The same value is
    // checked after the third click, its undo and its redo.
    EXPECT_EQ(pathToolOf(w).activeTip()->index(), 1);
    QTest::mousePress(w.canvas(), Qt::LeftButton, {}, end);
    const QImage thirdDown = w.shot(QStringLiteral("varnel-tools-cubic-3-down.png"));
    // The control lines are already red before the third press, so the curve has to show as extra
    // red: more than 20 pixels above the count in the earlier shot.
    const int redWhileDown = countOf(thirdDown, previewArea, toolsRed);
    QTest::mouseRelease(w.canvas(), Qt::LeftButton, {}, end);
    const QImage thirdUp = w.shot(QStringLiteral("varnel-tools-cubic-3-up.png"));
    EXPECT_GT(redWhileDown, countOf(two, previewArea, toolsRed) + 20) << "the red curve shows while the button is down";
    EXPECT_EQ(countOf(thirdUp, previewArea, toolsRed), 0) << "the release replaces the red previews";
    EXPECT_GT(countOf(thirdUp, previewArea, toolsBlue), 40) << "by a blue cubic segment";
    EXPECT_EQ(pathToolOf(w).activeTip()->index(), -1);
    ua.undoAction();
    EXPECT_EQ(pathToolOf(w).activeTip()->index(), 1) << "undoing the third click brings the two control points back";
    EXPECT_GT(countOf(w.shot(QStringLiteral("varnel-tools-cubic-undone.png")), previewArea, toolsRed), 10);
    ua.redoAction();
    EXPECT_EQ(pathToolOf(w).activeTip()->index(), -1);
    at = w.steps().topIndex();
    ua.finishAndLeaveOpenAction();
    EXPECT_EQ(w.stepsSince(at), QStringList{ "CompositeOperation R change" });
    w.shot(QStringLiteral("varnel-tools-drawn.png"));
    EXPECT_TRUE(ua.needSave());

    // What the save holds, reopened.
    const QByteArray drawn = savedContent(w, QStringLiteral("drawn.vnl"));
    ASSERT_FALSE(drawn.isEmpty());
    ua.undoAllAction();
    EXPECT_FALSE(ua.needSave());
    // The content is compared byte for byte, so even a leftover attribute or a changed order would
    // fail.
    EXPECT_EQ(savedContent(w, QStringLiteral("undone.vnl")), before) << "Undo All gives the file back";

    ASSERT_NE(ua.openFileAction(w.file.dir.filePath(QStringLiteral("drawn.vnl"))), nullptr);
    // Sorted by page and then by drawing order within the page, which is the order the loops walk
    // in. The text box on the second page therefore follows the path on the first, though it was
    // drawn earlier. A line is stored as a Path.
    const DrawnPart expected[] = {
        { 0, "Rect", 40, 40, 140, 100 },
        { 0, "Ellipse", 160, 40, 260, 120 },
        { 0, "Path", 50, 200, 250, 300 },
        { 1, "Cell", 30, 30, 200, 100 },
        { 1, "Path", 50, 150, 250, 250 },
        { 1, "Path", 300, 170, 380, 270 },
    };
    const auto pages = w.program.pack()->pack()->books().first()->pages();
    ASSERT_EQ(pages.size(), 2);
    // A mouse event lands on a whole pixel: under one pixel's worth of points off what was meant.
    const double pixel = 1.0 / (w.at(0, 100, 0).x() - w.at(0, 0, 0).x()) * 100.0;
    // Runs on across both pages. The check inside the loop stops before the table is overrun, and
    // the one after it catches parts that are missing.
    size_t next = 0;
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < pages[p]->children()->count(); ++i, ++next) {
            ASSERT_LT(next, std::size(expected));
            const DrawnPart& d = expected[next];
            SCOPED_TRACE(next);
            const auto part = std::dynamic_pointer_cast<Part>(pages[p]->children()->get(i));
            ASSERT_TRUE(part);
            EXPECT_EQ(p, d.page);
            EXPECT_EQ(part->shortName(), QString::fromLatin1(d.kind));
            // Comparing with a string_view compares the characters; two plain char pointers would
            // compare addresses. The x of 300 singles out the cubic, whose page and kind are still
            // checked.
            if (d.kind != std::string_view("Path") || d.x != 300) { // the cubic's bounds hold its curve, not its points
                const auto r = part->rect();
                // If 100 points take up 80 pixels, the tolerance is 1.0 / 80 * 100 = 1.25 points.
                EXPECT_NEAR(r->x(), d.x, pixel);
                EXPECT_NEAR(r->y(), d.y, pixel);
                EXPECT_NEAR(r->x2(), d.x2, pixel);
                EXPECT_NEAR(r->y2(), d.y2, pixel);
            }
        }
    }
    EXPECT_EQ(next, std::size(expected));
    const auto closed = std::dynamic_pointer_cast<Path>(pages[0]->children()->get(2));
    ASSERT_TRUE(closed);
    EXPECT_TRUE(closed->pathBoundary()->subPath(0)->isClosed());
    const auto line = std::dynamic_pointer_cast<Path>(pages[1]->children()->get(1));
    ASSERT_TRUE(line);
    // For a line, bounds cannot tell the direction. The first segment holds the starting point,
    // about 250 as drawn; a line stored from its left end would give about 50.
    EXPECT_GT(line->pathBoundary()->subPath(0)->firstSegment()->x2(), 240.0) << "starts at the lower right";
    const auto text = std::dynamic_pointer_cast<Cell>(pages[1]->children()->get(0));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->textCanvas()->string().startsWith(QStringLiteral("Hello")));
    EXPECT_TRUE(w.program.codes.codes().isEmpty()) << w.program.codes.codes().join(' ').toStdString();
}

// --- the left bar's tool buttons ---

// The left bar's button of the command with that name (the text and rectangle tools share an id).
FX_AbsButtonAction* toolsBarCommand(const DrawingWindow& w, const char* name)
{
    // Actions that are not buttons fail the cast and are passed over. The first match wins, and a
    // name that is not on the bar gives null.
    for (FX_AbsAction* a : w.program.window().leftBar()->actions())
        if (auto* b = dynamic_cast<FX_AbsButtonAction*>(a); b && b->name() == QLatin1String(name))
            return b;
    return nullptr;
}

void toolsPress(const DrawingWindow& w, const char* name)
{
    FX_AbsButtonAction* c = toolsBarCommand(w, name);
    // A fatal assertion ends only the function it stands in. The calling test carries on after a
    // missing button and then fails at its own checks.
    ASSERT_NE(c, nullptr) << name;
    QTest::mouseClick(c->button(), Qt::LeftButton);
}

// Path Close and Path Open, as the bar shows them.
std::pair<bool, bool> toolsFinishButtons(const DrawingWindow& w)
{
    // Close comes first and Open second, the order in which the expected pairs are written. Both
    // buttons have to be on the bar, since the results are used without a check.
    return { toolsBarCommand(w, "Path Close Tool")->button()->isEnabled(),
        toolsBarCommand(w, "Path Open Tool")->button()->isEnabled() };
}

// A button, the query that must turn true once it is pressed, the drag to make and the short name
// expected of the new part.
struct ToolButtonRow {
    const char* button;
    bool (UserActions::*current)() const;
    int page;
    double x, y, x2, y2; // page points, dragged from the first to the second
    const char* kind;
};

TEST(ToolsWindow, TheBarsToolButtonsPickTheToolsThatThenDrawAndStayCurrent)
{
    DrawingWindow w;
    ASSERT_TRUE(w.opened);
    const ToolButtonRow rows[] = {
        { "Rect Tool", &UserActions::isRectTool, 0, 40, 40, 140, 100, "Rect" },
        { "Ellipse Tool", &UserActions::isEllipseTool, 0, 260, 120, 160, 40, "Ellipse" },
        { "Text Tool", &UserActions::isTextTool, 1, 30, 30, 200, 100, "Cell" },
        { "Line Tool", &UserActions::isLineTool, 1, 250, 250, 50, 150, "Path" },
    };
    for (const ToolButtonRow& r : rows) {
        SCOPED_TRACE(r.button);
        const int32_t at = w.steps().topIndex();
        // The number of children before the drag is also the index of the new part, because it is
        // added at the end.
        const int before = w.page(r.page).children()->count();
        toolsPress(w, r.button);
        EXPECT_TRUE((w.ua().*r.current)());
        EXPECT_EQ(w.stepsSince(at), QStringList{ "ChangeTipOperation" });
        w.drag(w.at(r.page, r.x, r.y), w.at(r.page, r.x2, r.y2));
        // Uses the same starting index as the check above, so the list has grown by the created
        // part and still begins with the switch.
        EXPECT_EQ(w.stepsSince(at), QStringList({ "ChangeTipOperation", "CreatePartOperation change" }));
        ASSERT_EQ(w.page(r.page).children()->count(), before + 1);
        const auto part = std::dynamic_pointer_cast<Part>(w.page(r.page).children()->get(before));
        ASSERT_TRUE(part);
        EXPECT_EQ(part->shortName(), QLatin1String(r.kind));
        EXPECT_TRUE((w.ua().*r.current)()) << "the tool stays current";
        // None of these tools leaves a path under construction, not even the line tool, though its
        // part is a Path.
        EXPECT_EQ(toolsFinishButtons(w), std::pair(false, false));
    }
    toolsPress(w, "Selection Tool");
    EXPECT_TRUE(w.ua().isSelectionTool());
    w.shot(QStringLiteral("varnel-tools-buttons-drawn.png"));
    EXPECT_TRUE(w.program.codes.codes().isEmpty()) << w.program.codes.codes().join(' ').toStdString();
}

// Path Open needs a path of two segments (and no pending curve point), Path Close also the
// path tool; both are finished through their buttons.
TEST(ToolsWindow, ThePathButtonsFollowTheSegmentsOfThePathUnderConstruction)
{
    DrawingWindow w;
    ASSERT_TRUE(w.opened);
    struct PathStep {
        const char* what;
        std::function<void()> act;
        bool (UserActions::*current)() const;
        std::pair<bool, bool> closeAndOpen;
    };
    // The rows form one session, each acting on what the row before left, so they cannot be
    // reordered or dropped singly. The move alone is one segment and enables nothing; the first
    // line makes two. A pending curve point disables both buttons until the end point is set: two
    // pending clicks for the cubic curve, one for the quadratic. Finishing disables both again.
    const PathStep steps[] = {
        { "Path Line Tool", [&] { toolsPress(w, "Path Line Tool"); }, &UserActions::isPathLineTool, { false, false } },
        { "the move", [&] { w.click(w.at(0, 50, 200)); }, &UserActions::isPathLineTool, { false, false } },
        { "a line: two segments", [&] { w.click(w.at(0, 250, 200)); }, &UserActions::isPathLineTool, { true, true } },
        { "Path Cubic Curve Tool", [&] { toolsPress(w, "Path Cubic Curve Tool"); }, &UserActions::isPathBezierTool,
            { true, true } },
        { "a pending control point", [&] { w.click(w.at(0, 300, 250)); }, &UserActions::isPathBezierTool,
            { false, false } },
        { "the second", [&] { w.click(w.at(0, 250, 300)); }, &UserActions::isPathBezierTool, { false, false } },
        { "the curve's end", [&] { w.click(w.at(0, 150, 300)); }, &UserActions::isPathBezierTool, { true, true } },
        { "Path Quad Curve Tool", [&] { toolsPress(w, "Path Quad Curve Tool"); }, &UserActions::isPathQuadTool,
            { true, true } },
        { "its pending point", [&] { w.click(w.at(0, 100, 280)); }, &UserActions::isPathQuadTool, { false, false } },
        { "its end", [&] { w.click(w.at(0, 60, 250)); }, &UserActions::isPathQuadTool, { true, true } },
        { "Path Close Tool", [&] { toolsPress(w, "Path Close Tool"); }, &UserActions::isPathQuadTool, { false, false } },
        { "Path Line Tool again", [&] { toolsPress(w, "Path Line Tool"); }, &UserActions::isPathLineTool,
            { false, false } },
        { "a move on page 2", [&] { w.click(w.at(1, 50, 50)); }, &UserActions::isPathLineTool, { false, false } },
        { "a line", [&] { w.click(w.at(1, 200, 80)); }, &UserActions::isPathLineTool, { true, true } },
        { "Path Open Tool", [&] { toolsPress(w, "Path Open Tool"); }, &UserActions::isPathLineTool, { false, false } },
    };
    for (const PathStep& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_TRUE((w.ua().*s.current)());
        EXPECT_TRUE(w.ua().isPathTool()) << "the path tool stays current";
        EXPECT_EQ(toolsFinishButtons(w), s.closeAndOpen);
    }
    w.shot(QStringLiteral("varnel-tools-path-buttons.png"));
    // Line, cubic and quadratic segments all went into one path, since changing the sub-tool does
    // not begin a new one. The finish in between is what makes the path on the second page
    // separate.
    ASSERT_EQ(w.page(0).children()->count(), 1);
    ASSERT_EQ(w.page(1).children()->count(), 1);
    const auto closed = std::dynamic_pointer_cast<Path>(w.page(0).children()->get(0));
    const auto open = std::dynamic_pointer_cast<Path>(w.page(1).children()->get(0));
    ASSERT_TRUE(closed && open);
    EXPECT_TRUE(closed->pathBoundary()->subPath(0)->isClosed());
    EXPECT_FALSE(open->pathBoundary()->subPath(0)->isClosed());
    // The move and one line: leaving the path open adds no segment.
    EXPECT_EQ(open->pathBoundary()->subPath(0)->count(), 2);

    // Outside the path tool Path Close is off whatever the path, and the selection tool has none.
    toolsPress(w, "Selection Tool");
    EXPECT_EQ(toolsFinishButtons(w), std::pair(false, false));
    EXPECT_TRUE(w.program.codes.codes().isEmpty()) << w.program.codes.codes().join(' ').toStdString();
}

// --- drawn, typed and exported ---

TEST(ToolsWindow, ARectangleAndATypedTextBoxExportedAsEpub3ShowInTheBrowserAsInTheView)
{
    DrawingWindow w;
    ASSERT_TRUE(w.opened);
    toolsPress(w, "Rect Tool");
    w.drag(w.at(0, 60, 60), w.at(0, 200, 150));
    toolsPress(w, "Text Tool");
    w.drag(w.at(0, 60, 200), w.at(0, 320, 260));
    toolsPress(w, "Selection Tool");
    // The point lies inside the text box drawn from (60, 200) to (320, 260), so the keys are typed
    // into it.
    w.click(w.at(0, 80, 220));
    QTest::keyClicks(w.canvas(), QStringLiteral("Hello world"));
    w.program.settle();
    ASSERT_EQ(w.page(0).children()->count(), 2);
    const auto cell = std::dynamic_pointer_cast<Cell>(w.page(0).children()->get(1));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->textCanvas()->string().startsWith(QStringLiteral("Hello world")));
    const QImage view = w.shot(QStringLiteral("varnel-tools-export-view.png"));
    // Taken from -1 to list the steps from the very first, for comparison with the same list after
    // the export.
    const QStringList steps = w.stepsSince(-1);
    const int32_t top = w.steps().topIndex();

    FX_AbsButtonAction* exportButton = appTopBarCommand(w.program.window(), 30);
    ASSERT_NE(exportButton, nullptr);
    QTest::mouseClick(exportButton->button(), Qt::LeftButton);
    EXPECT_EQ(w.steps().topIndex(), top);
    EXPECT_EQ(w.stepsSince(-1), steps) << "the export records nothing";
    // The top index alone would miss steps kept above it. A size of exactly one more than the top
    // shows that there are none.
    EXPECT_EQ(w.steps().operations().size(), qsizetype(top) + 1);

    const QString epub = w.file.dir.filePath(QStringLiteral("Drawn-0.0-EPUB3.epub"));
    // The file is looked for straight after the click, without waiting, so the export has to be
    // complete when the click returns.
    ASSERT_TRUE(QFileInfo(epub).isFile());
    expectValidEpub(epub);
    const QString page = QString::fromUtf8(entryBytes(epub, QStringLiteral("pages/page0001.xhtml")).value_or(""));
    EXPECT_TRUE(page.contains(QLatin1String("varnel:type=\"rect\""))) << page.toStdString();
    // Each word is looked for as the whole text of an element, so a page with both words in a
    // single element would not match.
    EXPECT_TRUE(page.contains(QLatin1String(">Hello<")) && page.contains(QLatin1String(">world<"))) << page.toStdString();

    // The browser draws page 1 at 2 px per point from (8, 8), the body's margin.
    if (run(QStringLiteral("command -v chromium")).status != 0)
        GTEST_SKIP() << "chromium is not installed";
    // From here on the test needs the browser; where it is absent, the checks of the exported file
    // above have already been made.
    const QString out = w.file.dir.filePath(QStringLiteral("unpacked"));
    ASSERT_EQ(run(QStringLiteral("unzip -q -o -d ") + quoted(out) + QLatin1Char(' ') + quoted(epub)).status, 0);
    const QString shotFile = QDir::temp().filePath(QStringLiteral("varnel-tools-export-browser.png"));
    // A picture left by an earlier run would otherwise be read as this run's result if the browser
    // wrote none.
    QFile::remove(shotFile);
    const auto browse = run(QStringLiteral("chromium --headless --no-sandbox --disable-gpu --hide-scrollbars "
                                           "--virtual-time-budget=2000 --user-data-dir=")
        + quoted(w.file.dir.filePath(QStringLiteral("profile"))) + QStringLiteral(" --window-size=1240,1600 --screenshot=")
        + quoted(shotFile) + QStringLiteral(" file://") + out + QStringLiteral("/pages/page0001.xhtml"));
    // At four bytes a pixel the shot takes 1240 * 1600 * 4 = 7,936,000 bytes, well within the
    // limit. A picture that cannot be read comes back null and stops the test with the browser's
    // output.
    QImageReader reader(shotFile);
    reader.setAllocationLimit(64); // megabytes: the shot is 1240 × 1600
    const QImage browser = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(browser.isNull()) << browse.output.toStdString();
    // The point (130, 105) lands on pixel (8 + 260, 8 + 210) = (268, 218).
    const auto shown = [](double x, double y) { return QPoint(8 + int(std::lround(2 * x)), 8 + int(std::lround(2 * y))); };
    // The largest difference in any one channel: (200, 200, 200) against (190, 205, 200) gives 10.
    const auto gap = [](QRgb a, QRgb b) {
        return std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) });
    };
    // This is the centre of the rectangle, (60 + 200) / 2 and (60 + 150) / 2, as far from its
    // frame as possible. Up to 16 levels are allowed for the two renderers to differ.
    EXPECT_LE(gap(browser.pixel(shown(130, 105)), view.pixel(w.at(0, 130, 105))), 16) << "the rectangle's fill";
    // Inside the box's frame, which both draw.
    const QRect wordsInBrowser(shown(63, 203), shown(317, 257));
    // Both areas keep 3 points away from the sides of the box, so its frame is not counted as ink
    // of the words.
    const QRect wordsInView(w.at(0, 63, 203), w.at(0, 317, 257));
    EXPECT_GT(inkIn(browser, wordsInBrowser), 40) << "ink over the words in the browser";
    EXPECT_GT(inkIn(view, wordsInView), 10) << "and in the view, at its smaller zoom";
    // The whole list is compared, so a second code would fail the test just as a missing one does.
    EXPECT_EQ(w.program.codes.codes(), QStringList{ "W117" }) << "no settings file: the built-in settings";
}

} // namespace
} // namespace varnel::testing
