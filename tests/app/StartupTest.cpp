/*
 * Checks that the application starts, restores its window, fills its log and shows a new package
 * as laid out. A table tests the rule for stored window places without opening a window; the other
 * tests run a whole Program in a home of its own and look at its widgets, settings, log and
 * threads. A Program's scope is its running time, so the inner braces decide when the effects of
 * its teardown can be checked.
 */
#include "app/AppRig.h"

#include "controls/StoredGeometry.h"

#include "base/Loggers.h"
#include "doc/CorePage.h"
#include "ops/OperationsManager.h"
#include "ui/NavigationActions.h"
#include "view/Ticker.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTabBar>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace varnel::testing {
namespace {

// Linux lists the threads of a process under /proc/self/task, with the name in each one's comm
// file. A thread that ends between the listing and the opening is simply left out. The name ends
// in a line break, hence the trimming.
QStringList threadNames()
{
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll()).trimmed();
    }
    return names;
}

// One channel stands for all three once they are equal. A coloured pixel is reported with its
// place, and its red value is returned all the same.
int grey(const QImage& image, QPoint at)
{
    const QRgb p = image.pixel(at);
    EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << at.x() << "," << at.y();
    return qRed(p);
}

// --- the stored geometry ---

struct GeometryCase {
    const char* what;
    // The stored values are those of the window with its frame, as doubles so that the table can
    // hold fractions, NaN and infinity.
    double x, y, w, h;
    // An empty {} gives an invalid QSize, which stands for no minimum.
    QSize minimum;
    QPoint position;
    QSize client;
};

class StoredGeometryRule : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(StoredGeometryRule, TakesEachUnusableValueItsDefaultAndKeepsTheWindowOnAScreen)
{
    const auto& c = GetParam();
    // The defaults are a corner at (150, 150) and an outer size of 1200 by 1000, on one screen of
    // 2560 by 1600. The expected client sizes are the outer ones less 16 and 39: 1200 by 1000
    // gives 1184 by 961.
    const StoredPlacement p = placeStoredWindow(c.x, c.y, c.w, c.h, QRect(150, 150, 1200, 1000), StoredSize::outer,
        c.minimum, { QRect(0, 0, 2560, 1600) });
    EXPECT_EQ(p.position, c.position) << c.what;
    EXPECT_EQ(p.size, c.client) << c.what;
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Values are judged one by one: x = -20 falls back to 150 while y = 300 stays. A window past an
// edge is moved just far enough: 2560 - 400 = 2160 across, 1600 - 800 = 800 down. Oversized values
// shrink to the screen, and a fraction is cut, 1300.9 to 1300.
INSTANTIATE_TEST_SUITE_P(Table, StoredGeometryRule, ::testing::Values(
    GeometryCase{ "no file", 0, 0, 0, 0, {}, { 150, 150 }, { 1184, 961 } },
    GeometryCase{ "left of the primary screen", -20, 300, 1200, 1000, {}, { 150, 300 }, { 1184, 961 } },
    GeometryCase{ "a fraction", 100, 50, 1300.9, 1000, {}, { 100, 50 }, { 1284, 961 } },
    GeometryCase{ "not numbers", nan, 80, nan, inf, {}, { 150, 80 }, { 1184, 961 } },
    GeometryCase{ "far too far", 1e300, 1e300, 1e300, 1e300, {}, { 0, 0 }, { 2544, 1561 } },
    GeometryCase{ "narrower than the frame", 100, 50, 10, 30, { 120, 80 }, { 100, 50 }, { 120, 80 } },
    GeometryCase{ "on no screen: moved left onto it", 3000, 50, 400, 300, {}, { 2160, 50 }, { 384, 261 } },
    GeometryCase{ "past the lower edge: moved up", 300, 1500, 1000, 800, {}, { 300, 800 }, { 984, 761 } }));

TEST(Startup, ComesBackAtTheGeometryItWasClosedAt)
{
    // Shared by both programs, so that the second start reads the settings the first one stored.
    auto home = std::make_shared<FreshHome>();
    {
        Program first(home, [](VarnelSettings& s) {
            s.mainWindowX = 100;
            s.mainWindowY = 50;
            s.mainWindowWidth = 1000;
            s.mainWindowHeight = 800;
        });
        EXPECT_EQ(first.stage().pos(), QPoint(100, 50));
        // 1000 less 16 and 800 less 39, the frame's share.
        EXPECT_EQ(first.stage().size(), QSize(984, 761));
        first.stage().close(); // the close box: the exit, which stores the geometry
        EXPECT_FALSE(first.stage().isVisible());
        EXPECT_FALSE(first.window().ticker()->running());
        // The size is stored with the frame again. Storing the client size would shrink the window
        // at each start.
        const auto stored = home->readSettings();
        EXPECT_EQ(stored->mainWindowX, 100);
        EXPECT_EQ(stored->mainWindowY, 50);
        EXPECT_EQ(stored->mainWindowWidth, 1000);
        EXPECT_EQ(stored->mainWindowHeight, 800);
    }
    Program again(home, {});
    EXPECT_EQ(again.stage().pos(), QPoint(100, 50));
    EXPECT_EQ(again.stage().size(), QSize(984, 761));
}

TEST(Startup, BuildsTheFoldersLogsTheResourcesAndRunsTheTickerUntilTeardown)
{
    {
        Program program([](VarnelSettings&) {});
        const QString app = VnlFileSystem::appDir();
        for (const char* folder : { "vnl", "fonts", "exports" })
            EXPECT_TRUE(QFileInfo(app + QLatin1Char('/') + QLatin1String(folder)).isDir()) << folder;
        QFile log(VnlFileSystem::logFile());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const auto resources = VnlFileSystem::resourcesDir();
        ASSERT_TRUE(resources);
        EXPECT_TRUE(log.readAll().contains(("_ResourcesDir " + *resources).toUtf8()));
        // The thread names itself once it runs.
        for (int i = 0; i < 100 && !threadNames().contains(QStringLiteral("Blinker")); ++i)
            QThread::msleep(10);
        // The loop above gives the thread up to 100 times 10 ms, about a second, to take its name.
        EXPECT_TRUE(threadNames().contains(QStringLiteral("Blinker")));

        EXPECT_TRUE(program.stage().isVisible());
        EXPECT_EQ(program.stage().windowTitle(), QStringLiteral("Varneldoc Rezidevuv"));
        EXPECT_FALSE(program.window().bookOpen());
        EXPECT_EQ(program.window().centerPane(), nullptr);
        EXPECT_TRUE(program.codes.codes().isEmpty());
    }
    // Checked without waiting, so the teardown must have ended the thread before it returns.
    EXPECT_FALSE(threadNames().contains(QStringLiteral("Blinker")));
}

TEST(Startup, AFirstStartInAnEmptyHomeKeepsItsStartUpLinesInTheLog)
{
    auto home = std::make_shared<FreshHome>();
    // With no folder there yet, the first lines have no place to be written when the start begins;
    // the test proves they still reach the log.
    ASSERT_FALSE(QFileInfo::exists(VnlFileSystem::appDir()));
    Program program(home, {});
    ASSERT_TRUE(program.stage().isVisible());
    QFile log(VnlFileSystem::logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Lines end in CR LF, so splitting at the line feed leaves the "\r" that the next comparison
    // expects.
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_GE(lines.size(), 5);
    // The very first lines of the start, in their order.
    EXPECT_EQ(lines[0], "_ResourcesDir " + VnlFileSystem::resourcesDir().value_or(QString()).toUtf8() + "\r");
    for (int i = 0; i < 4; ++i) {
        const char* key[] = { "os.name", "os.arch", "osVersion", "user.dir" };
        EXPECT_TRUE(lines[1 + i].startsWith(QByteArray("QSysInfo(\"") + key[i] + "\") ")) << lines[1 + i].toStdString();
    }
}

// Counts the resizes that reach any canvas.
class CanvasResizes final : public QObject {
public:
    // A filter on the application object sees the events of all widgets, so it also catches a
    // canvas that does not exist yet.
    CanvasResizes() { QCoreApplication::instance()->installEventFilter(this); }
    ~CanvasResizes() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && dynamic_cast<FX_VnlCanvas*>(watched))
            ++count;
        // False lets the event go on to its widget; the filter just counts.
        return false;
    }
};

TEST(Startup, ShowsANewPackageAsABareBookOfOnePageAndSavesIt)
{
    Program program;
    {
        // Its canvas is sized once, at its place: a resize fits the view and refreshes the window.
        CanvasResizes resizes;
        program.window().ua().newPackageAction();
        program.settle();
        // The counter ends with this block, so later resizes do not matter.
        EXPECT_EQ(resizes.count, 1);
    }
    FX_AppBookPanel* panel = program.bookPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(program.window().centerPane(), program.pack()->tabPane());
    EXPECT_FALSE(program.pack()->tabPane()->tabBar()->isVisible());
    EXPECT_FALSE(panel->xBar()->isEnabled());
    EXPECT_FALSE(panel->yBar()->isEnabled());
    // The boundaries read the widgets: the book panel and the root panel the book area's size.
    const QWidget* area = program.window().bookArea();
    // With a single book the tab bar is hidden and the panel fills the whole area.
    EXPECT_EQ(panel->x2(), area->width());
    EXPECT_EQ(panel->y2(), area->height());
    EXPECT_EQ(program.root().boundary()->w(), area->width());
    EXPECT_EQ(program.pack()->boundary()->h(), program.pack()->tabPane()->height());
    // The canvas and the vertical scroll bar share the width with no gap between them.
    EXPECT_EQ(panel->bookCanvas_w() + panel->yBar()->width(), area->width());
    const auto fields = program.window().fieldsForRecordedTests();
    ASSERT_EQ(fields.size(), 10);
    EXPECT_EQ(fields[0], qMakePair(QStringLiteral("CW"), panel->bookCanvas_w()));
    EXPECT_EQ(fields[3], qMakePair(QStringLiteral("tab_H"), double(area->height()))); // one book: the panel's
    EXPECT_EQ(fields[9], qMakePair(QStringLiteral("yBar_H"), double(panel->yBar()->height())));
    EXPECT_EQ(program.window().windowGeometry().w, program.stage().frameGeometry().width());

    const QImage shot = keepGrab(program.stage(), QStringLiteral("varnel-new-package.png"));
    // The picture is of the whole stage, so a point in a widget has to be moved into the stage's
    // coordinates first.
    const auto at = [&](const QWidget* w, QPoint p) { return w->mapTo(&program.stage(), p); };
    FX_VnlCanvas* canvas = panel->canvas();
    ASSERT_GT(canvas->width(), 100);
    EXPECT_EQ(grey(shot, at(canvas, canvas->rect().center())), 255); // the page
    EXPECT_EQ(grey(shot, at(canvas, QPoint(3, canvas->height() / 2))), 210); // beside it
    // The middle of the vertical bar's width and of the horizontal bar's height: the corner where
    // the two bars meet and neither reaches.
    const QPoint corner(panel->yBar()->x() + panel->yBar()->width() / 2, panel->xBar()->y() + panel->xBar()->height() / 2);
    EXPECT_EQ(grey(shot, at(panel->fxNode(), corner)), 204);

    const QString file = QDir(program.home.path()).filePath(QStringLiteral("saved.vnl"));
    ASSERT_TRUE(program.pack()->builder()->saveToFileZip(FileDesc::newDesc(file)));
    program.window().ua().openFileAction(file);
    // The opened file joins the unsaved new package, and pack() gives the opened one from here on.
    ASSERT_EQ(program.root().count(), 2);
    FX_AppPackagePanel* reopened = program.pack();
    ASSERT_EQ(reopened->pack()->books().size(), 1);
    EXPECT_EQ(reopened->pack()->books().first()->pages().size(), 1);
    EXPECT_EQ(reopened->bookPanels().size(), 1);
    // A package read from a file starts with nothing to undo.
    EXPECT_TRUE(reopened->opMan()->operations().isEmpty());
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

} // namespace
} // namespace varnel::testing
