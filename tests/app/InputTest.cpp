/*
 * Drives the running program with synthetic mouse and key events and with direct UserActions
 * calls, and judges the result by canvas pixels, window title, scroll bars, tabs and the
 * operations list. For pointer tests canvasShot takes a picture once queued work is done and
 * areaOf finds a rectangle in it by its exact colour; the area found gives the coordinates for the
 * next event, so no test depends on a fixed zoom or page position. Where the calls reaching the
 * tip matter, RecordedWindow supplies a recording tip and a journal of notes instead. Counts of
 * operations are taken just before the action under test, because selecting can add a step of its
 * own.
 */
#include "app/AppRig.h"
#include "app/RecordedWindow.h"

#include "doc/CorePage.h"
#include "doc/TwoPoint.h"
#include "style/GraphStyle.h"
#include "ops/OperationsManager.h"
#include "ops/PackageOperations.h"
#include "select/BookSelection.h"
#include "select/Marquee.h"
#include "select/PageSelection.h"
#include "select/PartSelection.h"
#include "tools/Tool.h"
#include "view/BookAdapter.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QKeySequence>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// Null without an open book, with a tool of another type, or when the tool has no tip. Ask again
// after an input, as clicks and keys can put another tip in place.
Tooltip* currentTip(const Program& program)
{
    BookAdapter* adapter = program.window().activeAdapter();
    auto* tool = adapter ? dynamic_cast<Tool*>(adapter->tool()) : nullptr;
    return tool ? tool->current() : nullptr;
}

// The title as the window system gets it, after Qt's reading of its modified mark.
QString shownTitle(const Program& program)
{
    // windowHandle is null until the native window exists. Reading the title there rather than
    // from the widget shows the text after Qt has handled its placeholder.
    return program.stage().windowHandle() ? program.stage().windowHandle()->title() : QString();
}

// A file of one book of two pages; page 1 holds rectangle A (red) left of rectangle B (blue).
struct TwoRectangles {
    // Adds the rectangles to the package object in memory and writes it to saved.path, the file
    // the tests open. A test must check written first, since a failed write is not reported
    // otherwise.
    TwoRectangles()
    {
        CorePage& page = *saved.package->books().first()->pages().first();
        // A covers x 60 to 180 and B 260 to 380, both y 60 to 180, which leaves a gap of 80
        // between them for A to be dragged into.
        for (const auto& [x, fill] : { std::pair{ 60.0, red }, std::pair{ 260.0, blue } }) {
            auto part = RectPart::brandNew(x, 60, x + 120, 180);
            // Full opacity keeps the fill exactly red or blue on the canvas, as areaOf compares
            // without tolerance.
            part->graphStyle(GraphStyle::newGraphStyle(VnlColor(qRed(fill), qGreen(fill), qBlue(fill), 255),
                VnlColor(0, 0, 0, 255), 1.0, 1.0));
            page.add(part);
        }
        PackageBuilder builder(saved.package, FileDesc::newDesc(saved.path), true);
        written = builder.saveToFileZip(FileDesc::newDesc(saved.path));
    }
    // qRgb sets alpha to 255, as the pixels of an RGB32 image have, so the two compare equal
    // directly.
    static constexpr QRgb red = qRgb(255, 0, 0);
    static constexpr QRgb blue = qRgb(0, 0, 255);
    SavedPackage saved{ { { "One", 2 } } };
    bool written = false;
};

// Where the colour lies on the canvas's picture; empty where it does not.
QRect areaOf(const QImage& image, QRgb colour)
{
    // Uniting single pixels gives the bounding rectangle, so handles or other marks drawn inside a
    // shape leave no hole in the result. Blended edge pixels do not match and stay outside.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                area |= QRect(x, y, 1, 1);
    return area;
}

// Settles first so that pending repaints are in the picture. The conversion to RGB32 makes every
// pixel opaque, which the exact colour comparisons rely on. The PNG in the temporary folder is for
// looking at; no test reads it back.
QImage canvasShot(Program& program, const QString& name)
{
    program.settle();
    const QImage image = program.bookPanel()->canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.save(QDir::temp().filePath(name));
    return image;
}

// The press selects A (a recorded switch of state of its own); the drag is then one step.
TEST(Pointer, ADragOnARectanglesOutlineMovesItInOneUndoableStepThatSurvivesASave)
{
    TwoRectangles file;
    ASSERT_TRUE(file.written);
    Program program;
    ASSERT_NE(program.window().ua().openFileAction(file.saved.path), nullptr);
    FX_VnlCanvas* canvas = program.bookPanel()->canvas();
    const QImage before = canvasShot(program, QStringLiteral("varnel-drag-before.png"));
    const QRect a = areaOf(before, TwoRectangles::red);
    // The probe below lies 10 pixels inside the left edge, so the rectangle must be clearly wider
    // than that.
    ASSERT_GT(a.width(), 20);
    ASSERT_FALSE(areaOf(before, TwoRectangles::blue).isEmpty());

    // The area found covers the fill only, so one pixel to its left is on the outline.
    const QPoint grip(a.left() - 1, a.center().y());
    QTest::mousePress(canvas, Qt::LeftButton, {}, grip);
    // Four separate moves, at 10, 20, 30 and 40 pixels, so that a step recorded per move event
    // would show in the count below.
    for (int dx = 10; dx <= 40; dx += 10)
        QTest::mouseMove(canvas, grip + QPoint(dx, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, grip + QPoint(40, 0));
    // After a move by 40 an area from L to R lies at L+40 to R+40. The point L+10 is then bare
    // page, and R+30 is covered only after the move.
    const QPoint oldPlace(a.left() + 10, a.center().y());
    const QPoint newPlace(a.right() + 30, a.center().y());
    const QImage moved = canvasShot(program, QStringLiteral("varnel-drag-after.png"));
    EXPECT_EQ(moved.pixel(newPlace), TwoRectangles::red);
    EXPECT_EQ(moved.pixel(oldPlace), qRgb(255, 255, 255));
    // An equal width tells a move from a resize by the grabbed edge.
    EXPECT_EQ(areaOf(moved, TwoRectangles::red).width(), a.width());
    UserActions& ua = program.window().ua();
    EXPECT_TRUE(ua.needSave());
    OperationsManager* list = program.pack()->opMan();
    ASSERT_EQ(list->operations().size(), 2);
    EXPECT_EQ(list->operations().first()->shortName(), QStringLiteral("ChangeTipOperation"));
    EXPECT_EQ(list->operations().last()->shortName(), QStringLiteral("MarqueeMoveOperation"));

    // A single undo has to bring back the exact starting area, though the drag took four move
    // events.
    ua.undoAction();
    const QImage undone = canvasShot(program, QStringLiteral("varnel-drag-undone.png"));
    EXPECT_EQ(undone.pixel(oldPlace), TwoRectangles::red);
    EXPECT_EQ(undone.pixel(newPlace), qRgb(255, 255, 255));
    EXPECT_EQ(areaOf(undone, TwoRectangles::red), a);
    ua.redoAction();
    const QImage redone = canvasShot(program, QStringLiteral("varnel-drag-redone.png"));
    EXPECT_EQ(redone.pixel(newPlace), TwoRectangles::red);
    EXPECT_EQ(redone.pixel(oldPlace), qRgb(255, 255, 255));
    EXPECT_EQ(areaOf(redone, TwoRectangles::red), areaOf(moved, TwoRectangles::red));

    // Saved under another name and opened again, so the last picture shows the position read from
    // disk. Opening makes the copy the active package, which is the one canvasShot pictures.
    const QString copy = file.saved.dir.filePath(QStringLiteral("moved.vnl"));
    ASSERT_TRUE(program.pack()->builder()->saveToFileZip(FileDesc::newDesc(copy)));
    ASSERT_NE(ua.openFileAction(copy), nullptr);
    const QImage reopened = canvasShot(program, QStringLiteral("varnel-drag-reopened.png"));
    EXPECT_EQ(areaOf(reopened, TwoRectangles::red), areaOf(redone, TwoRectangles::red));
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

TEST(Title, NamesTheActivePackageAndShowsAPathWithQtsModifiedMarkWhole)
{
    SavedPackage saved({ { "One", 2 } });
    ASSERT_TRUE(saved.saved);
    // Qt reads [*] in a window title as the place of its modified mark and removes or replaces it.
    // A path containing that text comes through whole only if it is escaped before the title is
    // set.
    const QString path = saved.dir.filePath(QStringLiteral("draft [*] v2.vnl"));
    ASSERT_TRUE(QFile::copy(saved.path, path));
    Program program;
    UserActions& ua = program.window().ua();
    ASSERT_NE(ua.openFileAction(path), nullptr);
    AbsAppPackagePanel* opened = program.pack();
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->builder()->neverSaved());
    program.window().updateUI();
    EXPECT_EQ(shownTitle(program), QStringLiteral("Varneldoc Rezidevuv - ") + path);

    ua.newPackageAction();
    program.window().updateUI();
    // A package that was never saved has no path to show.
    EXPECT_TRUE(shownTitle(program).endsWith(QStringLiteral(" - NEW"))) << shownTitle(program).toStdString();

    // The opened package was behind the new one; activating it must bring its path back into the
    // title.
    ua.activatePackPanelAction(opened);
    program.window().updateUI();
    EXPECT_EQ(shownTitle(program), QStringLiteral("Varneldoc Rezidevuv - ") + path);
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

TEST(Title, AFileThatCannotBeReadChangesNeitherThePackagesNorTheTitle)
{
    Program program;
    UserActions& ua = program.window().ua();
    ua.newPackageAction();
    program.window().updateUI();
    const QString before = shownTitle(program);
    AbsAppPackagePanel* active = program.pack();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.vnl"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just text\n");
    // Closed before opening, so the text is on disk when the program reads it.
    f.close();
    const auto read = ua.openFileAction(path);
    // A failed read still returns an object with a builder; the null package inside it is what
    // marks the failure.
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->builder(), nullptr);
    EXPECT_EQ(read->builder()->package(), nullptr);
    EXPECT_FALSE(read->builder()->neverSaved()) << "a builder for a file on disk, also when it did not read";
    program.window().updateUI();
    // Still only the package made at the start, and below it is the same active panel as before.
    EXPECT_EQ(program.root().count(), 1);
    EXPECT_EQ(program.pack(), active);
    EXPECT_EQ(shownTitle(program), before);
    EXPECT_EQ(program.codes.codes(), QStringList{ QStringLiteral("E004") });
}

// Where a page lies on the canvas.
QRect pageOnCanvas(CorePage& page)
{
    // A page without a display rectangle gives an empty QRect, whose left edge is 0, so the
    // caller's check for a left gap fails instead of clicking at a wrong place.
    const auto r = page.rectMidderDisp();
    return r ? QRectF(QPointF(r->x(), r->y()), QPointF(r->x2(), r->y2())).toRect() : QRect();
}

// The clipboard keys ask first: the last page of a book is never cut.
TEST(Clipboard, CtrlXOnTheOnlyPageOfABookDeletesNothing)
{
    Program program;
    program.window().ua().newPackageAction();
    FX_VnlCanvas* canvas = program.bookPanel()->canvas();
    program.stage().activateWindow();
    // Key input depends on focus, which needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&program.stage()));
    program.settle();
    // A page is picked by its frame border, the band in the gap around it.
    auto page = program.bookPanel()->book()->pageFrameAt(0);
    ASSERT_NE(page, nullptr);
    const QRect shown = pageOnCanvas(*page);
    // The click goes 2 pixels left of the page, so the gap has to be wide enough to hold that
    // point on the canvas.
    ASSERT_GT(shown.left(), 3);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(shown.left() - 2, shown.center().y()));
    program.settle();
    // Without a selected page the cut below would have nothing to refuse and the test would prove
    // nothing.
    ASSERT_NE(dynamic_cast<PageSelection*>(currentTip(program)), nullptr);
    CoreBook* book = program.bookPanel()->book();
    ASSERT_EQ(book->pages().size(), 1);
    OperationsManager* list = program.pack()->opMan();
    // Counted after the click, so a step recorded for the selection is not taken for a cut.
    const qsizetype steps = list->operations().size();

    canvas->setFocus();
    // The text is what a keyboard sends for Ctrl+X: X is the 24th letter, so the control character
    // is 0x18.
    QTest::sendKeyEvent(QTest::Click, canvas, Qt::Key_X, QStringLiteral("\x18"), Qt::ControlModifier);
    // The same cut again without the key handling, so the action itself has to refuse as well.
    program.window().ua().cutAction();
    EXPECT_EQ(book->pages().size(), 1);
    EXPECT_EQ(list->operations().size(), steps);
    // A refused cut keeps the page selected.
    EXPECT_NE(dynamic_cast<PageSelection*>(currentTip(program)), nullptr);
}


// One key as a keyboard gives it, with the tip's query that refuses (none: all accept), what the
// tip then does (its notes without the queries) and whether the window is refreshed.
struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The character data of the event. Ctrl with a letter gives a control character: C is the
    // third letter, hence \x03.
    const char* text;
    // Null means that no query refuses.
    const char* refused;
    QStringList acts;
    bool refresh;
};

TEST(Keys, ReachTheTipByTheTablesAndRefreshOnlyWhatWasDone)
{
    // The recording tip stands in the real window, so keys take the normal way through the canvas
    // and leave notes in the journal.
    RecordedWindow recorded;
    Program& program = recorded.program;
    Journal& journal = recorded.journal;
    RecordingTip* tip = recorded.tip.get();
    FX_VnlCanvas* canvas = recorded.canvas();
    program.stage().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&program.stage()));
    canvas->setFocus();
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // In the expected keyPressed notes the first number is the character's code, such as 97 for a
    // or 44 for a comma, and 0 for Home, End, Tab and the function keys. The second is 65 for A,
    // 32 for the space and -1 for the others. The rows for space, comma and the like refuse
    // canType, so they expect a key press instead of typing. Ctrl with Z, Y, S or A must leave the
    // tip alone, and F12 acts without a refresh.
    const KeyCase cases[] = {
        { Qt::Key_C, ctrl, "\x03", nullptr, { "copyAction" }, true },
        { Qt::Key_C, ctrl, "\x03", "canCopy", {}, false },
        { Qt::Key_C, ctrl | Qt::ShiftModifier, "\x03", nullptr, { "copyAction" }, true },
        { Qt::Key_X, ctrl, "\x18", nullptr, { "cutAction" }, true },
        { Qt::Key_X, ctrl, "\x18", "canCut", {}, false },
        { Qt::Key_V, ctrl, "\x16", nullptr, { "pasteAction" }, true },
        { Qt::Key_V, ctrl, "\x16", "canPaste", {}, false },
        { Qt::Key_Z, ctrl, "\x1a", nullptr, {}, false },
        { Qt::Key_Y, ctrl, "\x19", nullptr, {}, false },
        { Qt::Key_S, ctrl, "\x13", nullptr, {}, false },
        { Qt::Key_A, ctrl, "\x01", nullptr, {}, false },
        { Qt::Key_A, Qt::AltModifier, "a", nullptr, { "keyPressed 97 65" }, true },
        { Qt::Key_Space, none, " ", "canType", { "keyPressed 32 32" }, true },
        { Qt::Key_Comma, none, ",", "canType", { "keyPressed 44 -1" }, true },
        { Qt::Key_Less, Qt::ShiftModifier, "<", "canType", { "keyPressed 60 -1" }, true },
        { Qt::Key_Minus, none, "-", "canType", { "keyPressed 45 -1" }, true },
        { Qt::Key_Underscore, Qt::ShiftModifier, "_", "canType", { "keyPressed 95 -1" }, true },
        { Qt::Key_Home, none, "", nullptr, { "keyPressed 0 -1" }, true },
        { Qt::Key_End, none, "", nullptr, { "keyPressed 0 -1" }, true },
        { Qt::Key_Tab, none, "\t", nullptr, { "keyPressed 0 -1" }, true },
        { Qt::Key_F2, none, "", nullptr, { "keyPressed 0 -1" }, true },
        { Qt::Key_F5, none, "", nullptr, { "keyPressed 0 -1" }, true },
        { Qt::Key_F10, none, "", nullptr, { "keyPressed 0 -1" }, true },
        { Qt::Key_F11, none, "", nullptr, { "keyPressed 0 -1" }, true },
        { Qt::Key_Right, none, "", "canRightKey", {}, false },
        { Qt::Key_PageUp, none, "", nullptr, { "pageUpKey 33" }, true },
        { Qt::Key_PageDown, none, "", nullptr, { "pageDownKey 34" }, true },
        { Qt::Key_F12, none, "", nullptr, { "dump" }, false },
    };
    for (const KeyCase& c : cases) {
        // Set anew for each row, so that one row's refusal does not carry over to the next.
        tip->refused = c.refused ? QStringList{ QLatin1String(c.refused) } : QStringList();
        // Notes from the previous key, and from the refresh it caused, would otherwise count for
        // this one.
        journal.clear();
        // A window refresh writes the real title, so a title that still reads probe afterwards
        // shows that none took place.
        program.stage().setWindowTitle(QStringLiteral("probe"));
        QTest::sendKeyEvent(QTest::Click, canvas, c.key, QString::fromLatin1(c.text), c.modifiers);
        // The queries left out: the window's refresh asks every control's.
        static const QStringList refreshQueries{ "needSave", "opManIsEmpty", "opManAtTop", "pageScrollDirection",
            "pageFrom", "pageTo", "pageTotal", "numOfRowsUI" };
        // Keeps the notes that stand for something done: canCopy is dropped while copyAction
        // stays. An act whose note began with one of these prefixes would be dropped too, so a new
        // act needs a name clear of them.
        QStringList acts;
        // Queries are no acts: the enable rules' and the console editors' (the refresh asks the
        // tip for what its editors show), the console rows' selection rules and every combo's
        // value set.
        for (const QString& e : journal.entries)
            if (!e.startsWith(QLatin1String("can")) && !e.startsWith(QLatin1String("is")) && !refreshQueries.contains(e)
                && !e.startsWith(QLatin1String("nameOfSelection")) && !e.endsWith(QLatin1String("PointValue"))
                && !e.startsWith(QLatin1String("atLeastOne")) && !e.startsWith(QLatin1String("values "))
                && e != QLatin1String("zoomSet"))
                acts.append(e);
        // Names the key and the refusing query in a failure, as the loop goes on through the
        // remaining rows.
        const QString what = QKeySequence(c.key | c.modifiers).toString() + QLatin1Char(' ') + QLatin1String(c.refused ? c.refused : "");
        EXPECT_EQ(acts, c.acts) << what.toStdString();
        EXPECT_EQ(program.stage().windowTitle() != QStringLiteral("probe"), c.refresh) << what.toStdString();
    }
}

TEST(Keys, DoNothingWithNoPackageOpen)
{
    Program program;
    program.stage().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&program.stage()));
    // As above, the marker survives only if no key refreshes the window.
    program.stage().setWindowTitle(QStringLiteral("probe"));
    // One clipboard key, one plain letter and one paging key, sent to the window itself because
    // there is no canvas to take them.
    for (const auto& [key, modifiers] : { std::pair{ Qt::Key_V, Qt::KeyboardModifiers(Qt::ControlModifier) },
             std::pair{ Qt::Key_A, Qt::KeyboardModifiers() }, std::pair{ Qt::Key_PageDown, Qt::KeyboardModifiers() } })
        QTest::keyClick(&program.stage(), key, modifiers);
    EXPECT_EQ(program.stage().windowTitle(), QStringLiteral("probe"));
    EXPECT_FALSE(program.window().bookOpen());
}


// A bar's drag is one pan on the undo list, however many values it passes; the bars show the
// view's place after each pan, its undo and its redo.
TEST(Scroll, OneGestureIsOnePanThatUndoesToItsStart)
{
    Program program;
    UserActions& ua = program.window().ua();
    ua.newPackageAction();
    // Zooming in makes the content wider than the view, so that the horizontal bar is enabled and
    // reaches 380, as checked below.
    for (int i = 0; i < 4; ++i)
        ua.zoomInAction();
    program.settle();
    FX_AppBookPanel* panel = program.bookPanel();
    OperationsManager* list = program.pack()->opMan();
    // Counted after the zooms, so only the pans add to it.
    const qsizetype steps = list->operations().size();
    const int startX = panel->xBar()->value();
    ASSERT_TRUE(panel->xBar()->isEnabled());
    ASSERT_GE(panel->xBar()->maximum(), 380);

    // scroll starts the gesture and scrollContinue carries it on. With code 77 both move the
    // horizontal bar.
    ua.scroll(300, 77);
    ua.scrollContinue(340, 77);
    ua.scrollContinue(380, 77);
    EXPECT_EQ(panel->xBar()->value(), 380);
    // Three values, 300, 340 and 380, make one step.
    EXPECT_EQ(list->operations().size(), steps + 1);
    ua.undoAction();
    // Undo goes back to the value before the gesture, not to 300 or 340.
    EXPECT_EQ(panel->xBar()->value(), startX);
    ua.redoAction();
    EXPECT_EQ(panel->xBar()->value(), 380);
    keepGrab(program.stage(), QStringLiteral("varnel-panned.png"));

    // Both codes move the vertical bar. The second round starts from where the first left it, and
    // the horizontal bar must stay at 380 throughout.
    for (const int code : { 88, 5 }) {
        const int startY = panel->yBar()->value();
        ua.scroll(startY + 50, code);
        EXPECT_EQ(panel->yBar()->value(), startY + 50) << code;
        EXPECT_EQ(panel->xBar()->value(), 380) << code;
    }
}


// A double click as the window system delivers it: press, release, Qt's double-click event (the
// second press) and release, close in time. QTest::mouseDClick sends the double-click event
// alone, and QTest's own presses are stamped a double-click interval apart.
void doubleClick(QWidget* target, QPoint at)
{
    const quint64 start = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
    // The buttons are those held after each event, so a release carries none although the left
    // button caused it.
    const std::pair<QEvent::Type, Qt::MouseButtons> steps[] = { { QEvent::MouseButtonPress, Qt::LeftButton },
        { QEvent::MouseButtonRelease, Qt::NoButton }, { QEvent::MouseButtonDblClick, Qt::LeftButton },
        { QEvent::MouseButtonRelease, Qt::NoButton } };
    quint64 when = start;
    for (const auto& [type, buttons] : steps) {
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        // Stamps of 20, 40, 60 and 80 ms after the start put the second press 40 ms after the
        // first, well within a usual double-click interval.
        event.setTimestamp(when += 20);
        // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
        QApplication::sendEvent(target, &event);
    }
}

TEST(Pointer, ADoubleClickReachesTheTipAsPressReleaseAndDoubleClick)
{
    RecordedWindow recorded;
    Journal& journal = recorded.journal;
    doubleClick(recorded.canvas(), QPoint(120, 90));
    // Keeps the name and the two coordinates of each mouse note and leaves out whatever follows
    // them, along with the notes that are not about the mouse.
    QStringList kinds;
    for (const QString& e : journal.entries)
        if (e.startsWith(QLatin1String("mouse")))
            kinds.append(e.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + e.section(QLatin1Char(' '), 1, 2));
    // Four events give three notes: the second press comes as mouseClickedDouble, not as another
    // mousePressed, and the release after it leaves none.
    EXPECT_EQ(kinds, (QStringList{ "mousePressed 120 90", "mouseReleased 120 90", "mouseClickedDouble 120 90" }));
}


TEST(Pointer, ABandOverBothRectanglesSelectsThemForTheArrowsPageDownAndEscape)
{
    TwoRectangles file;
    ASSERT_TRUE(file.written);
    Program program;
    ASSERT_NE(program.window().ua().openFileAction(file.saved.path), nullptr);
    FX_VnlCanvas* canvas = program.bookPanel()->canvas();
    const QImage before = canvasShot(program, QStringLiteral("varnel-band-before.png"));
    const QRect a = areaOf(before, TwoRectangles::red);
    const QRect b = areaOf(before, TwoRectangles::blue);
    ASSERT_FALSE(a.isEmpty() || b.isEmpty());

    // Starting 12 pixels outside A keeps the press off its outline, where it would begin a drag of
    // A instead of a band.
    const QPoint from = a.topLeft() - QPoint(12, 12);
    const QPoint to = b.bottomRight() + QPoint(12, 12);
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    // The offset is multiplied before it is divided, giving a quarter, half, three quarters and
    // all of the way; step / 4 alone would be 0 until the last round.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(canvas, from + (to - from) * step / 4);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    auto* band = dynamic_cast<Marquee*>(currentTip(program));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->count(), 2);
    canvasShot(program, QStringLiteral("varnel-band-selected.png"));

    OperationsManager* list = program.pack()->opMan();
    // Counted after the band, so the difference below is the nudge alone.
    const qsizetype steps = list->operations().size();
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Right);
    const QImage nudged = canvasShot(program, QStringLiteral("varnel-band-nudged.png"));
    // Along a row clear of the handles.
    const auto startOf = [](const QImage& image, const QRect& area, QRgb colour) {
        // A quarter of the way down misses handles at the corners and at mid-height. The scan
        // gives the left edge of the colour there, or -1 when the row has none.
        const int y = area.top() + area.height() / 4;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                return x;
        return -1;
    };
    // Both rectangles must shift by the same 5 pixels, and the count below shows that moving two
    // parts is still one step.
    EXPECT_EQ(startOf(nudged, a, TwoRectangles::red) - startOf(before, a, TwoRectangles::red), 5);
    EXPECT_EQ(startOf(nudged, b, TwoRectangles::blue) - startOf(before, b, TwoRectangles::blue), 5);
    EXPECT_EQ(list->operations().size(), steps + 1);

    ASSERT_NE(band->primarySelection(), nullptr);
    // Kept only to compare identities: Page Down must hand the primary role to the other part
    // within the same band.
    const Part* first = band->primarySelection()->part().get();
    QTest::keyClick(canvas, Qt::Key_PageDown);
    ASSERT_NE(band->primarySelection(), nullptr);
    EXPECT_NE(band->primarySelection()->part().get(), first);
    canvasShot(program, QStringLiteral("varnel-band-pagedown.png"));

    // Escape ends the band and leaves the selection of the book itself.
    QTest::keyClick(canvas, Qt::Key_Escape);
    EXPECT_NE(dynamic_cast<BookSelection*>(currentTip(program)), nullptr);
}


TEST(Facade, PagesAddsBooksAndClosesPackagesOnTheRealWindow)
{
    SavedPackage file({ { "One", 2 } });
    ASSERT_TRUE(file.saved);
    Program program;
    UserActions& ua = program.window().ua();
    ASSERT_NE(ua.openFileAction(file.path), nullptr);
    AbsAppPackagePanel* opened = program.pack();
    ua.pageModeAction();
    ASSERT_TRUE(ua.isOnePageMode());
    // Compared relative to the first page shown, whatever number the program starts from.
    const int32_t first = ua.pageFrom();
    ua.pageRightAction();
    EXPECT_EQ(ua.pageFrom(), first + 1);
    EXPECT_EQ(ua.pageTotal(), 2);

    const qsizetype steps = opened->opMan()->operations().size();
    ua.addBookAction();
    program.settle();
    FX_AppPackagePanel* pack = program.pack();
    EXPECT_EQ(pack->tabPane()->count(), 2);
    EXPECT_TRUE(pack->tabPane()->tabBar()->isVisible());
    // Adding a book is recorded as one step, which is why a single undo below takes its tab away
    // again.
    EXPECT_EQ(opened->opMan()->operations().size(), steps + 1);
    ua.undoAction();
    EXPECT_EQ(pack->tabPane()->count(), 1);

    ua.newPackageAction();
    ASSERT_EQ(program.root().count(), 2);
    // Despite the name, the whole package panel goes: the count falls from two to one and the
    // package opened first is active again.
    ua.closeCurrentBook();
    EXPECT_EQ(program.root().count(), 1);
    EXPECT_EQ(program.pack(), opened);
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

TEST(Facade, ClosingTheActiveOfThreePackagesActivatesTheOneActivatedMostRecently)
{
    SavedPackage file({ { "One", 1 } });
    ASSERT_TRUE(file.saved);
    Program program;
    UserActions& ua = program.window().ua();
    ASSERT_NE(ua.openFileAction(file.path), nullptr);
    AbsAppPackagePanel* a = program.pack();
    ua.newPackageAction();
    AbsAppPackagePanel* b = program.pack();
    ua.newPackageAction();
    AbsAppPackagePanel* c = program.pack();
    ASSERT_EQ(program.root().count(), 3);
    // C was made last, but B was activated after it.
    ua.activatePackPanelAction(b);
    ua.activatePackPanelAction(a);
    ASSERT_EQ(program.pack(), a);

    // The order of last activation is now a, b, c, though they were made in the order a, b, c and
    // c was active before b. Closing a must therefore give b, then c, then nothing; going by the
    // newest package would wrongly give c first.
    ua.closeCurrentBook();
    EXPECT_EQ(program.root().count(), 2);
    EXPECT_EQ(program.pack(), b);
    program.window().updateUI();
    // The package b was never saved, so the title proves that it follows the panel that took over.
    EXPECT_TRUE(shownTitle(program).endsWith(QStringLiteral(" - NEW")));
    ua.closeCurrentBook();
    EXPECT_EQ(program.pack(), c);
    ua.closeCurrentBook();
    EXPECT_EQ(program.root().count(), 0);
    EXPECT_TRUE(ua.isRootPanelEmpty());
    EXPECT_FALSE(program.window().bookOpen());
    program.window().updateUI();
    // Without a package only the program's name is left in the title.
    EXPECT_EQ(shownTitle(program), QStringLiteral("Varneldoc Rezidevuv"));
    ua.closeCurrentBook(); // nothing left to close
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

// Where two shots of a canvas differ.
QRect changedArea(const QImage& before, const QImage& after)
{
    // Like areaOf, a bounding rectangle, empty when nothing differs. Only the part common to both
    // pictures is compared, so a change of size does not read outside either.
    QRect area;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y)
        for (int x = 0; x < std::min(before.width(), after.width()); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

TEST(Facade, OutlineOnPaintsTheOutlinesInEveryOpenPackage)
{
    TwoRectangles file;
    ASSERT_TRUE(file.written);
    const QString second = file.saved.dir.filePath(QStringLiteral("second.vnl"));
    // A copy of the same file gives both packages the same picture, so the area measured in the
    // second also bounds the changes expected in the first.
    ASSERT_TRUE(QFile::copy(file.saved.path, second));
    Program program;
    UserActions& ua = program.window().ua();
    ASSERT_NE(ua.openFileAction(file.saved.path), nullptr);
    AbsAppPackagePanel* first = program.pack();
    const QImage firstPlain = canvasShot(program, QStringLiteral("varnel-outline-first-off.png"));
    ASSERT_NE(ua.openFileAction(second), nullptr);
    const QImage secondPlain = canvasShot(program, QStringLiteral("varnel-outline-second-off.png"));
    // Both rectangles with a margin of the outline's pixel and its antialiasing.
    const QRect parts = (areaOf(secondPlain, TwoRectangles::red) | areaOf(secondPlain, TwoRectangles::blue))
                            .adjusted(-3, -3, 3, 3);
    ASSERT_FALSE(parts.isEmpty());
    // Showing outlines is a matter of view, so the toggle must leave this count as it is.
    const qsizetype steps = program.pack()->opMan()->operations().size();

    ua.toggleOutline();
    const QImage secondOutlined = canvasShot(program, QStringLiteral("varnel-outline-second-on.png"));
    EXPECT_EQ(program.pack()->opMan()->operations().size(), steps);
    // This package was in the background when the outline was switched on, so its picture shows
    // whether the switch reached it.
    ua.activatePackPanelAction(first);
    ASSERT_EQ(program.pack(), first);
    const QImage firstOutlined = canvasShot(program, QStringLiteral("varnel-outline-first-on.png"));
    for (const auto& [plain, outlined, which] : { std::tuple{ secondPlain, secondOutlined, "second" },
             std::tuple{ firstPlain, firstOutlined, "first" } }) {
        // Something must change, and only within the rectangles and their margin; a change
        // elsewhere would mean that more than outlines was drawn. The red fill must still be
        // visible too.
        const QRect changed = changedArea(plain, outlined);
        EXPECT_FALSE(changed.isEmpty()) << which;
        EXPECT_TRUE(parts.contains(changed)) << which;
        EXPECT_EQ(areaOf(outlined, TwoRectangles::red).isEmpty(), false) << which;
    }

    ua.toggleOutline();
    // Switching off again must restore the first picture to the pixel.
    EXPECT_TRUE(changedArea(firstPlain, canvasShot(program, QStringLiteral("varnel-outline-first-off-again.png"))).isEmpty());
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

} // namespace
} // namespace varnel::testing
