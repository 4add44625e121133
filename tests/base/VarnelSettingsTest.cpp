/*
 * Sends the application settings through their XML file and back, and checks what is left when the
 * file or its entries are missing, damaged or unwritable. The fixture gives each test an empty
 * application folder; a test then fills a VarnelSettings and writes it, or plants file text and
 * reads it. Reading fills the fields step by step, so a failure part way keeps what came before
 * it. RecordCodes collects the logged error codes, which tells a silent fallback from a reported
 * failure.
 */
#include "base/VarnelSettings.h"
#include "base/VnlFileSystem.h"
#include "base/W3CXmlDocument.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

namespace varnel {
namespace {

using xmltest::FailingDevice;
using xmltest::readFile;
using xmltest::RecordCodes;
using xmltest::writeFile;

// HOME is a fresh temporary folder (the shared test main sets it); every test
// starts from an empty application folder.
class Settings : public ::testing::Test {
protected:
    // The paths are reset before appDir is asked for, so the folder removed is the one now in use.
    // Removing it also takes the folders below it, so the structure is built again before touch
    // can write into the documents folder. If that fails, the test body does not run.
    void SetUp() override
    {
        VnlFileSystem::resetForTesting();
        QDir(VnlFileSystem::appDir()).removeRecursively();
        ASSERT_TRUE(VnlFileSystem::buildVnlFileStructure());
        AbsLogger::setUserLogger(nullptr);
    }

    // A file that exists, so the reader keeps it.
    static QString touch(const QString& name)
    {
        const QString path = VnlFileSystem::buildPath(VnlFileSystem::documentsDir(), name);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(writeFile(path, "x"));
        return path;
    }

    static void writeSettings(const QByteArray& bytes) { ASSERT_TRUE(writeFile(VnlFileSystem::settingsFile(), bytes)); }

    // A well-formed settings file whose pieces a test can replace.
    static QByteArray settingsText(const QString& files, const QByteArray& autoOpen, bool withConsole = true)
    {
        // Every coordinate has its own value from 1 to 8, so a number read into the wrong field
        // shows. The chooser gets no width or height, which the size test relies on. The namespace
        // address is not the one the writer prints, so the reads that succeed with this text show
        // that the reader does not insist on it.
        QByteArray text = "<varnel:document xmlns:varnel=\"urn:any\"><varnel:Settings><varnel:FileChooser>"
                          "<varnel:Coordinates varnel:x=\"5.0\" varnel:y=\"6.0\"/>"
                          "<varnel:RecentFiles>" + files.toUtf8() + "</varnel:RecentFiles>"
                          "<varnel:RecentDirectories/>" + autoOpen + "</varnel:FileChooser>"
                          "<varnel:MainWindow><varnel:Coordinates varnel:x=\"1.0\" varnel:y=\"2.0\" "
                          "varnel:width=\"3.0\" varnel:height=\"4.0\"/></varnel:MainWindow>";
        // The console comes last, so leaving it out makes the read fail only after the chooser and
        // the main window have been taken in.
        if (withConsole)
            text += "<varnel:Console><varnel:Coordinates varnel:x=\"7.0\" varnel:y=\"8.0\"/></varnel:Console>";
        return text + "</varnel:Settings></varnel:document>";
    }

    // The path goes in without escaping, so it must not hold &, < or a double quote.
    static QString fileEntry(const QString& path) { return QStringLiteral("<varnel:File varnel:name=\"%1\"/>").arg(path); }
};

TEST_F(Settings, WrittenFileHasTheFixedLayout)
{
    const QString file = touch(QStringLiteral("a.vnl"));
    VarnelSettings settings;
    settings.read();
    settings.recentFiles = {file};
    // Reading with no file has put the documents folder into this list. It is emptied so that the
    // list prints as the empty element <varnel:RecentDirectories/>.
    settings.recentDirectories.clear();
    settings.autoOpen = true;
    settings.chooserX = 10;
    settings.chooserY = 20.5;
    settings.chooserWidth = 1200;
    settings.chooserHeight = 790;
    settings.mainWindowX = 150;
    settings.mainWindowY = -8;
    settings.mainWindowWidth = 1200;
    settings.mainWindowHeight = 1000;
    // These two values bring out the exponent form: 1e7 is expected as 1.0E7 and 2.5e-4 as 2.5E-4,
    // while 1200 stays 1200.0.
    settings.consoleX = 1e7;
    settings.consoleY = 2.5e-4;
    ASSERT_TRUE(settings.writer().writeToFile());

    // Every byte counts. Lines end in a lone carriage return, with two blanks before it for each
    // level: the File line is at level 4, so it has 16 blanks in front and 8 behind. Attributes
    // come as height, width, x, y, whatever order the fields were set in.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r"
        "<varnel:document xmlns:varnel=\"http://varneldoc.org/ns/vnl\">\r"
        "    <varnel:Settings>  \r"
        "        <varnel:FileChooser>    \r"
        "            <varnel:Coordinates varnel:height=\"790.0\" varnel:width=\"1200.0\" varnel:x=\"10.0\" varnel:y=\"20.5\"/>      \r"
        "            <varnel:RecentFiles>      \r"
        "                <varnel:File varnel:name=\"" + file.toStdString() + "\"/>        \r"
        "            </varnel:RecentFiles>      \r"
        "            <varnel:RecentDirectories/>      \r"
        "            <varnel:AutoOpen varnel:AutoOpen=\"YES\"/>      \r"
        "        </varnel:FileChooser>    \r"
        "        <varnel:MainWindow>    \r"
        "            <varnel:Coordinates varnel:height=\"1000.0\" varnel:width=\"1200.0\" varnel:x=\"150.0\" varnel:y=\"-8.0\"/>      \r"
        "        </varnel:MainWindow>    \r"
        "        <varnel:Console>    \r"
        "            <varnel:Coordinates varnel:x=\"1.0E7\" varnel:y=\"2.5E-4\"/>      \r"
        "        </varnel:Console>    \r"
        "    </varnel:Settings>  \r"
        "</varnel:document>\r";
    EXPECT_EQ(readFile(VnlFileSystem::settingsFile()).toStdString(), expected);

    // The helper gives no value when the tool is absent. The byte comparison above has already run
    // by then, so skipping loses only the second opinion.
    const auto complaints = xmltest::xmllintComplaints(VnlFileSystem::settingsFile());
    if (!complaints)
        GTEST_SKIP() << "xmllint is not installed: the check by another reader was skipped";
    EXPECT_EQ(complaints->toStdString(), "");
}

TEST_F(Settings, WriteAndReadBackKeepsBothListsAndEveryReadField)
{
    // The folder and file names hold &, quotes and an accented letter, so the round trip also
    // covers the escaping of paths in attributes.
    const QString sub = VnlFileSystem::buildPath(VnlFileSystem::documentsDir(), QStringLiteral("sub & caf\u00e9"));
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString odd = VnlFileSystem::buildPath(sub, QStringLiteral("t\u00e9st & \"q\".vnl"));
    ASSERT_TRUE(writeFile(odd, "x"));
    const QString a = touch(QStringLiteral("a.vnl"));
    const QString b = touch(QStringLiteral("b.vnl"));

    {
        // The writing object is gone before the reading starts, so what is checked below can only
        // come from the file.
        VarnelSettings settings;
        settings.read();
        settings.addFile(a);
        settings.addFile(odd);
        settings.addFile(b); // b, odd, a; folders: documents, sub
        settings.autoOpen = true;
        settings.mainWindowX = 11;
        settings.mainWindowY = 12.25;
        settings.mainWindowWidth = 1200;
        settings.mainWindowHeight = 950;
        settings.consoleX = -3;
        settings.consoleY = 4;
        settings.chooserX = 21;
        settings.chooserY = 22;
        settings.chooserWidth = 640;
        settings.chooserHeight = 480;
        ASSERT_TRUE(settings.writer().writeToFile());
    }
    const QByteArray bytes = readFile(VnlFileSystem::settingsFile());
    // Looked up in the raw bytes, since reading back would give the same path whether the accented
    // letter was stored as a reference or as UTF-8.
    EXPECT_TRUE(bytes.contains("sub &amp; caf&#xe9;/t&#xe9;st &amp; &quot;q&quot;.vnl"));

    const RecordCodes log;
    VarnelSettings back;
    back.read();
    EXPECT_TRUE(log.codes().isEmpty()) << log.codes().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(back.recentFiles, (QStringList{b, odd, a}));
    // Folders follow the same rule as files, newest first and no duplicates: a brings in
    // documents, odd puts sub before it, and b moves documents to the front again.
    EXPECT_EQ(back.recentDirectories, (QStringList{VnlFileSystem::documentsDir(), sub}));
    EXPECT_TRUE(back.autoOpen);
    EXPECT_EQ(back.mainWindowX, 11);
    EXPECT_EQ(back.mainWindowY, 12.25);
    EXPECT_EQ(back.mainWindowWidth, 1200);
    EXPECT_EQ(back.mainWindowHeight, 950);
    EXPECT_EQ(back.consoleX, -3);
    EXPECT_EQ(back.consoleY, 4);
    EXPECT_EQ(back.chooserX, 21);
    EXPECT_EQ(back.chooserY, 22);
    EXPECT_EQ(back.chooserWidth, 640);
    EXPECT_EQ(back.chooserHeight, 480);
}

TEST_F(Settings, MissingFileLogsNothingAndOffersTheDocumentsFolder)
{
    const RecordCodes log;
    VarnelSettings settings;
    // Set before the read, so that finding 42 afterwards shows that a missing file leaves the
    // fields alone and does not reset them.
    settings.mainWindowX = 42;
    settings.read();
    EXPECT_TRUE(log.codes().isEmpty());
    EXPECT_TRUE(settings.recentFiles.isEmpty());
    EXPECT_EQ(settings.recentDirectories, QStringList{VnlFileSystem::documentsDir()});
    EXPECT_EQ(settings.mainWindowX, 42);
    EXPECT_FALSE(settings.autoOpen);

    // Without a documents folder there is nothing to offer.
    ASSERT_TRUE(QDir(VnlFileSystem::documentsDir()).removeRecursively());
    // The second read uses the same object, so the list it filled the first time must be emptied
    // and not added to.
    settings.read();
    EXPECT_TRUE(settings.recentDirectories.isEmpty());
}

TEST_F(Settings, FailedReadsLogE020AndKeepWhatWasReadBefore)
{
    const QString kept = touch(QStringLiteral("kept.vnl"));
    // This file is not created. Its entry must be dropped even from a file whose read fails later
    // on.
    const QString gone = VnlFileSystem::buildPath(VnlFileSystem::documentsDir(), QStringLiteral("gone.vnl"));
    struct Case {
        const char* label;
        QByteArray text;
        QStringList files;
    };
    // The texts break off at different points. Those that fail after the first File entry still
    // give kept.vnl, and those that fail before the list give no files.
    const Case cases[] = {
        {"not XML", "this is not XML <", {}},
        {"no console", settingsText(fileEntry(kept), "", false), {kept}},
        {"AutoOpen without its attribute", settingsText(fileEntry(kept), "<varnel:AutoOpen/>"), {kept}},
        {"File without a name", settingsText(fileEntry(kept) + fileEntry(gone) + "<varnel:File/>", ""), {kept}},
        {"no file chooser", "<varnel:document><varnel:Settings/></varnel:document>", {}},
    };
    for (const Case& c : cases) {
        writeSettings(c.text);
        const RecordCodes log;
        VarnelSettings settings;
        settings.read();
        // One failed read logs exactly one code, whichever step failed.
        EXPECT_EQ(log.codes(), QStringList{QStringLiteral("E020")}) << c.label;
        EXPECT_EQ(settings.recentFiles, c.files) << c.label;
        // After a failure the documents folder is offered, although the planted text holds an
        // empty folder list. A successful read of such a list leaves it empty, as the next test
        // shows.
        EXPECT_EQ(settings.recentDirectories, QStringList{VnlFileSystem::documentsDir()}) << c.label;
    }
}

TEST_F(Settings, DeletedEntriesAreDroppedInPlace)
{
    const QString first = touch(QStringLiteral("1.vnl"));
    const QString third = touch(QStringLiteral("3.vnl"));
    const QString gone = VnlFileSystem::buildPath(VnlFileSystem::documentsDir(), QStringLiteral("2.vnl"));
    // The missing file stands in the middle, so the check also covers the order of the entries
    // around it.
    writeSettings(settingsText(fileEntry(first) + fileEntry(gone) + fileEntry(third), ""));
    VarnelSettings settings;
    settings.read();
    EXPECT_EQ(settings.recentFiles, (QStringList{first, third}));
    EXPECT_TRUE(settings.recentDirectories.isEmpty());
}

TEST_F(Settings, AutoOpenReadsOnlyExactYesAndNo)
{
    struct Case {
        QByteArray element;
        bool before;
        bool after;
    };
    // The spelling "yes" is tried from both starting values to show that it changes nothing. From
    // false alone it would look the same as being read as NO. A file with no element at all does
    // set the value to false.
    const Case cases[] = {
        {"<varnel:AutoOpen varnel:AutoOpen=\"YES\"/>", false, true},
        {"<varnel:AutoOpen varnel:AutoOpen=\"NO\"/>", true, false},
        {"<varnel:AutoOpen varnel:AutoOpen=\"yes\"/>", true, true},
        {"<varnel:AutoOpen varnel:AutoOpen=\"yes\"/>", false, false},
        {"", true, false}, // no element
    };
    for (const Case& c : cases) {
        writeSettings(settingsText(QString(), c.element));
        const RecordCodes log;
        VarnelSettings settings;
        settings.autoOpen = c.before;
        settings.read();
        EXPECT_EQ(settings.autoOpen, c.after) << c.element.toStdString() << " from " << c.before;
        EXPECT_TRUE(log.codes().isEmpty());
        // The console comes after AutoOpen in the file, so its value shows that reading went on
        // past an unknown spelling.
        EXPECT_EQ(settings.consoleX, 7.0);
    }
}

TEST_F(Settings, TheChoosersSizeIsReadWhereStoredAndKeptWhereNot)
{
    struct Case {
        const char* label;
        QByteArray coordinates;
        double width, height;
    };
    // 11 and 12 are the sizes set before the read, so a row that expects them says that the
    // attribute was absent and the field was left alone. Width and height are handled separately:
    // the third row takes 1e300 and keeps 12. Zero, negative and huge numbers are taken as stored,
    // with no range check.
    const Case cases[] = {
        {"both", "varnel:x=\"5.0\" varnel:y=\"6.0\" varnel:width=\"640.0\" varnel:height=\"480.0\"", 640, 480},
        {"none", "varnel:x=\"5.0\" varnel:y=\"6.0\"", 11, 12},
        {"width only", "varnel:x=\"5.0\" varnel:y=\"6.0\" varnel:width=\"1.0E300\"", 1e300, 12},
        {"negative", "varnel:x=\"5.0\" varnel:y=\"6.0\" varnel:width=\"-2.0\" varnel:height=\"0.0\"", -2, 0},
    };
    for (const Case& c : cases) {
        QByteArray text = settingsText(QString(), "");
        // Only the chooser has this pair of coordinates; the main window holds 1.0 and 2.0 and the
        // console 7.0 and 8.0, so they stay as they are.
        text.replace("varnel:x=\"5.0\" varnel:y=\"6.0\"", c.coordinates);
        writeSettings(text);
        const RecordCodes log;
        VarnelSettings settings;
        settings.chooserWidth = 11;
        settings.chooserHeight = 12;
        settings.read();
        EXPECT_TRUE(log.codes().isEmpty()) << c.label;
        EXPECT_EQ(settings.chooserX, 5.0) << c.label;
        EXPECT_EQ(settings.chooserWidth, c.width) << c.label;
        EXPECT_EQ(settings.chooserHeight, c.height) << c.label;
        EXPECT_EQ(settings.consoleX, 7.0) << c.label << ": the rest is read";
    }
}

TEST_F(Settings, BadNumberReadsAsMinusOneAndReadingGoesOn)
{
    QByteArray text = settingsText(QString(), "");
    text.replace("varnel:x=\"1.0\"", "varnel:x=\"wide\"");
    writeSettings(text);
    const RecordCodes log;
    VarnelSettings settings;
    settings.read();
    // An unreadable number has its own code and does not stop the read, unlike the structural
    // failures behind E020: the height in the same element still arrives as 4.0.
    EXPECT_EQ(log.codes(), QStringList{QStringLiteral("E033")});
    EXPECT_EQ(settings.mainWindowX, -1.0);
    EXPECT_EQ(settings.mainWindowHeight, 4.0);
}

TEST_F(Settings, AddFileMovesToTheFrontWithoutDuplicates)
{
    const QString a = touch(QStringLiteral("a.vnl"));
    const QString b = touch(QStringLiteral("b.vnl"));
    const QString other = VnlFileSystem::exportsDir();
    VarnelSettings settings;
    // The documents folder starts second, so that adding a file from it has to move it to the
    // front.
    settings.recentDirectories = {other, VnlFileSystem::documentsDir()};
    settings.addFile(a);
    settings.addFile(b);
    settings.addFile(VnlFileSystem::buildPath(VnlFileSystem::documentsDir(), QStringLiteral("missing.vnl")));
    // The missing file has left no trace. Had it been added, it would stand before b.
    EXPECT_EQ(settings.recentFiles, (QStringList{b, a}));
    settings.recentDirectories.move(0, 1); // documents folder second again
    ASSERT_EQ(settings.recentDirectories[1], VnlFileSystem::documentsDir());

    // The same file through another spelling of its path is the same entry.
    settings.addFile(VnlFileSystem::documentsDir() + QStringLiteral("/../vnl/./a.vnl"));
    // The path climbs out of the documents folder and comes back through vnl, that folder's own
    // name, so its cleaned form equals that of a.vnl. The entry moves to the front; compared as
    // plain text, it would have been listed twice.
    EXPECT_EQ(settings.recentFiles, (QStringList{a, b}));
    EXPECT_EQ(settings.recentDirectories, (QStringList{VnlFileSystem::documentsDir(), other}));
}

// Fails after `limit` bytes have reached the file.
class FailingWriter final : public VarnelSettingWriter {
public:
    FailingWriter(VarnelSettings& settings, qint64 limit)
        : VarnelSettingWriter(settings)
        , limit_(limit)
    {
    }

protected:
    // Only the printing step is replaced, so the rest of writeToFile runs as in the real writer.
    // The failing device wraps out, so the first limit_ bytes do go through and the write breaks
    // off in the middle.
    bool printDocument(const W3CXmlDocument& document, QIODevice& out) const override
    {
        FailingDevice device(limit_, &out);
        return document.prettyPrint(device);
    }

private:
    qint64 limit_;
};

TEST_F(Settings, WriteThatFailsPartWayLeavesThePreviousFile)
{
    const QString a = touch(QStringLiteral("a.vnl"));
    VarnelSettings settings;
    settings.read();
    settings.addFile(a);
    ASSERT_TRUE(settings.writer().writeToFile());
    // The good file is kept as bytes, so that any change to it by the failed write shows, not just
    // a change in the values.
    const QByteArray before = readFile(VnlFileSystem::settingsFile());

    settings.addFile(touch(QStringLiteral("b.vnl")));
    const RecordCodes log;
    // 100 bytes cover little more than the declaration and the start tag of the document, so the
    // settings themselves are cut off.
    FailingWriter writer(settings, 100);
    EXPECT_FALSE(writer.writeToFile());
    EXPECT_EQ(log.codes(), QStringList{QStringLiteral("E029")});
    EXPECT_EQ(readFile(VnlFileSystem::settingsFile()), before);
    // No half-written temporary is left beside it.
    const QStringList left = QDir(VnlFileSystem::appDir()).entryList(QDir::Files);
    // entryList sorts by name. The settings file and the log are the only files that may remain.
    EXPECT_EQ(left, (QStringList{QStringLiteral("varneldoc.xml"), QStringLiteral("varneldocLog.xml")}));

    VarnelSettings reread;
    reread.read();
    EXPECT_EQ(reread.recentFiles, QStringList{a});
}

TEST_F(Settings, PathWithoutCanonicalFormWritesNothing)
{
    VarnelSettings settings;
    settings.read();
    ASSERT_TRUE(settings.writer().writeToFile());
    const QByteArray before = readFile(VnlFileSystem::settingsFile());
    // A null path has no canonical form. The write is given up with E015, and the file from the
    // successful write above keeps its bytes.
    settings.recentFiles = {QString()};
    const RecordCodes log;
    EXPECT_FALSE(settings.writer().writeToFile());
    EXPECT_EQ(log.codes(), QStringList{QStringLiteral("E015")});
    EXPECT_EQ(readFile(VnlFileSystem::settingsFile()), before);
}

TEST_F(Settings, UnopenableFileLogsItsCodeAndChangesNothing)
{
    // A folder where the settings file should be: it can be neither opened for
    // reading nor replaced, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(VnlFileSystem::settingsFile()));
    const RecordCodes log;
    VarnelSettings settings;
    settings.read();
    EXPECT_EQ(log.codes(), QStringList{QStringLiteral("E017")});
    // A file that cannot be opened leads to the same offer as a missing one, but is logged.
    EXPECT_EQ(settings.recentDirectories, QStringList{VnlFileSystem::documentsDir()});
    EXPECT_FALSE(settings.writer().writeToFile());
    // The same recorder is still collecting, so the write adds its code after that of the read.
    EXPECT_EQ(log.codes(), (QStringList{QStringLiteral("E017"), QStringLiteral("E015")}));
    EXPECT_TRUE(QFileInfo(VnlFileSystem::settingsFile()).isDir());
}

TEST_F(Settings, OversizedFileIsAnInputFailure)
{
    QFile file(VnlFileSystem::settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over the limit is enough.
    ASSERT_TRUE(file.resize(VarnelSettingReader::maxFileSize + 1)); // sparse: costs no disk
    file.close();
    const RecordCodes log;
    VarnelSettings settings;
    settings.read();
    // E019 and not E020, the code for text that cannot be parsed, shows that the size is what gets
    // refused.
    EXPECT_EQ(log.codes(), QStringList{QStringLiteral("E019")});
}

TEST_F(Settings, CanonicalPathIsAbsoluteAndCleanEvenForMissingFiles)
{
    const QString missing = VnlFileSystem::documentsDir() + QStringLiteral("/a/../b/./gone.vnl");
    // a/.. cancels out although no folder a exists, so the path is cleaned as text and not looked
    // up on disk.
    EXPECT_EQ(VarnelSettings::canonicalPath(missing), VnlFileSystem::documentsDir() + QStringLiteral("/b/gone.vnl"));
    EXPECT_EQ(VarnelSettings::canonicalPath(QStringLiteral("rel.vnl")), QDir::currentPath() + QStringLiteral("/rel.vnl"));
    // This missing value is what makes a write with a null path stop with E015.
    EXPECT_EQ(VarnelSettings::canonicalPath(QString()), std::nullopt);
}

} // namespace
} // namespace varnel
