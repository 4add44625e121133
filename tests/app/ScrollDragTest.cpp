/*
 * Drives the scroll bars, the wheel and a relative move with synthetic mouse input in the real
 * window, then checks that the bars, the picture and the list of operations agree. ZoomedBook and
 * TallPage open a ten-page file and zoom until there is something to scroll; the tests measure
 * against the state found then, because the number of zooms depends on the canvas size. Input is
 * followed by settle before values or pictures are read. Scrolling has to be undoable and yet
 * leave the package unmodified, while the relative move has to reach the saved file.
 */
#include "app/AppRig.h"
#include "common/ScrollBarProbe.h"

#include "controls/FX_AppScrollBar.h"
#include "controls/FX_FrameworkCommands.h"
#include "controls/FX_TextControls.h"

#include "doc/CorePage.h"
#include "style/GraphStyle.h"
#include "doc/TwoPoint.h"

#include "ops/Operation.h"
#include "ops/OperationsManager.h"
#include "select/Tooltip.h"
#include "tools/Tool.h"
#include "ui/UserActions.h"
#include "view/BookAdapter.h"

#include <QFile>
#include <QHBoxLayout>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>

namespace varnel::testing {
namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A 10-page book zoomed wider than the canvas, in the real window with its facade.
struct ZoomedBook {
    SavedPackage file{ { { QStringLiteral("Ten"), 10 } } };
    // Made in the constructor, after the file it opens, and destroyed before it, as members go in
    // reverse order.
    std::unique_ptr<Program> program;
    FX_AppBookPanel* panel = nullptr;
    FX_AppPackagePanel* pack = nullptr;

    ZoomedBook()
    {
        program = std::make_unique<Program>(autoOpening(file.path));
        panel = program->bookPanel();
        pack = program->pack();
        // A constructor cannot use the ASSERT macros, so it stops here and leaves the null panel
        // for the test to assert on.
        if (!panel)
            return;
        auto* tool = dynamic_cast<Tool*>(panel->activeAdapter()->tool());
        // Zooms only until the bar comes on, so the content is just wider than the canvas. The
        // limit of 30 ends the loop if the bar never does, and the tests then fail on their
        // isEnabled check.
        for (int i = 0; i < 30 && tool && tool->current() && !panel->xBar()->isEnabled(); ++i) {
            tool->current()->zoomInAction();
            program->settle();
        }
        program->settle();
    }
    QScrollBar& xBar() const { return *panel->xBar(); }
    // Press on the X thumb, five moves of step pixels along the bar, release.
    void dragThumb(int step) const
    {
        // Looked up at each drag, because the thumb lies elsewhere after the one before.
        QPoint at = scrollBarPart(xBar(), QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(&xBar(), Qt::LeftButton, {}, at);
        for (int i = 0; i < 5; ++i) {
            // The moves add up: with a step of -2 the pointer ends 10 pixels left of the press,
            // and the release at that same point adds nothing.
            at.rx() += step;
            QTest::mouseMove(&xBar(), at);
        }
        QTest::mouseRelease(&xBar(), Qt::LeftButton, {}, at);
        program->settle();
    }
    QImage grab(const QString& name) const { return keepGrab(program->stage(), name); }
    // The canvas's part of a grab.
    QImage canvasOf(const QImage& shot) const
    {
        // The grab shows the whole stage, so the canvas corner is mapped into stage coordinates
        // first. Cutting the rest away keeps the bars and other controls out of the comparisons.
        return shot.copy(QRect(panel->canvas()->mapTo(&program->stage(), QPoint(0, 0)), panel->canvas()->size()));
    }
};

// The right edge of the first page (white) along a row a quarter down the canvas; -1 without one.
int rightPageEdge(const QImage& canvas)
{
    const int y = canvas.height() / 4;
    // Goes from right to left, so the first pure white pixel met is the right edge; a blended edge
    // pixel does not count.
    for (int x = canvas.width() - 1; x >= 0; --x)
        if (canvas.pixel(x, y) == qRgb(255, 255, 255))
            return x;
    return -1;
}

// Turns the thumb's travel into the distance the page should move and measures that distance in
// the picture, so the bar and the view are checked against each other.
TEST(ScrollDrag, AThumbDragIsOnePanAndTwoUndosBringTheFirstGrabBack)
{
    ZoomedBook b;
    ASSERT_TRUE(b.file.saved);
    ASSERT_NE(b.panel, nullptr);
    ASSERT_TRUE(b.xBar().isEnabled());
    // The view at the right end of the content.
    b.program->window().userActions()->scroll(b.xBar().maximum(), FX_AppScrollBar::horizontalAxis);
    b.program->settle();
    const QByteArray stored = bytesOf(b.file.path);
    const QImage before = b.grab(QStringLiteral("varnel-pan-before.png"));
    const int valueBefore = b.xBar().value();
    // The zooms of the fixture are in the list already, so the pans are counted from here.
    const qsizetype zooms = b.pack->opMan()->operations().size();

    // The bar spans the content with the canvas as its page, so a thumb pixel is content / track
    // pixels of the page.
    const int canvasWidth = b.panel->canvas()->width();
    EXPECT_EQ(b.xBar().pageStep(), canvasWidth);
    // The maximum is the last starting position, one page short of the end. A maximum of 600 with
    // a page of 400 means 1000 pixels of content.
    const int content = b.xBar().maximum() + b.xBar().pageStep();
    const int track = scrollBarPart(b.xBar(), QStyle::SC_ScrollBarGroove).width();
    const int thumbBefore = scrollBarPart(b.xBar(), QStyle::SC_ScrollBarSlider).left();

    // Negative, because the view stands at the right end and can only go left.
    const int step = -2;
    b.dragThumb(step);
    // Five mouse moves within one press add a single operation, so one undo takes back the whole
    // drag.
    EXPECT_EQ(b.pack->opMan()->operations().size(), zooms + 1);
    EXPECT_FALSE(b.pack->opMan()->isModified());
    EXPECT_LT(b.xBar().value(), valueBefore);
    const QImage after = b.grab(QStringLiteral("varnel-pan-after.png"));
    EXPECT_NE(b.canvasOf(after), b.canvasOf(before));
    const int dragged = scrollBarPart(b.xBar(), QStyle::SC_ScrollBarSlider).left() - thumbBefore;
    EXPECT_EQ(dragged, 5 * step);
    const int edgeBefore = rightPageEdge(b.canvasOf(before));
    // The edge has to lie inside the canvas; at the border it could be a cut through the page, and
    // its shift would measure nothing.
    ASSERT_GT(edgeBefore, 0);
    ASSERT_LT(edgeBefore, canvasWidth - 1);
    // Example: a thumb moved by -10 on a track of 500 with content of 1000 shifts the page by 10 *
    // 1000 / 500 = 20 pixels to the right. The 2 pixels of tolerance take up rounding to whole
    // positions.
    EXPECT_NEAR(rightPageEdge(b.canvasOf(after)) - edgeBefore, -double(dragged) * content / track, 2.0)
        << "content " << content << ", track " << track;

    // A second drag is a second pan; two undos bring the first grab back and nothing was saved.
    b.dragThumb(step);
    EXPECT_EQ(b.pack->opMan()->operations().size(), zooms + 2);
    // Takes back the two pans only; the zooms before them stay, so the view returns to the zoomed
    // state of the first grab.
    b.pack->opMan()->undo();
    b.pack->opMan()->undo();
    b.program->settle();
    const QImage undone = b.grab(QStringLiteral("varnel-pan-undone.png"));
    EXPECT_EQ(b.canvasOf(undone), b.canvasOf(before));
    EXPECT_EQ(b.xBar().value(), valueBefore) << "the bar follows the view back";
    EXPECT_EQ(bytesOf(b.file.path), stored);
    EXPECT_TRUE(b.program->codes.codes().isEmpty());
}

// --- the wheel and the bars' steps ---

// One wheel event at the widget's middle.
void sendWheel(QWidget* over, QPoint angleDelta, Qt::KeyboardModifiers modifiers = {})
{
    const QPointF at = QRectF(over->rect()).center();
    // The pixel delta is left empty, so the angle alone gives the distance. Qt counts it in
    // eighths of a degree: 120 is 15 degrees, one notch of a usual wheel.
    QWheelEvent event(at, over->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(over, &event);
}

// The one-page view of a 10-page book zoomed until the page is twice as wide and three times as
// tall as the canvas, the view at its top left.
struct TallPage {
    SavedPackage file{ { { QStringLiteral("Ten"), 10 } } };
    std::unique_ptr<Program> program;
    FX_AppBookPanel* panel = nullptr;

    TallPage()
    {
        program = std::make_unique<Program>(autoOpening(file.path));
        panel = program->bookPanel();
        if (!panel)
            return;
        UserActions& ua = program->window().ua();
        // Switched before the zooming, so that the loop below measures the one-page view.
        ua.pageModeAction();
        program->settle();
        const QSize canvas = panel->canvas()->size();
        // A bar's maximum is the content less the visible part. On a canvas 500 wide a maximum of
        // 500 means content 1000 wide, twice the canvas; a maximum of two heights means three
        // heights of content.
        for (int i = 0; i < 30 && !(xBar().maximum() >= canvas.width() && yBar().maximum() >= 2 * canvas.height()); ++i) {
            ua.zoomInAction();
            program->settle();
        }
        // Zooming can leave the view away from the corner; the tests count their steps from zero
        // on both bars.
        ua.scroll(0, FX_AppScrollBar::horizontalAxis);
        ua.scroll(0, FX_AppScrollBar::verticalAxis);
        program->settle();
    }
    QScrollBar& xBar() const { return *panel->xBar(); }
    QScrollBar& yBar() const { return *panel->yBar(); }
    OperationsManager& steps() const { return *program->pack()->opMan(); }
    // The first page's top-left corner on the canvas.
    QPoint pageCorner() const { return canvasPointOf(*panel->book()->pages().first(), 0, 0); }
    QImage canvasShot(const QString& name) const
    {
        const QImage image = panel->canvas()->grab().toImage();
        // The copy in the temporary folder is there to be looked at; the tests compare the
        // returned image.
        image.save(QDir::temp().filePath(name));
        return image;
    }
    void wheel(QWidget* over, QPoint angleDelta, Qt::KeyboardModifiers modifiers = {}) const
    {
        sendWheel(over, angleDelta, modifiers);
        program->settle();
    }
    // The names of the steps done after the one at the index, up to the last one done.
    QStringList stepsAfter(int32_t index) const
    {
        QStringList out;
        // With 5 passed in and the top at 8, entries 6, 7 and 8 are named. Entries beyond the top
        // are undone ones and stay out.
        for (int32_t i = index + 1; i <= steps().topIndex(); ++i)
            out.append(steps().operations()[i]->shortName());
        return out;
    }
};

TEST(Wheel, EachNotchOverTheCanvasIsOneUndoableStepOfTheBarItTurns)
{
    TallPage v;
    ASSERT_NE(v.panel, nullptr);
    ASSERT_TRUE(v.xBar().isEnabled());
    ASSERT_TRUE(v.yBar().isEnabled());
    FX_VnlCanvas* canvas = v.panel->canvas();
    // A tenth of the visible length, at least 20 pixels.
    const int stepX = std::max(20, canvas->width() / 10), stepY = std::max(20, canvas->height() / 10);
    // A canvas 450 pixels high gives a step of 45; one of 150 would give 15 and takes the lower
    // limit of 20.
    EXPECT_EQ(v.xBar().singleStep(), stepX);
    EXPECT_EQ(v.yBar().singleStep(), stepY);
    // Room for three steps down and two across; a bar stopped by its maximum would spoil the exact
    // values below.
    ASSERT_GE(v.yBar().maximum(), 3 * stepY);
    ASSERT_GE(v.xBar().maximum(), 2 * stepX);
    const QImage top = v.canvasShot(QStringLiteral("varnel-wheel-top.png"));
    const QPoint corner = v.pageCorner();
    const int32_t start = v.steps().topIndex();

    // Three notches down over the canvas: three steps down, three pans.
    for (int notch = 1; notch <= 3; ++notch) {
        v.wheel(canvas, QPoint(0, -120));
        EXPECT_EQ(v.yBar().value(), notch * stepY) << notch;
        // The page moves against the bar: two steps down put its corner two steps higher on the
        // canvas.
        EXPECT_EQ(v.pageCorner(), corner - QPoint(0, notch * stepY)) << notch;
    }
    EXPECT_EQ(v.stepsAfter(start), QStringList({ "PanYOperation", "PanYOperation", "PanYOperation" }));
    EXPECT_EQ(v.xBar().value(), 0);
    EXPECT_NE(v.canvasShot(QStringLiteral("varnel-wheel-down.png")), top);

    // Each undo takes one notch back, to the view of the start.
    for (int notch = 2; notch >= 0; --notch) {
        v.steps().undo();
        v.program->settle();
        EXPECT_EQ(v.yBar().value(), notch * stepY) << notch;
    }
    EXPECT_EQ(v.pageCorner(), corner);
    EXPECT_EQ(v.canvasShot(QStringLiteral("varnel-wheel-undone.png")), top);

    // Shift with the wheel, and a sideways turn, turn the horizontal bar; a notch up turns back.
    struct Turn {
        const char* name;
        QPoint delta;
        Qt::KeyboardModifiers modifiers;
        int x, y; // the bars' values after it
    };
    // The rows build on each other, so their order matters: each starts from the values the row
    // before left. The last two show that turns add up: -60 moves nothing, the next -60 completes
    // -120 and gives one step.
    const Turn turns[] = {
        { "Shift and down", QPoint(0, -120), Qt::ShiftModifier, stepX, 0 },
        { "sideways", QPoint(-120, 0), {}, 2 * stepX, 0 },
        { "up", QPoint(0, 120), {}, 2 * stepX, 0 }, // at the top: nothing to scroll
        { "Shift and up", QPoint(0, 120), Qt::ShiftModifier, stepX, 0 },
        { "half a notch down", QPoint(0, -60), {}, stepX, 0 },
        { "the other half", QPoint(0, -60), {}, stepX, stepY },
    };
    int32_t before = v.steps().topIndex();
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.name);
        const int x = v.xBar().value(), y = v.yBar().value();
        v.wheel(canvas, t.delta, t.modifiers);
        EXPECT_EQ(v.xBar().value(), t.x);
        EXPECT_EQ(v.yBar().value(), t.y);
        // Derived from the values: a row changes one bar at most, and a row that changes neither
        // must add no operation, not even an empty one.
        const QStringList expected = t.x != x ? QStringList{ "PanXOperation" }
            : t.y != y                        ? QStringList{ "PanYOperation" }
                                              : QStringList();
        EXPECT_EQ(v.stepsAfter(before), expected);
        // Moved on after each row, so the next list holds only that row's steps.
        before = v.steps().topIndex();
    }

    // Over the bar itself a notch is the same step.
    v.wheel(&v.yBar(), QPoint(0, -120));
    // The two half notches had left this bar at one step, so one more makes two.
    EXPECT_EQ(v.yBar().value(), 2 * stepY);
    EXPECT_EQ(v.stepsAfter(before), QStringList{ "PanYOperation" });
    EXPECT_FALSE(v.steps().isModified());
    EXPECT_TRUE(v.program->codes.codes().isEmpty());
}

TEST(Wheel, WithNothingToScrollTheWheelDoesNothing)
{
    SavedPackage file{ { { QStringLiteral("Ten"), 10 } } };
    Program program(autoOpening(file.path));
    FX_AppBookPanel* panel = program.bookPanel();
    ASSERT_NE(panel, nullptr);
    // Fitting the whole book leaves both bars without a range, the condition asserted below.
    program.window().ua().fitBookAction();
    program.settle();
    ASSERT_FALSE(panel->xBar()->isEnabled());
    ASSERT_FALSE(panel->yBar()->isEnabled());
    OperationsManager& steps = *program.pack()->opMan();
    const int32_t before = steps.topIndex();
    const QImage shot = panel->canvas()->grab().toImage();
    for (const QPoint delta : { QPoint(0, -120), QPoint(0, 120), QPoint(-120, 0) })
        for (const Qt::KeyboardModifiers modifiers : { Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier) })
            sendWheel(panel->canvas(), delta, modifiers);
    program.settle();
    // An unchanged index proves that none of the six turns left an operation that an undo would
    // appear to do nothing for.
    EXPECT_EQ(steps.topIndex(), before);
    EXPECT_EQ(panel->canvas()->grab().toImage(), shot);
}

TEST(Wheel, AnArrowClickMovesAStepAndATrackClickAVisibleLength)
{
    TallPage v;
    ASSERT_NE(v.panel, nullptr);
    QScrollBar& bar = v.yBar();
    ASSERT_TRUE(bar.isEnabled());
    const int step = std::max(20, v.panel->canvas()->height() / 10);
    const int visible = v.panel->canvas()->height();
    // Room for the arrow's step and the page step together, so neither is cut short at the end.
    ASSERT_GE(bar.maximum(), step + visible);
    const QPoint corner = v.pageCorner();
    const int32_t before = v.steps().topIndex();

    QTest::mouseClick(&bar, Qt::LeftButton, {}, scrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center());
    v.program->settle();
    EXPECT_EQ(bar.value(), step);
    EXPECT_EQ(v.pageCorner(), corner - QPoint(0, step));
    // Below the thumb.
    const QRect track = scrollBarPart(bar, QStyle::SC_ScrollBarAddPage);
    // Close to the lower end of the track, two pixels inside it. The part was measured after the
    // arrow click, when the thumb had already moved.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(track.center().x(), track.bottom() - 2));
    v.program->settle();
    // The two add up: a canvas 600 high gives 60 for the arrow and 600 for the track, 660 in all.
    EXPECT_EQ(bar.value(), step + visible);
    EXPECT_EQ(v.pageCorner(), corner - QPoint(0, step + visible));
    EXPECT_EQ(v.stepsAfter(before), QStringList({ "PanYOperation", "PanYOperation" }));
    v.steps().undo();
    v.steps().undo();
    v.program->settle();
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(v.pageCorner(), corner);
}

// --- the relative move ---

// The canvas point of a page point of the active book's first page.
QPoint onCanvas(CorePage& page, double x, double y)
{
    // The page puts its child transform on the stack before the point is mapped through it;
    // toPoint then rounds to the whole pixels a mouse event needs.
    auto stack = page.stackDispYesRotation();
    page.setTransformChild(*stack);
    const auto p = stack->point(x, y);
    return QPointF(p->x(), p->y()).toPoint();
}

TEST(RelativeMove, ApplyMovesTheCurrentCentreHandleInOneStepThatIsSaved)
{
    SavedPackage file({ { QStringLiteral("One"), 1 } });
    // The corners are 40,40 and 140,100, so the centre is 90,70, where the second click goes. The
    // first click at 39,70 lands one unit left of the outline's left side.
    auto rect = RectPart::brandNew(40, 40, 140, 100);
    rect->graphStyle(GraphStyle::newGraphStyle(VnlColor(200, 30, 30, 255), VnlColor(0, 0, 0, 255), 1.0, 1.0));
    file.package->books().first()->pages().first()->add(rect);
    {
        // Writes the package again with the rectangle in it, before the program opens that file.
        PackageBuilder builder(file.package, FileDesc::newDesc(file.path), true);
        ASSERT_TRUE(builder.saveToFileZip(FileDesc::newDesc(file.path)));
    }
    Program program(autoOpening(file.path));
    FX_AppBookPanel* panel = program.bookPanel();
    ASSERT_NE(panel, nullptr);
    program.settle();
    auto page = panel->book()->pageFrameAt(0);
    ASSERT_NE(page, nullptr);
    auto* tool = dynamic_cast<Tool*>(panel->activeAdapter()->tool());
    ASSERT_NE(tool, nullptr);
    // A click on the outline selects the rectangle, a click on its centre makes that handle current.
    QTest::mouseClick(panel->canvas(), Qt::LeftButton, {}, onCanvas(*page, 39, 70));
    // The 500 is a delay in milliseconds before the click, which keeps it apart from the first
    // one.
    QTest::mouseClick(panel->canvas(), Qt::LeftButton, {}, onCanvas(*page, 90, 70), 500);
    program.settle();
    ASSERT_EQ(tool->current()->shortName(), QStringLiteral("MidCenter"));
    const qsizetype steps = program.pack()->opMan()->operations().size();

    QWidget testPanel;
    auto* layout = new QHBoxLayout(&testPanel);
    AbsAppMainWindow* owner = &program.window();
    auto x = std::make_shared<FX_WritableTextField>(owner, QStringLiteral("Relative Move X"), 350, std::nullopt);
    auto y = std::make_shared<FX_WritableTextField>(owner, QStringLiteral("Y Text"), 352, std::nullopt);
    auto apply = std::make_shared<FX_ApplyRelativePartMoveButton>(owner, x, y);
    for (const auto& action : { std::static_pointer_cast<FX_AbsAction>(x), std::static_pointer_cast<FX_AbsAction>(y),
             std::static_pointer_cast<FX_AbsAction>(apply) })
        layout->addWidget(action->fxNode());
    testPanel.show();
    x->setText(QStringLiteral("10"));
    y->setText(QStringLiteral("0"));
    // Refreshed by hand once both fields are filled; a click on a disabled button would do
    // nothing.
    apply->updateUI();
    ASSERT_TRUE(apply->button()->isEnabled());
    QTest::mouseClick(apply->button(), Qt::LeftButton);
    EXPECT_EQ(program.pack()->opMan()->operations().size(), steps + 1);

    // A second name, so opening it adds a package beside the first and the count becomes 2.
    const QString saved = QDir(program.home.path()).filePath(QStringLiteral("moved.vnl"));
    ASSERT_TRUE(program.pack()->builder()->saveToFileZip(FileDesc::newDesc(saved)));
    program.window().ua().openFileAction(saved);
    ASSERT_EQ(program.root().count(), 2);
    const auto& parts = program.pack()->pack()->books().first()->pages().first()->children();
    ASSERT_EQ(parts->count(), 1);
    const auto* moved = dynamic_cast<const RectPart*>(parts->first().get());
    ASSERT_NE(moved, nullptr);
    // The fields hold distances: 40 + 10 gives 50 and 40 + 0 stays 40. Read as positions they
    // would have given 10 and 0.
    EXPECT_DOUBLE_EQ(moved->rect()->x(), 50.0);
    EXPECT_DOUBLE_EQ(moved->rect()->y(), 40.0);
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

} // namespace
} // namespace varnel::testing
