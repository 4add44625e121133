/*
 * Drives the file chooser over real temporary folders and checks what it lists, selects and
 * accepts as a typed name. The listing and drives tests open the chooser through the file manager,
 * enter a folder with recentDirListDoubleClicked and then read shown(), the last view the fake
 * window received. The typed-name tests talk to FileSelectionModel directly. The list of roots is
 * state shared by the whole process, so a test that replaces it must put it back.
 */
#include "file/ChooserFixtures.h"

#include "common/RecordCodes.h"

#include "file/AbsVnlFile.h"
#include "file/FileSelectionModel.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace varnel {
namespace {

using namespace varnel::testing;

bool touch(const QString& path)
{
    // One byte is enough, as these tests list and select the files without reading them as
    // packages. An existing file is overwritten.
    return writeFile(path, "x");
}

// The folder of the listing tests: files of every kind the chooser can meet.
struct ListedFolder : ChooserRig {
    // Runs after the ChooserRig base is built, so the work folder and the window are there. The
    // steps are not checked here; a file that could not be made shows up as a missing entry in the
    // listing test.
    ListedFolder()
    {
        for (const char* name : { "a.vnl", "B.vnl", "notes.txt", "xvnl", ".h.vnl", "report.VNL",
                 "\xc3\xa9.vnl", "\xf0\x9f\x98\x80.vnl", "\xef\xbc\xa1.vnl" })
            touch(path(QString::fromUtf8(name)));
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        // The first argument is the target, the second the link: here a link to a file, then one
        // to a folder, one to nothing and one to itself.
        QFile::link(path(QStringLiteral("a.vnl")), path(QStringLiteral("l.vnl")));
        QFile::link(path(QStringLiteral("sub")), path(QStringLiteral("lnk")));
        QFile::link(path(QStringLiteral("missing.vnl")), path(QStringLiteral("gone.vnl")));
        QFile::link(path(QStringLiteral("loop.vnl")), path(QStringLiteral("loop.vnl")));
        ::mkfifo(QFile::encodeName(path(QStringLiteral("p.vnl"))).constData(), 0644);
        // The chooser is opened and enters the folder only after everything in it exists, so the
        // view it receives is complete.
        files().openVnlFile();
        files().recentDirListDoubleClicked(std::make_shared<VnlFile>(dir.path()));
    }
};

// Order goes by UTF-16 code units, not by alphabet or code point. "." (0x2E) comes before "B"
// (0x42) and "a" (0x61), which also puts "l.vnl" before "lnk". Surrogates lie between 0xD800 and
// 0xDFFF, below 0xFF21, although the character they form lies above 0xFFFF.
TEST(ChooserListing, ListsFoldersAndVnlEndingsInCodeUnitOrder)
{
    ListedFolder rig;
    // Hidden entries are listed; the ending is plain and case counts (report.VNL is not, xvnl
    // is); broken and looping links are not; links count as what they point at; the astral
    // character's surrogates sort before U+FF21.
    const QStringList expected = { QStringLiteral(".h.vnl"), QStringLiteral("B.vnl"), QStringLiteral("a.vnl"),
        QStringLiteral("l.vnl"), QStringLiteral("lnk"), QStringLiteral("p.vnl"), QStringLiteral("sub"),
        QStringLiteral("xvnl"), QString::fromUtf8("\xc3\xa9.vnl"), QString::fromUtf8("\xf0\x9f\x98\x80.vnl"),
        QString::fromUtf8("\xef\xbc\xa1.vnl") };
    // The list asked of the manager and the one sent to the window must agree.
    EXPECT_EQ(rig.files().fileList(), expected);
    EXPECT_EQ(rig.shown().files, expected);
    EXPECT_EQ(rig.shown().folderText, rig.dir.path());
    EXPECT_TRUE(rig.shown().upEnabled);
}

TEST(ChooserListing, AFifoIsListedButNeverSelected)
{
    ListedFolder rig;
    // Starts from a real selection, so the fall back to browsing in the loop is a change and not
    // the initial state.
    rig.files().fileListClicked(rig.files().fileListEntry(QStringLiteral("a.vnl")));
    ASSERT_EQ(rig.files().model().state(), FileSelectionModel::existingFile);
    // "p.vnl" is in the list, "gone.vnl" is not; an entry asked for by an unlisted name must be
    // handled the same way.
    for (const char* name : { "p.vnl", "gone.vnl" }) {
        rig.files().fileListClicked(rig.files().fileListEntry(QLatin1String(name)));
        EXPECT_EQ(rig.files().model().state(), FileSelectionModel::browsing) << name;
        rig.files().fileListDoubleClicked(rig.files().fileListEntry(QLatin1String(name)));
        EXPECT_EQ(rig.files().model().state(), FileSelectionModel::browsing) << name;
        // The last good file stays in selectedFile while nothing is selected, so code must go by
        // the state to know whether there is a selection.
        EXPECT_EQ(rig.files().model().selectedFile()->getName(), QStringLiteral("a.vnl")) << name;
        EXPECT_FALSE(rig.shown().okEnabled) << name;
    }
    // A link to a file selects it.
    rig.files().fileListClicked(rig.files().fileListEntry(QStringLiteral("l.vnl")));
    // The field drops the ending, and the link appears under its own name, not its target's.
    EXPECT_EQ(rig.shown().fieldText, QStringLiteral("l"));
    EXPECT_EQ(rig.shown().selectedName, QStringLiteral("l.vnl"));
    EXPECT_TRUE(rig.shown().okEnabled);
}

TEST(ChooserListing, AFolderThatCannotBeListedShowsNothing)
{
    ListedFolder rig;
    const QString sub = rig.path(QStringLiteral("sub"));
    // With a file inside, the empty lists further down mean that the folder could not be read, not
    // that it had nothing to show.
    ASSERT_TRUE(touch(sub + QStringLiteral("/in.vnl")));
    rig.files().fileListDoubleClicked(rig.files().fileListEntry(QStringLiteral("sub")));
    EXPECT_EQ(rig.shown().files, QStringList { QStringLiteral("in.vnl") });
    if (::geteuid() != 0) { // the superuser reads any folder
        // Mode 0 takes away the right to list the folder. It is set back to 0755 because the
        // removal below has to read the folder as well.
        ASSERT_EQ(::chmod(QFile::encodeName(sub).constData(), 0), 0);
        EXPECT_TRUE(rig.files().fileList().isEmpty());
        ::chmod(QFile::encodeName(sub).constData(), 0755);
    }
    // Gone: nothing listed, the folder field shows its name, Up Folder does nothing.
    ASSERT_TRUE(QDir(sub).removeRecursively());
    // Each refresh appends a view, so an unchanged count proves that upFolder did not even redraw.
    const int refreshes = rig.chooser().views.size();
    rig.files().upFolder();
    EXPECT_EQ(rig.chooser().views.size(), refreshes);
    EXPECT_EQ(rig.files().currentDir()->getName(), QStringLiteral("sub"));
    // Asks the manager for a present view; shown() would still give the one sent before the folder
    // was removed.
    EXPECT_TRUE(rig.files().view().files.isEmpty());
    EXPECT_EQ(rig.files().view().folderText, QStringLiteral("sub"));
    // A file taken for a folder lists nothing either.
    rig.files().recentDirListDoubleClicked(rig.entry(QStringLiteral("a.vnl")));
    EXPECT_TRUE(rig.shown().files.isEmpty());
}

// --- the drives ---

struct TwoRoots {
    QTemporaryDir a;
    QTemporaryDir b;
    // The roots are given as b, then a, and the drives test relies on this order. Which of the two
    // paths sorts first is left to chance.
    TwoRoots() { VnlRootsDir::setRootsForTesting(QStringList { b.path(), a.path() }); }
    // Ends the override; without it the next test in the process would still see the temporary
    // folders as its roots.
    ~TwoRoots() { VnlRootsDir::setRootsForTesting(std::nullopt); }
};

TEST(ChooserDrives, WithOneRootTheTopHasNoParent)
{
    // Holds only while no override of the roots is in force.
    EXPECT_EQ(VnlRootsDir::roots(), QStringList { QStringLiteral("/") });
    EXPECT_EQ(VnlFile(QStringLiteral("/")).getParentFile(), nullptr);
    const auto parent = VnlFile(QStringLiteral("/tmp")).getParentFile();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->getAbsolutePath(), QStringLiteral("/"));
    ChooserRig rig;
    rig.files().openVnlFile();
    rig.files().recentDirListDoubleClicked(std::make_shared<VnlFile>(QStringLiteral("/")));
    EXPECT_FALSE(rig.shown().upEnabled);
    EXPECT_EQ(rig.shown().folderText, QStringLiteral("/"));
}

TEST(ChooserDrives, AboveTwoRootsIsTheDrivesLevel)
{
    // Declared before the rig, so the two roots are in place when the window is built and stay
    // until it is gone.
    TwoRoots roots;
    ChooserRig rig;
    rig.files().saveAsFileActionVNL();
    rig.files().recentDirListDoubleClicked(std::make_shared<VnlFile>(roots.a.path()));
    ASSERT_TRUE(rig.shown().upEnabled);
    rig.files().upFolder();
    // Refers into the list of views, which may move when another is appended, so top is used only
    // before the next refresh.
    const ChooserView& top = rig.shown();
    EXPECT_EQ(rig.files().currentDir()->getName(), QStringLiteral("Roots"));
    // The drives level has no path of its own to show, and nothing lies above it.
    EXPECT_EQ(top.folderText, QString());
    EXPECT_FALSE(top.upEnabled);
    QStringList both { roots.a.path(), roots.b.path() };
    // The view shows the drives sorted, while listFiles below keeps the order in which the roots
    // were given.
    both.sort();
    EXPECT_EQ(top.files, both);
    const auto drives = rig.files().currentDir()->listFiles();
    // Fatal, because the next lines index into the list.
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0]->getName(), roots.b.path()) << "the file system's order";
    EXPECT_TRUE(drives[0]->isDirectory() && drives[0]->exists());
    // A name typed there has no folder to go into.
    rig.files().nameFieldTyped(QStringLiteral("report"));
    EXPECT_FALSE(rig.shown().okEnabled);
    EXPECT_EQ(rig.files().existingOrTypedInFile(), std::nullopt);
    // With no folder to put the name in, OK leaves the chooser open.
    rig.files().okPressed();
    EXPECT_TRUE(rig.chooser().visible);
    // A single click on a drive stays; a double click enters it.
    rig.files().fileListClicked(rig.files().fileListEntry(roots.b.path()));
    EXPECT_EQ(rig.files().currentDir()->getName(), QStringLiteral("Roots"));
    rig.files().fileListDoubleClicked(rig.files().fileListEntry(roots.b.path()));
    EXPECT_EQ(rig.shown().folderText, roots.b.path());
    EXPECT_TRUE(rig.shown().upEnabled);
}

// --- typed names ---

struct NameCase {
    QString name;
    bool valid;
};

TEST(TypedNames, FollowTheFileNameRule)
{
    // A device name is refused in either case, alone or with one ending: "con.txt" fails, but
    // "con.a.b" and "console" pass. A dot or space is refused at the end, not at the start. Length
    // counts UTF-8 bytes with ".vnl" added: 251 + 4 = 255 fits, 252 + 4 = 256 does not. U+00E9
    // takes two bytes, so 125 of them and an "x" make 251, and 126 make 252.
    const NameCase cases[] = {
        { QStringLiteral("report"), true },
        { QStringLiteral("con"), false },
        { QStringLiteral("CON"), false },
        { QStringLiteral("con.txt"), false },
        { QStringLiteral("con.a.b"), true },
        { QStringLiteral("console"), true },
        { QStringLiteral("LPT1.txt"), false },
        { QStringLiteral("lpt9"), false },
        { QStringLiteral("COM0"), true },
        { QStringLiteral("nul"), false },
        { QStringLiteral("a."), false },
        { QStringLiteral("a "), false },
        { QStringLiteral(" a"), true },
        { QString(), false },
        { QStringLiteral("a/b"), false },
        { QStringLiteral("a\\b"), false },
        { QStringLiteral(".."), false },
        { QStringLiteral("."), false },
        { QStringLiteral("a..b"), true },
        { QStringLiteral(".hidden"), true },
        { QStringLiteral("a\tb"), false },
        { QStringLiteral("a:b"), false },
        { QStringLiteral("Tom's \u00dcber"), true },
        { QString(251, QLatin1Char('x')), true },  // with ".vnl" 255 bytes
        { QString(252, QLatin1Char('x')), false },
        { QString(125, QChar(0xe9)) + QLatin1Char('x'), true }, // 251 bytes of UTF-8
        { QString(126, QChar(0xe9)), false },
        { QStringLiteral("a") + QChar(0xd83d), false }, // half a character
        { QString::fromUtf8("\xf0\x9f\x98\x80"), true },
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(FileSelectionModel::isValidName(c.name), c.valid) << c.name.toStdString();
}

TEST(TypedNames, BecomeAnEmptyFileInTheFolderOnceAndOnlyWhenValid)
{
    ChooserRig rig;
    FileSelectionModel model;
    // The model needs all three before it can choose: the folder, the nameTyped state and the
    // name.
    model.currentFolder(std::make_shared<VnlFile>(rig.dir.path()));
    model.state(FileSelectionModel::nameTyped);
    model.typedName(QStringLiteral("report"));
    const auto first = model.chooseFile();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->path, rig.path(QStringLiteral("report.vnl")));
    EXPECT_TRUE(first->created);
    EXPECT_EQ(QFileInfo(first->path).size(), 0);
    // The file is there from the first call, so the same name is answered again with created
    // false.
    const auto again = model.chooseFile();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->created);
    model.typedName(QStringLiteral("x.vnl")); // used as typed
    // The ending is added even to a name that has it. This call creates the file too, as the
    // listing below shows.
    EXPECT_EQ(model.existingOrTypedInFile(), rig.path(QStringLiteral("x.vnl.vnl")));
    for (const char* bad : { "../up", "a/b", "con", "" }) {
        model.typedName(QLatin1String(bad));
        EXPECT_EQ(model.chooseFile(), std::nullopt) << bad;
    }
    // Neither the repeated choice nor the refused names left anything more in the folder.
    EXPECT_EQ(folderEntries(rig.dir.path()), (QStringList { QStringLiteral("report.vnl"), QStringLiteral("x.vnl.vnl") }));
    model.state(FileSelectionModel::browsing);
    EXPECT_EQ(model.chooseFile(), std::nullopt);

    // A folder that cannot be written: E027, the path answered anyway.
    ReadOnlyFolder locked(rig.dir.path());
    if (!locked.made())
        GTEST_SKIP() << "no way to make a folder read-only here";
    RecordCodes log;
    model.state(FileSelectionModel::nameTyped);
    // A name not used so far, so the model has to try to create the file and runs into the locked
    // folder.
    model.typedName(QStringLiteral("late"));
    const auto refused = model.chooseFile();
    ASSERT_TRUE(refused);
    // created is false for a file that was there already and for one that could not be made; the
    // logged code tells the two apart.
    EXPECT_FALSE(refused->created);
    EXPECT_EQ(log.codes(), QStringList { QStringLiteral("E027") });
}

} // namespace
} // namespace varnel
