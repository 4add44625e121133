/*
 * Checks where windows land on one and two screens, first as plain rectangles, then with real
 * widgets. The two tables of windows and screen sets are crossed with starting places; place()
 * sends each pairing through the placement function for that kind of window and returns the frame
 * before and after. One test checks general rules on those frames, and a parameterised one
 * compares exact results. The last two tests open a real chooser and a real question box and
 * measure them against a 2560 x 1600 screen.
 */
#include "app/AppRig.h"

#include "console/ConsoleRows.h"
#include "console/VarnelConsoleFX2.h"
#include "dialogs/FX_AboutVarneldocDialog.h"
#include "dialogs/FX_FontDialogGrid.h"
#include "dialogs/FX_PageSetupDialog.h"
#include "files/FX_FileChooserDialog.h"
#include "window/FX_VarnelFX.h"

#include "controls/StoredGeometry.h"

#include "file/FileManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace varnel::testing {
namespace {

// --- every window the program opens, placed by the one rule on one and two screens ---

enum class Kind { mainWindow, console, chooser, dialog };

// The kind picks the placement function in place(); the name serves only failure messages.
struct Window {
    const char* name;
    Kind kind;
    QRect made; // where the window is made: its default place and size (client sizes, but the main
                // window's outer one)
};

// The order matters: MoveCase refers to entries by index, so a new window belongs at the end or
// the indices there must change too. The question box position is worked out by hand: the main
// window spans 150 to 1350 and 150 to 1150, its centre is 750,650, and a 400 x 120 box centred
// there starts at 550,590.
const Window windows[] = {
    { "main window", Kind::mainWindow,
        { FX_VarnelFX::defaultX, FX_VarnelFX::defaultY, FX_VarnelFX::defaultWidth, FX_VarnelFX::defaultHeight } },
    { "console", Kind::console,
        { 1450, 480, VarnelConsoleFX2::requestedWidth + VarnelConsoleFX2::widthIncrease,
            VarnelConsoleFX2::requestedHeight - VarnelConsoleFX2::heightDecrease } },
    { "chooser at the first start", Kind::chooser,
        { FileManager::defaultX, FileManager::defaultY, FileManager::defaultWidth, FileManager::defaultHeight } },
    { "chooser from a settings file", Kind::chooser, { FileManager::defaultX, FileManager::defaultY, 1200, 790 } },
    { "font dialog", Kind::dialog, { 200, 200, FX_FontDialogGrid::width, FX_FontDialogGrid::height } },
    { "page setup", Kind::dialog,
        { FX_PageSetupDialog::x, FX_PageSetupDialog::y, FX_PageSetupDialog::width, FX_PageSetupDialog::height } },
    { "about", Kind::dialog,
        { FX_AboutVarneldocDialog::x, FX_AboutVarneldocDialog::y, FX_AboutVarneldocDialog::width,
            FX_AboutVarneldocDialog::height } },
    // Beside the default console's first colour combo.
    { "colour picker", Kind::dialog, { 2304, 570, 233, 322 } },
    // Centred over the default main window.
    { "question box", Kind::dialog, { 550, 590, 400, 120 } },
};

struct Screens {
    const char* name;
    QList<QRect> areas;
};

// The second screens touch the first along its right edge but differ in height, so a position
// valid on one can hang below the other.
const Screens screenSets[] = {
    { "1920 x 1200", { QRect(0, 0, 1920, 1200) } },
    { "1280 x 800", { QRect(0, 0, 1280, 800) } },
    { "1920 x 1200 with a panel", { QRect(0, 0, 1920, 1160) } },
    { "1920 x 1200 and 1280 x 800 beside it", { QRect(0, 0, 1920, 1200), QRect(1920, 0, 1280, 800) } },
    { "1280 x 800 and 1920 x 1200 beside it", { QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1200) } },
};

// A place to start from: the window's default or one the settings file stored.
struct Place {
    const char* name;
    std::optional<QPoint> stored; // none: the default
};

const Place places[] = {
    { "default", std::nullopt },
    { "stored near the top left", QPoint(40, 30) },
    { "stored past the right and lower edges", QPoint(1700, 1000) },
    { "stored on the second screen", QPoint(2000, 20) },
    { "stored far off", QPoint(5000000, 3000000) },
};

// Both rectangles include the window frame, so they compare directly with the screen areas.
struct Placed {
    QRect before; // the frame where the window would show without the rule
    QRect after;
};

// The frame the window shows with, its size as the window's own rule makes it.
Placed place(const Window& w, const QPoint& at, const QList<QRect>& areas)
{
    // Added to a client size to get the outer frame; the expected results below imply 16 x 39, as
    // the 233 x 322 colour picker becomes 249 x 361.
    const QSize frame = frameAllowance;
    switch (w.kind) {
    case Kind::mainWindow: {
        // The made size counts as outer here, and the size that comes back is a client size. A
        // main window of 1200 x 1000 that fits thus returns as 1184 x 961 and is 1200 x 1000 again
        // once the frame is added.
        const StoredPlacement p = placeStoredWindow(at.x(), at.y(), w.made.width(), w.made.height(), w.made,
            StoredSize::outer, QSize(0, 0), areas);
        // The before rectangle already has the size the rule chose, so before and after differ in
        // position alone, even when the height was cut.
        return { QRect(at, p.size + frame), QRect(p.position, p.size + frame) };
    }
    case Kind::chooser: {
        // The made size counts as client here, so a chooser of 1200 x 790 has a frame of 1216 x
        // 829.
        const StoredPlacement p = placeStoredWindow(at.x(), at.y(), w.made.width(), w.made.height(), w.made,
            StoredSize::client, QSize(0, 0), areas);
        return { QRect(at, p.size + frame), QRect(p.position, p.size + frame) };
    }
    case Kind::console:
        // consolePosition takes the client size, whereas placeOnScreens below takes the whole
        // frame. Neither result changes the size, so these windows can stay larger than a screen.
        return { QRect(at, w.made.size() + frame),
            QRect(consolePosition(at.x(), at.y(), w.made.size(), areas), w.made.size() + frame) };
    case Kind::dialog:
        return { QRect(at, w.made.size() + frame), QRect(placeOnScreens(QRect(at, w.made.size() + frame), areas),
                                                       w.made.size() + frame) };
    }
    return {};
}

bool inOne(const QRect& frame, const QList<QRect>& areas)
{
    // One area must hold the whole frame. A window spanning two adjoining screens fails, even if
    // no part of it is hidden.
    return std::any_of(areas.begin(), areas.end(), [&](const QRect& a) { return a.contains(frame); });
}

bool fitsOne(const QSize& size, const QList<QRect>& areas)
{
    return std::any_of(
        areas.begin(), areas.end(), [&](const QRect& a) { return size.width() <= a.width() && size.height() <= a.height(); });
}

std::string text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
        + std::to_string(r.height());
}

TEST(WindowPlacement, EveryWindowShowsWhollyOnAScreenWhereItFitsAndAFittingPlaceStays)
{
    for (const Screens& screens : screenSets)
        for (const Window& w : windows)
            for (const Place& p : places) {
                const QPoint at = p.stored.value_or(w.made.topLeft());
                const Placed placed = place(w, at, screens.areas);
                const std::string what = std::string(screens.name) + ", " + w.name + ", " + p.name + ": "
                    + text(placed.before) + " to " + text(placed.after);
                // Uses the size after placement, so a main window cut to the screen's height
                // counts as fitting and must be wholly visible.
                if (fitsOne(placed.after.size(), screens.areas)) {
                    EXPECT_TRUE(inOne(placed.after, screens.areas)) << what;
                } else { // too large for every screen: its title bar's corner on one
                    EXPECT_TRUE(std::any_of(screens.areas.begin(), screens.areas.end(),
                        [&](const QRect& a) { return a.contains(placed.after.topLeft()); }))
                        << what;
                }
                // A frame that already lies within one screen must not move at all, which stops
                // the rule from shifting windows needlessly.
                if (inOne(placed.before, screens.areas)) {
                    EXPECT_EQ(placed.after, placed.before) << what;
                }
            }
}

// Moved as little as needed: into the screen it covers most, along each side only as far as that
// side asks.
struct MoveCase {
    const char* what;
    // 0 is the main window, 1 the console, 2 the chooser at the first start, 4 the font dialog and
    // 7 the colour picker.
    int window; // index into windows
    std::optional<QPoint> stored;
    QList<QRect> areas;
    // The expected outer frame, borders included.
    QRect frame;
};

const QList<QRect> big = { QRect(0, 0, 1920, 1200) };
const QList<QRect> small = { QRect(0, 0, 1280, 800) };
const QList<QRect> two = { QRect(0, 0, 1920, 1200), QRect(1920, 0, 1280, 800) };

class WindowMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(WindowMoves, AsLittleAsNeeded)
{
    const MoveCase& c = GetParam();
    const Window& w = windows[c.window];
    EXPECT_EQ(place(w, c.stored.value_or(w.made.topLeft()), c.areas).after, c.frame) << c.what;
}

// On two screens the default console spans x 1450 to 2676 and y 480 to 1058. It covers 470 x 578 =
// 271660 pixels of the first screen and 756 x 320 = 241920 of the second, so it goes to the first,
// at x = 1920 - 1226 = 694. The font dialog is 839 high on an 800 high screen and isn't cut, so
// its y becomes 0 while x stays 200.
INSTANTIATE_TEST_SUITE_P(Table, WindowMoves, ::testing::Values(
    MoveCase{ "the default console on 1920 x 1200: left only", 1, {}, big, QRect(694, 480, 1226, 578) },
    MoveCase{ "the default console on 1280 x 800: left and up", 1, {}, small, QRect(54, 222, 1226, 578) },
    MoveCase{ "the default console on two screens: into the first, which it covers most", 1, {}, two,
        QRect(694, 480, 1226, 578) },
    MoveCase{ "a console stored on the second screen fits there and stays", 1, QPoint(1950, 100), two,
        QRect(1950, 100, 1226, 578) },
    MoveCase{ "a console stored mostly on the second screen, too low: up", 1, QPoint(1960, 500), two,
        QRect(1960, 222, 1226, 578) },
    MoveCase{ "the default main window on 1920 x 1200 stays", 0, {}, big, QRect(150, 150, 1200, 1000) },
    MoveCase{ "the default main window on 1280 x 800: cut in height, left and up", 0, {}, small,
        QRect(80, 0, 1200, 800) },
    MoveCase{ "the first chooser on 1280 x 800: cut in height, left and up", 2, {}, small,
        QRect(464, 0, 816, 800) },
    MoveCase{ "the colour picker past the right edge: left", 7, {}, big, QRect(1671, 570, 249, 361) },
    MoveCase{ "the font dialog taller than 1280 x 800: its top on the screen", 4, {}, small,
        QRect(200, 0, 1016, 839) }));

// The chooser stored partly off the screen shows wholly on it, moved left and up as little as
// needed; one stored where it fits shows there.
TEST(WindowPlacement, TheChooserShowsWhollyOnTheScreenFromItsStoredPlace)
{
    struct Case {
        const char* what;
        QPoint stored, shown;
    };
    // The frame is 1216 x 829, so the first case ends at 1344,771. In the second, the frame ends
    // at 2516,1529, inside the screen, and nothing moves.
    const Case cases[] = {
        { "past the lower right corner", QPoint(2000, 1200), QPoint(2560 - 1216, 1600 - 829) },
        { "where it fits", QPoint(1300, 700), QPoint(1300, 700) },
    };
    for (const Case& c : cases) {
        Program program([&](VarnelSettings& s) {
            s.chooserX = c.stored.x();
            s.chooserY = c.stored.y();
        });
        program.window().files()->openVnlFile();
        auto& chooser = dynamic_cast<FX_FileChooserDialog&>(program.window().files()->dialog());
        QWidget& window = *chooser.windowWidget();
        ASSERT_TRUE(window.isVisible()) << c.what;
        // In Qt, size() leaves out the frame and pos() includes it, hence the client size here and
        // a frame corner in the next check.
        EXPECT_EQ(window.size(), QSize(1200, 790)) << c.what;
        EXPECT_EQ(window.pos(), c.shown) << c.what;
    }
}

// A question shows centred over the window it asks for, moved wholly onto the screen where that
// window stands partly off it.
TEST(WindowPlacement, AQuestionShowsOverItsWindowWhollyOnTheScreen)
{
    struct Case {
        const char* what;
        QRect over;
        bool centred;
    };
    const Case cases[] = {
        { "over a window in the middle", QRect(900, 600, 600, 400), true },
        { "over a window past the lower right corner", QRect(2300, 1450, 500, 400), false },
        { "over a window past the upper left corner", QRect(-300, -200, 500, 400), false },
    };
    for (const Case& c : cases) {
        QWidget window;
        window.setGeometry(c.over);
        window.show();
        FxQuestionBox question(&window);
        QRect shown;
        // Queued before ask(), which blocks until the box is answered; the timer fires in the
        // box's own event loop. The frame is read before the click closes the box.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = frameToPlace(*box);
                box->button(QMessageBox::Cancel)->click();
            }
        });
        EXPECT_EQ(question.ask(QStringLiteral("File: /tmp/a.vnlexists, Overwrite?")), QuestionBoxI::Answer::Cancel);
        // The rectangle stays empty if no message box was found, so this keeps the position checks
        // from running on a missing measurement.
        ASSERT_FALSE(shown.isEmpty()) << c.what;
        EXPECT_TRUE(QRect(0, 0, 2560, 1600).contains(shown)) << c.what << ": " << text(shown);
        if (c.centred) {
            // Centres are whole pixels and odd sizes round, so a total of two pixels across both
            // axes is allowed. The off-screen cases skip this, since being moved onto the screen
            // takes the box off centre.
            EXPECT_LE((shown.center() - frameToPlace(window).center()).manhattanLength(), 2) << c.what;
        }
    }
}

} // namespace
} // namespace varnel::testing
