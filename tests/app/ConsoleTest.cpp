/*
 * Checks the console window by driving a real program: settings and a saved package go in, mouse
 * and keyboard events follow, and the results are read back from widgets, the undo history, the
 * style objects and re-saved XML. Small helpers find the console, a label, a combo or the current
 * selection, while ArrangedPage and ComboWindow open a prepared book that most of the later tests
 * act on. Work posted to the UI thread shows up only after settle(), and controls follow a changed
 * selection or model only once they are refreshed, so a step is usually followed by one or both
 * before its result is read. Many tests take a count or a copy of the content first, act, compare,
 * and then undo to compare again.
 */
#include "app/AppRig.h"
#include "app/TypingWindow.h"

#include "console/FX_ValueCombos.h"
#include "console/VarnelConsoleFX2.h"
#include "controls/StoredGeometry.h"
#include "dialogs/DialogsI.h"
#include "file/ArchiveReading.h"

#include "base/LogCodes.h"
#include "base/Util.h"
#include "base/Loggers.h"
#include "doc/Cell.h"
#include "doc/CorePage.h"
#include "doc/TwoPoint.h"
#include "expr/Value.h"
#include "ui/UserActions.h"
#include "ops/OperationsManager.h"
#include "select/Marquee.h"
#include "select/PartSelection.h"
#include "select/PointSelection.h"
#include "text/ParagToken.h"
#include "tools/Tool.h"
#include "view/BookAdapter.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <thread>

namespace varnel::testing {
namespace {

// Dereferences the window's console pointer without a check, so it may be called only while the
// program is alive and its window holds a console.
VarnelConsoleFX2& consoleOf(const Program& program)
{
    return *program.window().varnelConsole();
}

// Matches on both text and position, because headings such as "Book" stand on the pane three
// times, at y 34, 184 and 274. Labels nested deeper in other controls are left out. Returns null
// when nothing matches, which one test uses to show that a section is absent.
QLabel* labelAt(const VarnelConsoleFX2& console, const QString& text, QPoint at)
{
    for (QLabel* label : console.contentPane()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->text() == text && label->pos() == at)
            return label;
    return nullptr;
}

// --- where it opens ---

struct PlaceCase {
    // Printed with each failed check, to tell the cases apart.
    const char* what;
    // Doubles, so that a case can store fractions, infinities and not-a-number as well as whole
    // pixels.
    double x, y;
    QPoint at; // (-1, -1): anywhere inside the screen's available area
};

class ConsolePlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ConsolePlace, TakesTheStoredPlaceOrItsDefaultAndStaysOnTheScreen)
{
    const auto& c = GetParam();
    // The stored place goes in through the constructor, because the window is already open and its
    // position is read as soon as the program stands.
    Program program([&](VarnelSettings& s) {
        s.consoleX = c.x;
        s.consoleY = c.y;
    });
    QWidget& window = *consoleOf(program).stage();
    EXPECT_TRUE(window.isVisible()) << c.what;
    EXPECT_EQ(window.size(), QSize(1210, 539)) << c.what;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Varneldoc Console"));
    // With (-1, -1) the exact position is left open and the check at the end takes over: the
    // window and its frame must lie wholly inside the area.
    if (c.at != QPoint(-1, -1)) {
        EXPECT_EQ(window.pos(), c.at) << c.what;
        return;
    }
    // Must match the screen the tests run on; the expected positions of the cases are worked out
    // for the same 2560 by 1600 pixels.
    const QRect area(0, 0, 2560, 1600);
    EXPECT_TRUE(area.contains(frameToPlace(window))) << c.what;
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The largest places expected are x 1334 and y 1022. 1334 + 1210 = 2544 leaves 16 pixels at the
// right, and 1022 + 539 = 1561 leaves 39 below. So (1330, 1020) just fits and stays, while the
// default x, 1450 + 1210 = 2660, must give way. Zero, negative, infinite and NaN coordinates fall
// back to the default, each axis on its own, and 812.7 loses its fraction.
INSTANTIATE_TEST_SUITE_P(Settings, ConsolePlace, ::testing::Values(
    // The default (1450, 480) reaches past the right edge of the 2560-pixel screen: moved left.
    PlaceCase{ "no console stored", 0, 0, { 1334, 480 } },
    PlaceCase{ "a fraction and not a number", 812.7, nan, { 812, 480 } },
    PlaceCase{ "below 0 and infinite", -3, std::numeric_limits<double>::infinity(), { 1334, 480 } },
    PlaceCase{ "a place that fits stays", 1330, 1020, { 1330, 1020 } },
    PlaceCase{ "past the lower edge: moved up", 300, 1400, { 300, 1022 } },
    PlaceCase{ "far off the screen", 1e300, 100, { -1, -1 } },
    PlaceCase{ "both far off", 1e300, 1e300, { -1, -1 } }));

// The position must survive even though the console is hidden when the program ends. It is closed
// first, then the main stage, and the settings are read only after the program object is gone.
TEST(Console, StoresWhereItWasWhenTheProgramEnds)
{
    // Shared with the program rather than owned by it, so the home and its settings file can still
    // be read once the inner scope has destroyed the program.
    auto home = std::make_shared<FreshHome>();
    {
        Program program(home, {});
        QWidget& window = *consoleOf(program).stage();
        window.move(300, 200);
        window.close(); // hidden, and nothing shows it again
        EXPECT_FALSE(window.isVisible());
        program.stage().close();
    }
    const auto stored = home->readSettings();
    EXPECT_EQ(stored->consoleX, 300);
    EXPECT_EQ(stored->consoleY, 200);
}

// --- layout ---

TEST(Console, PlacesEveryControlAtItsPlaceAndRefreshesThemInCreationOrder)
{
    Program program;
    VarnelConsoleFX2& console = consoleOf(program);

    struct Heading {
        const char* text;
        int x, y, width;
    };
    const Heading headings[] = { { "Text Property Cascade Levels", 10, 0, 582 }, { "Book", 10, 34, 65 },
        { "Part", 10, 64, 65 }, { "Paragraph", 10, 94, 65 }, { "Span", 10, 124, 65 },
        { "Part Property Cascade Levels", 10, 150, 582 }, { "Book", 10, 184, 65 }, { "Part", 10, 214, 65 },
        { "Page Property Cascade Levels", 10, 240, 582 }, { "Book", 10, 274, 65 }, { "Page", 10, 304, 65 },
        { "Geometry Tools", 10, 330, 582 }, { "Aspect Ratio", 10, 364, 65 }, { "Alignment", 10, 394, 65 },
        { "Stacking", 10, 424, 65 }, { "Dimensions", 10, 454, 65 }, { "Cinching", 317, 364, 65 },
        { "Z Axis", 317, 394, 65 }, { "Editors", 592, 150, 582 }, { "System Logs", 592, 240, 582 } };
    for (const Heading& h : headings) {
        const QLabel* label = labelAt(console, QString::fromLatin1(h.text), QPoint(h.x, h.y));
        // Stops the test here, since the checks below use the label.
        ASSERT_NE(label, nullptr) << h.text << " at " << h.y;
        // Its width, or its preferred one where a face wider than the design's needs more.
        EXPECT_EQ(label->width(), std::max(h.width, label->sizeHint().width())) << h.text;
        EXPECT_TRUE(label->font().bold()) << h.text;
        // The width tells the two kinds of heading apart: 582 marks a section title in 18-pixel
        // type, 65 a row caption in 12-pixel type.
        EXPECT_EQ(label->font().pixelSize(), h.width == 582 ? 18 : 12) << h.text;
    }
    int texts = 0; // the others are the combos' icon labels
    // The loop above proves that the listed headings exist; this count proves that there are no
    // others. A stray "Grouping" caption, for instance, would make it 21.
    for (const QLabel* label : console.contentPane()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        texts += !label->text().isEmpty();
    EXPECT_EQ(texts, 20);

    // Tables B to D: each column's controls, row by row, and the refresh order they make.
    std::vector<AbsAppElement*> order;
    // One entry for each console column: its left edge and the y of each row it fills. The loop
    // below collects the controls it meets, column by column and from the top down, and that
    // sequence is later compared with the console's own children.
    struct Column {
        int x;
        std::vector<int> rows;
    };
    // Columns 0 to 7 belong to the text section, 8 to 11 to the part section and 12 to 13 to the
    // page section. They hold 28 + 8 + 4 = 40 controls, the same 40 that the Grouping test counts
    // on.
    const Column columns[] = { { 75, { 30, 60, 90, 120 } }, { 350, { 30, 60, 90, 120 } }, { 471, { 30, 60, 90 } },
        { 592, { 30, 60, 90, 120 } }, { 713, { 30, 60, 90, 120 } }, { 834, { 30, 60, 90, 120 } },
        { 955, { 30, 60, 90 } }, { 1076, { 30, 60 } }, { 75, { 180, 210 } }, { 196, { 180, 210 } },
        { 317, { 180, 210 } }, { 438, { 180, 210 } }, { 75, { 270, 300 } }, { 196, { 270, 300 } } };
    const int levels[][2] = { { 1, 2 }, { 1, 2 }, { 1, 5 } };
    for (int c = 0; c < 14; ++c) {
        const auto& controls = console.controlArray(c);
        // A column has six slots however few rows it fills; the slots past its last row must be
        // null.
        for (size_t r = 0; r < 6; ++r) {
            SCOPED_TRACE(::testing::Message() << "column " << c << " row " << r);
            if (r >= columns[c].rows.size()) {
                EXPECT_EQ(controls[r], nullptr);
                continue;
            }
            ASSERT_NE(controls[r], nullptr);
            order.push_back(controls[r].get());
            const int y = columns[c].rows[r];
            QWidget* control = controls[r]->fxControl();
            EXPECT_FALSE(control->isEnabled()); // no book open; the placeholders stay off anyway
            // In the text columns the level is the row plus one. The lower sections look it up:
            // column 9, row 1 gives levels[1][1] = 2, a part, while column 13, row 1 gives
            // levels[2][1] = 5, a page. The second page row therefore skips levels 3 and 4.
            const int expectedLevel = c < 8 ? int(r) + 1 : levels[c < 12 ? 1 : 2][r];
            EXPECT_EQ(controls[r]->level(), expectedLevel);
            // Column 0 holds the font-name buttons, which are 230 wide and have no icon label, so
            // the combo checks below do not apply to them.
            if (c == 0) {
                EXPECT_EQ(control->geometry(), QRect(75, y, 230, control->sizeHint().height()));
                continue;
            }
            // A combo starts 20 pixels right of its column's edge, leaving room for the icon:
            // column 1 at 350 has its combo at 370.
            EXPECT_EQ(control->geometry(), QRect(columns[c].x + 20, y, 86, control->sizeHint().height()));
            auto* combo = dynamic_cast<FX_AbsComboBoxAction*>(controls[r].get());
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->iconLabel()->pos(), QPoint(columns[c].x, y + 4));
            EXPECT_EQ(combo->iconLabel()->width(), 65);
            // The label is 65 wide but the combo begins after 20 pixels, so they overlap by 45.
            // The label has to let the mouse through, or it could take clicks meant for the combo.
            EXPECT_TRUE(combo->iconLabel()->testAttribute(Qt::WA_TransparentForMouseEvents));
            // Six blanks are what a control shows when it has no value, here because no book is
            // open.
            EXPECT_EQ(combo->getSelectedItem(), QStringLiteral("      "));
        }
    }

    // Table E, no Grouping section.
    const QPoint places[] = { { 95, 360 }, { 95, 390 }, { 130, 390 }, { 165, 390 }, { 200, 390 }, { 235, 390 },
        { 270, 390 }, { 95, 420 }, { 130, 420 }, { 165, 420 }, { 200, 420 }, { 95, 450 }, { 130, 450 },
        { 399, 360 }, { 434, 360 }, { 469, 360 }, { 504, 360 }, { 399, 390 }, { 434, 390 } };
    // Runs parallel to places: entry b of both describes button b, so a new button has to be put
    // into both at the same index. Code 145, for example, is entry 9 and stands at (165, 420).
    const int ids[] = { 148, 131, 132, 133, 134, 135, 136, 144, 147, 145, 146, 142, 143, 141, 149, 138, 137, 53, 54 };
    const auto& buttons = console.geometryButtons();
    ASSERT_EQ(buttons.size(), 19u);
    for (size_t b = 0; b < buttons.size(); ++b) {
        QWidget* button = buttons[b].action->fxControl();
        EXPECT_EQ(button->pos(), places[b]) << b;
        EXPECT_EQ(button->size(), button->sizeHint()) << b;
        EXPECT_EQ(buttons[b].action->code(), ids[b]) << b;
        // Index 0 is code 148, which works on a window setting and needs no selection.
        EXPECT_EQ(button->isEnabled(), b == 0) << b; // only Preserve without a book
        order.push_back(buttons[b].action.get());
    }
    EXPECT_EQ(labelAt(console, QStringLiteral("Grouping"), QPoint(317, 424)), nullptr);

    // The two editor strips lie directly below each other, 180 + 30 = 210, and come after the
    // buttons in the refresh order.
    for (int s = 0; s < 2; ++s) {
        QWidget* strip = console.editorSlot(s).stackedPane();
        EXPECT_EQ(strip->geometry(), QRect(592, s == 0 ? 180 : 210, 590, 30)) << s;
        order.push_back(&console.editorSlot(s));
    }
    EXPECT_EQ(console.logView().textArea()->geometry(), QRect(592, 280, 590, 200));

    // Compares pointers in sequence, so a missing, added or swapped child fails. Here the list has
    // 40 style controls, 19 buttons and 2 editor slots, 61 in all.
    std::vector<AbsAppElement*> children;
    for (const auto& child : console.children())
        children.push_back(child.get());
    EXPECT_EQ(children, order);

    // A new console: the relative move editor in slot 0, nothing in slot 1.
    EXPECT_EQ(console.editorSlot(0).currentEditor(), &console.editorSlot(0).relativeMoveEditor());
    EXPECT_EQ(console.editorSlot(1).currentEditor(), nullptr);
    EXPECT_EQ(console.editorSlot(0).relativeMoveEditor().xField().text(), QStringLiteral("0.0"));
    EXPECT_FALSE(console.editorSlot(0).relativeMoveEditor().applyButton()->fxControl()->isEnabled());
}

// Builds the console directly, with no program and a null window, and passes false as the last
// argument. That yields three more buttons than the console of a running program has, 22 against
// 19, appended at the end so that the indexes of the others stay the same.
TEST(Console, BuildsTheGroupingSectionOnlyWhileTheToolsShow)
{
    // There is no program here to bring a home of its own, so the test holds one for as long as
    // the console lives.
    FreshHome home;
    VarnelConsoleFX2 console(nullptr, 10, 10, 1075, 769, false);
    const auto& buttons = console.geometryButtons();
    ASSERT_EQ(buttons.size(), 22u);
    const int ids[] = { 51, 52, 55 };
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(buttons[19 + b].action->code(), ids[b]);
        // The buttons stand 35 pixels apart: x is 399, 434 and 469.
        EXPECT_EQ(buttons[19 + b].action->fxControl()->pos(), QPoint(399 + 35 * b, 420));
    }
    EXPECT_NE(labelAt(console, QStringLiteral("Grouping"), QPoint(317, 424)), nullptr);
    // Refreshing must cope with the null window; the first grouping button then has no package to
    // ask about and goes off.
    console.updateUI();
    EXPECT_FALSE(buttons[19].action->fxControl()->isEnabled()); // no window, no package
    // 64 children in all: the two editor slots are still counted after the longer button list.
    EXPECT_EQ(console.children().size(), 40 + 22 + 2); // the style controls, the buttons, the slots
}

TEST(Console, PaintsItsHeadingsAndAnEmptyLogArea)
{
    Program program;
    VarnelConsoleFX2& console = consoleOf(program);
    // Lets posted work finish first, so that the picture shows a settled window.
    program.settle();
    // RGB32 has no transparency, so each pixel reads back with full alpha and can be compared
    // directly with a qRgb value.
    const QImage shot = console.stage()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shot.save(QDir::temp().filePath(QStringLiteral("varnel-console.png")));
    ASSERT_EQ(shot.size(), QSize(1210, 539));
    // Text is dark on the pane's light background; the log view's inside is its white base.
    const auto darkIn = [&](const QRect& area) {
        int dark = 0;
        // The bounds are inclusive because right() and bottom() of a QRect name its last pixel: an
        // area at x 10 with a width of 5 ends at 14.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(shot.pixel(x, y)) < 100;
        return dark;
    };
    // Each of these texts stands on the pane once, so the search by text alone is unambiguous.
    // "Book" or "Part" would not do here.
    for (const char* text : { "Text Property Cascade Levels", "Geometry Tools", "System Logs", "Editors" }) {
        const QLabel* label = nullptr;
        for (QLabel* l : console.contentPane()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->text() == QLatin1String(text))
                label = l;
        ASSERT_NE(label, nullptr) << text;
        // The label can be far wider than its words, so the count is limited to the size of the
        // text itself. More than 30 dark pixels there means that the heading was really painted.
        const QRect drawn = label->geometry().intersected(QRect(label->pos(), label->fontMetrics().size(0, label->text())));
        EXPECT_GT(darkIn(drawn), 30) << text;
    }
    // Drawn in by 10 pixels on each side, so that the frame of the view does not count as dark
    // text.
    const QRect log = console.logView().textArea()->geometry().adjusted(10, 10, -10, -10);
    EXPECT_EQ(darkIn(log), 0);
    EXPECT_EQ(shot.pixel(log.center()), qRgb(255, 255, 255));
    EXPECT_NE(shot.pixel(QPoint(300, 500)), qRgb(255, 255, 255)); // the pane below the buttons
}

// --- the log ---

QStringList rowsOf(const VarnelConsoleFX2& console)
{
    // Reads the text as the view holds it, one block for each row.
    QStringList rows;
    const QTextDocument* document = console.logView().textArea()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        rows.append(block.text());
    // An empty document still has one empty block. Without this step a log with no lines would
    // count as one row, and the sums of before plus one would be off.
    if (rows.size() == 1 && rows.first().isEmpty())
        rows.clear();
    return rows;
}

// Follows one entry on both of its ways: into the view, where it arrives later as a single row,
// and into the log file, where it must stand exactly once.
TEST(ConsoleLog, ShowsAnEntryAsOneRowAndTheLogFileKeepsItOnce)
{
    Program program;
    VarnelConsoleFX2& console = consoleOf(program);
    program.settle();
    // Starting the program may already have logged something, so rows are compared with this list
    // and not with zero.
    const QStringList before = rowsOf(console);
    const LogEntry entry(codes::E089);
    AbsLogger::logUserAndFile(entry);
    EXPECT_EQ(rowsOf(console), before); // appended by the posted task
    program.settle();
    const QStringList after = rowsOf(console);
    ASSERT_EQ(after.size(), before.size() + 1);
    static const QRegularExpression row(QStringLiteral("^E089 :\\[Date\\]\\[\\d+\\] :Failed to open recent File$"));
    EXPECT_TRUE(row.match(after.last()).hasMatch()) << after.last().toStdString();

    QFile log(VnlFileSystem::logFile());
    // Opened without the text flag, which would turn each CR LF into LF and make the search for
    // the exact line fail.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Rebuilds the line from the same entry as it should stand in the file: UTF-8, closed by CR
    // LF. Counting this whole line catches an entry that is written twice as well as one that is
    // lost.
    const QByteArray line = AbsLogger::entryLine(entry).toUtf8() + "\r\n";
    EXPECT_TRUE(line.contains('\r' + QByteArray(" :Failed"))); // the file keeps the stamp's CR
    EXPECT_EQ(log.readAll().count(line), 1);
    EXPECT_EQ(program.codes.codes(), QStringList{ "E089" });
}

// Widgets may be touched only by the UI thread, so a line logged elsewhere has to be handed over.
// The row count must stay the same until the UI thread handles its events.
TEST(ConsoleLog, TakesALineOfAnotherThreadOverToTheUiThread)
{
    Program program;
    VarnelConsoleFX2& console = consoleOf(program);
    program.settle();
    const qsizetype before = rowsOf(console).size();
    std::thread other([] { AbsLogger::logUserAndFile(codes::E033); });
    // Joined before the count is read: by then the other thread has done all its work, so an
    // unchanged count shows that the row really waits for the UI thread.
    other.join();
    EXPECT_EQ(rowsOf(console).size(), before); // the other thread touched no widget
    program.settle();
    const QStringList rows = rowsOf(console);
    ASSERT_EQ(rows.size(), before + 1);
    EXPECT_TRUE(rows.last().startsWith(QStringLiteral("E033 :"))) << rows.last().toStdString();
}

TEST(ConsoleLog, KeepsTheNewestTenThousandRows)
{
    Program program;
    VarnelConsoleFX2& console = consoleOf(program);
    program.settle();
    // Three bursts: the pending lines are capped; then the view is replaced whole; then it drops
    // its oldest rows.
    const auto burst = [&](int from, int to) {
        // The lines end in a carriage return, yet the rows expected below have none, so this also
        // covers its removal on the way into the view.
        for (int i = from; i < to; ++i)
            console.logger()->logln(QStringLiteral("line %1\r").arg(i));
        // Runs once per burst and not once per line; that is what lets the lines pile up and makes
        // the cap on pending lines matter.
        program.settle();
    };
    // 30000 lines wait at once and the newest 10000 are kept, 20000 to 29999.
    burst(0, 30000);
    EXPECT_EQ(rowsOf(console).first(), QStringLiteral("line 20000"));
    // 15000 more are cut to 35000 to 44999. They fill the view by themselves, so nothing of the
    // first burst remains.
    burst(30000, 45000);
    EXPECT_EQ(rowsOf(console).first(), QStringLiteral("line 35000"));
    // 5000 fit under the cap and are appended; the view then drops its 5000 oldest rows and begins
    // at 35000 + 5000 = 40000.
    burst(45000, 50000);
    const QStringList rows = rowsOf(console);
    ASSERT_EQ(rows.size(), 10000);
    EXPECT_EQ(rows.first(), QStringLiteral("line 40000"));
    EXPECT_EQ(rows.last(), QStringLiteral("line 49999"));
}

TEST(ConsoleLog, GoesBackToTheFileLoggerWhenTheConsoleGoes)
{
    {
        // Lives in a scope of its own, so that the console is destroyed before the logger is
        // looked at again.
        Program program;
        EXPECT_EQ(&AbsLogger::userLogger(), consoleOf(program).logger().get());
    }
    // Compares addresses: the user logger must be the file logger itself again, not merely another
    // one.
    EXPECT_EQ(&AbsLogger::userLogger(), &AbsLogger::fileLogger());
    AbsLogger::logUserAndFile(codes::E033); // nothing waits for a view
    // Runs whatever the logging may have posted. A task that still reached for the destroyed view
    // would show up here.
    QCoreApplication::processEvents();
}

// --- the geometry buttons and the editors on a real package ---

Tooltip* currentTip(const Program& program)
{
    // Gives null when no book is active, when the adapter's tool is not a Tool, or when that tool
    // has no current selection. Callers cast the result to the selection they expect, so a null
    // simply fails their check.
    BookAdapter* adapter = program.window().activeAdapter();
    auto* tool = adapter ? dynamic_cast<Tool*>(adapter->tool()) : nullptr;
    return tool ? tool->current() : nullptr;
}

// A book of one page holding three rectangles in a row (the first at (100, 50)) and an empty text
// cell below them, opened in the real window.
struct ArrangedPage {
    // The package is filled and saved first and then opened from its file, so the tests act on
    // what the program has loaded and not on the objects added here. A failed save or open is
    // reported, but the constructor still runs to its end.
    ArrangedPage()
    {
        CorePage& page = *saved.package->books().first()->pages().first();
        // The four numbers are two corners, left, top, right and bottom. The rectangles are thus
        // 120 by 120, 80 by 60 and 60 by 160, all of different shape, so that alignment and aspect
        // tests can tell them apart.
        page.add(RectPart::brandNew(100, 50, 220, 170));
        page.add(RectPart::brandNew(260, 90, 340, 150));
        page.add(RectPart::brandNew(380, 40, 440, 200));
        page.add(Cell::brandNew(100, 260, 240, 320));
        PackageBuilder builder(saved.package, FileDesc::newDesc(saved.path), true);
        EXPECT_TRUE(builder.saveToFileZip(FileDesc::newDesc(saved.path)));
        EXPECT_NE(program.window().ua().openFileAction(saved.path), nullptr);
        // Brings the controls up to date with the book just opened.
        program.window().updateUI();
        program.settle();
    }
    // Lists the first page's parts in document order, skipping children that are not parts. They
    // come from the package the program has open now, so index 0 is the rectangle at (100, 50) and
    // index 3 the text cell. The pointers own nothing.
    std::vector<Part*> parts() const
    {
        std::vector<Part*> out;
        const CorePage& page = *program.pack()->pack()->books().first()->pages().first();
        const CoreComposite& children = *page.children();
        for (int i = 0; i < children.count(); ++i)
            if (auto* part = dynamic_cast<Part*>(children.get(i).get()))
                out.push_back(part);
        return out;
    }
    // A band drag on the canvas around the first n parts (display pixels).
    Marquee* band(int n)
    {
        // Starts null, and uniting a null rectangle with another gives the other, so the first
        // part sets the bounds. The number asked for must not exceed the number of parts, since
        // the index is not checked.
        QRectF around;
        const auto all = parts();
        for (int i = 0; i < n; ++i) {
            const auto r = all[i]->rectMidderDisp();
            around |= QRectF(QPointF(r->x(), r->y()), QPointF(r->x2(), r->y2()));
        }
        // The 12-pixel margin makes the drag begin beside the parts and not on one of them. On the
        // page the neighbours are 40 apart and the cell lies 60 below the lowest rectangle, which
        // keeps the parts that come later out of a smaller band.
        const QPoint from = around.topLeft().toPoint() - QPoint(12, 12);
        const QPoint to = around.bottomRight().toPoint() + QPoint(12, 12);
        FX_VnlCanvas* canvas = program.bookPanel()->canvas();
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        // Moves in four equal steps, the last one ending exactly at the release point, so the
        // canvas sees a drag and not a bare press and release.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(canvas, from + (to - from) * step / 4);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
        program.settle();
        // Null when the drag selected nothing that is a band; callers check this before using it.
        return dynamic_cast<Marquee*>(currentTip(program));
    }
    // A press and release on the named handle of the band's first member.
    Tooltip* pickHandle(Marquee& band, const char* name)
    {
        // Looks only at the handles of the band's primary selection. The click falls on the
        // rounded middle of the handle's rectangle, press and release on the same point, so the
        // handle is picked without being dragged. Returns null when no handle has that name.
        for (PointSelection* h : band.primarySelection()->handles()) {
            if (h->shortName() != QLatin1String(name))
                continue;
            const auto r = h->rect();
            const QPoint at(int(std::lround((r->x() + r->x2()) / 2)), int(std::lround((r->y() + r->y2()) / 2)));
            FX_VnlCanvas* canvas = program.bookPanel()->canvas();
            QTest::mousePress(canvas, Qt::LeftButton, {}, at);
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, at);
            program.settle();
            return currentTip(program);
        }
        return nullptr;
    }
    // Saves the open package to a new file and returns the bytes of its content.xml, so that two
    // states can be compared in full. A failed save gives an empty array, and two failures would
    // compare as equal; a caller that needs certainty checks the first result for emptiness.
    QByteArray content()
    {
        // The counter gives each save its own file, so no save overwrites an earlier one.
        const QString path = saved.dir.filePath(QStringLiteral("save-%1.vnl").arg(++saves));
        if (!program.pack()->builder()->saveToFileZip(FileDesc::newDesc(path)))
            return {};
        return entryBytes(path, QStringLiteral("content.xml")).value_or(QByteArray());
    }
    // Length of the operation list. Tests take it before an action and expect it to grow by
    // exactly the steps the action should make.
    qsizetype steps() const { return program.pack()->opMan()->operations().size(); }
    VarnelConsoleFX2& console() const { return consoleOf(program); }
    // Finds a geometry button by its action code; null when the console has no such button.
    QWidget* button(int id) const
    {
        for (const auto& b : console().geometryButtons())
            if (b.action->code() == id)
                return b.action->fxControl();
        return nullptr;
    }

    // Declared before the program, so it is built first and destroyed last: the constructor needs
    // its path to save to, and its folder has to exist while the program still has the file open.
    SavedPackage saved{ { { "One", 1 } } };
    int saves = 0;
    Program program;
};

// Action codes of the buttons the tests press or query. They are the same numbers as in the layout
// test, so 148 is the button at (95, 360) and 143 the one at (130, 450).
constexpr int preserve = 148, left = 131, stackTop = 145, equalHeight = 143, cinchX = 141, cinchY = 149,
              cinchY2 = 137, front = 53, back = 54;

TEST(ConsoleGeometry, EnablesEachButtonByItsQueryOfTheSelection)
{
    ArrangedPage page;
    struct Case {
        int parts;
        std::vector<int> enabled;
    };
    // Each case lists the buttons that must be on; the others among the nine queried must be off.
    // One part leaves three on, three rectangles add aligning, stacking and equal height, and the
    // fourth part, the cell, adds two of the cinch buttons. The third one, cinchX, stays off
    // throughout.
    const Case cases[] = { { 1, { preserve, front, back } },
        { 3, { preserve, left, stackTop, equalHeight, front, back } },
        { 4, { preserve, left, stackTop, equalHeight, front, back, cinchY, cinchY2 } } };
    for (const Case& c : cases) {
        Marquee* band = page.band(c.parts);
        ASSERT_NE(band, nullptr) << c.parts;
        // Shows that the band caught exactly the intended parts; without this a wrong button state
        // could come from a wrong selection.
        EXPECT_EQ(band->count(), c.parts);
        for (const int id : { preserve, left, stackTop, equalHeight, cinchX, cinchY, cinchY2, front, back }) {
            const bool on = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
            EXPECT_EQ(page.button(id)->isEnabled(), on) << c.parts << " parts, button " << id;
        }
        // Escape goes to the canvas before the next case drags, so that this selection is not
        // carried over.
        QTest::keyClick(page.program.bookPanel()->canvas(), Qt::Key_Escape);
    }
}

// Left alignment moves left edges while right edges stay, so the parts change width. All of it has
// to be a single step, and one undo must bring back the very same saved bytes.
TEST(ConsoleGeometry, LeftAlignsTheLeftEdgesInOneStepThatUndoesToTheSameFile)
{
    ArrangedPage page;
    Marquee* band = page.band(3);
    ASSERT_NE(band, nullptr);
    const Part* reference = band->primarySelection()->part().get();
    // Read before the click. The aligned edge is that of the band's primary part, so the test
    // takes it from there and does not assume which part that is.
    const double referenceLeft = reference->rect()->x();
    const QByteArray before = page.content();
    // Rules out a failed save, which would make the final comparison meaningless.
    ASSERT_FALSE(before.isEmpty());
    const qsizetype steps = page.steps();

    QTest::mouseClick(page.button(left), Qt::LeftButton);
    EXPECT_EQ(page.steps(), steps + 1);
    const auto parts = page.parts();
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(parts[i]->rect()->x(), referenceLeft) << i;
    EXPECT_DOUBLE_EQ(parts[2]->rect()->x2(), 440); // the right edges stay

    page.program.window().ua().undoAction();
    EXPECT_EQ(page.content(), before);
}

// With Preserve on, a part cannot simply stretch to the new left edge: its height has to follow
// its width. The parts differ in shape, with ratios of 1, 4/3 and 0.375, so a common ratio forced
// on all would be noticed.
TEST(ConsoleGeometry, PreserveThenLeftKeepsEachPartsAspect)
{
    ArrangedPage page;
    Marquee* band = page.band(3);
    ASSERT_NE(band, nullptr);
    const double referenceLeft = band->primarySelection()->part()->rect()->x();
    std::vector<double> ratios;
    for (Part* p : page.parts())
        ratios.push_back(p->rect()->w() / p->rect()->h());
    // The switch is off at first, so the one click below turns it on.
    EXPECT_FALSE(page.program.window().preserveAspect());
    QTest::mouseClick(page.button(preserve), Qt::LeftButton);
    EXPECT_TRUE(page.program.window().preserveAspect());
    QTest::mouseClick(page.button(left), Qt::LeftButton);
    const auto parts = page.parts();
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(parts[i]->rect()->x(), referenceLeft) << i;
        // Compared with a small tolerance, because width and height are computed anew and their
        // quotient can differ in the last digits.
        EXPECT_NEAR(parts[i]->rect()->w() / parts[i]->rect()->h(), ratios[i], 1e-9) << i;
    }
}

// --- the editors ---

struct PointCase {
    const char* x;
    const char* y;
    // Whether the two texts make a point that can be applied. When false, px and py are not looked
    // at.
    bool applies;
    double px, py;
};

class PointEditorRule : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointEditorRule, TakesTwoFiniteNumbersThatMoveThePoint)
{
    const auto& c = GetParam();
    // The last two arguments are the point as it stands now, (100, 50). Texts that describe this
    // same point yield nothing, since there would be nothing to move.
    const auto point = absolutePointOf(QString::fromLatin1(c.x), QString::fromLatin1(c.y), 100, 50);
    ASSERT_EQ(point.has_value(), c.applies) << c.x << " / " << c.y;
    if (point) {
        // Exact equality holds here: each expected number is written with the same value as its
        // text, and parsing gives the nearest double in both cases.
        EXPECT_EQ(*point, std::make_pair(c.px, c.py)) << c.x;
    }
}

// Blanks, tabs and line breaks around a number are ignored, but not inside it: " 12 " is 12 while
// "1 2" is refused. "100." and "50." are good numbers that equal the current point. "1e400"
// exceeds the range of a double and counts as not finite, like the texts for NaN and infinity.
INSTANTIATE_TEST_SUITE_P(Texts, PointEditorRule, ::testing::Values(
    PointCase{ "120", "50", true, 120, 50 },
    PointCase{ "100.", "50.", false, 0, 0 },
    PointCase{ " 12 ", "50", true, 12, 50 },
    PointCase{ "\t12\n", "50", true, 12, 50 },
    PointCase{ "2e9", "50", true, 2e9, 50 },
    PointCase{ "", "50", false, 0, 0 },
    PointCase{ "abc", "50", false, 0, 0 },
    PointCase{ "1,5", "50", false, 0, 0 },
    PointCase{ "1 2", "50", false, 0, 0 },
    PointCase{ "NaN", "50", false, 0, 0 },
    PointCase{ "100", "-Infinity", false, 0, 0 },
    PointCase{ "1e400", "50", false, 0, 0 }));

// NaN is not equal even to itself, so a stored NaN cannot pass as the unchanged value. The text
// "NaN" is refused in either field, which means both coordinates must be typed before the point
// applies.
TEST(ConsoleEditors, AStoredNaNShowsAsNaNAndMustBeRetyped)
{
    const double nanValue = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Util::doubleToStringNoZeros(nanValue), QStringLiteral("NaN"));
    EXPECT_EQ(absolutePointOf(QStringLiteral("NaN"), QStringLiteral("NaN"), nanValue, nanValue), std::nullopt);
    EXPECT_TRUE(absolutePointOf(QStringLiteral("1"), QStringLiteral("NaN"), nanValue, nanValue) == std::nullopt);
    EXPECT_TRUE(absolutePointOf(QStringLiteral("1"), QStringLiteral("2"), nanValue, nanValue).has_value());
}

// The result holds a name only if that name is allowed and differs from the current one. An empty
// optional therefore stands for both a refused and an unchanged name, whereas the empty text is a
// real result, because an empty name is allowed.
TEST(ConsoleEditors, NamesOfLettersDigitsUnderscoreAndDashOnly)
{
    const std::optional<QString> current = QStringLiteral("One");
    EXPECT_EQ(newNameOf(QStringLiteral("Report_2-b"), current), QStringLiteral("Report_2-b"));
    EXPECT_EQ(newNameOf(QString(), current), QString()); // the empty name too
    EXPECT_EQ(newNameOf(QStringLiteral("One"), current), std::nullopt);
    // Without a current name there is nothing to be equal to, so "One" counts as new.
    EXPECT_EQ(newNameOf(QStringLiteral("One"), std::nullopt), QStringLiteral("One"));
    // The accented letter is here because the rule allows plain ASCII letters only; the last entry
    // is a text of one NUL character, which is not the same as an empty text.
    for (const QString& bad : { QStringLiteral("a b"), QStringLiteral("a.b"), QStringLiteral("a/b"),
             QStringLiteral("a\tb"), QStringLiteral("caf\u00e9"), QString(QChar(0)) })
        EXPECT_EQ(newNameOf(bad, current), std::nullopt) << bad.toStdString();
}

// Goes through both point editors with one picked corner: first what they show, then the refusal
// of bad texts, then one absolute move and two relative ones. The step count is carried through to
// the end, so an extra step anywhere would be noticed.
TEST(ConsoleEditors, PointEditorsShowTheHandleAndMoveItByApply)
{
    ArrangedPage page;
    Marquee* band = page.band(1);
    ASSERT_NE(band, nullptr);
    Tooltip* handle = page.pickHandle(*band, "TopLeft");
    ASSERT_NE(dynamic_cast<SelFramePoint*>(handle), nullptr);
    // The slots choose their editors on a refresh; the picked handle brings the absolute editor
    // into slot 1.
    page.program.window().updateUI();
    FX_AppEditorPackPanel& slot0 = page.console().editorSlot(0);
    FX_AppEditorPackPanel& slot1 = page.console().editorSlot(1);
    ASSERT_EQ(slot0.currentEditor(), &slot0.relativeMoveEditor());
    ASSERT_EQ(slot1.currentEditor(), &slot1.absolutePointEditor());
    FX_RelativePartMoveEditor& relative = slot0.relativeMoveEditor();
    FX_AbsolutePointEditor& absolute = slot1.absolutePointEditor();
    EXPECT_EQ(relative.xField().text(), QStringLiteral("0.0"));
    EXPECT_EQ(relative.yField().text(), QStringLiteral("0.0"));
    EXPECT_EQ(absolute.xField().text(), QStringLiteral("100."));
    EXPECT_EQ(absolute.yField().text(), QStringLiteral("50."));
    QWidget* applyAbsolute = absolute.applyButton()->fxControl();
    EXPECT_FALSE(applyAbsolute->isEnabled());

    // The bad texts, typed or pasted, leave Apply off; even a forced press changes nothing.
    const QByteArray before = page.content();
    const qsizetype steps = page.steps();
    for (const char* bad : { "", "abc", "1,5", "1 2", "NaN", "-Infinity", "1e400" }) {
        absolute.xField().textField()->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(applyAbsolute->isEnabled()) << bad;
        // Calls the action directly, past the disabled button, so that the action itself has to
        // refuse the text.
        absolute.applyButton()->actionPerformed({});
        relative.xField().textField()->setText(QString::fromLatin1(bad));
        // The y text is a good number, so the bad x alone must keep Apply off.
        relative.yField().textField()->setText(QStringLiteral("5"));
        EXPECT_FALSE(relative.applyButton()->fxControl()->isEnabled()) << bad;
        relative.applyButton()->actionPerformed({});
    }
    EXPECT_EQ(page.steps(), steps);
    EXPECT_EQ(page.content(), before);
    EXPECT_EQ(absolute.xField().text(), QStringLiteral("100.")); // the refreshes show the point again

    QLineEdit* x = absolute.xField().textField();
    x->setFocus();
    x->selectAll();
    // Typed key by key over the selected text, to go through the same input checks as a user's
    // typing.
    QTest::keyClicks(x, QStringLiteral("120"));
    EXPECT_EQ(x->text(), QStringLiteral("120"));
    EXPECT_TRUE(applyAbsolute->isEnabled());
    QTest::mouseClick(applyAbsolute, Qt::LeftButton);
    // One step moves the corner from x 100 to 120. The field then shows "120." again, and Apply
    // goes off because the text now equals the point.
    EXPECT_EQ(page.steps(), steps + 1);
    EXPECT_DOUBLE_EQ(page.parts()[0]->rect()->x(), 120);
    EXPECT_EQ(absolute.xField().text(), QStringLiteral("120."));
    EXPECT_FALSE(applyAbsolute->isEnabled());

    relative.xField().textField()->setText(QStringLiteral("0"));
    relative.yField().textField()->setText(QStringLiteral("5"));
    QWidget* applyRelative = relative.applyButton()->fxControl();
    ASSERT_TRUE(applyRelative->isEnabled());
    // Clicked twice without retyping: the relative fields keep their numbers, so y goes 50, 55, 60
    // in two steps. Together with the absolute move that makes three.
    QTest::mouseClick(applyRelative, Qt::LeftButton);
    QTest::mouseClick(applyRelative, Qt::LeftButton);
    EXPECT_EQ(page.steps(), steps + 3);
    EXPECT_DOUBLE_EQ(page.parts()[0]->rect()->y(), 60);
    EXPECT_EQ(absolute.yField().text(), QStringLiteral("60."));
}

// The relative editor's Apply with no handle current: a rectangle picked by its outline, and
// two parts caught by a band, each moved by the typed points in one step that one undo takes back.
TEST(ConsoleEditors, RelativeApplyMovesTheSelectedPartsByTheTypedPoints)
{
    struct Case {
        const char* name;
        int parts; // selected, the first ones of the page
    };
    for (const Case c : { Case{ "a rectangle's outline", 1 }, Case{ "a band over two parts", 2 } }) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so the second one does not inherit the first one's selection
        // or moved parts.
        ArrangedPage page;
        if (c.parts == 1) {
            FX_VnlCanvas* canvas = page.program.bookPanel()->canvas();
            CorePage& first = *page.program.bookPanel()->book()->pages().first();
            // (100, 110) lies on the first rectangle's left edge, half way between its top 50 and
            // its bottom 170, so the click meets the outline and not the inside.
            QTest::mouseClick(canvas, Qt::LeftButton, {}, canvasPointOf(first, 100, 110));
            page.program.settle();
        } else {
            page.band(2);
        }
        auto* marquee = dynamic_cast<Marquee*>(currentTip(page.program));
        ASSERT_NE(marquee, nullptr);
        // Both ways must end in the same kind of selection, differing only in its count; from here
        // on the two cases share their checks.
        ASSERT_EQ(marquee->count(), c.parts);
        page.program.window().updateUI();
        FX_AppEditorPackPanel& slot0 = page.console().editorSlot(0);
        ASSERT_EQ(slot0.currentEditor(), &slot0.relativeMoveEditor());
        FX_RelativePartMoveEditor& relative = slot0.relativeMoveEditor();
        QWidget* apply = relative.applyButton()->fxControl();
        for (auto [field, text] : { std::pair{ relative.xField().textField(), "30" },
                 std::pair{ relative.yField().textField(), "20" } }) {
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, QString::fromLatin1(text));
        }
        ASSERT_TRUE(apply->isEnabled());
        // Copies of the numbers, taken before the move, since the parts themselves are about to
        // change.
        std::vector<QRectF> before;
        for (Part* p : page.parts())
            before.push_back(QRectF(QPointF(p->rect()->x(), p->rect()->y()), QPointF(p->rect()->x2(), p->rect()->y2())));
        const QByteArray content = page.content();
        const qsizetype steps = page.steps();

        QTest::mouseClick(apply, Qt::LeftButton);
        EXPECT_EQ(page.steps(), steps + 1);
        const auto parts = page.parts();
        // Goes over all four parts, because those outside the selection have to stay where they
        // were. The first rectangle, for example, goes from (100, 50) to (130, 70). All four edges
        // are compared, so a resize would not pass for a move.
        for (size_t i = 0; i < parts.size(); ++i) {
            const bool moved = int(i) < c.parts;
            const auto r = parts[i]->rect();
            EXPECT_NEAR(r->x(), before[i].left() + (moved ? 30 : 0), 1e-9) << i;
            EXPECT_NEAR(r->y(), before[i].top() + (moved ? 20 : 0), 1e-9) << i;
            EXPECT_NEAR(r->x2(), before[i].right() + (moved ? 30 : 0), 1e-9) << i;
            EXPECT_NEAR(r->y2(), before[i].bottom() + (moved ? 20 : 0), 1e-9) << i;
        }
        // The same object must still be current, so a second Apply would act on the same parts.
        EXPECT_EQ(currentTip(page.program), marquee) << "the selection stays";

        page.program.window().ua().undoAction();
        EXPECT_EQ(page.content(), content);
        EXPECT_TRUE(page.program.codes.codes().isEmpty());
    }
}

// With nothing selected, slot 0 offers the book's name. The test types a good name, then brings a
// bad one in past the keyboard, then tries Enter and Escape; only the first Apply may add a step.
TEST(ConsoleEditors, TheNameEditorRenamesTheBookAndRefusesWhatIsPasted)
{
    ArrangedPage page;
    page.program.window().updateUI();
    FX_AppEditorPackPanel& slot0 = page.console().editorSlot(0);
    ASSERT_EQ(slot0.currentEditor(), &slot0.nameEditor());
    FX_NameEditor& editor = slot0.nameEditor();
    QLineEdit* field = editor.nameField().textField();
    QWidget* apply = editor.applyButton()->fxControl();
    EXPECT_EQ(field->text(), QStringLiteral("One"));
    EXPECT_FALSE(apply->isEnabled());
    // Stays the same book object throughout, so it shows the name in the model while the field
    // shows what is being typed.
    const CoreBook& book = *page.program.pack()->pack()->books().first();
    const qsizetype steps = page.steps();

    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Report_2"));
    ASSERT_TRUE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(book.name(), QStringLiteral("Report_2"));
    EXPECT_EQ(page.steps(), steps + 1);
    // The tab has to follow the rename as well.
    EXPECT_EQ(page.program.pack()->tabPane()->tabText(0), QStringLiteral("Report_2"));
    EXPECT_FALSE(apply->isEnabled());

    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Report_3"));
    ASSERT_TRUE(apply->isEnabled());
    // insert() changes the text without a key event, so a filter on typed keys would miss the dot.
    // Apply has to judge the text itself.
    field->insert(QStringLiteral(".b")); // as a paste or a drop arrives: no key
    EXPECT_EQ(field->text(), QStringLiteral("Report_3.b"));
    EXPECT_FALSE(apply->isEnabled());
    // Even a direct call must refuse the bad name, so neither the book nor the step count may
    // change.
    editor.applyButton()->actionPerformed({});
    EXPECT_EQ(book.name(), QStringLiteral("Report_2"));
    EXPECT_EQ(page.steps(), steps + 1);

    // Enter presses no button; Escape starts the editor afresh and keeps the console shown.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Report_4"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(book.name(), QStringLiteral("Report_2"));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), QStringLiteral("Report_2"));
    // The same keys are also sent to the window itself, where a dialog would usually close or
    // press its default button; the console has to ignore them.
    QTest::keyClick(page.console().stage(), Qt::Key_Escape);
    QTest::keyClick(page.console().stage(), Qt::Key_Return);
    EXPECT_TRUE(page.console().stage()->isVisible());
    EXPECT_EQ(book.name(), QStringLiteral("Report_2"));
    EXPECT_EQ(page.steps(), steps + 1);
}

// The name must pass through the field, the rename, the saved file and a fresh load without being
// cut short.
TEST(ConsoleEditors, ALongNameRenamesSavesAndReopens)
{
    ArrangedPage page;
    page.program.window().updateUI();
    FX_NameEditor& editor = page.console().editorSlot(0).nameEditor();
    // 32767 characters is the default maximum length of a QLineEdit.
    const QString name(32767, QLatin1Char('n'));
    editor.nameField().textField()->setText(name);
    QWidget* apply = editor.applyButton()->fxControl();
    ASSERT_TRUE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(page.program.pack()->pack()->books().first()->name(), name);
    const QString path = page.saved.dir.filePath(QStringLiteral("long.vnl"));
    ASSERT_TRUE(page.program.pack()->builder()->saveToFileZip(FileDesc::newDesc(path)));
    // After this call the program's current package is the reopened one, so the name below comes
    // from the file and not from memory.
    ASSERT_NE(page.program.window().ua().openFileAction(path), nullptr);
    EXPECT_EQ(page.program.pack()->pack()->books().first()->name(), name);
    EXPECT_TRUE(page.program.codes.codes().isEmpty());
}

// --- the value combos, the zoom combo and the font-name buttons ---

FX_AbsConsoleComboBoxAction* comboOf(const VarnelConsoleFX2& console, int column, int row)
{
    // The row is the slot in the column, 0 to 5. Gives null for an empty slot and for column 0,
    // whose controls are buttons and not combos.
    return dynamic_cast<FX_AbsConsoleComboBoxAction*>(console.controlArray(column)[row].get());
}

// Opens the list and clicks the entry, as the user picks.
void pickEntry(FX_AbsComboBoxAction& combo, const QString& text)
{
    // A failed assertion leaves only this helper, not the calling test, which then goes on and
    // fails at its own checks.
    QComboBox* box = combo.comboBox();
    const int at = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(at, 0) << text.toStdString();
    // The list has to be open before an entry can be located in it. The click goes to the
    // viewport, since visualRect() gives its coordinates.
    box->showPopup();
    QAbstractItemView* view = box->view();
    const QPoint center = view->visualRect(view->model()->index(at, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, center);
    // Lets anything the pick has posted finish before the caller looks.
    Program::settle();
}

// The style objects of a book by cascade level (1 the book, 2 parts and cells, 3 paragraphs, 4 the
// span of each character, 5 pages) in document order. Styles are interned: a level no pick
// touched keeps the very same objects.
using LevelStyles = std::array<std::vector<const void*>, 6>;

// Collects addresses for comparison and does not look into the styles. Slot 0 stays empty, so that
// an index is the level itself.
LevelStyles stylesByLevel(const CoreBook& book)
{
    LevelStyles at;
    at[1] = { book.bookStyle().get(), book.cellStyle().get(), book.graphStyle().get(), book.graphPageStyle().get(),
        book.pageSizeStyle().get() };
    for (const auto& page : book.pages()) {
        // Each page adds its graph style at level 5, and its children are then sorted into levels
        // 2 to 4.
        at[5].push_back(page->graphStyle().get());
        const CoreComposite& children = *page->children();
        for (int i = 0; i < children.count(); ++i) {
            auto* part = dynamic_cast<Part*>(children.get(i).get());
            if (!part)
                continue;
            // Each part adds its graph style, and a cell adds its cell style after it, so a plain
            // rectangle gives one entry at level 2 and a cell two.
            at[2].push_back(part->graphStyle().get());
            auto* cell = dynamic_cast<Cell*>(part);
            if (!cell)
                continue;
            at[2].push_back(cell->cellStyle().get());
            const TextCanvas* canvas = cell->textCanvas();
            if (!canvas || canvas->firstCanvas() != canvas)
                continue; // a chain's text is walked once, from its head
            for (const VisibleToken* t = canvas->firstToken(); t; t = t->nextVisToken()) {
                // A paragraph mark counts once, at level 3. Other tokens count once per character,
                // and at least once when empty: five characters give five entries, whether they
                // form one token or two of 2 and 3.
                if (t->isParag()) {
                    at[3].push_back(t->textStyle().get());
                    continue;
                }
                // Per character, so that a token split at a span's end changes nothing.
                for (qsizetype c = 0; c < std::max<qsizetype>(1, t->string().size()); ++c)
                    at[4].push_back(t->textStyle().get());
            }
        }
    }
    return at;
}

// Works in both directions: the four other levels must keep the very same objects in the same
// order, and the picked level must differ. A pick that did nothing would therefore fail too.
void expectOtherLevelsKept(const LevelStyles& before, const LevelStyles& after, int level)
{
    for (int l = 1; l <= 5; ++l) {
        if (l != level) {
            EXPECT_TRUE(after[l] == before[l]) << "level " << l << " changed by a pick at level " << level;
        }
    }
    EXPECT_FALSE(after[level] == before[level]) << "level " << level;
}

// Each combo and font button gets a value source that only counts its calls. The refresh must then
// leave the count at zero, so without a book the values are not even asked for.
TEST(ConsoleCombos, WithoutABookEveryControlIsOffShowsBlanksAndAsksNothing)
{
    Program program;
    VarnelConsoleFX2& console = consoleOf(program);
    int asked = 0;
    for (int c = 0; c < 14; ++c)
        for (const auto& control : console.controlArray(c)) {
            // Columns have unfilled slots, and those are null.
            if (!control)
                continue;
            if (auto* combo = dynamic_cast<FX_AbsConsoleComboBoxAction*>(control.get()))
                combo->source({ [&](int32_t) { ++asked; return StyleValuesSet(); }, {}, {} });
            if (auto* button = dynamic_cast<FX_FontNameAction*>(control.get()))
                button->source([&](int32_t) { ++asked; return StyleValuesSet(); });
        }
    program.window().updateUI();
    EXPECT_EQ(asked, 0);
    for (int c = 0; c < 14; ++c)
        for (const auto& control : console.controlArray(c)) {
            if (!control)
                continue;
            // Whatever is not a combo in these columns is a font-name button, on which the cast to
            // a button below relies.
            EXPECT_FALSE(control->fxControl()->isEnabled()) << c;
            if (auto* combo = dynamic_cast<FX_AbsComboBoxAction*>(control.get()))
                EXPECT_EQ(combo->getSelectedItem(), QStringLiteral("      ")) << c;
            else
                EXPECT_EQ(static_cast<FX_AbsButtonAction*>(control.get())->button()->text(), QStringLiteral("      "));
        }
    FX_ZoomComboAction* zoom = program.window().zoomCombo();
    ASSERT_NE(zoom, nullptr);
    EXPECT_FALSE(zoom->comboBox()->isEnabled());
    EXPECT_EQ(zoom->getSelectedItem(), QStringLiteral("      "));
    // The list keeps its entries while it is off; only the shown text is blank.
    EXPECT_EQ(zoom->getItemCount(), 11);
}

// Takes one non-colour combo after the other at the book level. Each row checks the pick against
// the model, against the combo's text and against the other levels, then undoes it, so the next
// row begins with the same file content.
TEST(ConsoleCombos, ABookLevelPickRestylesTheBookInOneUndoStep)
{
    ArrangedPage page;
    VarnelConsoleFX2& console = page.console();
    UserActions& ua = page.program.window().ua();
    const CoreBook& book = *page.program.bookPanel()->book();
    const auto top = [&] { return page.program.pack()->opMan()->topIndex(); };
    struct Row {
        int column;
        const char* entry;
        // The getter of the same property. It is called with level 1 to read the value back from
        // the model rather than from the combo.
        StyleValuesSet (UserActions::*values)(int32_t) const;
    };
    const Row rows[] = {
        { 1, "36", &UserActions::fontSizeSet },
        { 2, "1.7895", &UserActions::lineSpaceSet },
        { 3, "2.5000", &UserActions::wordSpaceSet },
        { 4, "-1.0000", &UserActions::charSpaceSet },
        { 6, "Justify", &UserActions::textAlignHorzSet },
        { 7, "Bottom", &UserActions::textAlignVertSet },
        { 8, "3.40", &UserActions::lineThicknessSet },
        { 11, "0.35", &UserActions::opacityPartSet },
        { 13, "0.95", &UserActions::opacityPageSet },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        FX_AbsConsoleComboBoxAction* combo = comboOf(console, row.column, 0);
        ASSERT_NE(combo, nullptr);
        EXPECT_TRUE(combo->comboBox()->isEnabled());
        EXPECT_NE(combo->valueTexts().first(), QStringLiteral("INHERIT")); // level 1
        const QByteArray before = page.content();
        const LevelStyles styles = stylesByLevel(book);
        // Read anew for each row, because the previous one ended with an undo.
        const int32_t steps = top();
        pickEntry(*combo, QString::fromLatin1(row.entry));
        EXPECT_EQ(top(), steps + 1);
        expectOtherLevelsKept(styles, stylesByLevel(book), 1);
        const StyleValuesSet now = (ua.*row.values)(1);
        ASSERT_EQ(now.size(), 1u);
        // Turning the stored value back into text must give the entry that was picked, so rounding
        // on either way would be seen.
        EXPECT_EQ(combo->valueToUI(*now.singleValue()), QString::fromLatin1(row.entry));
        EXPECT_EQ(combo->getSelectedItem(), QString::fromLatin1(row.entry));
        // The same entry again applies nothing.
        pickEntry(*combo, QString::fromLatin1(row.entry));
        EXPECT_EQ(top(), steps + 1);
        ua.undoAction();
        page.program.window().updateUI();
        EXPECT_EQ(page.content(), before);
    }
}

// Choosing "Color" in the list changes nothing by itself; it opens a dialog, and the step is made
// when a swatch is clicked. Afterwards the icon must carry the colour.
TEST(ConsoleCombos, ColourComboTintsItsIconAndAppliesTheSwatchOpaque)
{
    ArrangedPage page;
    VarnelConsoleFX2& console = page.console();
    auto* combo = dynamic_cast<FX_AbsColorComboAction*>(comboOf(console, 5, 0));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->valueTexts(), QStringList { QStringLiteral("Color") });
    EXPECT_EQ(combo->colorDialog(), nullptr); // built on first use
    const qsizetype steps = page.steps();
    pickEntry(*combo, QStringLiteral("Color"));
    FX_VnlColorDialog* dialog = combo->colorDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog's place follows from the console and the combo: x is 1334 + 854 = 2188, and y is
    // 480 + 30 = 510 plus 60 more, which puts it below the combo.
    EXPECT_TRUE(dialog->stage()->isVisible());
    // The console at (1334, 480), moved left onto the 2560-pixel screen; the combo at (854, 30).
    EXPECT_EQ(dialog->stage()->pos(), QPoint(2188, 570));
    EXPECT_EQ(page.steps(), steps);
    const QColor swatch = FX_VnlColorDialog::swatchColors().at(10);
    QTest::mouseClick(dialog->swatches().at(10), Qt::LeftButton);
    page.program.settle();
    EXPECT_EQ(page.steps(), steps + 1);
    const StyleValuesSet now = page.program.window().ua().fontColorSet(1);
    ASSERT_EQ(now.size(), 1u);
    const auto* color = dynamic_cast<const ObjectType*>(now.singleValue().get());
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->color(), VnlColor(swatch.red(), swatch.green(), swatch.blue(), 255));
    page.program.window().updateUI();
    EXPECT_EQ(combo->getSelectedItem(), QStringLiteral("Color"));

    // The silhouette in the colour, opaque; the transparent pixels kept.
    const QImage icon = combo->iconLabel()->pixmap().toImage();
    const QImage original = FX_Icons::instance()->entry(QStringLiteral("FontColorSolid.gif"))->imageView().toImage();
    ASSERT_EQ(icon.size(), QSize(17, 17));
    int tinted = 0;
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 17; ++x) {
            // The drawing may be smaller than 17 by 17, so its bounds are tested before the pixel
            // is read. Outside it, and where it is transparent, the icon must be fully
            // transparent.
            const bool inside = x < original.width() && y < original.height() && qAlpha(original.pixel(x, y)) != 0;
            EXPECT_EQ(icon.pixel(x, y), inside ? qRgba(swatch.red(), swatch.green(), swatch.blue(), 255) : 0u);
            tinted += inside;
        }
    // If the original had no visible pixel, the loop would pass without having checked a tint.
    EXPECT_GT(tinted, 0);
    combo->iconLabel()->pixmap().save(QStringLiteral("/tmp/combos_font_colour_icon.png"));
}

// A value that is not in the list is shown as text of the combo's own. It must be as dark as a
// real entry, which is measured first and serves as the standard.
TEST(ConsoleCombos, ATextOutsideTheListIsDrawnAsTheValueNotGreyedAsAHint)
{
    ArrangedPage page;
    FX_AbsConsoleComboBoxAction* combo = comboOf(page.console(), 1, 0);
    ASSERT_NE(combo, nullptr);
    // The darkest pixel of the text, between the frame and the arrow.
    const auto darkest = [&](const StyleValuesSet& values, const QString& shown) {
        // The values are captured by copy, because the combo keeps this source after the helper
        // has returned.
        combo->source({ [values](int32_t) { return values; }, {}, {} });
        combo->updateUI();
        EXPECT_EQ(combo->getSelectedItem(), shown);
        const QImage shot = combo->comboBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        shot.save(QDir::temp().filePath(QStringLiteral("combos_text_%1.png").arg(shown)));
        int least = 255;
        for (int y = 6; y < shot.height() - 6; ++y)
            for (int x = 4; x < shot.width() - 24; ++x)
                least = std::min(least, qGray(shot.pixel(x, y)));
        return least;
    };
    const int entry = darkest(StyleValuesSet(Double::make(12)), QStringLiteral("12"));
    EXPECT_LT(entry, 80);
    // Two different sizes in one set have no single value to show, which gives "MIX".
    StyleValuesSet two(Double::make(10));
    two.addAll(StyleValuesSet(Double::make(12)));
    // A difference of up to 10 grey levels is allowed, since different characters are smoothed
    // differently at their edges.
    EXPECT_LE(darkest(StyleValuesSet(Double::make(11.3)), QStringLiteral("11.3")), entry + 10);
    EXPECT_LE(darkest(two, QStringLiteral("MIX")), entry + 10);
}

// The template is 5 by 3, so (4, 2) is its last pixel and (5, 2) and (4, 3) lie just outside. The
// result is 17 by 17 in any case, and the alpha of 10 in the colour is replaced by 255.
TEST(ConsoleCombos, ColourTintReadsOnlyInsideTheTemplate)
{
    QImage small(5, 3, QImage::Format_ARGB32);
    small.fill(Qt::black);
    const QImage tinted = FX_AbsColorComboAction::updateIconColor(small, qRgba(255, 0, 0, 10));
    EXPECT_EQ(tinted.size(), QSize(17, 17));
    EXPECT_EQ(tinted.pixel(4, 2), qRgba(255, 0, 0, 255));
    EXPECT_EQ(tinted.pixel(5, 2), 0u);
    EXPECT_EQ(tinted.pixel(4, 3), 0u);
    EXPECT_EQ(FX_AbsColorComboAction::copyOriginalIcon(QImage()).size(), QSize(17, 17));
}

TEST(ConsoleCombos, TheZoomComboShowsAndSetsTheZoomInPercent)
{
    ArrangedPage page;
    FX_ZoomComboAction& zoom = *page.program.window().zoomCombo();
    UserActions& ua = page.program.window().ua();
    // Sets a known zoom first, so that the later pick of "100%" is a pick of the current value,
    // which must add no step.
    ua.zoomAction(1.0);
    page.program.window().updateUI();
    EXPECT_TRUE(zoom.comboBox()->isEnabled());
    // Its size where the bar has room; the default window gives it less.
    EXPECT_EQ(zoom.comboBox()->sizeHint(), QSize(120, 32));
    EXPECT_EQ(zoom.comboBox()->height(), 32);
    EXPECT_EQ(zoom.getSelectedItem(), QStringLiteral("100%"));
    const qsizetype steps = page.steps();
    pickEntry(zoom, QStringLiteral("100%"));
    EXPECT_EQ(page.steps(), steps);
    pickEntry(zoom, QStringLiteral("50%"));
    EXPECT_EQ(page.steps(), steps + 1);
    // The entry is a percentage, the stored zoom a factor: 50% is 0.5.
    EXPECT_EQ(ua.zoomSet()->singleValue()->number(), 0.5);
    // Not one of the picks: 0.8333 is 83.33 percent and is shown as a whole number.
    ua.zoomAction(0.8333);
    page.program.window().updateUI();
    EXPECT_EQ(zoom.getSelectedItem(), QStringLiteral("83%"));
}

// Records what the font-name buttons ask of the font dialog, and shows nothing.
struct FontDialogStandIn final : FontDialogI {
    int32_t level() const override { return level_; }
    void level(int32_t l) override { level_ = l; }
    void refresh() override { ++refreshes; }
    void show() override { ++shows; }
    // The level last set by a button; 0 until then, which none of the buttons uses.
    int32_t level_ = 0;
    int refreshes = 0;
    int shows = 0;
};

TEST(ConsoleCombos, AFontButtonShowsTheNameAndOpensTheFontDialogAtItsLevel)
{
    ArrangedPage page;
    auto* button = dynamic_cast<FX_FontNameAction*>(page.console().controlArray(0)[0].get());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->button()->isEnabled());
    struct Case {
        StyleValuesSet values;
        const char* text;
    };
    // Four kinds of value and their texts. The name "Mixed" stands for several fonts, the
    // undefined value for an inherited one, and an empty set gives blanks. The ampersand is
    // doubled because a button would take a single one as the mark of a shortcut key.
    const Case cases[] = { { StyleValuesSet(Text::make(QStringLiteral("Mixed"))), "MIX" },
        { StyleValuesSet(Undefined::instance()), "INHERIT" },
        { StyleValuesSet(Text::make(QStringLiteral("Tom & Jerry"))), "Tom && Jerry" }, { StyleValuesSet(), "      " } };
    for (const Case& c : cases) {
        button->source([&](int32_t) { return c.values; });
        button->updateUI();
        EXPECT_EQ(button->button()->text(), QString::fromLatin1(c.text));
    }
    FontDialogStandIn standIn;
    button->dialog(&standIn);
    QTest::mouseClick(button->button(), Qt::LeftButton);
    EXPECT_EQ(standIn.level_, 1);
    EXPECT_EQ(standIn.refreshes, 1);
    EXPECT_EQ(standIn.shows, 1);
    // The span-level button, through its entry point (no span is selected here).
    auto* span = dynamic_cast<FX_FontNameAction*>(page.console().controlArray(0)[3].get());
    ASSERT_NE(span, nullptr);
    span->dialog(&standIn);
    span->actionPerformed({});
    EXPECT_EQ(standIn.level_, 4);
    EXPECT_EQ(standIn.shows, 2);
}

TEST(ConsoleCombos, APartLevelPickRestylesTheSelectedRectangleAndKeepsTheBook)
{
    ArrangedPage page;
    // Without a selected part the controls of level 2 would be off.
    ASSERT_NE(page.band(1), nullptr);
    page.program.window().updateUI();
    UserActions& ua = page.program.window().ua();
    const auto top = [&] { return page.program.pack()->opMan()->topIndex(); };
    // Column 8, row 1 is the part row of the line thickness; row 0 would be the book's.
    FX_AbsConsoleComboBoxAction* thickness = comboOf(page.console(), 8, 1);
    ASSERT_NE(thickness, nullptr);
    ASSERT_TRUE(thickness->comboBox()->isEnabled());
    EXPECT_EQ(thickness->valueTexts().size(), 22);
    EXPECT_EQ(thickness->valueTexts().first(), QStringLiteral("INHERIT"));
    const QByteArray before = page.content();
    // The book's own thickness, kept for comparison: the pick must land on the rectangle and leave
    // this alone.
    const StyleValuesSet book = ua.lineThicknessSet(1);
    const LevelStyles styles = stylesByLevel(*page.program.bookPanel()->book());
    const int32_t steps = top();
    pickEntry(*thickness, QStringLiteral("2.00"));
    EXPECT_EQ(top(), steps + 1);
    expectOtherLevelsKept(styles, stylesByLevel(*page.program.bookPanel()->book()), 2);
    const StyleValuesSet now = ua.lineThicknessSet(2);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now.singleValue()->number(), 2.0);
    ASSERT_EQ(ua.lineThicknessSet(1).size(), book.size());
    EXPECT_EQ(ua.lineThicknessSet(1).singleValue()->number(), book.singleValue()->number());
    EXPECT_EQ(thickness->getSelectedItem(), QStringLiteral("2.00"));
    ua.undoAction();
    EXPECT_EQ(page.content(), before);
}

// Looks at the icon in a picture of the whole console, and not just at its pixmap, so that a label
// drawn in the wrong place or left unpainted is noticed.
TEST(ConsoleCombos, TheConsoleGrabShowsTheFontColourIconRedAndUntintedWhenMixed)
{
    ArrangedPage page;
    UserActions& ua = page.program.window().ua();
    // Sets the colour through the action and not through the dialog, since only the display is
    // tested here.
    ua.fontColorAction(VnlColor(255, 0, 0, 255), 1);
    page.program.window().updateUI();
    auto* combo = dynamic_cast<FX_AbsColorComboAction*>(comboOf(page.console(), 5, 0));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->getSelectedItem(), QStringLiteral("Color"));
    const QImage original = FX_Icons::instance()->entry(QStringLiteral("FontColorSolid.gif"))->imageView().toImage();
    const QPoint at = combo->iconLabel()->pos();
    const auto probe = [&](const char* file, bool red) {
        const QImage grab = page.console().stage()->grab().toImage();
        grab.save(QString::fromLatin1(file));
        // The grabbed picture is in device pixels while the label's position is in logical ones.
        // At a ratio of 2, logical pixel (10, 20) is read at (20, 40).
        const qreal dpr = grab.devicePixelRatio();
        int silhouette = 0;
        for (int y = 0; y < 17 && y < original.height(); ++y)
            for (int x = 0; x < 17 && x < original.width(); ++x) {
                const QRgb icon = original.pixel(x, y);
                // Partly transparent pixels blend with the background, so only fully opaque ones
                // have a colour that can be predicted.
                if (qAlpha(icon) != 255)
                    continue;
                const QRgb shown = grab.pixel(QPoint(at.x() + x, at.y() + y) * dpr);
                EXPECT_EQ(shown, red ? qRgb(255, 0, 0) : qRgb(qRed(icon), qGreen(icon), qBlue(icon))) << x << "," << y;
                ++silhouette;
            }
        // Makes sure that some pixels were compared at all.
        EXPECT_GT(silhouette, 0);
    };
    probe("/tmp/combos_console_red.png", true);
    // Two colours: "MIX" and the icon as drawn.
    StyleValuesSet two(std::make_shared<ObjectType>(VnlColor(255, 0, 0, 255)));
    two.addAll(StyleValuesSet(std::make_shared<ObjectType>(VnlColor(0, 0, 255, 255))));
    combo->source({ [&](int32_t) { return two; }, {}, {} });
    combo->updateUI();
    EXPECT_EQ(combo->getSelectedItem(), QStringLiteral("MIX"));
    probe("/tmp/combos_console_mix.png", false);
}

// Runs a cell through a pick, a return to "INHERIT" and two undos. Going back to "INHERIT" is a
// step of its own and not an undo of the first.
TEST(ConsoleCombos, ACellLevelPickRestylesThePickedCellAndKeepsTheBook)
{
    ArrangedPage page;
    Cell* cell = nullptr;
    for (Part* part : page.parts())
        if (auto* c = dynamic_cast<Cell*>(part))
            cell = c;
    ASSERT_NE(cell, nullptr);
    const auto r = cell->rectMidderDisp();
    // The rectangle is in display pixels, the same units as the mouse events, so its middle can be
    // clicked directly.
    const QPoint center(qRound((r->x() + r->x2()) / 2), qRound((r->y() + r->y2()) / 2));
    FX_VnlCanvas* canvas = page.program.bookPanel()->canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, center);
    page.program.settle();
    page.program.window().updateUI();
    UserActions& ua = page.program.window().ua();
    // The size combo of this level acts on a cell, so the click must have picked the cell before
    // the combo is used.
    ASSERT_TRUE(ua.atLeastOneCellSelected());
    FX_AbsConsoleComboBoxAction* size = comboOf(page.console(), 1, 1);
    ASSERT_NE(size, nullptr);
    ASSERT_TRUE(size->comboBox()->isEnabled());
    EXPECT_EQ(size->valueTexts().size(), 38);
    const QByteArray before = page.content();
    const StyleValuesSet book = ua.fontSizeSet(1);
    const LevelStyles styles = stylesByLevel(*page.program.bookPanel()->book());
    const auto top = [&] { return page.program.pack()->opMan()->topIndex(); };
    const int32_t steps = top();
    pickEntry(*size, QStringLiteral("48"));
    EXPECT_EQ(top(), steps + 1);
    expectOtherLevelsKept(styles, stylesByLevel(*page.program.bookPanel()->book()), 2);
    ASSERT_EQ(ua.fontSizeSet(2).size(), 1u);
    EXPECT_EQ(ua.fontSizeSet(2).singleValue()->number(), 48.0);
    EXPECT_EQ(ua.fontSizeSet(1).singleValue()->number(), book.singleValue()->number());
    EXPECT_EQ(size->getSelectedItem(), QStringLiteral("48"));
    // "INHERIT" puts the marker back: the cell takes the book's size again.
    pickEntry(*size, QStringLiteral("INHERIT"));
    EXPECT_EQ(top(), steps + 2);
    EXPECT_EQ(size->getSelectedItem(), QStringLiteral("INHERIT"));
    pickEntry(*size, QStringLiteral("INHERIT"));
    EXPECT_EQ(top(), steps + 2);
    // Two picks changed something and the repeated one did not, so two undos lead back to the
    // start.
    ua.undoAction();
    ua.undoAction();
    EXPECT_EQ(page.content(), before);
}

// --- every combo at its level, through the real console ---

// The sample chain's window with a rectangle beside the empty cell on the first page.
struct ComboWindow : TypingWindow {
    // The rectangle is handed over as a change to the package, so it is already part of the book
    // when the window opens.
    ComboWindow()
        : TypingWindow(sampleText(), [](CorePackage& pack) {
            pack.books().first()->pages().first()->add(RectPart::brandNew(250, 150, 350, 250));
        })
    {
    }
    // Index 2 relies on the sample page holding two children before the added rectangle; a change
    // to the sample has to be followed here. The result is dereferenced without a check.
    Part& rectangle() const { return *std::dynamic_pointer_cast<Part>(book().pages()[0]->children()->get(2)); }
    VarnelConsoleFX2& console() const { return consoleOf(program); }

    // The selection a combo of the level acts on, made with the pointer: at 1 the book's, as
    // opened; at 2 the empty cell picked (text rows) or the rectangle in a band (part rows); at 3 the caret
    // in the first paragraph; at 4 a span dragged over it; at 5 the first page by its border.
    bool select(int level, bool partRow)
    {
        // Each branch makes its selection with the pointer and then asks the program whether it
        // took, so false means that the gesture did not select what the level needs.
        switch (level) {
        case 1:
            // Level 1 makes no gesture; it only confirms that nothing has been selected since the
            // book was opened.
            return !ua().atLeastOnePartSelected() && !ua().atLeastOneParagSelected();
        case 2:
            if (partRow) {
                // A band around it, from the page's empty corner.
                const auto r = rectangle().rectMidderDisp();
                drag(QPoint(qRound(r->x()) - 6, qRound(r->y()) - 6), QPoint(qRound(r->x2()) + 6, qRound(r->y2()) + 6));
                return ua().atLeastOnePartSelected() && !ua().atLeastOneCellSelected();
            }
            click(inEmpty());
            return ua().atLeastOneCellSelected();
        case 3:
            click(at(5));
            // A caret must select its paragraph but no span, otherwise this would be the case of
            // level 4.
            return ua().atLeastOneParagSelected() && !ua().atLeastOneSpanSelected();
        case 4:
            drag(at(4), at(15));
            return ua().atLeastOneSpanSelected();
        case 5: {
            const auto page = book().pageFrameAt(0);
            const auto r = page ? page->rectMidderDisp() : nullptr;
            if (!r)
                return false;
            // Two pixels left of the page frame at half its height, so the click meets the border
            // and none of the parts.
            click(QPoint(qRound(r->x()) - 2, qRound((r->y() + r->y2()) / 2)));
            return ua().atLeastOnePageSelected();
        }
        default:
            return false;
        }
    }
    // Searches by level and not by row, because the two differ in the page section: column 12
    // holds level 5 in its second row. Gives null when the column has no such level or when the
    // control is a font button.
    FX_AbsConsoleComboBoxAction* comboAt(int column, int level) const
    {
        for (const auto& control : console().controlArray(column))
            if (control && control->level() == level)
                return dynamic_cast<FX_AbsConsoleComboBoxAction*>(control.get());
        return nullptr;
    }
    // A copy of the package as it is now, in a file of its own.
    QString savedCopy()
    {
        // Writes through a builder made for this one save, and under a new name each time. The
        // result is an empty path when saving fails, which the caller checks before opening.
        const QString to = dir.filePath(QStringLiteral("copy-%1.vnl").arg(++copies));
        PackageBuilder copier(program.pack()->builder()->package(), program.pack()->builder()->fileDesc(), false);
        return copier.saveToFileZip(FileDesc::newDesc(to)) ? to : QString();
    }
    int copies = 0;
};

struct LevelPick {
    int level;
    int column;      // of the console's columns, left to right in each section
    const char* entry; // "Color": the dialog's eleventh swatch
    bool reopen;     // also saved, reopened and read at its level
};

// Lets the test framework print a case in words when it fails.
std::ostream& operator<<(std::ostream& os, const LevelPick& p)
{
    return os << "level " << p.level << " column " << p.column << " " << p.entry;
}

class EveryCombo : public ::testing::TestWithParam<LevelPick> {};

// The common course for all picks: make the selection, pick, compare the styles, undo. Marked
// cases also save a copy while the pick is in force and read the value again after reopening it.
TEST_P(EveryCombo, APickRestylesItsOwnLevelOnlyInOneStepThatUndoes)
{
    const LevelPick& c = GetParam();
    ComboWindow w;
    ASSERT_TRUE(w.opened);
    // Columns from 8 on belong to parts and pages. At level 2 this decides between picking the
    // rectangle and picking the cell; the other levels select the same thing either way.
    const bool partRow = c.column >= 8;
    ASSERT_TRUE(w.select(c.level, partRow));
    FX_VarnelFX& window = w.program.window();
    window.updateUI();
    FX_AbsConsoleComboBoxAction* combo = w.comboAt(c.column, c.level);
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->comboBox()->isEnabled());
    const QString entry = QString::fromLatin1(c.entry);
    const bool colour = entry == QLatin1String("Color");
    if (!colour) {
        ASSERT_NE(combo->getSelectedItem(), entry); // else the pick would apply nothing
    }

    const LevelStyles before = stylesByLevel(w.book());
    const qsizetype steps = w.opMan().operations().size();
    pickEntry(*combo, entry);
    const QColor swatch = FX_VnlColorDialog::swatchColors().at(10);
    if (colour) {
        // Entries named "Color" belong to the colour combos, on which this cast relies. The list
        // pick has only opened the dialog, so the step count must not have moved yet.
        FX_VnlColorDialog* dialog = static_cast<FX_AbsColorComboAction*>(combo)->colorDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(w.opMan().operations().size(), steps);
        QTest::mouseClick(dialog->swatches().at(10), Qt::LeftButton);
        Program::settle();
    }
    EXPECT_EQ(w.opMan().operations().size(), steps + 1);
    // Reads the value at the combo's own level from the model. It is called twice, right after the
    // pick and again on the reopened file, so it must not depend on what the combo shows.
    const auto readsTheEntry = [&] {
        const StyleValuesSet now = combo->colorSet();
        ASSERT_EQ(now.size(), 1u);
        if (!colour) {
            EXPECT_EQ(combo->valueToUI(*now.singleValue()), entry);
            return;
        }
        const auto* color = dynamic_cast<const ObjectType*>(now.singleValue().get());
        ASSERT_NE(color, nullptr);
        EXPECT_EQ(color->color(), VnlColor(swatch.red(), swatch.green(), swatch.blue(), 255));
    };
    readsTheEntry();
    window.updateUI();
    EXPECT_EQ(combo->getSelectedItem(), entry);
    expectOtherLevelsKept(before, stylesByLevel(w.book()), c.level);

    // Saved before the undo, since the copy has to contain the picked value.
    const QString copy = c.reopen ? w.savedCopy() : QString();
    w.ua().undoAction();
    // Equal addresses mean that the undo brought back the former style objects and not just styles
    // that look the same.
    EXPECT_TRUE(stylesByLevel(w.book()) == before);
    if (!c.reopen)
        return;
    ASSERT_FALSE(copy.isEmpty());
    ASSERT_NE(w.ua().openFileAction(copy), nullptr);
    window.updateUI();
    Program::settle();
    // The selection belonged to the earlier book, so it is made again in the reopened one before
    // the value is read.
    ASSERT_TRUE(w.select(c.level, partRow));
    window.updateUI();
    readsTheEntry();
    EXPECT_TRUE(w.program.codes.codes().isEmpty());
}

// One pick for each combo of the console: 13 at level 1, 11 at level 2, 6 at level 3, 4 at level 4
// and 2 at level 5, 36 in all. Together with the four font buttons of column 0 these are the 40
// style controls. A combo added to the console needs a line here.
INSTANTIATE_TEST_SUITE_P(Levels, EveryCombo, ::testing::Values(
    LevelPick{ 1, 1, "36", false },
    LevelPick{ 1, 2, "1.7895", false },
    LevelPick{ 1, 3, "2.5000", false },
    LevelPick{ 1, 4, "-1.0000", false },
    LevelPick{ 1, 5, "Color", false },
    LevelPick{ 1, 6, "Justify", false },
    LevelPick{ 1, 7, "Bottom", false },
    LevelPick{ 1, 8, "3.40", false },
    LevelPick{ 1, 9, "Color", false },
    LevelPick{ 1, 10, "Color", false },
    LevelPick{ 1, 11, "0.35", false },
    LevelPick{ 1, 12, "Color", false },
    LevelPick{ 1, 13, "0.95", false },
    LevelPick{ 2, 1, "48", false },
    LevelPick{ 2, 2, "2", false },
    LevelPick{ 2, 3, "-0.2500", false },
    LevelPick{ 2, 4, "12", false },
    LevelPick{ 2, 5, "Color", false },
    LevelPick{ 2, 6, "Right", false },
    LevelPick{ 2, 7, "Center", true },
    LevelPick{ 2, 8, "2.00", true },
    LevelPick{ 2, 9, "Color", true },
    LevelPick{ 2, 10, "Color", true },
    LevelPick{ 2, 11, "0.50", true },
    LevelPick{ 3, 1, "20", false },
    LevelPick{ 3, 2, "1.7895", true },
    LevelPick{ 3, 3, "5.0000", true },
    LevelPick{ 3, 4, "0.5000", false },
    LevelPick{ 3, 5, "Color", true },
    LevelPick{ 3, 6, "Center", true },
    LevelPick{ 4, 1, "7.5", true },
    LevelPick{ 4, 3, "3.0000", false },
    LevelPick{ 4, 4, "-2", true },
    LevelPick{ 4, 5, "Color", false },
    LevelPick{ 5, 12, "Color", true },
    LevelPick{ 5, 13, "0.25", true }));

} // namespace
} // namespace varnel::testing
