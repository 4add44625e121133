/*
 * Drives a FileManager through the calls its chooser window makes (show, click, type, OK, Cancel)
 * and checks what the chooser was told to show, what lies on disk, and which settings and log
 * codes result. Except for the geometry test, each test works on a ChooserRig. The usual path is
 * to put package files in the rig's folder, open or change a package, show the chooser for one
 * purpose, enter the work folder, pick or type a name, and press OK. Answers to questions are
 * queued before OK, and a RecordCodes object has to exist before the step whose codes it reads.
 */
#include "file/ChooserFixtures.h"
#include "file/FileBytes.h"

#include "common/FakePlatformImage.h"
#include "common/RecordCodes.h"

#include "base/VarnelSettings.h"
#include "doc/CoreImage.h"
#include "doc/CorePage.h"
#include "file/AbsVnlFile.h"
#include "file/FileManager.h"
#include "ops/OperationsManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

#include <gtest/gtest.h>

namespace varnel {
namespace {

using namespace varnel::testing;
using Answer = QuestionBoxI::Answer;

// --- what the chooser shows ---

struct PurposeCase {
    // The FileManager call that shows the chooser for this purpose, held as a member pointer so
    // that one loop can run every row.
    void (FileManager::*show)();
    const char* title;
    const char* ok;
    // Whether the name field takes typing; among the purposes tested, only Save As expects it.
    bool editable;
    bool autoOpen;
};

TEST(ChooserTexts, EachPurposeShowsItsTitleOkAndControls)
{
    // The two flags are editable, then autoOpen: Open has false and true, Save As true and true,
    // Add Pages From false and false. Neither flag can be worked out from the other.
    const PurposeCase cases[] = {
        { &FileManager::openVnlFile, "Open VNL File", "Open", false, true },
        { &FileManager::saveAsFileActionVNL, "Save As", "Save As", true, true },
        { &FileManager::addPagesFromBook, "Add Pages From", "Add Pages", false, false },
    };
    for (const PurposeCase& c : cases) {
        // A new rig for each row, so the chooser under test has not been shown for another purpose
        // before.
        ChooserRig rig;
        (rig.files().*c.show)();
        const ChooserView& v = rig.shown();
        EXPECT_TRUE(rig.chooser().visible) << c.title;
        EXPECT_EQ(v.title, QLatin1String(c.title));
        EXPECT_EQ(v.okLabel, QLatin1String(c.ok)) << c.title;
        EXPECT_EQ(v.fieldEditable, c.editable) << c.title;
        EXPECT_EQ(v.autoOpenShown, c.autoOpen) << c.title;
        // No settings file: the documents folder is the one recent folder, and the start.
        EXPECT_EQ(v.folderText, VnlFileSystem::documentsDir()) << c.title;
        EXPECT_EQ(v.recentDirectories, QStringList { VnlFileSystem::documentsDir() }) << c.title;
        EXPECT_EQ(v.fieldText, QString()) << c.title;
        // Nothing is typed or picked yet, so OK starts disabled in every purpose, also where the
        // field is editable.
        EXPECT_FALSE(v.okEnabled) << c.title;
    }
}

// The same rig goes from Save As, where typing decides about OK, to Open, where typing can only
// take OK away.
TEST(ChooserTexts, OkFollowsTheTypedNameAndAKeyInOpenDisablesIt)
{
    ChooserRig rig;
    rig.files().saveAsFileActionVNL();
    // Device names are refused in lower case and with an extension, so "con" and "LPT1.txt" both
    // keep OK disabled, as does a name that ends in a space or a dot. The empty name comes after
    // the accepted "report", so it has to switch OK off again and not just leave it off.
    const std::pair<const char*, bool> typed[] = { { "con", false }, { "LPT1.txt", false }, { "a ", false },
        { "a.", false }, { "report", true }, { "", false } };
    for (const auto& [text, ok] : typed) {
        rig.files().nameFieldTyped(QLatin1String(text));
        EXPECT_EQ(rig.shown().okEnabled, ok) << text;
        // No value is not the same as an empty string here: an empty string, as sent on showing,
        // would clear the field while the user is typing in it.
        EXPECT_EQ(rig.shown().fieldText, std::nullopt) << "the field keeps what was typed";
    }
    EXPECT_TRUE(folderEntries(VnlFileSystem::documentsDir()).isEmpty()) << "typing creates nothing";

    const QString a = rig.packageFile(QStringLiteral("a.vnl"));
    rig.files().openVnlFile();
    rig.files().fileListClicked(std::make_shared<VnlFile>(a));
    EXPECT_TRUE(rig.shown().okEnabled);
    EXPECT_EQ(rig.shown().fieldText, QStringLiteral("a"));
    // The typed text equals the name of the selected file, so it is the typing itself that
    // disables OK, not a name that fails to match.
    rig.files().nameFieldTyped(QStringLiteral("a"));
    EXPECT_FALSE(rig.shown().okEnabled) << "no name is typed in Open";
    // Called although the button is disabled: the handler has to refuse by itself, and a count of
    // 0 shows that no package was opened.
    rig.files().okPressed();
    EXPECT_EQ(rig.window.root->count(), 0);
    // One more click on the same file is enough to make OK usable again.
    rig.files().fileListClicked(std::make_shared<VnlFile>(a));
    EXPECT_TRUE(rig.shown().okEnabled);
}

TEST(ChooserTexts, StoredGeometryThatIsNotAPositiveNumberTakesTheDefaults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each row is a stored x and the x the window takes from it. Zero, negatives, NaN and both
    // infinities give the default 500; 123.9 is cut to 123, not rounded to 124; 1e300 is held at
    // 2147483647, the largest 32-bit int, since it is a positive number that an int cannot hold.
    const std::pair<double, int> cases[] = { { -5, 500 }, { 0, 500 }, { 123.9, 123 }, { 1e300, 2147483647 },
        { nan, 500 }, { inf, 500 }, { -inf, 500 } };
    for (const auto& [stored, x] : cases) {
        // The settings file has to be complete before the window is built, because the chooser is
        // already placed when the constructor returns.
        freshAppFolder();
        VarnelSettings settings;
        settings.chooserX = stored;
        settings.chooserY = 40;
        settings.writer().writeToFile(); // a value the file cannot hold leaves it unread: 0
        Journal journal;
        ChooserWindow window(journal);
        EXPECT_EQ(window.chooser->at.x, x) << stored;
        EXPECT_EQ(window.chooser->at.y, 40) << stored;
        // Width and height are not set in these settings, so they show that a size left alone
        // still comes out positive.
        EXPECT_GT(window.chooser->at.w, 0) << stored;
        EXPECT_GT(window.chooser->at.h, 0) << stored;
    }
    // The exit path takes the window's present geometry.
    Journal journal;
    ChooserWindow window(journal);
    // The fraction in 1.5 has to survive: on the way out the geometry is passed on as it is, while
    // on the way in a stored fraction is cut off.
    window.chooser->at = { 1.5, 2, 300, 400 };
    VarnelSettings out;
    window.files.updateVarnelSettings(out);
    EXPECT_EQ(out.chooserX, 1.5);
    EXPECT_EQ(out.chooserY, 2);
    EXPECT_EQ(out.chooserWidth, 300);
    EXPECT_EQ(out.chooserHeight, 400);
}

// --- the lists ---

TEST(ChooserClicks, EachListClickChangesTheModelByItsRow)
{
    // One rig carries the whole sequence. Each step starts from the folder, selection and state
    // that the step before it left, so the steps cannot be reordered or taken out singly.
    ChooserRig rig;
    const QString a = rig.packageFile(QStringLiteral("a.vnl"));
    QDir(rig.dir.path()).mkdir(QStringLiteral("sub"));
    FileManager& fm = rig.files();
    FileSelectionModel& model = fm.model();
    fm.saveAsFileActionVNL();
    fm.recentDirListDoubleClicked(std::make_shared<VnlFile>(rig.dir.path()));
    EXPECT_EQ(model.state(), FileSelectionModel::browsing);
    EXPECT_EQ(rig.shown().files, (QStringList { QStringLiteral("a.vnl"), QStringLiteral("sub") }));

    fm.fileListClicked(fm.fileListEntry(QStringLiteral("a.vnl")));
    EXPECT_EQ(model.state(), FileSelectionModel::existingFile);
    EXPECT_EQ(rig.shown().selectedName, QStringLiteral("a.vnl"));
    EXPECT_EQ(rig.shown().fieldText, QStringLiteral("a"));

    // Typed only so that the click on the folder has a name to clear.
    fm.nameFieldTyped(QStringLiteral("typed"));
    fm.fileListClicked(fm.fileListEntry(QStringLiteral("sub"))); // a folder is not entered
    EXPECT_EQ(model.state(), FileSelectionModel::browsing);
    EXPECT_EQ(fm.typedInFileName(), QString());
    EXPECT_EQ(rig.shown().folderText, rig.dir.path());
    // existingFile() still returns a.vnl while the state is browsing. Whether a file is chosen is
    // told by the state, not by this pointer being set.
    EXPECT_EQ(fm.existingFile()->path(), a) << "the selection stays";

    // A double click does enter the folder that the single click above left alone.
    fm.fileListDoubleClicked(fm.fileListEntry(QStringLiteral("sub")));
    EXPECT_EQ(rig.shown().folderText, rig.path(QStringLiteral("sub")));
    EXPECT_EQ(rig.shown().selectedName, std::nullopt) << "a.vnl is not in this folder";
    fm.upFolder();
    EXPECT_EQ(rig.shown().folderText, rig.dir.path());

    fm.nameFieldTyped(QStringLiteral("typed"));
    // The entry is looked up under a name that is not in the folder. The double click then acts as
    // if no file was chosen: the typed name is cleared and the chooser goes on browsing.
    fm.fileListDoubleClicked(fm.fileListEntry(QStringLiteral("vanished.vnl")));
    EXPECT_EQ(model.state(), FileSelectionModel::browsing);
    EXPECT_EQ(fm.typedInFileName(), QString());

    const auto missing = rig.entry(QStringLiteral("gone/missing.vnl"));
    // A single click in the recent list does not check the disk. The folder text is then taken
    // from the entry's path, which for "gone/missing.vnl" is "gone".
    fm.recentFileListClicked(missing); // selected even though it is gone
    EXPECT_EQ(model.state(), FileSelectionModel::existingFile);
    EXPECT_EQ(fm.existingFile(), missing);
    EXPECT_EQ(rig.shown().folderText, QStringLiteral("gone"));

    // Going back to the work folder also returns the model from existingFile to browsing; without
    // that, the state check below could not tell that the double click selected nothing.
    fm.recentDirListDoubleClicked(std::make_shared<VnlFile>(rig.dir.path()));
    // A refresh adds to views, so an unchanged size means that not even a refresh was sent. A
    // double click on a missing recent file is therefore weaker than a single click, which selects
    // it.
    const int refreshes = rig.chooser().views.size();
    fm.recentFileListDoubleClicked(rig.entry(QStringLiteral("also-gone.vnl")));
    EXPECT_EQ(rig.chooser().views.size(), refreshes) << "nothing at all";
    EXPECT_EQ(model.state(), FileSelectionModel::browsing);
    EXPECT_TRUE(rig.chooser().visible);
}

// Takes one package through both meanings of a double click: in Open it becomes a new package
// panel, in Add Pages From its pages go into the book that is already active.
TEST(ChooserClicks, ADoubleClickOnAFileOpensItOrAddsItsPages)
{
    ChooserRig rig;
    const QString a = rig.packageFile(QStringLiteral("a.vnl"), QStringLiteral("First"));
    rig.files().openVnlFile();
    rig.enterWorkFolder();
    rig.files().fileListDoubleClicked(rig.files().fileListEntry(QStringLiteral("a.vnl")));
    // This has to stop the test on failure, because the next line reads the active book and there
    // would be none.
    ASSERT_EQ(rig.window.root->count(), 1);
    EXPECT_EQ(rig.ua().activeBook()->name(), QStringLiteral("First"));
    EXPECT_FALSE(rig.chooser().visible);
    EXPECT_EQ(rig.files().settings().recentFiles.value(0), a);
    EXPECT_EQ(rig.files().settings().recentDirectories.value(0), rig.dir.path());
    // A second settings object reads the file, so a value that is only in the file manager's
    // memory cannot pass.
    VarnelSettings onDisk;
    onDisk.read();
    EXPECT_EQ(onDisk.recentFiles, QStringList { a }) << "the settings file is written after an Open";

    const int pages = rig.ua().activeBook()->pageCount();
    rig.files().addPagesFromBook();
    // The source is the file the active book came from, so exactly as many pages are added as the
    // book had. The count doubles, and no second package appears.
    rig.files().recentFileListDoubleClicked(std::make_shared<VnlFile>(a));
    EXPECT_EQ(rig.ua().activeBook()->pageCount(), 2 * pages);
    EXPECT_FALSE(rig.chooser().visible);
    EXPECT_EQ(rig.window.root->count(), 1);
}

TEST(ChooserClicks, AFileThatIsNoPackageOpensNothingAndChangesNoList)
{
    ChooserRig rig;
    const QString junk = rig.path(QStringLiteral("junk.vnl"));
    ASSERT_TRUE(writeFile(junk, "not a zip"));
    rig.files().openVnlFile();
    // Taken after the chooser is shown, so that whatever showing itself puts in the list is not
    // mistaken for an effect of the failed open.
    const QStringList recentBefore = rig.files().settings().recentDirectories;
    RecordCodes log;
    rig.files().recentFileListDoubleClicked(std::make_shared<VnlFile>(junk));
    EXPECT_EQ(log.codes(), QStringList { QStringLiteral("E004") });
    EXPECT_EQ(rig.window.root->count(), 0);
    EXPECT_FALSE(rig.chooser().visible);
    EXPECT_TRUE(rig.files().settings().recentFiles.isEmpty());
    EXPECT_EQ(rig.files().settings().recentDirectories, recentBefore);
    // A failed open does not reach the writing of the settings that ends a successful one, so
    // there is still no settings file.
    EXPECT_FALSE(QFileInfo::exists(VnlFileSystem::settingsFile()));
}

// The start folder is chosen anew at each showing. Deleting the folders one after the other
// between showings walks through the whole order of preference.
TEST(ChooserClicks, ShowingStartsInTheFirstRecentFolderOrTheDocumentsFolderOrHome)
{
    ChooserRig rig;
    const QString a = rig.packageFile(QStringLiteral("a.vnl"));
    rig.files().settings().addFile(a);
    // Puts the entry in the settings file as well, so it does not depend on memory alone when the
    // chooser is shown.
    rig.files().writeSettings();
    rig.files().openVnlFile();
    EXPECT_EQ(rig.shown().folderText, rig.dir.path());
    EXPECT_EQ(rig.shown().recentFiles, QStringList { a });
    // The recent folder deleted: the documents folder; that deleted too: home.
    ASSERT_TRUE(QDir(rig.dir.path()).removeRecursively());
    rig.files().openVnlFile();
    EXPECT_EQ(rig.shown().folderText, VnlFileSystem::documentsDir());
    // The file went with its folder, and the view does not offer a recent file that is gone.
    EXPECT_TRUE(rig.shown().recentFiles.isEmpty());
    ASSERT_TRUE(QDir(VnlFileSystem::documentsDir()).removeRecursively());
    rig.files().openVnlFile();
    EXPECT_EQ(rig.shown().folderText, VnlFileSystem::userHome());
}

// --- saving ---

// A picture without pixels cannot be stored, so every write of the package fails.
void poison(CorePackage& pack)
{
    // The empty ArgbPixels is what makes the write fail; the rectangle from 10, 10 to 20, 20 is an
    // ordinary one. The package needs a book with at least one page, since both are reached
    // through first().
    pack.books().first()->pages().first()->add(
        CoreImage::brandNew(std::make_shared<FakePlatformImage>(ArgbPixels {}), 10, 10, 20, 20));
}

TEST(SaveFlows, SaveOfANeverSavedPackageShowsSaveAsAndCancelLeavesItUnsaved)
{
    ChooserRig rig;
    AbsAppPackagePanel* panel = rig.newChangedPackage();
    rig.files().saveFileAction();
    EXPECT_TRUE(rig.chooser().visible);
    EXPECT_EQ(rig.shown().title, QStringLiteral("Save As"));
    // A name is typed so that Cancel has something it could wrongly turn into a file, and so that
    // the second showing has a name to find.
    rig.files().nameFieldTyped(QStringLiteral("kept"));
    rig.files().cancelAction();
    EXPECT_FALSE(rig.chooser().visible);
    EXPECT_TRUE(panel->builder()->neverSaved());
    EXPECT_TRUE(panel->opMan()->isModified());
    EXPECT_TRUE(folderEntries(VnlFileSystem::documentsDir()).isEmpty());
    // Cancel kept the typed name; the next showing starts browsing again.
    rig.files().saveFileAction();
    EXPECT_EQ(rig.files().typedInFileName(), QStringLiteral("kept"));
    EXPECT_EQ(rig.files().model().state(), FileSelectionModel::browsing);
}

TEST(SaveFlows, ATypedNameIsWrittenMarkedSavedAndRemembered)
{
    ChooserRig rig;
    AbsAppPackagePanel* panel = rig.newChangedPackage();
    rig.files().saveFileAction();
    // The typed name is joined to the folder the chooser shows. Without this step the file would
    // go to the documents folder, where the chooser starts when there are no settings.
    rig.enterWorkFolder();
    rig.files().nameFieldTyped(QStringLiteral("copy"));
    RecordCodes log;
    rig.files().okPressed();
    EXPECT_TRUE(log.codes().isEmpty()) << log.codes().join(QLatin1Char(' ')).toStdString();
    // The name was typed without an extension and gets ".vnl" added.
    const QString copy = rig.path(QStringLiteral("copy.vnl"));
    // unzip -t checks each entry against its checksum and exits with 0 only when all are intact,
    // so the archive is judged by a reader other than the program's own.
    EXPECT_EQ(run(QStringLiteral("unzip -tq ") + quoted(copy)).status, 0);
    EXPECT_EQ(folderEntries(rig.dir.path()), QStringList { QStringLiteral("copy.vnl") });
    EXPECT_FALSE(rig.chooser().visible);
    // No file had this name before OK, so there is nothing to ask about.
    EXPECT_TRUE(rig.chooser().questions.isEmpty());
    EXPECT_EQ(panel->builder()->fileDesc()->fullPath(), copy);
    EXPECT_FALSE(panel->builder()->neverSaved());
    // Saving empties the list of operations as well as clearing the modified mark; -1 is the top
    // index when no operation is left.
    EXPECT_EQ(panel->opMan()->topIndex(), -1);
    EXPECT_TRUE(panel->opMan()->operations().isEmpty());
    EXPECT_EQ(rig.ua().windowTitle(), QStringLiteral("Varneldoc Rezidevuv - ") + copy);
    const QString settings = VnlFileSystem::settingsFile();
    // xmllint exits with 0 only if the settings file is well-formed XML.
    EXPECT_EQ(run(QStringLiteral("xmllint --noout ") + quoted(settings)).status, 0);
    VarnelSettings onDisk;
    onDisk.read();
    EXPECT_EQ(onDisk.recentFiles, QStringList { copy });
    EXPECT_EQ(onDisk.recentDirectories.value(0), rig.dir.path());
    // Saved again in place: the file only, still unmodified.
    rig.change(*panel);
    // The package has a file now, so the action that showed the chooser at the start of this test
    // writes straight to copy.vnl.
    rig.files().saveFileAction();
    EXPECT_FALSE(panel->opMan()->isModified());
    EXPECT_EQ(folderEntries(rig.dir.path()), QStringList { QStringLiteral("copy.vnl") });
}

TEST(SaveFlows, AFailedSaveAsLeavesNoFileAndNoRecentEntry)
{
    ChooserRig rig;
    AbsAppPackagePanel* panel = rig.newChangedPackage();
    // The name and the folder are good; it is the content that cannot be stored, so the failure
    // comes while the package is being written.
    poison(*panel->builder()->package());
    rig.files().saveAsFileActionVNL();
    rig.enterWorkFolder();
    rig.files().nameFieldTyped(QStringLiteral("bad"));
    RecordCodes log;
    rig.files().okPressed();
    // Which codes are logged is left open. What counts is that the failure does not pass in
    // silence.
    EXPECT_FALSE(log.codes().isEmpty());
    // An empty folder rules out a half-written copy.vnl-style target as well as a leftover
    // temporary.
    EXPECT_TRUE(folderEntries(rig.dir.path()).isEmpty());
    EXPECT_TRUE(rig.files().settings().recentFiles.isEmpty());
    EXPECT_TRUE(panel->builder()->neverSaved());
    EXPECT_TRUE(panel->opMan()->isModified());
    // The chooser closes after a failure too, so another try starts with a new Save As.
    EXPECT_FALSE(rig.chooser().visible);
}

TEST(SaveFlows, ATargetThatIsNoRegularFileIsRefusedBeforeAnythingIsWritten)
{
    ChooserRig rig;
    rig.ua().newPackageAction();
    AbsAppPackagePanel* panel = rig.active();
    // The folder's name ends in .vnl so that the typed "sub" turns into the path of something that
    // exists but is no file.
    ASSERT_TRUE(QDir(rig.dir.path()).mkdir(QStringLiteral("sub.vnl")));
    rig.files().saveAsFileActionVNL();
    rig.enterWorkFolder();
    rig.files().nameFieldTyped(QStringLiteral("sub"));
    RecordCodes log;
    rig.files().okPressed();
    EXPECT_EQ(log.codes(), QStringList { QStringLiteral("E042") });
    EXPECT_EQ(folderEntries(rig.dir.path()), QStringList { QStringLiteral("sub.vnl") });
    // Together with the listing above this shows that the folder was neither replaced nor used as
    // a place to write into.
    EXPECT_TRUE(QDir(rig.path(QStringLiteral("sub.vnl"))).isEmpty());
    EXPECT_TRUE(rig.files().settings().recentFiles.isEmpty()) << "a folder is no recent file";
    EXPECT_TRUE(panel->builder()->neverSaved());
}

TEST(SaveFlows, ThePackagesOwnFileIsOverwrittenOnlyAfterYes)
{
    for (const Answer answer : { Answer::Yes, Answer::No, Answer::Cancel }) {
        // Three ways to the same file: picking it, picking a symbolic link to it, and typing its
        // name without the extension. With three answers each, that makes nine cases.
        for (const QString& how : { QStringLiteral("a.vnl"), QStringLiteral("link.vnl"), QStringLiteral("typed") }) {
            SCOPED_TRACE(how.toStdString() + " " + std::to_string(int(answer)));
            ChooserRig rig;
            const QString a = rig.packageFile(QStringLiteral("a.vnl"), QStringLiteral("Before"));
            ASSERT_TRUE(QFile::link(a, rig.path(QStringLiteral("link.vnl"))));
            AbsAppPackagePanel* panel = rig.open(a);
            ASSERT_TRUE(panel);
            // The new name exists only in memory while the file still holds "Before", so the name
            // read back from the file tells whether it was written.
            panel->builder()->package()->books().first()->name(QStringLiteral("After"));
            rig.change(*panel);
            // The answer has to be queued first, because the question is asked and answered inside
            // the OK or double-click call.
            rig.chooser().answers = { answer };
            rig.files().saveAsFileActionVNL();
            rig.enterWorkFolder();
            if (how == QLatin1String("typed")) {
                rig.files().nameFieldTyped(QStringLiteral("a"));
                rig.files().okPressed();
            } else {
                rig.files().fileListDoubleClicked(rig.files().fileListEntry(how));
            }
            // The question shows the path as it was chosen: the link under its own name and not
            // its target's, the typed "a" as a.vnl.
            const QString chosen = how == QLatin1String("link.vnl") ? rig.path(how) : a;
            EXPECT_EQ(rig.chooser().questions,
                QStringList { QStringLiteral("File: ") + chosen + QStringLiteral(" exists, Overwrite?") });
            EXPECT_FALSE(rig.chooser().visible);
            // No and Cancel have to end alike, with the file as it was and the package still
            // modified.
            const bool yes = answer == Answer::Yes;
            EXPECT_EQ(ChooserRig::bookNameIn(a), yes ? QStringLiteral("After") : QStringLiteral("Before"));
            EXPECT_EQ(panel->opMan()->isModified(), !yes);
            // This holds for the link too: after a Yes the package still belongs to a.vnl and has
            // not moved to the link's path.
            EXPECT_EQ(panel->builder()->fileDesc()->fullPath(), a);
            // Renaming a finished temporary onto link.vnl would replace the link by a regular file
            // and leave a.vnl with the old content, so the write has to go to the file behind the
            // link.
            EXPECT_TRUE(QFileInfo(rig.path(QStringLiteral("link.vnl"))).isSymLink());
            EXPECT_EQ(folderEntries(rig.dir.path()), (QStringList { QStringLiteral("a.vnl"), QStringLiteral("link.vnl") }))
                << "no temporary is left";
        }
    }
}

// Picked or typed, a file that was there before OK is replaced only after a Yes, and then as a
// save replaces: the active package goes in, marked saved and remembered; No and Cancel leave
// it as it was.
TEST(SaveFlows, AnotherExistingFileIsReplacedOnlyAfterYes)
{
    for (const Answer answer : { Answer::Yes, Answer::No, Answer::Cancel }) {
        for (const bool typed : { false, true }) {
            SCOPED_TRACE(std::string(typed ? "typed " : "picked ") + std::to_string(int(answer)));
            ChooserRig rig;
            const QString a = rig.packageFile(QStringLiteral("a.vnl"), QStringLiteral("Mine"));
            const QString other = rig.packageFile(QStringLiteral("other.vnl"), QStringLiteral("Other"));
            // The raw bytes are kept, not just the book name, so that even a rewrite with the same
            // content but other bytes would be noticed after No or Cancel.
            const QByteArray before = fileBytes(other);
            AbsAppPackagePanel* panel = rig.open(a);
            rig.change(*panel);
            rig.chooser().answers = { answer };
            rig.files().saveAsFileActionVNL();
            rig.enterWorkFolder();
            if (typed) {
                rig.files().nameFieldTyped(QStringLiteral("other"));
                rig.files().okPressed();
            } else {
                rig.files().fileListClicked(rig.files().fileListEntry(QStringLiteral("other.vnl")));
                rig.files().okPressed();
            }
            EXPECT_EQ(rig.chooser().questions,
                QStringList { QStringLiteral("File: ") + other + QStringLiteral(" exists, Overwrite?") });
            EXPECT_FALSE(rig.chooser().visible);
            const bool yes = answer == Answer::Yes;
            if (yes)
                EXPECT_EQ(ChooserRig::bookNameIn(other), QStringLiteral("Mine"));
            else
                EXPECT_EQ(fileBytes(other), before);
            // A Yes moves the package to other.vnl; with No or Cancel it still belongs to a.vnl,
            // the file it was opened from.
            EXPECT_EQ(panel->builder()->fileDesc()->fullPath(), yes ? other : a);
            EXPECT_EQ(panel->opMan()->isModified(), !yes);
            // The file becomes a recent one only if it was really written; being picked is not
            // enough.
            EXPECT_EQ(rig.files().settings().recentFiles.contains(other), yes);
            EXPECT_EQ(folderEntries(rig.dir.path()), (QStringList { QStringLiteral("a.vnl"), QStringLiteral("other.vnl") }))
                << "no temporary is left";
        }
    }
}

TEST(SaveFlows, AFailedReplacementLeavesTheOtherFileAsItWas)
{
    ChooserRig rig;
    const QString other = rig.packageFile(QStringLiteral("other.vnl"), QStringLiteral("Other"));
    const QByteArray before = fileBytes(other);
    AbsAppPackagePanel* panel = rig.newChangedPackage();
    poison(*panel->builder()->package());
    // Yes takes the test past the question, so the failure that follows is that of the write.
    rig.chooser().answers = { Answer::Yes };
    rig.files().saveAsFileActionVNL();
    rig.enterWorkFolder();
    rig.files().nameFieldTyped(QStringLiteral("other"));
    RecordCodes log;
    rig.files().okPressed();
    EXPECT_EQ(rig.chooser().questions.size(), 1);
    EXPECT_FALSE(log.codes().isEmpty());
    // The old content has to survive until the new file is complete. Emptying other.vnl and
    // writing into it would have destroyed it before the failure is known.
    EXPECT_EQ(fileBytes(other), before);
    EXPECT_EQ(folderEntries(rig.dir.path()), QStringList { QStringLiteral("other.vnl") });
    EXPECT_TRUE(panel->builder()->neverSaved());
    EXPECT_TRUE(panel->opMan()->isModified());
}

// The file of another open package is never replaced (that package would go on showing what
// the file no longer holds): nothing is asked or written, and the refusal is logged.
TEST(SaveFlows, TheFileOfAnotherOpenPackageIsRefused)
{
    // The link shows why comparing path texts is not enough: its path differs from the one the
    // other package was opened with, yet both lead to the same file.
    for (const QString& how : { QStringLiteral("other.vnl"), QStringLiteral("link.vnl"), QStringLiteral("typed") }) {
        SCOPED_TRACE(how.toStdString());
        ChooserRig rig;
        const QString other = rig.packageFile(QStringLiteral("other.vnl"), QStringLiteral("Other"));
        ASSERT_TRUE(QFile::link(other, rig.path(QStringLiteral("link.vnl"))));
        const QByteArray before = fileBytes(other);
        AbsAppPackagePanel* otherPanel = rig.open(other);
        AbsAppPackagePanel* panel = rig.open(rig.packageFile(QStringLiteral("a.vnl"), QStringLiteral("Mine")));
        // With one and the same panel this would be the package's own file, which may be
        // overwritten after a Yes.
        ASSERT_NE(panel, otherPanel);
        rig.change(*panel);
        // The question should not come. The queued Yes makes sure that, if it did, the file would
        // be replaced and the byte comparison below would fail.
        rig.chooser().answers = { Answer::Yes };
        rig.files().saveAsFileActionVNL();
        rig.enterWorkFolder();
        RecordCodes log;
        if (how == QLatin1String("typed")) {
            rig.files().nameFieldTyped(QStringLiteral("other"));
            rig.files().okPressed();
        } else {
            rig.files().fileListDoubleClicked(rig.files().fileListEntry(how));
        }
        EXPECT_EQ(log.codes(), QStringList { QStringLiteral("E042") });
        EXPECT_TRUE(rig.chooser().questions.isEmpty());
        EXPECT_FALSE(rig.chooser().visible);
        EXPECT_EQ(fileBytes(other), before);
        EXPECT_TRUE(panel->opMan()->isModified());
        EXPECT_EQ(panel->builder()->fileDesc()->fullPath(), rig.path(QStringLiteral("a.vnl")));
        EXPECT_EQ(folderEntries(rig.dir.path()),
            (QStringList { QStringLiteral("a.vnl"), QStringLiteral("link.vnl"), QStringLiteral("other.vnl") }));
    }
}

TEST(SaveFlows, SaveAsWritesThePackageItWasShownForOrNothing)
{
    ChooserRig rig;
    AbsAppPackagePanel* first = rig.open(rig.packageFile(QStringLiteral("first.vnl"), QStringLiteral("First")));
    AbsAppPackagePanel* second = rig.open(rig.packageFile(QStringLiteral("second.vnl"), QStringLiteral("Second")));
    rig.ua().activatePackPanelAction(first);
    // The package to be written is settled here, while the first one is active, and not when OK is
    // pressed.
    rig.files().saveAsFileActionVNL();
    rig.ua().activatePackPanelAction(second); // switched while the chooser shows
    rig.enterWorkFolder();
    rig.files().nameFieldTyped(QStringLiteral("x"));
    rig.files().okPressed();
    // The second package was active at OK, yet the file holds "First", and only the first package
    // changes its file name.
    EXPECT_EQ(ChooserRig::bookNameIn(rig.path(QStringLiteral("x.vnl"))), QStringLiteral("First"));
    EXPECT_EQ(first->builder()->fileDesc()->baseName(), QStringLiteral("x"));
    EXPECT_EQ(second->builder()->fileDesc()->baseName(), QStringLiteral("second"));

    // Closed while the chooser shows: nothing is written, not even the typed file.
    rig.files().saveAsFileActionVNL(); // for the second, active now
    // Closes the second package, the one this Save As was shown for. The first is still open and
    // must not be written in its place.
    rig.ua().closeCurrentBook();
    // No enterWorkFolder() is needed here: saving x.vnl made the work folder the first recent one,
    // and the chooser starts there.
    rig.files().nameFieldTyped(QStringLiteral("y"));
    rig.files().okPressed();
    EXPECT_FALSE(rig.chooser().visible);
    EXPECT_FALSE(QFileInfo::exists(rig.path(QStringLiteral("y.vnl"))));

    // No package at all: Save As and Add Pages From write and add nothing.
    rig.ua().closeCurrentBook();
    // The steps below mean something only if really no package is open.
    ASSERT_EQ(rig.window.root->count(), 0);
    rig.files().saveAsFileActionVNL();
    rig.enterWorkFolder();
    rig.files().nameFieldTyped(QStringLiteral("z"));
    rig.files().okPressed();
    EXPECT_FALSE(QFileInfo::exists(rig.path(QStringLiteral("z.vnl"))));
    rig.files().addPagesFromBook();
    rig.files().recentFileListDoubleClicked(rig.entry(QStringLiteral("x.vnl")));
    EXPECT_FALSE(rig.chooser().visible);
    // Without a book to add to, Add Pages From does not fall back to opening the file as a
    // package.
    EXPECT_EQ(rig.window.root->count(), 0);
}

TEST(SaveFlows, SaveInPlaceWritesTheTargetOnly)
{
    ChooserRig rig;
    const QString a = rig.packageFile(QStringLiteral("a.vnl"), QStringLiteral("A"));
    AbsAppPackagePanel* panel = rig.open(a);
    panel->builder()->package()->books().first()->name(QStringLiteral("A2"));
    rig.change(*panel);
    rig.files().saveFileAction(); // no target given: nothing
    EXPECT_EQ(ChooserRig::bookNameIn(a), QStringLiteral("A"));
    // saveFileAction() writes the panel named here. The call above shows that it is not enough for
    // the package to be open and changed.
    rig.files().packagePanelToSave(panel);
    rig.files().saveFileAction();
    EXPECT_EQ(ChooserRig::bookNameIn(a), QStringLiteral("A2"));
    EXPECT_FALSE(panel->opMan()->isModified());
    EXPECT_FALSE(rig.chooser().visible) << "a saved package needs no chooser";
    // A failed save keeps the package modified.
    poison(*panel->builder()->package());
    rig.change(*panel);
    RecordCodes log;
    rig.files().saveFileAction();
    EXPECT_TRUE(panel->opMan()->isModified());
    // The file still holds the result of the last save that worked.
    EXPECT_EQ(ChooserRig::bookNameIn(a), QStringLiteral("A2"));
}

TEST(AutoOpen, ATickReachesTheFileOnlyWithAnOkThroughTheChooser)
{
    ChooserRig rig;
    const QString a = rig.packageFile(QStringLiteral("a.vnl"));
    rig.files().openVnlFile();
    rig.files().autoOpenClicked();
    EXPECT_TRUE(rig.shown().autoOpenChecked);
    rig.files().cancelAction();
    // Showing the chooser again brings back the stored value of the tick, and Cancel did not store
    // anything.
    rig.files().openVnlFile();
    EXPECT_FALSE(rig.shown().autoOpenChecked) << "the tick was lost with Cancel";
    rig.files().autoOpenClicked();
    // The double click stands for OK: it ends the chooser with a file, and the settings written
    // after that include the tick.
    rig.files().recentFileListDoubleClicked(std::make_shared<VnlFile>(a));
    VarnelSettings onDisk;
    onDisk.read();
    EXPECT_TRUE(onDisk.autoOpen);
}

TEST(Exports, GoBesideThePackageThroughTheWritersAndTouchNothingElse)
{
    ChooserRig rig;
    RecordingExports exports;
    // With this factory the exports go to recorders, which leave one line of text in requests for
    // each export asked for.
    rig.files().exportWriters(exports.factory());
    rig.files().saveBookAsEPUB3(); // no package: nothing
    EXPECT_TRUE(exports.requests.isEmpty());
    const QString a = rig.packageFile(QStringLiteral("a.vnl"), QStringLiteral("My Book"));
    AbsAppPackagePanel* panel = rig.open(a);
    rig.change(*panel);
    rig.files().saveBookAsEPUB3();
    rig.files().saveBookAsKF8();
    // The lines come in call order. Each names the folder of the package as the place to write to
    // and the package's own file as the source.
    EXPECT_EQ(exports.requests,
        (QStringList { QStringLiteral("EPUB3 jpeg=0 q=0 out=%1 pkg=%2").arg(rig.dir.path(), a),
            QStringLiteral("KF8 jpeg=0 q=0 out=%1 pkg=%2").arg(rig.dir.path(), a) }));
    // The file names come from the book and not from a.vnl: the space in "My Book" becomes an
    // underscore. Both kinds end in .epub, so only the EPUB3 or KF8 part keeps one export from
    // overwriting the other.
    EXPECT_EQ(folderEntries(rig.dir.path()), (QStringList { QStringLiteral("My_Book-0.0-EPUB3.epub"),
                                                 QStringLiteral("My_Book-0.0-KF8.epub"), QStringLiteral("a.vnl") }));
    EXPECT_TRUE(panel->opMan()->isModified()) << "an export saves nothing";
    EXPECT_FALSE(rig.chooser().visible);
    // The chooser was not even refreshed: an export takes its folder from the package and asks for
    // none.
    EXPECT_TRUE(rig.chooser().views.isEmpty());
    EXPECT_TRUE(rig.files().settings().recentFiles.isEmpty());
}

} // namespace
} // namespace varnel
