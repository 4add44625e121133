/*
 * Sends synthetic mouse events and resizes to the drawing widgets and compares what comes out:
 * facade calls as strings, recorded event ids and pixels of the backing image. A mouse event goes
 * from the widget to the window of its panel, and is recorded even when no window is set. A resize
 * makes the panel collect damage through repaint and then paint it in paintCanvas_FX. Surface
 * joins panel, window and canvas for most cases, while the pane, tab and refitting cases build
 * their own objects.
 */
#include "PaintSupport.h"
#include "SurfaceSupport.h"

#include "FX_Tab.h"
#include "FX_VnlCanvas.h"
#include "FX_VnlPane.h"

#include "common/ViewBooks.h"
#include "select/TipFixtures.h"
#include "view/BookAdapter.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QStyleHints>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

using Kinds = std::vector<int32_t>;

// The flag picks only the event type Qt delivers for a second press. Whether the canvas counts a
// double click also depends on the time, place and button of the press before, so the timestamps
// passed in matter.
void click(QWidget& target, QPointF at, quint64 timestamp, bool second = false)
{
    send(target, second ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, at, timestamp);
    send(target, QEvent::MouseButtonRelease, at, timestamp + 10);
}

// A canvas of a panel in a window whose facade records every call.
class Surface : public ::testing::Test {
protected:
    // The canvas takes the panel's address when it is constructed, so the link back from panel to
    // canvas can be set only once both exist.
    void SetUp() override
    {
        panel.window = &window;
        panel.canvas = &canvas;
    }
    const QStringList& calls() const { return window.actions.calls; }
    // The double-click interval Qt uses: presses further apart start a new click.
    static quint64 interval() { return static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval()); }

    // It is handed to no other object here, yet its kinds fill up as events are sent, so it needs
    // to exist before the first one.
    RecordingRecorder recorder;
    StandInWindow window;
    StandInFxPanel panel;
    // Declared after the panel because it keeps the panel's address: members are built in order
    // and destroyed in reverse, so the canvas goes first.
    FX_VnlCanvas canvas { &panel };
};

// --- pointer input ---

TEST_F(Surface, APressDragAndReleaseAreHandedOnAndRecorded)
{
    send(canvas, QEvent::MouseButtonPress, QPointF(10.5, 20.25), 1000);
    send(canvas, QEvent::MouseMove, QPointF(12, 22), 1020);
    send(canvas, QEvent::MouseButtonRelease, QPointF(12, 22), 1050);
    // The click comes after the release and is reported even though the pointer moved between
    // press and release. Ids and calls pair up in order: 501 pressed, 506 dragged, 502 released,
    // 500 clicked.
    EXPECT_EQ(calls(), QStringList({ "pressed 10.5 20.25", "dragged 12 22", "released 12 22", "single 12 22" }));
    EXPECT_EQ(recorder.kinds, (Kinds { 501, 506, 502, 500 }));
    ASSERT_EQ(window.actions.records.size(), 4u);
    EXPECT_EQ(window.actions.records[0].id, 501);
    EXPECT_EQ(window.actions.records[1].id, 506);
    EXPECT_EQ(window.actions.records[2].x, 12.0);
    EXPECT_EQ(window.actions.records[3].id, 500);
}

TEST_F(Surface, MovesWithoutAButtonAreNoDrags)
{
    send(canvas, QEvent::MouseMove, QPointF(12, 22), 1000, Qt::NoButton);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(recorder.kinds.empty());
}

// The press at 1100 continues the click begun at 1000, so neither it nor its release is handed on
// or recorded. Its click still is, which adds one "double" and one more 500. The multi-click flag
// stays set after the release.
TEST_F(Surface, MultipleClicksHandOnOnlyTheirFirstPressAndTheirClicks)
{
    click(canvas, QPointF(5, 5), 1000);
    click(canvas, QPointF(5, 5), 1100, true);
    EXPECT_EQ(calls(), QStringList({ "pressed 5 5", "released 5 5", "single 5 5", "double 5 5" }));
    EXPECT_EQ(recorder.kinds, (Kinds { 501, 502, 500, 500 }));
    EXPECT_TRUE(canvas.multiClickPress());

    click(canvas, QPointF(6, 5), 1200); // Qt reports a third press as a plain press
    EXPECT_EQ(calls(), QStringList({ "pressed 5 5", "released 5 5", "single 5 5", "double 5 5", "triple 6 5" }));

    click(canvas, QPointF(6, 5), 1300, true); // a fourth: nothing handed on, the click still recorded
    EXPECT_EQ(calls().size(), 5);
    EXPECT_EQ(recorder.kinds, (Kinds { 501, 502, 500, 500, 500, 500 }));
}

// The double click is reported where the button was released, 30 30, not where it was pressed. The
// move in between is swallowed because the flag for a repeated press is still set.
TEST_F(Surface, AfterASecondPressNoDragIsHandedOnUntilTheNextSinglePress)
{
    click(canvas, QPointF(5, 5), 1000);
    send(canvas, QEvent::MouseButtonDblClick, QPointF(5, 5), 1100);
    send(canvas, QEvent::MouseMove, QPointF(30, 30), 1150);
    send(canvas, QEvent::MouseButtonRelease, QPointF(30, 30), 1160);
    EXPECT_EQ(calls(), QStringList({ "pressed 5 5", "released 5 5", "single 5 5", "double 30 30" }));

    // One millisecond more than the interval after the last release, and so even longer after the
    // last press, which makes the next press a first one again. That clears the flag and lets
    // drags through.
    const quint64 later = 1160 + interval() + 1;
    send(canvas, QEvent::MouseButtonPress, QPointF(40, 40), later);
    send(canvas, QEvent::MouseMove, QPointF(41, 41), later + 5);
    EXPECT_FALSE(canvas.multiClickPress());
    EXPECT_EQ(calls().mid(4), QStringList({ "pressed 40 40", "dragged 41 41" }));
}

// Each later press breaks one condition: the second comes an interval plus 1 ms after the first,
// the third is 49 ms later but one pixel too far away, the fourth is 50 ms later in the same place
// but with the right button. All three are sent as double-click events, so the event type alone
// must not decide.
TEST_F(Surface, PressesTooLateTooFarOrWithAnotherButtonStartANewClick)
{
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    click(canvas, QPointF(5, 5), 1000);
    click(canvas, QPointF(5, 5), 1000 + interval() + 1, true);
    click(canvas, QPointF(5 + distance + 1, 5), 1000 + interval() + 50, true);
    send(canvas, QEvent::MouseButtonDblClick, QPointF(5 + distance + 1, 5), 1000 + interval() + 100, Qt::RightButton);
    EXPECT_EQ(calls().filter(QStringLiteral("pressed")).size(), 4);
    EXPECT_TRUE(calls().filter(QStringLiteral("double")).isEmpty());
}

TEST_F(Surface, RecordsCarryTheModifiersAndTheMonotonicTime)
{
    const std::int64_t before = CoreInputEvent::now();
    // The four modifiers together give 11, which is 8 + 2 + 1, and Shift alone gives 1 in the next
    // event.
    send(canvas, QEvent::MouseButtonPress, QPointF(1, 2), 1000, Qt::LeftButton,
        Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier);
    send(canvas, QEvent::MouseButtonRelease, QPointF(1, 2), 999999, Qt::LeftButton, Qt::ShiftModifier);
    const std::int64_t after = CoreInputEvent::now();
    const auto& r = window.actions.records;
    ASSERT_EQ(r.size(), 3u); // press, release, single click
    EXPECT_EQ(r[0].modifiers, 11);
    EXPECT_EQ(r[1].modifiers, 1);
    EXPECT_GE(r[0].when, before);
    EXPECT_LE(r[0].when, r[1].when);
    EXPECT_LE(r[1].when, after); // the time of translation, not the event's stamp
}

// Recording must not depend on the facade: the ids are the same as for a click with a window.
TEST_F(Surface, WithoutAWindowNothingIsHandedOnButEverythingIsRecorded)
{
    panel.window = nullptr;
    click(canvas, QPointF(5, 5), 1000);
    EXPECT_EQ(recorder.kinds, (Kinds { 501, 502, 500 }));
    EXPECT_TRUE(calls().isEmpty());
}

// The pane does not count clicks. A double-click event is handed on as one more press with id 501,
// the drag after it gets through, and no 500 appears.
TEST(Pane, HandsOnPressesDragsAndReleasesWithoutClicks)
{
    RecordingRecorder recorder;
    StandInWindow window;
    StandInFxPanel panel;
    panel.window = &window;
    FX_VnlPane pane(&panel);
    click(pane, QPointF(5, 5), 1000);
    send(pane, QEvent::MouseButtonDblClick, QPointF(5, 5), 1100);
    send(pane, QEvent::MouseMove, QPointF(6, 7), 1120);
    send(pane, QEvent::MouseButtonRelease, QPointF(6, 7), 1130);
    EXPECT_EQ(window.actions.calls,
        QStringList({ "pressed 5 5", "released 5 5", "pressed 5 5", "dragged 6 7", "released 6 7" }));
    EXPECT_EQ(recorder.kinds, (Kinds { 501, 502, 501, 506, 502 }));
}

TEST(Tab, SaysItsTextOrNull)
{
    StandInFxPanel panel;
    EXPECT_EQ(FX_Tab().toString(), QStringLiteral("null"));
    const FX_Tab tab(QStringLiteral("Book 1"), &panel);
    EXPECT_EQ(tab.toString(), QStringLiteral("Book 1"));
    EXPECT_EQ(tab.bookPanel(), &panel);
    // A tab given a null text answers with an empty string; the word "null" belongs to the
    // default-constructed tab.
    EXPECT_EQ(FX_Tab(QString(), nullptr).toString(), QString());
}

// --- size and painting ---

TEST_F(Surface, IsZeroByZeroUntilLaidOutThenWithinItsLimits)
{
    EXPECT_EQ(canvas.size(), QSize(0, 0));
    EXPECT_TRUE(canvas.backingImage().isNull());
    QWidget holder;
    auto* grid = new QGridLayout(&holder);
    grid->setContentsMargins(0, 0, 0, 0);
    canvas.setParent(&holder);
    grid->addWidget(&canvas, 0, 0);
    grid->activate(); // the holder may not become smaller than the canvas's least size
    // The pairs cover the lower limit of 1 x 1, the upper width limit of 100000, and a size
    // between them that must pass unchanged.
    for (const auto& [given, expected] : { std::pair { QSize(0, 0), QSize(1, 1) },
             std::pair { QSize(250000, 300), QSize(100000, 300) }, std::pair { QSize(640, 480), QSize(640, 480) } }) {
        holder.resize(given);
        grid->setGeometry(holder.rect());
        EXPECT_EQ(canvas.size(), expected) << given.width() << " x " << given.height();
    }
    // The canvas is a member of the fixture, not a heap object. Left as a child, it would be
    // deleted by the holder's destructor.
    canvas.setParent(nullptr);
}

TEST_F(Surface, AResizeRepaintsEveryPixelThroughThePanel)
{
    resizeNow(canvas, 120, 80);
    const QImage& image = canvas.backingImage();
    ASSERT_EQ(image.size(), QSize(120, 80));
    EXPECT_EQ(panel.repainted, QStringList({ RectDouble(0, 0, 120, 80).rectString() }));
    EXPECT_EQ(panel.paints, 1);
    EXPECT_EQ(countOf(image, image.rect(), Rgb { 210, 210, 210 }), 120 * 80);

    // Growing the canvas repaints the whole new area, 130 * 90 = 11700 pixels, not just the added
    // strip.
    resizeNow(canvas, 130, 90);
    EXPECT_EQ(panel.paints, 2);
    EXPECT_EQ(countOf(canvas.backingImage(), canvas.backingImage().rect(), Rgb { 210, 210, 210 }), 130 * 90);
}

// A book panel whose canvas is the real surface: its active view re-fits to every new size.
class CanvasPanel final : public AbsAppBookPanel {
public:
    // The panel gets its view before it has a canvas, so the size has to be 0 rather than a read
    // through a null pointer.
    double bookCanvas_w() const override { return canvas ? canvas->width() : 0; }
    double bookCanvas_h() const override { return canvas ? canvas->height() : 0; }
    void paintCanvas_FX() override { ++paints; }
    FX_VnlCanvas* canvas = nullptr;
    int paints = 0;
};

TEST(CanvasResize, TheActiveViewRefitsWithoutARecordedStep)
{
    testing::Journal journal;
    CanvasPanel panel;
    panel.toolFactory(std::make_shared<ToolFactory>(std::make_shared<testing::StandInStates>(journal)));
    AbsAppBookPanel::newBookPanelFor(panel, testing::makeViewBook({}));
    panel.setView(1);
    FX_VnlCanvas canvas(&panel);
    panel.canvas = &canvas;
    resizeNow(canvas, 300, 200);
    EXPECT_EQ(panel.activeAdapter()->viewportWidth(), 300);
    EXPECT_EQ(panel.activeAdapter()->viewportHeight(), 200);
    EXPECT_EQ(panel.paints, 1);
    resizeNow(canvas, 150, 200); // the canvas alone, as when the centre swaps its pane
    EXPECT_EQ(panel.activeAdapter()->viewportWidth(), 150);
}

// The paint step still runs once without a backing image. The later resize to 10 x 10 shows that
// the canvas recovers as soon as the size can be backed.
TEST_F(Surface, ACanvasTooLargeToBackPaintsNothing)
{
    resizeNow(canvas, 10000, 10000);
    EXPECT_TRUE(canvas.backingImage().isNull());
    EXPECT_EQ(panel.paints, 1);
    resizeNow(canvas, 10, 10);
    EXPECT_EQ(canvas.backingImage().size(), QSize(10, 10));
}

TEST_F(Surface, GrabShowsTheBackingImage)
{
    // Set before the resize, because the resize itself triggers the paint that calls it.
    panel.adapter = [](AbsGraphicContext& gc, const RectDouble&) {
        gc.fillRectDisp(RectDouble(5, 5, 30, 20), VnlColor(200, 0, 0, 255));
    };
    resizeNow(canvas, 60, 40);
    const QImage shown = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, canvas.backingImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(at(shown, 10, 10), (Rgb { 200, 0, 0 }));
    keepIfFailed(shown, QStringLiteral("grab"));
}

// The rectangles are given by their corners. Damage 10,10 to 40,40 and 50,50 to 60,60 merges into
// one box, 10,10 to 60,60, and the adapter's 100 x 100 fills must stay inside it.
TEST_F(Surface, TheRepaintStepClipsToTheDamageFillsGreyThenLetsTheAdapterPaint)
{
    resizeNow(canvas, 100, 100); // grey all over
    std::shared_ptr<RectDouble> adapterClip;
    panel.adapter = [&](AbsGraphicContext& gc, const RectDouble&) {
        adapterClip = gc.getClipBounds();
        gc.fillRectDisp(RectDouble(0, 0, 100, 100), VnlColor(255, 0, 0, 255));
        // A pushed clip narrows the current one instead of replacing it: blue lands on x 10 to 30,
        // and the pixel at 5,5 stays grey.
        gc.pushClip(QStringLiteral("BookAdapter"), RectDouble::make(0, 0, 30, 100));
        gc.fillRectDisp(RectDouble(0, 0, 100, 100), VnlColor(0, 0, 255, 255));
        gc.popClip();
    };
    panel.repaint(RectDouble(10, 10, 40, 40));
    panel.repaint(RectDouble(50, 50, 60, 60));
    panel.repaint(RectDouble(70, 70, 70, 90)); // no width: ignored
    panel.paintCanvas_FX();
    panel.paintCanvas_FX(); // nothing pending: nothing painted
    // One paint from the resize and one from the first explicit call.
    EXPECT_EQ(panel.paints, 2);
    ASSERT_NE(adapterClip, nullptr);
    EXPECT_EQ(adapterClip->rectString(), RectDouble(10, 10, 60, 60).rectString());
    const QImage& image = canvas.backingImage();
    EXPECT_EQ(at(image, 5, 5), (Rgb { 210, 210, 210 }));
    EXPECT_EQ(at(image, 15, 15), (Rgb { 0, 0, 255 }));
    EXPECT_EQ(at(image, 45, 45), (Rgb { 255, 0, 0 }));
    EXPECT_EQ(at(image, 65, 65), (Rgb { 210, 210, 210 }));
    // Red survives where blue did not cover it: x 30 to 60 and y 10 to 60, so 30 * 50 = 1500
    // pixels.
    EXPECT_EQ(countOf(image, image.rect(), Rgb { 255, 0, 0 }), 30 * 50);
    keepIfFailed(image, QStringLiteral("repaint-step"));
}

} // namespace
} // namespace varnel::testing
