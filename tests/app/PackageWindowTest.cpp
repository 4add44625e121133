/*
 * Runs a whole program window on real package files and checks that widgets, model and undo
 * history agree. A typical test starts a Program on a saved or new package, acts through tab
 * clicks, menu picks, keys or the current Tooltip, and then compares tabs, panels and books. Where
 * an action leaves posted work behind, settle has to run before the widgets are read. The
 * package's opMan shows whether an action was recorded as one step, and codes shows what was
 * logged.
 */
#include "app/AppRig.h"
#include "app/RecordedWindow.h"

#include "common/ZipFixture.h"

#include "select/Tooltip.h"
#include "tools/Tool.h"
#include "ops/OperationsManager.h"
#include "ui/CoreInputEvent.h"
#include "ui/NavigationActions.h"
#include "view/BookAdapter.h"
#include "view/Ticker.h"

#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>

namespace varnel::testing {
namespace {

// Goes from the active adapter through its tool to the current tip. Yields null without an adapter
// or when its tool is not a Tool, so callers assert on the result first.
Tooltip* currentTip(const Program& program)
{
    BookAdapter* adapter = program.window().activeAdapter();
    auto* tool = adapter ? dynamic_cast<Tool*>(adapter->tool()) : nullptr;
    return tool ? tool->current() : nullptr;
}

// --- auto-open ---

TEST(AutoOpen, ShowsABookPerTabTheFirstActiveAndATabClickIsOneUndoableStep)
{
    // The page counts differ, so a count alone tells which book is active: the 3 pages expected
    // after the click can only be Two's.
    SavedPackage file({ { "One", 2 }, { "Two", 3 }, { "Three", 1 } });
    ASSERT_TRUE(file.saved);
    Program program(autoOpening(file.path));
    FX_AppPackagePanel* pack = program.pack();
    ASSERT_NE(pack, nullptr);
    FxTabPane* tabs = pack->tabPane();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("One"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Three"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(pack->activeBookPanel(), pack->bookPanels()[0].get());
    // Opening records no step, so the single operation counted after the click is the click's own.
    EXPECT_TRUE(pack->opMan()->operations().isEmpty());
    keepGrab(program.stage(), QStringLiteral("varnel-three-books.png"));

    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(pack->activeBookPanel(), pack->bookPanels()[1].get());
    EXPECT_EQ(pack->opMan()->operations().size(), 1);
    EXPECT_EQ(program.bookPanel()->book()->pages().size(), 3);

    pack->opMan()->undo();
    EXPECT_EQ(pack->activeBookPanel(), pack->bookPanels()[0].get());
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(pack->opMan()->operations().size(), 1); // undone, still there to redo
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

TEST(AutoOpen, OpensNothingAndLogsNothingWithAnEmptyListOrAutoOpenOff)
{
    SavedPackage file({ { "One", 1 } });
    // The braced list deduces its type only if its elements share one, hence the lambda is wrapped
    // in std::function by hand. It names an existing file but does not switch auto-open on.
    for (const auto& settings : { autoOpening(QString()), std::function<void(VarnelSettings&)>([&](VarnelSettings& s) {
             s.recentFiles = QStringList{ file.path };
         }) }) {
        Program program(settings);
        EXPECT_FALSE(program.window().bookOpen());
        EXPECT_TRUE(program.codes.codes().isEmpty());
    }
}

struct UnreadableCase {
    const char* what;
    std::function<QString(const QString& folder)> make;
    // Null when nothing at all may be logged.
    const char* code;
};

class UnreadableRecentFile : public ::testing::TestWithParam<UnreadableCase> {};

// The start-up goes on with an empty window after at most one coded entry, without waiting on the
// file.
TEST_P(UnreadableRecentFile, IsAtMostOneCodedEntryAndNoPanel)
{
    const auto& c = GetParam();
    QTemporaryDir dir;
    const QString path = c.make(dir.path());
    const auto started = std::chrono::steady_clock::now();
    Program program(autoOpening(path));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << c.what;
    EXPECT_FALSE(program.window().bookOpen()) << c.what;
    // A null code becomes an empty list. Comparing whole lists also fails on a second entry, not
    // just on a wrong code.
    const QStringList expected = c.code ? QStringList{ QString::fromLatin1(c.code) } : QStringList();
    EXPECT_EQ(program.codes.codes(), expected) << c.what;
    EXPECT_EQ(program.window().centerPane(), nullptr);
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// Paths that lead to no zip end in E004, while a zip that opens but lacks the content ends in
// E011.
INSTANTIATE_TEST_SUITE_P(Files, UnreadableRecentFile, ::testing::Values(
    // The settings reader drops a recent file that no longer exists.
    UnreadableCase{ "missing", [](const QString& d) { return d + QStringLiteral("/gone.vnl"); }, nullptr },
    UnreadableCase{ "a folder", [](const QString& d) { return d; }, "E004" },
    UnreadableCase{ "a FIFO",
        [](const QString& d) {
            // A plain open of a FIFO for reading blocks until someone opens it for writing, which
            // nobody does here. Mode 0600 keeps permissions from being the reason for the refusal.
            const QString p = d + QStringLiteral("/pipe.vnl");
            ::mkfifo(QFile::encodeName(p).constData(), 0600);
            return p;
        },
        "E004" },
    UnreadableCase{ "a device", [](const QString&) { return QStringLiteral("/dev/zero"); }, "E004" },
    UnreadableCase{ "not a zip", [](const QString& d) { return writeFile(d + QStringLiteral("/text.vnl"), "just text\n"); },
        "E004" },
    UnreadableCase{ "a zip without content",
        [](const QString& d) {
            // The archive itself is valid, so the missing content is what gets reported. The copy
            // puts it under a .vnl name in the case's folder.
            ZipFixture zip({ { QStringLiteral("other.txt"), QByteArray("x") } });
            QFile::copy(zip.path(), d + QStringLiteral("/empty.vnl"));
            return d + QStringLiteral("/empty.vnl");
        },
        "E011" }));

TEST(BookPanels, AnAddedBookGetsARealPanelInASecondTabAndUndoGoesBackToTheBareBook)
{
    Program program;
    program.window().ua().newPackageAction();
    FX_AppPackagePanel* pack = program.pack();
    ASSERT_NE(pack, nullptr);
    Tooltip* tip = currentTip(program);
    ASSERT_NE(tip, nullptr);
    tip->addBookAction();
    program.settle(); // the posted repaint of the new tab
    ASSERT_EQ(pack->bookPanels().size(), 2);
    EXPECT_EQ(pack->tabPane()->count(), 2);
    EXPECT_TRUE(pack->tabPane()->tabBar()->isVisible());
    FX_AppBookPanel* added = program.bookPanel();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(pack->tabPane()->currentWidget(), added->fxNode());
    EXPECT_GT(added->canvas()->width(), 100);
    const QImage shot = keepGrab(program.stage(), QStringLiteral("varnel-added-book.png"));
    // The grab covers the whole stage, so the canvas centre is mapped to stage coordinates before
    // its pixel is read.
    const QPoint centre = added->canvas()->mapTo(&program.stage(), added->canvas()->rect().center());
    EXPECT_EQ(shot.pixel(centre), qRgb(255, 255, 255)); // its page painted

    pack->opMan()->undo();
    EXPECT_EQ(pack->bookPanels().size(), 1);
    EXPECT_EQ(pack->tabPane()->count(), 1);
    EXPECT_FALSE(pack->tabPane()->tabBar()->isVisible());
}

// Each tab shows the package's book of the same index; the books' page counts, tab by tab.
std::vector<qsizetype> tabsInPackageOrder(const FX_AppPackagePanel& pack)
{
    // Non-fatal checks only: gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    const auto books = pack.builder()->package()->books();
    EXPECT_EQ(pack.tabPane()->count(), books.size());
    EXPECT_EQ(pack.bookPanels().size(), books.size());
    std::vector<qsizetype> pages;
    for (int i = 0; i < books.size(); ++i) {
        const auto* panel = dynamic_cast<const FX_AppBookPanel*>(pack.bookPanels()[i].get());
        // Compares by pointer, so books of equal page count cannot pass for one another. A panel
        // of another class gives null and fails too.
        EXPECT_EQ(panel ? panel->book() : nullptr, books[i].get()) << "panel " << i;
        EXPECT_EQ(panel ? panel->fxNode() : nullptr, pack.tabPane()->widget(i)) << "tab " << i;
        pages.push_back(books[i]->pages().size());
    }
    return pages;
}

// Picks a menu item, then checks the tabs' books, page counts tab by tab.
auto menuStepThenTabs(Program& program, const FX_AppPackagePanel& pack)
{
    // The returned lambda holds references to the program and the package panel, so it must not be
    // called once that package is closed. A failed ASSERT inside ends only this step, and the test
    // goes on with the next one.
    return [&program, &pack](const char* menu, const char* item, const std::vector<qsizetype>& expected) {
        SCOPED_TRACE(item);
        program.window().updateUI();
        ASSERT_TRUE(pickMenuItem(program, QLatin1String(menu), QLatin1String(item))) << item;
        program.settle();
        EXPECT_EQ(tabsInPackageOrder(pack), expected);
    };
}

// A new, pasted or restored book sits in the package where its tab sits, through undo and redo,
// so the tabs come back in the order they were saved in.
TEST(BookTabs, KeepThePackagesOrderThroughPasteAddDeleteUndoRedoAndAReopen)
{
    // Page counts stand in for names in the lists: A has 3 pages, the copy gets a fourth so that
    // it differs from A, and a new book has 1. Thus { 1, 4, 3 } reads new book, copy, A.
    SavedPackage file({ { "A", 3 } });
    ASSERT_TRUE(file.saved);
    Program program(autoOpening(file.path));
    FX_AppPackagePanel* pack = program.pack();
    ASSERT_NE(pack, nullptr);
    using Pages = std::vector<qsizetype>;
    const auto step = menuStepThenTabs(program, *pack);
    step("Book", "Copy Book", { 3 });
    step("Book", "Paste Book", { 3, 3 }); // the copy's tab takes the active tab's place
    step("Operation", "Undo", { 3 });
    step("Operation", "Redo", { 3, 3 });
    step("Page", "Add Page", { 4, 3 }); // on the copy, active
    // A new book, like a pasted one, goes in at the active tab's place and becomes active, so the
    // next Delete Book removes it and not the copy.
    step("Book", "Add Book", { 1, 4, 3 });
    step("Book", "Delete Book", { 4, 3 });
    step("Operation", "Undo", { 1, 4, 3 });
    step("Operation", "Redo", { 4, 3 });
    step("Operation", "Undo", { 1, 4, 3 });
    // The last tab, A, deleted and put back.
    QTabBar* bar = pack->tabPane()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    ASSERT_EQ(pack->tabPane()->currentIndex(), 2);
    step("Book", "Delete Book", { 1, 4 });
    step("Operation", "Undo", { 1, 4, 3 });
    // Rolls back past the paste to the package as it was opened: A alone, with 3 pages.
    step("Operation", "Macro Undo", { 3 });
    step("Operation", "Macro Redo", { 1, 4 }); // A's deletion is redone too
    step("Operation", "Undo", { 1, 4, 3 });
    keepGrab(program.stage(), QStringLiteral("varnel-book-order.png"));

    step("File", "Save", { 1, 4, 3 });
    program.window().updateUI();
    // Close is picked without step, whose lambda would go on to read the panel that closing takes
    // away.
    ASSERT_TRUE(pickMenuItem(program, QStringLiteral("File"), QStringLiteral("Close")));
    program.settle();
    ASSERT_EQ(program.pack(), nullptr);
    program.window().ua().openFileAction(file.path);
    program.settle();
    FX_AppPackagePanel* reopened = program.pack();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(tabsInPackageOrder(*reopened), (Pages { 1, 4, 3 }));
    EXPECT_TRUE(program.codes.codes().isEmpty()) << program.codes.codes().join(' ').toStdString();
}

// Undoing a new book takes away the book panel whose tool runs Macro Undo; the rest of the package's
// steps are still undone by the same press, and Macro Redo brings them all back.
TEST(BookTabs, MacroUndoFromANewBooksTabUndoesThePackagesEveryStep)
{
    SavedPackage file({ { "A", 3 } });
    ASSERT_TRUE(file.saved);
    Program program(autoOpening(file.path));
    FX_AppPackagePanel* pack = program.pack();
    ASSERT_NE(pack, nullptr);
    const auto step = menuStepThenTabs(program, *pack);
    step("Page", "Add Page", { 4 });
    step("Book", "Add Book", { 1, 4 }); // the new book's tab is the active one
    step("Operation", "Macro Undo", { 3 });
    // topIndex is the place of the last step in force, -1 when none is. After Macro Redo it equals
    // topMost, so no recorded step is left undone.
    EXPECT_EQ(pack->opMan()->topIndex(), -1);
    step("Operation", "Macro Redo", { 1, 4 });
    EXPECT_EQ(pack->opMan()->topIndex(), pack->opMan()->topMost());
}

// --- book names in tabs ---

TEST(BookTabs, ShowAHostileNameOnOneElidedLineOfAtMostTheTabWidth)
{
    // The part before the x's is 12 characters long, line feed and tab counted as one each: 12 +
    // 32755 = 32767.
    const QString name = QStringLiteral("Tom\n& Jerry\t") + QString(32767 - 12, QLatin1Char('x'));
    ASSERT_EQ(name.size(), 32767);
    SavedPackage file({ { name, 1 }, { QStringLiteral("Short"), 1 } });
    Program program(autoOpening(file.path));
    FX_AppPackagePanel* pack = program.pack();
    ASSERT_NE(pack, nullptr);
    QTabBar* bar = pack->tabPane()->tabBar();
    // Derived from the name piece by piece: line feed to blank, one ampersand to two, tab to
    // blank. The book's own name stays untouched, as checked below.
    EXPECT_TRUE(bar->tabText(0).startsWith(QStringLiteral("Tom && Jerry ")));
    EXPECT_FALSE(bar->tabText(0).contains(QLatin1Char('\n')));
    EXPECT_LE(bar->tabRect(0).width(), FxTabPane::maxTabWidth);
    EXPECT_EQ(bar->tabRect(0).height(), bar->tabRect(1).height()); // one line, as the short name
    EXPECT_EQ(pack->bookPanels()[0]->book()->name(), name);
    keepGrab(program.stage(), QStringLiteral("varnel-hostile-tab.png"));

    program.bookPanel()->book()->name(QStringLiteral("Renamed"));
    program.window().updateUI();
    EXPECT_EQ(bar->tabText(0), QStringLiteral("Renamed"));
}

TEST(BookTabs, TextTurnsControlsIntoBlanksAndDoublesAmpersands)
{
    // Replacement is per character: carriage return and line feed give two blanks, not one.
    EXPECT_EQ(tabTextFor(QStringLiteral("a\r\nb")), QStringLiteral("a  b"));
    // Delete (0x7f) and the Unicode line separator (U+2028) become blanks too. The ampersand is
    // doubled because Qt reads a single one in tab text as the mark of a shortcut letter.
    EXPECT_EQ(tabTextFor(QStringLiteral("R&D\x7f") + QChar(0x2028)), QStringLiteral("R&&D  "));
    EXPECT_EQ(tabTextFor(QString()), QString());
}

// --- the bars ---

TEST(ScrollBars, AreEnabledPastTheCanvasAndFollowARefit)
{
    Program program;
    program.window().ua().newPackageAction();
    FX_AppBookPanel* panel = program.bookPanel();
    ASSERT_NE(panel, nullptr);
    Tooltip* tip = currentTip(program);
    ASSERT_NE(tip, nullptr);
    for (int i = 0; i < 4; ++i)
        tip->zoomInAction();
    EXPECT_TRUE(panel->xBar()->isEnabled());
    EXPECT_TRUE(panel->yBar()->isEnabled());
    EXPECT_EQ(panel->xBar()->pageStep(), panel->canvas()->width());
    EXPECT_EQ(panel->yBar()->pageStep(), panel->canvas()->height());
    keepGrab(program.stage(), QStringLiteral("varnel-zoomed.png"));

    const int before = panel->canvas()->width();
    program.stage().resize(program.stage().width() - 200, program.stage().height() - 100);
    program.settle();
    // The canvas has to lose the full 200 pixels, else the checks below could pass on values from
    // before the resize.
    ASSERT_EQ(panel->canvas()->width(), before - 200);
    EXPECT_EQ(panel->xBar()->pageStep(), panel->canvas()->width());
    EXPECT_EQ(panel->yBar()->pageStep(), panel->canvas()->height());
    // The greatest offset brings the content's right edge to the canvas's right edge: content 1500
    // wide on a canvas of 900 gives 600.
    EXPECT_EQ(panel->xBar()->maximum(), panel->activeAdapter()->contentWidth() - panel->canvas()->width());
}

// --- keys ---

TEST(Keys, EveryKeyOfTheWindowReachesTheTipOnceAndTabMovesNoFocus)
{
    RecordedWindow recorded;
    Program& program = recorded.program;
    FX_VnlCanvas* canvas = recorded.canvas();
    // Qt reports a focus widget only while a window is active, so activation comes before setFocus
    // and the focus checks.
    program.stage().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&program.stage()));
    canvas->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), canvas);
    QTest::keyClick(canvas, Qt::Key_Tab);
    QTest::sendKeyEvent(QTest::Click, canvas, Qt::Key_A, QStringLiteral("a"), Qt::NoModifier);
    QTest::keyClick(program.bookPanel()->xBar(), Qt::Key_Right);
    // A press held down: its repeats are presses of the same code.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(canvas, &repeat);
    // The notes are gathered by name, not by arrival across names. Tab gives 0 -1, and the letter
    // gives 97, the character, with 65, the key. The two rightKey notes are the scroll bar's press
    // and the repeat.
    EXPECT_EQ(recorded.notes(QStringLiteral("keyPressed")) + recorded.notes(QStringLiteral("rightKey")),
        (QStringList{ "keyPressed 0 -1", "keyPressed 97 65", "rightKey 39", "rightKey 39" }));
    EXPECT_EQ(QApplication::focusWidget(), canvas);
}

// --- teardown ---

TEST(Teardown, RunsNothingThatWasStillQueued)
{
    auto program = std::make_unique<Program>();
    program->window().ua().newPackageAction();
    program->settle();
    program->pack()->forcePaintTab();
    Ticker* ticker = program->window().ticker();
    ASSERT_NE(ticker, nullptr);
    // Waits at most 200 × 5 ms, one second. Sleeping instead of processing events keeps a pending
    // tick undelivered, so it is still queued when the program is destroyed.
    for (int i = 0; i < 200 && !ticker->tickPending(); ++i)
        QThread::msleep(5);
    EXPECT_TRUE(ticker->tickPending());
    program.reset();
    // Under the sanitizers a task that ran on what the teardown freed would fail here.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

} // namespace
} // namespace varnel::testing
