/*
 * Saves, re-reads and exports one-book packages through PackageBuilder and judges the outcome by
 * what is on disk: the folder's entries, the file's bytes and the codes logged on the way. The
 * tests mostly start from SavedPackage, which writes its package while its members are
 * initialised. Exports go through RecordingExports in place of the real writers, so calls.txt
 * inside each archive tells which book was written and how many pages it had. folderEntries lists
 * hidden entries too, so a leftover working file in the folder fails a test.
 */
#include "file/ChooserFixtures.h"

#include "common/RecordCodes.h"

#include "base/TabbedStream.h"
#include "epub/AbsEPUB3Writer.h"
#include "file/PackageBuilder.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace varnel {
namespace {

using namespace varnel::testing;

// A package of one book saved as "pkg.vnl" in a folder of its own.
struct SavedPackage {
    // The members depend on each other from top to bottom: file takes its folder from dir, builder
    // takes pack and file, and saved runs the save last. Keep this order; dir is also destroyed
    // last, after the builder.
    QTemporaryDir dir;
    std::shared_ptr<CorePackage> pack = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
    std::shared_ptr<FileDesc> file
        = std::make_shared<FileDesc>(dir.path(), QStringLiteral("pkg"), QStringLiteral("vnl"));
    PackageBuilder builder { pack, file, false };
    // Kept as a flag because a fatal gtest assertion cannot stand in a member initialiser; a test
    // that needs the file asserts it first.
    bool saved = builder.saveToFileZip(file);

    CoreBook& book() const { return *pack->books().first(); }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
};

TEST(BuilderSaves, TwoSavesInPlaceLeaveOnlyTheFile)
{
    // The first round saves over the file written by saveToFileZip, the second over one written by
    // saveCurrentToFileZip itself.
    SavedPackage s;
    ASSERT_TRUE(s.saved);
    for (int round = 0; round < 2; ++round) {
        s.book().addNewPage();
        EXPECT_TRUE(s.builder.saveCurrentToFileZip()) << round;
        EXPECT_EQ(folderEntries(s.dir.path()), QStringList { QStringLiteral("pkg.vnl") }) << round;
        EXPECT_EQ(s.builder.fileDesc(), s.file) << "the descriptor stays the package's own";
    }
    // A second builder with its own descriptor reads the file from disk, so the page count shows
    // that the added pages were written and not just held in memory.
    PackageBuilder reread(nullptr, FileDesc::newDesc(s.file->fullPath()), false);
    ASSERT_TRUE(reread.buildPackageFromVNL(std::make_shared<FakePlatformFactory>()));
    EXPECT_EQ(reread.package()->books().first()->pageCount(), s.book().pageCount());
}

TEST(BuilderSaves, InAReadOnlyFolderTheSaveFailsAndTheFileStaysByteIdentical)
{
    SavedPackage s;
    ASSERT_TRUE(s.saved);
    // Taken before the page is added, so a save that got even partly through would change the
    // bytes compared below.
    const QByteArray before = fileBytes(s.file->fullPath());
    s.book().addNewPage();
    // Starts as true, so the check after the block passes only if the save itself answered false.
    bool saved = true;
    {
        // The guard lives in a block of its own: its destructor makes the folder writable again,
        // also when the test is skipped, and the temporary folder can then be removed.
        ReadOnlyFolder locked(s.dir.path());
        if (!locked.made())
            GTEST_SKIP() << "no way to make a folder read-only here";
        RecordCodes log;
        saved = s.builder.saveCurrentToFileZip();
        // Looks at the first code only and gets an empty string when nothing was logged, so it
        // fails without reading past the end.
        EXPECT_EQ(log.codes().value(0), QStringLiteral("E042"));
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(fileBytes(s.file->fullPath()), before);
    EXPECT_EQ(folderEntries(s.dir.path()), QStringList { QStringLiteral("pkg.vnl") });
}

TEST(BuilderSaves, ATargetThatIsNoRegularFileIsRefusedUntouched)
{
    SavedPackage s;
    ASSERT_TRUE(s.saved);
    ASSERT_TRUE(QDir(s.dir.path()).mkdir(QStringLiteral("folder.vnl")));
    // Opening a fifo for writing normally blocks until a reader comes, so the save has to refuse
    // it before such an open or the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(s.path(QStringLiteral("fifo.vnl"))).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(s.path(QStringLiteral("folder.vnl")), s.path(QStringLiteral("tofolder.vnl"))));
    // Listed once all three targets exist, so the same four entries must be there after each
    // refusal.
    const QStringList entries = folderEntries(s.dir.path());
    for (const char* name : { "folder.vnl", "fifo.vnl", "tofolder.vnl" }) {
        RecordCodes log;
        EXPECT_FALSE(s.builder.saveToFileZip(FileDesc::newDesc(s.path(QLatin1String(name))))) << name;
        // The whole list is compared: a refusal logs exactly one code. The log is new in each
        // round.
        EXPECT_EQ(log.codes(), QStringList { QStringLiteral("E042") }) << name;
        EXPECT_EQ(folderEntries(s.dir.path()), entries) << name;
        EXPECT_EQ(s.builder.fileDesc(), s.file) << name;
    }
}

TEST(BuilderSaves, AReadGivesTheBuilderADescriptorOfItsOwn)
{
    SavedPackage s;
    ASSERT_TRUE(s.saved);
    // One file that reads and one that is missing. The result of the read is not checked, since
    // the descriptor rule holds for both.
    for (const QString& file : { s.file->fullPath(), s.path(QStringLiteral("missing.vnl")) }) {
        const auto handed = FileDesc::newDesc(file);
        PackageBuilder reader(nullptr, handed, false);
        RecordCodes log;
        reader.buildPackageFromVNL(std::make_shared<FakePlatformFactory>());
        ASSERT_TRUE(reader.fileDesc());
        // The pointers and the oids differ while equalsShallow still finds the two descriptors
        // alike: a copy, not the object handed in.
        EXPECT_NE(reader.fileDesc(), handed) << file.toStdString();
        EXPECT_NE(reader.fileDesc()->oid(), handed->oid());
        EXPECT_TRUE(reader.fileDesc()->equalsShallow(*handed));
    }
}

TEST(BuilderSaves, DumpsItsFileNameAndClonesBlank)
{
    SavedPackage s;
    TabbedStream out;
    s.builder.printMid(out);
    EXPECT_EQ(out.toString(), QStringLiteral("[pkg]"));
    const auto clone = std::dynamic_pointer_cast<PackageBuilder>(s.builder.newClone());
    ASSERT_TRUE(clone);
    EXPECT_NE(clone->oid(), s.builder.oid());
    EXPECT_EQ(clone->package(), nullptr);
    EXPECT_EQ(clone->fileDesc(), nullptr);
    // The clone has neither package nor descriptor, so the save must answer false instead of
    // reaching through a null pointer.
    EXPECT_FALSE(clone->saveCurrentToFileZip());
}

// --- exports ---

struct ExportName {
    QString book;
    QString file; // before "-0.0-EPUB3.epub" / "-0.0-KF8.epub"
};

TEST(BuilderExports, NameTheFileAfterTheBookInsideThePackagesFolder)
{
    // The expected names fit these steps: a slash, colon, space or tab becomes "_", leading dots
    // go, an empty rest becomes "book", and the length stops at 200. So "../../x" turns into
    // ".._.._x" and then "_.._x", while "..." leaves nothing and gives "book".
    const ExportName cases[] = {
        { QStringLiteral("A B"), QStringLiteral("A_B") },
        { QStringLiteral("a/b"), QStringLiteral("a_b") },
        { QStringLiteral("../../x"), QStringLiteral("_.._x") },
        { QStringLiteral("x:y"), QStringLiteral("x_y") },
        { QStringLiteral("\t"), QStringLiteral("_") },
        { QString(), QStringLiteral("book") },
        { QStringLiteral("..."), QStringLiteral("book") },
        { QStringLiteral("Tom's \u00dcber"), QStringLiteral("Tom's_\u00dcber") },
        { QString(300, QLatin1Char('n')), QString(200, QLatin1Char('n')) },
    };
    for (const ExportName& c : cases) {
        SCOPED_TRACE(c.book.toStdString());
        // A new package for each case, so the folder holds just this case's two exports beside
        // pkg.vnl.
        SavedPackage s;
        ASSERT_TRUE(s.saved);
        s.book().name(c.book);
        RecordingExports exports;
        EXPECT_TRUE(PackageBuilder::saveCurrentBookAsEpub(s.book(), s.builder, false, 0.0f, exports.factory()));
        EXPECT_TRUE(PackageBuilder::saveCurrentBookAsMobi(s.book(), s.builder, false, 0.0f, exports.factory()));
        const QString epub = c.file + QStringLiteral("-0.0-EPUB3.epub");
        const QString kf8 = c.file + QStringLiteral("-0.0-KF8.epub");
        QStringList expected { epub, kf8, QStringLiteral("pkg.vnl") };
        // The listing comes by name, and an export may fall on either side of pkg.vnl: "A_B"
        // before it, "x_y" after it.
        expected.sort();
        EXPECT_EQ(folderEntries(s.dir.path()), expected);
        // The suffix "-0.0-EPUB3.epub" is 15 bytes long, so the 300-letter name ends at 215 bytes.
        EXPECT_LE(epub.toUtf8().size(), 200 + 15);
        EXPECT_EQ(exports.requests.value(0),
            QStringLiteral("EPUB3 jpeg=0 q=0 out=%1 pkg=%2").arg(s.dir.path(), s.file->fullPath()));
        // The book keeps its real name inside the archive; only the file name is altered.
        EXPECT_EQ(entryBytes(s.path(epub), QStringLiteral("calls.txt")),
            (QStringLiteral("bookStart\nbook ") + c.book + QStringLiteral("\npage\nbookEnd")).toUtf8());
    }
}

TEST(BuilderExports, TheRealWritersEmbedTheirFonts)
{
    SavedPackage s;
    for (const ExportFlavour flavour : { ExportFlavour::Epub3, ExportFlavour::Kf8 }) {
        const auto writer = exportWriterFactory()(flavour, s.book(), s.builder, false, 0.0f,
            FileDesc::newDesc(s.path(QStringLiteral("out.epub"))), s.file);
        // The factory answers the base writer type. A null writer gives a null cast as well, so
        // the assertion covers both cases.
        const auto* epub = dynamic_cast<const AbsEPUB3Writer*>(writer.get());
        ASSERT_TRUE(epub);
        EXPECT_TRUE(epub->embedFonts());
    }
}

TEST(BuilderExports, ReplaceTheLastExportOnlyWhenTheNewOneIsComplete)
{
    SavedPackage s;
    ASSERT_TRUE(s.saved);
    s.book().name(QStringLiteral("B"));
    const QString target = s.path(QStringLiteral("B-0.0-EPUB3.epub"));
    RecordingExports exports;
    ASSERT_TRUE(PackageBuilder::saveCurrentBookAsEpub(s.book(), s.builder, false, 0.0f, exports.factory()));
    s.book().addNewPage();
    ASSERT_TRUE(PackageBuilder::saveCurrentBookAsEpub(s.book(), s.builder, false, 0.0f, exports.factory()));
    const QByteArray second = fileBytes(target);
    // Two page lines show that the second export replaced the first, which had one.
    EXPECT_EQ(entryBytes(target, QStringLiteral("calls.txt")), QByteArray("bookStart\nbook B\npage\npage\nbookEnd"));
    // failing breaks off in the writer's fonts step, none gives no writer at all; either way the
    // finished export must survive.
    for (const auto answer : { RecordingExports::Answer::failing, RecordingExports::Answer::none }) {
        exports.answer = answer;
        RecordCodes log;
        EXPECT_FALSE(PackageBuilder::saveCurrentBookAsEpub(s.book(), s.builder, false, 0.0f, exports.factory()));
        EXPECT_EQ(fileBytes(target), second);
        // The inner parentheses keep the macro from splitting its arguments at the comma in the
        // braces.
        EXPECT_EQ(folderEntries(s.dir.path()), (QStringList { QStringLiteral("B-0.0-EPUB3.epub"), QStringLiteral("pkg.vnl") }));
    }
    // A folder of the export's name: E042, and no writer is asked for.
    exports.answer = RecordingExports::Answer::recording;
    // Earlier requests are still in the list, the one answered with none included, so the count is
    // compared.
    const int asked = exports.requests.size();
    ASSERT_TRUE(QDir(s.dir.path()).mkdir(QStringLiteral("B-0.0-KF8.epub")));
    RecordCodes log;
    EXPECT_FALSE(PackageBuilder::saveCurrentBookAsMobi(s.book(), s.builder, false, 0.0f, exports.factory()));
    EXPECT_EQ(log.codes(), QStringList { QStringLiteral("E042") });
    EXPECT_EQ(exports.requests.size(), asked);
}

TEST(BuilderExports, ANeverSavedPackageExportsIntoTheDocumentsFolder)
{
    // Empties the documents folder, so the listing below can hold nothing but this export.
    freshAppFolder();
    const auto builder = PackageBuilder::newPackageBuilder(true, std::make_shared<FakePlatformFactory>());
    CoreBook& book = *builder->package()->books().first();
    book.name(QStringLiteral("New"));
    RecordingExports exports;
    EXPECT_TRUE(PackageBuilder::saveCurrentBookAsMobi(book, *builder, false, 0.0f, exports.factory()));
    EXPECT_EQ(folderEntries(VnlFileSystem::documentsDir()), QStringList { QStringLiteral("New-0.0-KF8.epub") });
    // An export does not count as a save.
    EXPECT_TRUE(builder->neverSaved());
}

} // namespace
} // namespace varnel
