/*
 * Drives the file chooser through real packages in a temporary folder and judges the result by
 * what is left on disk, the program's modified state and the codes it logged. The fixture writes
 * its packages first, then a program starts with settings that point the chooser at that folder,
 * and the tests click rows, type names or pick menu items. A reply to a message box has to be
 * queued before the step that opens the box, because that step does not return until the box is
 * closed. The program has to be gone before its folder is removed, so the folder is declared ahead
 * of it.
 */
#include "app/AppRig.h"

#include "file/ArchiveReading.h"
#include "file/FileBytes.h"
#include "ops/PackageFixtures.h"

#include "files/FX_FileChooserDialog.h"

#include "doc/CorePage.h"
#include "doc/TwoPoint.h"
#include "file/FileManager.h"
#include "geom/Boundary.h"
#include "ops/OperationsManager.h"
#include "ops/PartOperations.h"
#include "ui/UserActions.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace varnel::testing {
namespace {

// A folder with a.vnl and B.vnl, each a page holding the rectangle "box" at (100, 100).
struct ChooserFolder {
    // Writes both packages at construction. The outcome is kept in a flag instead of being
    // asserted here, and the tests that use the files' contents assert that flag before going on.
    ChooserFolder()
    {
        for (const char* name : { "a.vnl", "B.vnl" }) {
            // A new package already comes with a book holding a page, so the box can be added
            // straight to the first page.
            auto package = CorePackage::newPackage(std::make_shared<VnlFxFactory>());
            auto box = RectPart::brandNew(100, 100, 300, 200);
            box->identifier(QStringLiteral("box"));
            package->books().first()->pages().first()->add(box);
            const QString path = dir.filePath(QString::fromLatin1(name));
            PackageBuilder builder(package, FileDesc::newDesc(path), true);
            // The save stands left of the && so that B.vnl is still written when a.vnl failed,
            // while one failure keeps the flag false for good.
            saved = builder.saveToFileZip(FileDesc::newDesc(path)) && saved;
        }
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The folder and all in it are deleted with this object, so it has to outlive any program or
    // path that uses it.
    QTemporaryDir dir;
    bool saved = true;
};

// Makes a settings hook that replaces both recent lists. It captures copies, so it may run after
// the arguments are gone. The chooser opens in the first recent directory, which is how a test
// decides what the file list shows.
std::function<void(VarnelSettings&)> browsing(const QString& folder, const QStringList& recentFiles = {})
{
    return [=](VarnelSettings& s) {
        s.recentDirectories = QStringList{ folder };
        s.recentFiles = recentFiles;
    };
}

// The cast is to a reference, so a dialog of another type throws std::bad_cast here instead of
// handing a null on to the test.
FX_FileChooserDialog& chooserOf(const Program& program)
{
    return dynamic_cast<FX_FileChooserDialog&>(program.window().files()->dialog());
}

// Gives the texts in display order, so an index in the result is also the row number to click.
// Capitals sort first in the file list: B.vnl is row 0 and a.vnl is row 1.
QStringList rows(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out.append(list.item(i)->text());
    return out;
}

// The row has to exist, since its rectangle is taken from the item. That rectangle is in viewport
// coordinates, hence the click goes to the viewport and not to the list itself. The stamp is
// static, so it is shared by all calls in the process.
void doubleClickRow(QListWidget& list, int row)
{
    static quint64 stamp = 1000000;
    sendDoubleClick(*list.viewport(), list.visualItemRect(list.item(row)).center(), stamp);
}

// Relies on the fixture's layout: the box is the first child of the first page of the first book.
// Another kind of child there gives null.
std::shared_ptr<Part> boxOf(const AbsAppPackagePanel& pack)
{
    const auto page = pack.builder()->package()->books().first()->pages().first();
    return std::dynamic_pointer_cast<Part>(page->children()->get(0));
}

// Answers the next message box with the button, once it shows.
void answerNextQuestion(QMessageBox::StandardButton button, QString* text)
{
    // A zero timer fires when an event loop next runs, which is the loop of the modal box itself.
    // Call this right before the step that asks: if events are processed in between, the timer
    // finds no box and the test fails. The pointer is captured by value, so the string it points
    // to has to live until then.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // This leaves the lambda and not the test, which carries on with the failure recorded.
        ASSERT_NE(box, nullptr);
        *text = box->text();
        // The click ends the box's loop and lets the waiting action continue, so the text has to
        // be read before it.
        box->button(button)->click();
    });
}

// Follows one file from the list to the screen: the chooser's opening state, a double click on a
// row, then the window title, the painted canvas and the stored recent files.
TEST(ChooserWindow, OpenListsTheFolderAndADoubleClickOpensTheFile)
{
    ChooserFolder folder;
    ASSERT_TRUE(folder.saved);
    Program program(browsing(folder.dir.path()));
    program.window().files()->openVnlFile();
    FX_FileChooserDialog& chooser = chooserOf(program);
    ASSERT_TRUE(chooser.isVisible());
    EXPECT_EQ(chooser.windowWidget()->windowTitle(), QStringLiteral("Open VNL File"));
    EXPECT_EQ(chooser.folderField().text(), folder.dir.path());
    EXPECT_EQ(chooser.okay().button()->text(), QStringLiteral("Open"));
    // Nothing is picked yet, so there is nothing to open.
    EXPECT_FALSE(chooser.okay().button()->isEnabled());
    EXPECT_TRUE(chooser.selectedFileField().textField()->isReadOnly());
    EXPECT_TRUE(chooser.autoOpen().button()->isVisibleTo(chooser.windowWidget()));
    EXPECT_EQ(chooser.upFolder().button()->toolTip(), QStringLiteral("Up Folder"));
    QListWidget& files = *chooser.fileList().listView();
    ASSERT_EQ(rows(files), QStringList({ "B.vnl", "a.vnl" }));
    EXPECT_EQ(rows(*chooser.recentDirectories().listView()), QStringList{ folder.dir.path() });
    chooser.windowWidget()->grab().save(QDir::temp().filePath(QStringLiteral("varnel-open-chooser.png")));

    doubleClickRow(files, 1);
    program.settle();
    EXPECT_FALSE(chooser.isVisible());
    FX_AppPackagePanel* pack = program.pack();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(program.stage().windowTitle(), QStringLiteral("Varneldoc Rezidevuv - ") + folder.path("a.vnl"));
    const QImage shot = keepGrab(program.stage(), QStringLiteral("varnel-chooser-opened.png"));
    QWidget* canvas = program.bookPanel()->canvas();
    // The canvas centre is mapped into stage coordinates because the grab covers the whole stage.
    // White there shows that the page was really painted.
    EXPECT_EQ(shot.pixel(canvas->mapTo(&program.stage(), canvas->rect().center())), qRgb(255, 255, 255));
    // Read back from the stored settings, where the opened file is expected first. value(0) gives
    // an empty string for an empty list, so a miss is a plain failure and not a crash.
    EXPECT_EQ(program.home.readSettings()->recentFiles.value(0), folder.path("a.vnl"));
    EXPECT_TRUE(program.codes.codes().isEmpty()) << program.codes.codes().join(' ').toStdString();
}

// Moves the box so that there is a change to save, saves under a new name, then saves over that
// new file. The bytes of a.vnl taken at the start prove that the first save left the source alone.
TEST(ChooserWindow, SaveAsWritesACopyAndAsksBeforeOverwritingThePackagesOwnFile)
{
    ChooserFolder folder;
    ASSERT_TRUE(folder.saved);
    const QByteArray original = fileBytes(folder.path("a.vnl"));
    Program program(browsing(folder.dir.path()));
    UserActions& ua = program.window().files()->userActions();
    ua.openFileAction(folder.path("a.vnl"));
    FX_AppPackagePanel* pack = program.pack();
    ASSERT_NE(pack, nullptr);

    // A drag on the box's left edge moves it.
    const auto box = boxOf(*pack);
    // The point (100, 150) in page units lies on the left edge: x is the box's own 100, and 150 is
    // below its top at 100.
    const QPoint grip = canvasPointOf(*box->page(), 100, 150);
    FX_VnlCanvas* canvas = program.bookPanel()->canvas();
    QTest::mousePress(canvas, Qt::LeftButton, {}, grip);
    // The moves go from (10, 8) to (40, 32) off the grip, so the last one is already where the
    // button is released.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(canvas, grip + QPoint(10, 8) * step);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, grip + QPoint(40, 32));
    program.settle();
    // Kept as exact doubles: the reopened package has to give the same values, so the saved file
    // may not round them.
    const double movedX = box->boundary()->x(), movedY = box->boundary()->y();
    // Just a lower bound, since the drag is measured in canvas pixels and the boundary in page
    // units.
    EXPECT_GT(movedX, 110.0);
    EXPECT_GT(movedY, 110.0);
    ASSERT_FALSE(pack->opMan()->operations().isEmpty());
    ASSERT_TRUE(program.window().ua().needSave());

    ua.saveAsFileActionVNL();
    FX_FileChooserDialog& chooser = chooserOf(program);
    ASSERT_TRUE(chooser.isVisible());
    EXPECT_EQ(chooser.windowWidget()->windowTitle(), QStringLiteral("Save As"));
    QLineEdit* name = chooser.selectedFileField().textField();
    EXPECT_FALSE(name->isReadOnly());
    // Typed without an ending; the file that appears is copy.vnl, so the chooser supplies it.
    QTest::keyClicks(name, QStringLiteral("copy"));
    EXPECT_EQ(name->text(), QStringLiteral("copy"));
    ASSERT_TRUE(chooser.okay().button()->isEnabled());
    QTest::mouseClick(chooser.okay().button(), Qt::LeftButton);
    EXPECT_FALSE(chooser.isVisible());

    const QString copy = folder.path("copy.vnl");
    EXPECT_EQ(run(QStringLiteral("unzip -tq ") + quoted(copy)).status, 0);
    // Saving empties the list of operations, and the title below shows that the package now
    // belongs to the copy.
    EXPECT_TRUE(pack->opMan()->operations().isEmpty());
    EXPECT_EQ(fileBytes(folder.path("a.vnl")), original);
    EXPECT_EQ(program.stage().windowTitle(), QStringLiteral("Varneldoc Rezidevuv - ") + copy);

    // Onto the package's own file: asked first; Yes writes it in place, with no temporary left.
    ua.saveAsFileActionVNL();
    QListWidget& files = *chooser.fileList().listView();
    // Looked up by name, because the copy was written after the list was first filled. A missing
    // name gives -1, which the next line catches before it is used as a row.
    const int row = int(rows(files).indexOf(QStringLiteral("copy.vnl")));
    ASSERT_GE(row, 0);
    QString asked;
    answerNextQuestion(QMessageBox::Yes, &asked);
    doubleClickRow(files, row);
    EXPECT_EQ(asked, QStringLiteral("File: ") + copy + QStringLiteral(" exists, Overwrite?"));
    EXPECT_FALSE(chooser.isVisible());
    // Hidden and system entries are listed too, so a temporary file left by the save would show up
    // here.
    EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
        QStringList({ "B.vnl", "a.vnl", "copy.vnl" }));
    EXPECT_EQ(run(QStringLiteral("unzip -tq ") + quoted(copy)).status, 0);

    ua.openFileAction(copy);
    FX_AppPackagePanel* reopened = program.pack();
    // Opening the same path again gives another panel, so the positions compared below come from
    // the file and not from the box that was dragged.
    ASSERT_NE(reopened, pack);
    EXPECT_EQ(boxOf(*reopened)->boundary()->x(), movedX);
    EXPECT_EQ(boxOf(*reopened)->boundary()->y(), movedY);
    EXPECT_TRUE(program.codes.codes().isEmpty()) << program.codes.codes().join(' ').toStdString();
}

// Declared early because tests above its definition use it.
void chooserFileMenu(const Program& program, const char* item);

// Presses Save As in the chooser with B.vnl picked from the file list or typed.
void saveAsOntoB(FX_FileChooserDialog& chooser, bool typed)
{
    // Both routes have to end at the same file: typing B relies on the chooser adding the ending,
    // picking relies on the row filling the name. A failed assertion in here returns to the
    // calling test, which then continues.
    if (typed) {
        QTest::keyClicks(chooser.selectedFileField().textField(), QStringLiteral("B"));
    } else {
        QListWidget& files = *chooser.fileList().listView();
        const int row = int(rows(files).indexOf(QStringLiteral("B.vnl")));
        ASSERT_GE(row, 0);
        QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, files.visualItemRect(files.item(row)).center());
    }
    ASSERT_TRUE(chooser.okay().button()->isEnabled());
    QTest::mouseClick(chooser.okay().button(), Qt::LeftButton);
}

// The chooser's folder with B.vnl as it was, and the program browsing it.
struct OntoB {
    // Members are set up in this order and each needs those above it: the path comes from the
    // folder, the bytes are read before the program starts, and the reference points into the
    // program. Destruction runs backwards, so the program ends before its folder is deleted. The
    // tests unpack the members by position, so a change of order or number has to be made there as
    // well.
    ChooserFolder folder;
    QString b = folder.path("B.vnl");
    QByteArray before = fileBytes(b);
    Program program { browsing(folder.dir.path()) };
    UserActions& ua = program.window().ua();
};

// How the target is named in the chooser, and the button pressed when the overwrite question
// comes.
struct ReplaceCase {
    bool typed;
    QMessageBox::StandardButton answer;
};

class SaveAsOntoAnotherPackage : public ::testing::TestWithParam<ReplaceCase> { };

// File > New, a page added, Save As onto the existing B.vnl: asked first; Yes puts the new
// package there (what reopens is what was shown), No and Cancel leave B.vnl byte for byte.
TEST_P(SaveAsOntoAnotherPackage, AsksAndReplacesItOnlyAfterYes)
{
    const ReplaceCase& c = GetParam();
    OntoB rig;
    ASSERT_TRUE(rig.folder.saved);
    auto& [folder, b, before, program, ua] = rig;
    ua.newPackageAction();
    // The extra page makes the package modified and gives it two pages, where the old B.vnl has
    // one, so the two can be told apart after reopening.
    ua.addPageAction();
    FX_AppPackagePanel* pack = program.pack();
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(ua.needSave());
    chooserFileMenu(program, "Save As ..");
    FX_FileChooserDialog& chooser = chooserOf(program);
    ASSERT_TRUE(chooser.isVisible());

    QString asked;
    // Queued before the save, whose click then blocks in the question until this reply arrives.
    answerNextQuestion(c.answer, &asked);
    saveAsOntoB(chooser, c.typed);
    program.settle();
    EXPECT_EQ(asked, QStringLiteral("File: ") + b + QStringLiteral(" exists, Overwrite?"));
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
        QStringList({ "B.vnl", "a.vnl" }));
    // A refusal still closes the chooser, but the package stays modified and without a file of its
    // own, as if the save had never been started.
    if (c.answer != QMessageBox::Yes) {
        EXPECT_EQ(fileBytes(b), before);
        EXPECT_TRUE(ua.needSave());
        EXPECT_TRUE(pack->builder()->neverSaved());
        EXPECT_TRUE(program.codes.codes().isEmpty()) << program.codes.codes().join(' ').toStdString();
        return;
    }
    EXPECT_FALSE(ua.needSave());
    EXPECT_EQ(program.stage().windowTitle(), QStringLiteral("Varneldoc Rezidevuv - ") + b);
    EXPECT_EQ(run(QStringLiteral("unzip -tq ") + quoted(b)).status, 0);
    // The same package written once more elsewhere gives the content B.vnl now holds.
    QTemporaryDir elsewhere;
    const QString again = elsewhere.filePath(QStringLiteral("again.vnl"));
    // The comparison is of the content entry and not of the whole archive, since zip headers can
    // also carry things such as times.
    PackageBuilder writer(pack->builder()->package(), FileDesc::newDesc(again), true);
    ASSERT_TRUE(writer.saveToFileZip(FileDesc::newDesc(again)));
    const auto content = entryBytes(b, QStringLiteral("content.xml"));
    // Without this, two archives that both lack the entry would compare as equal.
    ASSERT_TRUE(content);
    EXPECT_EQ(content, entryBytes(again, QStringLiteral("content.xml")));
    ua.openFileAction(b);
    FX_AppPackagePanel* reopened = program.pack();
    ASSERT_NE(reopened, pack);
    const auto pages = reopened->builder()->package()->books().first()->pages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.first()->children()->count(), 0) << "the box of the old B.vnl is gone";
    EXPECT_TRUE(program.codes.codes().isEmpty()) << program.codes.codes().join(' ').toStdString();
}

// Yes is tried by both routes, as it is the answer that writes; No is tried with a picked row and
// Cancel with a typed name.
INSTANTIATE_TEST_SUITE_P(Table, SaveAsOntoAnotherPackage,
    ::testing::Values(ReplaceCase { false, QMessageBox::Yes }, ReplaceCase { true, QMessageBox::Yes },
        ReplaceCase { false, QMessageBox::No }, ReplaceCase { true, QMessageBox::Cancel }));

// B.vnl is opened first and a.vnl second, so a.vnl is the active package when Save As aims at the
// other one's file. The save has to end with a code, without a question, and with both files and
// the package's own path unchanged.
TEST(ChooserWindow, SaveAsOntoTheFileOfAnotherOpenPackageIsRefused)
{
    OntoB rig;
    ASSERT_TRUE(rig.folder.saved);
    auto& [folder, b, before, program, ua] = rig;
    ua.openFileAction(b);
    ua.openFileAction(folder.path("a.vnl"));
    FX_AppPackagePanel* pack = program.pack();
    ASSERT_NE(pack, nullptr);
    ua.addPageAction();
    ASSERT_TRUE(ua.needSave());
    // A refused save leaves the package modified, so the second round starts from the same state
    // as the first.
    for (const bool typed : { false, true }) {
        SCOPED_TRACE(typed ? "typed" : "picked");
        chooserFileMenu(program, "Save As ..");
        FX_FileChooserDialog& chooser = chooserOf(program);
        ASSERT_TRUE(chooser.isVisible());
        // Nothing is to be asked: a question that shows anyway is noted and cancelled.
        QString asked;
        // The string is captured by reference, which holds because the timer fires during the save
        // or the settle below, within the same round. With no box open the cast gives null and
        // nothing happens.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = box->text();
                box->button(QMessageBox::Cancel)->click();
            }
        });
        // The log keeps growing over the rounds, so its length is noted and just the codes added
        // after it are compared: one E042 per round.
        const qsizetype logged = program.codes.codes().size();
        saveAsOntoB(chooser, typed);
        program.settle();
        EXPECT_TRUE(asked.isEmpty()) << asked.toStdString();
        EXPECT_FALSE(chooser.isVisible());
        EXPECT_EQ(program.codes.codes().mid(logged), QStringList{ "E042" });
        EXPECT_EQ(fileBytes(b), before);
        EXPECT_TRUE(ua.needSave());
        EXPECT_EQ(pack->builder()->fileDesc()->fullPath(), folder.path("a.vnl"));
        EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
            QStringList({ "B.vnl", "a.vnl" }));
    }
}

// Moves the open chooser and calls the settings update directly, without closing the program, then
// reads the stored file. The size is compared with the window's own, so no fixed numbers are
// needed.
TEST(ChooserWindow, TheExitPathStoresWhereTheChooserWas)
{
    ChooserFolder folder;
    Program program(browsing(folder.dir.path()));
    program.window().files()->openVnlFile();
    QWidget* window = chooserOf(program).windowWidget();
    window->move(321, 123);
    program.window().updateVarnelSettings();
    const auto settings = program.home.readSettings();
    EXPECT_EQ(settings->chooserX, 321.0);
    EXPECT_EQ(settings->chooserY, 123.0);
    EXPECT_EQ(settings->chooserWidth, double(window->width()));
    EXPECT_EQ(settings->chooserHeight, double(window->height()));
}

// Two programs run one after the other on a shared home, so the second starts from the settings
// that the first one stored.
TEST(ChooserWindow, OpensAtItsStoredPlaceAtItsOwnSizeAndTakesAResize)
{
    ChooserFolder folder;
    auto home = std::make_shared<FreshHome>();
    {
        Program program(home, [&](VarnelSettings& s) {
            // The hook made by browsing is applied at once to the same settings, and the chooser's
            // place is then added to it.
            browsing(folder.dir.path())(s);
            s.chooserX = 210;
            s.chooserY = 120;
            // Unlike the 1200 by 790 the chooser opens with, so a size that was read back would be
            // noticed.
            s.chooserWidth = 640;
            s.chooserHeight = 480;
        });
        program.window().files()->openVnlFile();
        QWidget* window = chooserOf(program).windowWidget();
        ASSERT_TRUE(window->isVisible());
        // The stored size is not read back: the chooser always opens at its own size.
        EXPECT_EQ(window->pos(), QPoint(210, 120));
        EXPECT_EQ(window->size(), QSize(1200, 790));
        window->resize(900, 600);
        EXPECT_EQ(window->size(), QSize(900, 600));
        // Well below the opening size; the file list still has to keep a usable width of 150.
        window->resize(520, 400);
        EXPECT_EQ(window->size(), QSize(520, 400));
        EXPECT_GE(chooserOf(program).fileList().listView()->width(), 150);
        program.window().updateVarnelSettings();
        const auto settings = program.home.readSettings();
        EXPECT_EQ(settings->chooserX, 210.0);
        // The window is 400 high by now, yet 790 is expected in the settings: the stored height is
        // the opening one and not that of the last resize.
        EXPECT_EQ(settings->chooserHeight, 790.0);
    }
    // The first program has ended with the block above. This one is given no settings of its own,
    // so the place it opens at comes from the home.
    Program again(home, {});
    again.window().files()->openVnlFile();
    EXPECT_EQ(chooserOf(again).windowWidget()->pos(), QPoint(210, 120));
    EXPECT_EQ(chooserOf(again).windowWidget()->size(), QSize(1200, 790));
}

// Opening a fifo for reading waits until something writes to it, so a program that simply opened
// the file would hang here. The refusal has to come from looking at the kind of file first, and it
// is checked right after the click with no settling.
TEST(ChooserWindow, AFifoAmongTheRecentFilesIsRefusedAtOnce)
{
    ChooserFolder folder;
    const QString fifo = folder.path("p.vnl");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Program program(browsing(folder.dir.path(), { fifo }));
    program.window().files()->openVnlFile();
    FX_FileChooserDialog& chooser = chooserOf(program);
    QListWidget& recent = *chooser.recentFiles().listView();
    ASSERT_EQ(rows(recent), QStringList{ fifo });
    doubleClickRow(recent, 0);
    EXPECT_EQ(program.codes.codes(), QStringList{ "E004" });
    EXPECT_EQ(program.pack(), nullptr);
}

// --- reached through the File menu ---

// Picks the File menu's item of that text, as a click on it does.
void chooserFileMenu(const Program& program, const char* item)
{
    // Brings the items up to date with the current package first, because an item such as Save is
    // on just when there is something to save.
    program.window().updateUI();
    ASSERT_TRUE(pickMenuItem(program, QStringLiteral("File"), QLatin1String(item))) << item;
}

// One dialog serves all four purposes, so its title, button text and name field have to be set
// anew each time it is shown. The reference is therefore taken once, before the loop.
TEST(ChooserWindow, TheFileMenusEntriesShowTheChooserForTheirPurpose)
{
    ChooserFolder folder;
    ASSERT_TRUE(folder.saved);
    Program program(browsing(folder.dir.path()));
    UserActions& ua = program.window().ua();
    struct MenuRow {
        const char* item;
        std::function<void()> before; // what is open when the item is picked
        const char* title;
        const char* ok;
        bool nameEditable;
    };
    // The rows run in order and build on one another: Open runs with no package, Save makes a new
    // one, Save As opens a.vnl, and adding pages uses what is open by then.
    const MenuRow rows_[] = {
        { "Open", [] {}, "Open VNL File", "Open", false },
        { "Save", [&] {
             ua.newPackageAction();
             ua.addPageAction(); // modified, so Save is on
         }, "Save As", "Save As", true }, // never saved
        { "Save As ..", [&] { ua.openFileAction(folder.path("a.vnl")); }, "Save As", "Save As", true },
        { "Add pages from ..", [] {}, "Add Pages From", "Add Pages", false },
    };
    FX_FileChooserDialog& chooser = chooserOf(program);
    for (const MenuRow& r : rows_) {
        SCOPED_TRACE(r.item);
        r.before();
        program.window().updateUI();
        chooserFileMenu(program, r.item);
        ASSERT_TRUE(chooser.isVisible());
        EXPECT_EQ(chooser.windowWidget()->windowTitle(), QLatin1String(r.title));
        EXPECT_EQ(chooser.okay().button()->text(), QLatin1String(r.ok));
        EXPECT_EQ(chooser.selectedFileField().textField()->isReadOnly(), !r.nameEditable);
        EXPECT_EQ(rows(*chooser.fileList().listView()), QStringList({ "B.vnl", "a.vnl" }));
        // Spaces and dots are dropped to get a plain file name: "Save As .." becomes SaveAs.
        const QString shot = QString::fromLatin1(r.item).remove(QRegularExpression(QStringLiteral("[ .]")));
        chooser.windowWidget()->grab().save(QDir::temp().filePath(QStringLiteral("varnel-chooser-menu-%1.png").arg(shot)));
        QTest::mouseClick(chooser.cancel().button(), Qt::LeftButton);
        EXPECT_FALSE(chooser.isVisible());
        // The string_view makes this a comparison of the characters; two plain pointers would
        // compare addresses.
        if (r.item == std::string_view("Save")) {
            EXPECT_TRUE(program.pack()->builder()->neverSaved()) << "Cancel leaves it unsaved";
            EXPECT_TRUE(ua.needSave());
        }
    }
    // The Cancels wrote nothing.
    EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::Files, QDir::Name), QStringList({ "B.vnl", "a.vnl" }));
    EXPECT_TRUE(program.codes.codes().isEmpty()) << program.codes.codes().join(' ').toStdString();
}

// A single package goes through the whole menu: opened, given another's page, saved under a new
// name, then saved in place. The page count tracks it: one from a.vnl, two with B's page, three
// with the page added before the last save.
TEST(ChooserWindow, TheFileMenuOpensAddsPagesAndSavesThroughTheChooser)
{
    ChooserFolder folder;
    ASSERT_TRUE(folder.saved);
    const QByteArray original = fileBytes(folder.path("a.vnl"));
    Program program(browsing(folder.dir.path()));
    FX_FileChooserDialog& chooser = chooserOf(program);
    // The list belongs to the one dialog that each menu pick shows again, so this reference stays
    // good throughout.
    QListWidget& files = *chooser.fileList().listView();

    chooserFileMenu(program, "Open");
    doubleClickRow(files, 1); // a.vnl
    program.settle();
    ASSERT_NE(program.pack(), nullptr);
    EXPECT_EQ(program.stage().windowTitle(), QStringLiteral("Varneldoc Rezidevuv - ") + folder.path("a.vnl"));

    chooserFileMenu(program, "Add pages from ..");
    doubleClickRow(files, 0); // B.vnl
    program.settle();
    EXPECT_FALSE(chooser.isVisible());
    const auto pages = program.pack()->builder()->package()->books().first()->pages();
    ASSERT_EQ(pages.size(), 2);
    // The added page comes after the package's own, so index 1 is the one from B.vnl.
    EXPECT_EQ(pages[1]->children()->count(), 1) << "B's page with its box";
    EXPECT_TRUE(program.window().ua().needSave());

    chooserFileMenu(program, "Save As ..");
    QTest::keyClicks(chooser.selectedFileField().textField(), QStringLiteral("both"));
    QTest::mouseClick(chooser.okay().button(), Qt::LeftButton);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_FALSE(program.window().ua().needSave());
    EXPECT_EQ(fileBytes(folder.path("a.vnl")), original);
    EXPECT_EQ(run(QStringLiteral("unzip -tq ") + quoted(folder.path("both.vnl"))).status, 0);

    // Save of a filed package writes it in place, with no chooser.
    program.window().ua().addPageAction();
    ASSERT_TRUE(program.window().ua().needSave());
    chooserFileMenu(program, "Save");
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_FALSE(program.window().ua().needSave());
    const auto reopened = program.window().ua().openFileAction(folder.path("both.vnl"));
    ASSERT_NE(reopened, nullptr);
    // Three pages can come just from the second save: both.vnl held two after Save As.
    EXPECT_EQ(program.pack()->builder()->package()->books().first()->pages().size(), 3);
    EXPECT_TRUE(program.codes.codes().isEmpty()) << program.codes.codes().join(' ').toStdString();
}

} // namespace
} // namespace varnel::testing
