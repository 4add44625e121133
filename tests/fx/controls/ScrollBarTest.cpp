/*
 * Tests the scroll bar control: the range it derives from the visible and total lengths, the pan
 * calls and event records it makes, its painting, and the helpers that turn wheel movement into
 * notches and pick a bar. setScrollX sets the bar up silently, while a change of value by mouse,
 * wheel or setValue reaches the window's facade as a "scroll" call that opens a pan or a
 * "continue" call that extends it. The tests read those calls back from the fixture window, so
 * they clear the list before each new gesture.
 */
#include "ControlFixtures.h"
#include "common/ScrollBarProbe.h"

#include "controls/FX_AppScrollBar.h"

#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace varnel::testing {
namespace {

// A horizontal bar placed in a parent widget of fixed size, since the mouse tests need stable
// positions.
struct Bar {
    CountingWindow window;
    std::shared_ptr<FX_AppScrollBar> x = std::make_shared<FX_AppScrollBar>(
        &window, QStringLiteral("X Scroll"), 320, std::nullopt, Qt::Horizontal);
    QWidget holder;

    Bar()
    {
        // The bar is adopted before holder.show(), because a child added to an already visible
        // parent stays hidden until it is shown itself.
        x->scrollBar()->setParent(&holder);
        x->scrollBar()->setGeometry(0, 0, 400, 16);
        holder.show();
    }
    ~Bar()
    {
        // The holder is the bar widget's parent and, as the last member, would be destroyed first,
        // deleting the widget while x still refers to it. Releasing x here keeps the order right.
        x.reset();
        flushDeletes();
    }
    QScrollBar* bar() const { return x->scrollBar(); }
    // The middle of the thumb.
    QPoint thumb() const { return scrollBarPart(*bar(), QStyle::SC_ScrollBarSlider).center(); }
    // Press on the thumb, five moves of step pixels, release.
    void drag(int step)
    {
        // The thumb's place is read once. The pointer then moves on from there, so step 10 ends 50
        // pixels further along, and the release happens at that last point.
        QPoint at = thumb();
        mouse(bar(), QEvent::MouseButtonPress, at);
        for (int i = 0; i < 5; ++i) {
            at.rx() += step;
            mouse(bar(), QEvent::MouseMove, at);
        }
        mouse(bar(), QEvent::MouseButtonRelease, at);
    }
};

TEST(ScrollBar, SetsTheRangeAsTheVisibleShareOfTheContent)
{
    struct Case {
        int32_t value, visible, total;
        bool enabled;
        int minimum, maximum, page, shown;
        int step; // of an arrow or a wheel notch: a tenth of the visible length, at least 20
    };
    // The maximum is total minus visible: 2000 - 500 = 1500. A disabled row keeps the page and
    // step of the row before it, so 800 of 500 still shows page 100 and step 20 from the 100 of
    // 1000 row. The row with -2000000000 has a difference of 4000000000, which doesn't fit in 32
    // bits.
    const Case cases[] = {
        { 300, 500, 2000, true, 0, 1500, 500, 300, 50 },
        { 0, 500, 500, false, 0, 0, 500, 0, 50 }, // all visible: the thumb fills the track
        { 0, 500, 0, false, 0, 0, 500, 0, 50 },
        { 40, 100, 1000, true, 0, 900, 100, 40, 20 },
        { 0, 800, 500, false, 0, 0, 100, 0, 20 },
        { 0, 400, 1000, true, 0, 600, 400, 0, 40 },
        { 0, 0, 1000, false, 0, 0, 400, 0, 40 }, // nothing visible yet
        { 5, -2000000000, 2000000000, false, 0, 0, 400, 0, 40 },
        { 7, 1, 2147483647, true, 0, 2147483646, 1, 7, 20 },
        { 0, 2147483647, 2147483647, false, 0, 0, 1, 0, 20 },
        { 0, 1000000000, 2147483647, true, 0, 1147483647, 1000000000, 0, 100000000 },
    };
    // One bar serves the whole table, and the disabled rows expect what the previous row left, so
    // the rows can't be reordered freely.
    Bar b;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 of %2").arg(c.visible).arg(c.total).toStdString());
        b.x->setScrollX(c.value, c.visible, 0, c.total);
        EXPECT_EQ(b.bar()->isEnabled(), c.enabled);
        EXPECT_EQ(b.bar()->minimum(), c.minimum);
        EXPECT_EQ(b.bar()->maximum(), c.maximum);
        EXPECT_EQ(b.bar()->pageStep(), c.page);
        EXPECT_EQ(b.bar()->value(), c.shown);
        EXPECT_EQ(b.bar()->singleStep(), c.step);
        // The thumb's share of the track is the visible share of the content.
        if (c.enabled) {
            // For the first row this is 500 / (1500 + 500) = 0.25, the same as 500 / 2000.
            EXPECT_DOUBLE_EQ(double(c.page) / (double(c.maximum) + c.page), double(c.visible) / c.total);
        }
    }
    // The view's own settings start nothing.
    EXPECT_TRUE(b.window.facade.calls.isEmpty());
    // Settings alone leave the bar ready for a new pan, so the next change of value will be a
    // "scroll" call.
    EXPECT_TRUE(b.x->newScroll());
}

TEST(ScrollBar, MakesOnePanPerGestureWithItsRecords)
{
    Bar b;
    b.x->setScrollX(0, 500, 0, 2000);
    EventCapture capture;
    b.drag(10);
    // Only a lower bound, because how far the value moves per pixel depends on the style's
    // geometry.
    ASSERT_GE(b.window.facade.calls.size(), 2);
    EXPECT_TRUE(b.window.facade.calls.front().startsWith(QStringLiteral("scroll ")));
    EXPECT_TRUE(b.window.facade.calls.front().endsWith(QStringLiteral(" 77")));
    // After the opening call, the whole rest of the drag must extend the same pan. A second
    // "scroll" here would split one gesture in two.
    for (qsizetype i = 1; i < b.window.facade.calls.size(); ++i)
        EXPECT_TRUE(b.window.facade.calls[i].startsWith(QStringLiteral("continue "))) << i;
    const QStringList scrolls = capture.records(QStringLiteral("Scroll"));
    // The first change writes two records, one with the starting value and one with the new value,
    // and later changes write one each. Two calls therefore give at least three records.
    ASSERT_GE(scrolls.size(), 3);
    EXPECT_TRUE(scrolls[0].startsWith(QStringLiteral("Scroll,320,1,0,1,"))) << scrolls[0].toStdString();
    EXPECT_TRUE(scrolls[1].startsWith(QStringLiteral("Scroll,320,1,"))) << scrolls[1].toStdString();
    EXPECT_TRUE(scrolls[2].startsWith(QStringLiteral("Scroll,320,2,"))) << scrolls[2].toStdString();
    EXPECT_EQ(b.window.refreshes, 0);

    // A second drag is a pan of its own, and so is a click on the track.
    b.window.facade.calls.clear();
    b.drag(-10);
    // value(0) gives an empty string when no call was made, so the check fails cleanly instead of
    // indexing an empty list.
    EXPECT_TRUE(b.window.facade.calls.value(0).startsWith(QStringLiteral("scroll ")));
    b.window.facade.calls.clear();
    QTest::mouseClick(b.bar(), Qt::LeftButton, Qt::NoModifier, QPoint(390, 8));
    EXPECT_EQ(b.window.facade.calls.size(), 1);
    EXPECT_TRUE(b.window.facade.calls.value(0).startsWith(QStringLiteral("scroll ")));

    // After the view disabled and enabled the bar, the first change after the last release
    // starts a new pan; so does each turn of the wheel.
    b.window.facade.calls.clear();
    // Showing 2000 of 2000 disables the bar, and the next line enables it again at 100 with a
    // range of 0 to 1500. Neither adds a call: the list checked below begins at 600.
    b.x->setScrollX(0, 2000, 0, 2000);
    b.x->setScrollX(100, 500, 0, 2000);
    b.bar()->setValue(600);
    for (int turn = 0; turn < 2; ++turn) {
        const QPointF at(200, 8);
        QWheelEvent wheel(at, b.bar()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers the event before it returns, so both turns are already in the call
        // list when it is compared.
        QCoreApplication::sendEvent(b.bar(), &wheel);
    }
    // A notch is one step of the bar (a tenth of 500).
    EXPECT_EQ(b.window.facade.calls, QStringList({ "scroll 600 77", "scroll 650 77", "scroll 700 77" }));
}

TEST(ScrollBar, AWheelTurnsWholeNotchesAndAnyTurnOverTheCanvasGoesToOneBar)
{
    struct Gathered {
        std::vector<int> deltas;
        std::vector<int> notches;
    };
    // A notch is 120 units, and the sign flips, so -120 gives 1. The remainder is carried: three
    // times -40 makes one notch and the fourth starts over. In the last row -2147483648 gives
    // 17895697 and leaves -8, and 2147483647 - 8 = 2147483639 then gives -17895696.
    const Gathered rows[] = {
        { { -120, -120, 120 }, { 1, 1, -1 } },
        { { -240, 360 }, { 2, -3 } },
        { { -40, -40, -40, -40 }, { 0, 0, 1, 0 } }, // a smooth wheel
        { { 60, -60, -119, -1 }, { 0, 0, 0, 1 } },
        { { std::numeric_limits<int>::min(), std::numeric_limits<int>::max() }, { 17895697, -17895696 } },
    };
    for (const Gathered& r : rows) {
        // A fresh counter for each row, or the remainder of one row would shift the notches of the
        // next.
        WheelNotches wheel;
        std::vector<int> got;
        for (const int d : r.deltas)
            got.push_back(wheel.take(d));
        EXPECT_EQ(got, r.notches);
    }

    struct Over {
        QPoint delta;
        Qt::KeyboardModifiers modifiers;
        Qt::Orientation bar;
        int by;
    };
    // Shift sends a vertical turn to the horizontal bar but doesn't send a horizontal turn back,
    // and Control changes nothing. No movement falls to the vertical bar with 0. In the last row
    // the horizontal size, 2147483648, is larger by one but doesn't fit in an int, so the sizes
    // can't be compared as plain int absolute values.
    const Over turns[] = {
        { QPoint(0, -120), {}, Qt::Vertical, -120 },
        { QPoint(0, -120), Qt::ShiftModifier, Qt::Horizontal, -120 },
        { QPoint(-120, 0), {}, Qt::Horizontal, -120 },
        { QPoint(120, 0), Qt::ShiftModifier, Qt::Horizontal, 120 },
        { QPoint(30, -100), {}, Qt::Vertical, -100 }, // the larger axis
        { QPoint(-100, 30), Qt::ControlModifier, Qt::Horizontal, -100 },
        { QPoint(0, 0), {}, Qt::Vertical, 0 },
        { QPoint(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()), {}, Qt::Horizontal,
            std::numeric_limits<int>::min() },
    };
    for (const Over& t : turns) {
        const WheelTurn turn = wheelTurnOf(t.delta, t.modifiers);
        EXPECT_EQ(turn.bar, t.bar) << t.delta.x() << "," << t.delta.y();
        EXPECT_EQ(turn.delta, t.by) << t.delta.x() << "," << t.delta.y();
    }
}

TEST(ScrollBar, PaintsTheThumbTrackAndHeldArrowOnTheStylesGeometry)
{
    Bar b;
    // A value of 500 in a range of 0 to 1500 leaves track on both sides of the thumb, so both page
    // areas have a centre to sample.
    b.x->setScrollX(500, 500, 0, 2000);
    const QPalette& colours = b.bar()->palette();
    const QRgb track = colours.window().color().darker(108).rgb();
    const QRgb button = colours.button().color().rgb();
    // Asks for the geometry at the time of the call, so the same lambda still gives the right
    // place after setScrollX changes the thumb.
    const auto part = [&](QStyle::SubControl control) { return scrollBarPart(*b.bar(), control); };
    const QRect arrow = part(QStyle::SC_ScrollBarAddLine);
    // One pixel in from the corner, to sample the button's face and not what is drawn at its
    // centre.
    const QPoint arrowCorner = arrow.topLeft() + QPoint(1, 1);
    QImage shot = b.bar()->grab().toImage();
    EXPECT_EQ(shot.pixel(part(QStyle::SC_ScrollBarSlider).center()), button);
    EXPECT_EQ(shot.pixel(part(QStyle::SC_ScrollBarAddPage).center()), track);
    EXPECT_EQ(shot.pixel(part(QStyle::SC_ScrollBarSubPage).center()), track);
    EXPECT_EQ(shot.pixel(arrowCorner), button);

    // An arrow held down is drawn sunken until the release.
    mouse(b.bar(), QEvent::MouseButtonPress, arrow.center());
    // Grabbed between press and release, since the darker face exists only while the arrow is
    // held.
    EXPECT_EQ(b.bar()->grab().toImage().pixel(arrowCorner), colours.button().color().darker(120).rgb());
    mouse(b.bar(), QEvent::MouseButtonRelease, arrow.center());
    EXPECT_EQ(b.bar()->grab().toImage().pixel(arrowCorner), button);

    // With everything visible the greyed thumb fills the track.
    b.x->setScrollX(0, 2000, 0, 2000);
    shot = b.bar()->grab().toImage();
    // The plain window colour differs from the track, which is 8 percent darker, so this pixel
    // tells a greyed thumb from bare track.
    EXPECT_EQ(shot.pixel(part(QStyle::SC_ScrollBarGroove).center()), colours.window().color().rgb());
    if (HasFailure())
        shot.save(QStringLiteral("scroll-bar.png"));
}

TEST(ScrollBar, TheVerticalBarPansAlongY)
{
    CountingWindow window;
    FX_AppScrollBar y(&window, QStringLiteral("Y Scroll"), 321, std::nullopt, Qt::Vertical);
    EXPECT_EQ(y.axisCode(), 88);
    EXPECT_EQ(y.tinyName(), QStringLiteral("ScrollBar"));
    y.setScrollX(0, 100, 0, 1000);
    EventCapture capture;
    // No mouse release comes between the two changes, so the second one continues the pan the
    // first one opened.
    y.scrollBar()->setValue(50);
    y.scrollBar()->setValue(60);
    EXPECT_EQ(window.facade.calls, QStringList({ "scroll 50 88", "continue 60 88" }));
    const QStringList scrolls = capture.records(QStringLiteral("Scroll"));
    // Two changes give three records: the first carries 0, the value before the pan, and the
    // others carry 50 and 60. The count is asserted because the lines below index the list.
    ASSERT_EQ(scrolls.size(), 3);
    EXPECT_TRUE(scrolls[0].startsWith(QStringLiteral("Scroll,321,3,0,3,")));
    EXPECT_TRUE(scrolls[1].startsWith(QStringLiteral("Scroll,321,3,50,4,")));
    EXPECT_TRUE(scrolls[2].startsWith(QStringLiteral("Scroll,321,4,60,4,")));
    flushDeletes();
}

} // namespace
} // namespace varnel::testing
