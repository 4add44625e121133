/*
 * Checks the tab-separated list of on-screen rectangles that the program keeps in the file named
 * by an environment variable. GeometryWindow sets the variable, starts a Program and opens a new
 * package; the tests then poll the file through waitForLine and compare its rectangles with those
 * of the live widgets. The file is read afresh on each poll, since the program writes it in its
 * own time, so an early read may find nothing and is tried again. Other cases leave the variable
 * unset or point it into a folder that does not exist.
 */
#include "app/AppRig.h"

#include "commands/ExitCommands.h"
#include "console/VarnelConsoleFX2.h"
#include "controls/FX_AbsAction.h"
#include "controls/FX_AppToolBar.h"
#include "files/FX_FileChooserDialog.h"
#include "window/GeometryFile.h"

#include "file/FileManager.h"
#include "ui/UserActions.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace varnel::testing {
namespace {

// The variable set for the life of the guard (unset when empty), then put back.
class GeometryVariable final {
public:
    // The old value is read in the initializers, before the body overwrites it.
    explicit GeometryVariable(const QString& path)
        : previous_(qgetenv(GeometryFile::variable))
        , wasSet_(qEnvironmentVariableIsSet(GeometryFile::variable))
    {
        if (path.isEmpty())
            qunsetenv(GeometryFile::variable);
        else
            qputenv(GeometryFile::variable, path.toLocal8Bit());
    }
    ~GeometryVariable()
    {
        if (wasSet_)
            qputenv(GeometryFile::variable, previous_);
        else
            qunsetenv(GeometryFile::variable);
    }
    // A copy would put the variable back a second time, at the end of a different life.
    GeometryVariable(const GeometryVariable&) = delete;
    GeometryVariable& operator=(const GeometryVariable&) = delete;

private:
    QByteArray previous_;
    // Kept apart from previous_, because qgetenv returns an empty array both for an unset variable
    // and for one set to nothing.
    bool wasSet_;
};

// One line of seven tab-separated fields: name, code, level, x, y, width and height.
struct FileLine {
    QString name;
    int code = 0;
    int level = 0;
    QRect rect;
};

// The file's lines; none when it cannot be read.
QList<FileLine> readLines(const QString& path)
{
    QFile file(path);
    QList<FileLine> out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    // Skipping empty parts drops the piece after the final newline, which would otherwise fail the
    // field count.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // One line without exactly seven fields voids the whole read, so a poll never works on
        // part of a list.
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() != 7)
            return {};
        out.append({ f[0], f[1].toInt(), f[2].toInt(), QRect(f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt()) });
    }
    return out;
}

// The last line of that name and level; none without one.
std::optional<FileLine> lineNamed(const QList<FileLine>& lines, const QString& name, int level = 0)
{
    // Searched from the end, so of several lines with the same name and level the last one wins.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->name == name && it->level == level)
            return *it;
    return std::nullopt;
}

// Waits until the file holds a line of that name.
std::optional<FileLine> waitForLine(const QString& path, const QString& name, int level = 0)
{
    std::optional<FileLine> found;
    // The predicate assigns found, so the line that ended the wait is the one returned, without a
    // second read. qWaitFor runs the event loop between polls, which lets the program write; it
    // gives up after 5000 ms.
    if (!QTest::qWaitFor([&] { return (found = lineNamed(readLines(path), name, level)).has_value(); }, 5000))
        return std::nullopt;
    return found;
}

// The control of the action of that name and level anywhere under the composite.
QWidget* controlNamed(const AbsAppComposite& in, const QString& name, int level)
{
    // Depth first: a composite's own subtree is searched before its next sibling.
    for (const auto& child : in.children()) {
        if (auto* action = dynamic_cast<FX_AbsAction*>(child.get());
            action && action->name() == name && action->level() == level)
            return action->fxNode();
        if (auto* composite = dynamic_cast<AbsAppComposite*>(child.get()))
            if (QWidget* w = controlNamed(*composite, name, level))
                return w;
    }
    return nullptr;
}

// Matches the file's rectangles: the widget's own origin in screen coordinates, with its size.
QRect globalRect(const QWidget& w)
{
    return QRect(w.mapToGlobal(QPoint(0, 0)), w.size());
}

// The program with the variable naming a file in a folder of its own, a new package open.
struct GeometryWindow {
    explicit GeometryWindow(const QString& file = {})
        : path(file.isEmpty() ? dir.filePath(QStringLiteral("geometry.txt")) : file)
        , variable(path)
    {
        program.window().ua().newPackageAction();
        program.window().updateUI();
    }
    // The order of these members matters: path is built from dir, variable needs path, and program
    // has to start with the variable set. Destruction runs backwards, so the program ends before
    // the variable is put back and the folder removed.
    QTemporaryDir dir;
    QString path;
    GeometryVariable variable;
    Program program;
};

// The widget is given as a function because the table is looked up against the running program,
// after the line has appeared.
struct ShownCase {
    const char* name;
    int level;
    std::function<QWidget*(const Program&)> widget;
};

TEST(GeometryFile, ListsTheShownControlsAtTheirScreenRectangles)
{
    GeometryWindow w;
    ASSERT_NE(w.program.bookPanel(), nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const ShownCase cases[] = {
        { "Text Tool", 0, [](const Program& p) { return controlNamed(*p.window().leftBar(), QStringLiteral("Text Tool"), 0); } },
        { "Font Size Combo", 4,
            [](const Program& p) { return controlNamed(*p.window().varnelConsole(), QStringLiteral("Font Size Combo"), 4); } },
        { "Canvas", 0, [](const Program& p) { return static_cast<QWidget*>(p.bookPanel()->canvas()); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto line = waitForLine(w.path, QString::fromLatin1(c.name), c.level);
        ASSERT_TRUE(line.has_value());
        const QWidget* widget = c.widget(w.program);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(line->rect, globalRect(*widget));
        EXPECT_FALSE(line->rect.isEmpty());
        EXPECT_TRUE(screen.contains(line->rect));
    }
    // The first page lies inside the canvas, where the view shows it.
    const auto page = waitForLine(w.path, QStringLiteral("Page 1"));
    ASSERT_TRUE(page.has_value());
    // Overlap is enough, as a page need not fit the canvas whole.
    EXPECT_TRUE(globalRect(*w.program.bookPanel()->canvas()).intersects(page->rect));
    EXPECT_FALSE(page->rect.isEmpty());
    EXPECT_EQ(lineNamed(readLines(w.path), QStringLiteral("Text Tool"))->code, 72);
}

TEST(GeometryFile, ListsAnOpenMenusItemsAndDropsThemWhenItCloses)
{
    GeometryWindow w;
    QMenu* file = w.program.window().menu(QStringLiteral("File"));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(waitForLine(w.path, QStringLiteral("File")).has_value());
    // The File line is already there, so a missing Exit means that a closed menu's items are left
    // out.
    EXPECT_FALSE(lineNamed(readLines(w.path), QStringLiteral("Exit")).has_value());

    file->popup(globalRect(*w.program.window().menuBar()).bottomLeft());
    const auto exit = waitForLine(w.path, QStringLiteral("Exit"));
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->code, 18);
    QAction* exitItem = w.program.window().exitAction()->menuItem();
    // actionGeometry is relative to the menu, so its corner is mapped to the screen before
    // comparing.
    EXPECT_EQ(exit->rect, QRect(file->mapToGlobal(file->actionGeometry(exitItem).topLeft()), file->actionGeometry(exitItem).size()));

    file->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lineNamed(readLines(w.path), QStringLiteral("Exit")).has_value(); }, 5000));
}

TEST(GeometryFile, ListsTheChoosersControlsAndRowsWhileItShows)
{
    GeometryWindow w;
    // Made before the chooser shows, so that its list has a folder with a known name.
    QDir(w.program.home.path()).mkpath(QStringLiteral("varnel/vnl/scratch"));
    FX_VarnelFX& window = w.program.window();
    ASSERT_NE(window.files(), nullptr);
    window.files()->show();
    auto& chooser = dynamic_cast<FX_FileChooserDialog&>(window.files()->dialog());
    const auto ok = waitForLine(w.path, QStringLiteral("OK"));
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->code, 603);
    EXPECT_EQ(ok->rect, globalRect(*chooser.okay().button()));
    // A folder of the file list is a row, where the list shows it.
    const auto row = lineNamed(readLines(w.path), QStringLiteral("scratch"));
    ASSERT_TRUE(row.has_value());
    QListWidget* list = chooser.fileList().listView();
    const QRect shown = list->visualItemRect(list->findItems(QStringLiteral("scratch"), Qt::MatchExactly).value(0));
    // visualItemRect is relative to the list's viewport, not to the list widget, hence the mapping
    // through the viewport.
    EXPECT_EQ(row->rect, QRect(list->viewport()->mapToGlobal(shown.topLeft()), shown.size()));

    window.files()->setDialogVisible(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lineNamed(readLines(w.path), QStringLiteral("OK")).has_value(); }, 5000));
}

TEST(GeometryFile, IsNotKeptWithoutTheVariable)
{
    // An empty path makes the guard unset the variable, so a value from the surrounding
    // environment cannot reach this test.
    GeometryVariable unset{ QString() };
    Program program;
    EXPECT_EQ(program.window().geometryFile(), nullptr);
}

TEST(GeometryFile, AnUnwritableFolderIsLoggedOnceAndTheProgramGoesOn)
{
    QTemporaryDir dir;
    // QFile creates no missing parent folders, so opening this path for writing fails.
    GeometryWindow w(dir.filePath(QStringLiteral("missing/folder/geometry.txt")));
    ASSERT_NE(w.program.window().geometryFile(), nullptr);
    EXPECT_FALSE(w.program.window().geometryFile()->write());
    EXPECT_FALSE(w.program.window().geometryFile()->write());
    w.program.window().updateUI();
    Program::settle();
    // Two direct writes failed and the window was refreshed since, yet the code is logged a single
    // time.
    EXPECT_EQ(w.program.codes.codes().count(QStringLiteral("E123")), 1);
    EXPECT_NE(w.program.bookPanel(), nullptr);
    EXPECT_FALSE(QFile::exists(w.path));
}

} // namespace
} // namespace varnel::testing
