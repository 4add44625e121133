/*
 * Exports small books as EPUB3 and KF8 packages and inspects the finished zip: its entry order and
 * bytes, faces, pictures and file names, and the state of the folder after a failure. Tests of the
 * whole road call exportAs on a rig, which puts the package beside the book. Tests of faces drive
 * a writer by hand instead, so that they can ask for fonts between opening and closing the zip.
 * Where log codes matter, the recorder is created after the setup, so it sees only the step under
 * test.
 */
#include "epub/ExportFixtures.h"
#include "file/SampleDocument.h"
#include "common/RealCells.h"

#include "draw/AbsExtFont.h"
#include "epub/AbsEPUB3Writer.h"

#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>

namespace varnel {
namespace {

using namespace varnel::testing;

const auto epub3 = ExportFlavour::Epub3;
const auto kf8 = ExportFlavour::Kf8;

// The settings of the golden exports: a fixed identifier, so the whole package is fixed.
const char* const goldenSettings
    = "<varnel:commonExportAttributes><varnel:title>Tom &amp; Jerry</varnel:title>"
      "<varnel:identifier>urn:uuid:0f8e2c4a-1b3d-4e5f-8a7b-9c0d1e2f3a4b</varnel:identifier>"
      "</varnel:commonExportAttributes><varnel:toc/><varnel:landmarks/>";

// Three empty pages, the second a placeholder.
struct GoldenRig : ExportRig {
    GoldenRig()
    {
        // Pages are counted from 0 here, so this is page 2. A placeholder is not written, which is
        // why the entry lists jump from page0001 to page0003.
        book->pageFrameAt(1)->placeholder(true);
        // With a settings file present the exports log nothing; without one each export logs W117.
        settings(settingsFile(goldenSettings));
    }
};

// --- the documents of a three-page book, byte for byte ---

TEST(EpubGolden, TheDocumentsOfAnEmptyBookEqualTheReferenceFiles)
{
    GoldenRig rig;
    ASSERT_TRUE(rig.saved);
    // The book's font as a face of the user's: its rule on the first page, its item and entry.
    const QString face = rig.path(QStringLiteral("Tinos-Regular.ttf"));
    // These bytes are no real font. The export stores a user's face as it finds it, so any content
    // will do.
    ASSERT_TRUE(writeFile(face, "the face's bytes"));
    rig.fonts->records[QStringLiteral("Tinos Regular")] = std::make_shared<AbsExtFont>(
        QStringLiteral("Tinos-Regular.ttf"), face, QStringLiteral("Tinos Regular"), AbsExtFont::userSource(), QByteArray(), false);
    RecordCodes log;
    ASSERT_TRUE(rig.exportAs(epub3));
    ASSERT_TRUE(rig.exportAs(kf8));
    EXPECT_EQ(log.codes(), QStringList {});
    EXPECT_TRUE(QFileInfo::exists(rig.path(QStringLiteral("My_Book-0.0-EPUB3.epub"))));
    EXPECT_TRUE(QFileInfo::exists(rig.path(QStringLiteral("My_Book-0.0-KF8.epub"))));

    const std::pair<ExportFlavour, const char*> flavours[] = { { epub3, "epub3-" }, { kf8, "kf8-" } };
    for (const auto& [flavour, prefix] : flavours) {
        const QString file = rig.exportPath(flavour);
        // The whole list is compared, so both the order and the absence of further entries are
        // checked. The font folder and its face come last, after the package document.
        EXPECT_EQ(entryNames(file),
            (QStringList { QStringLiteral("mimetype"), QStringLiteral("pages/page0001.xhtml"),
                QStringLiteral("pages/page0003.xhtml"), QStringLiteral("META-INF/container.xml"),
                QStringLiteral("nav.xhtml"), QStringLiteral("package.opf"), QStringLiteral("fonts/"),
                QStringLiteral("fonts/Tinos-Regular.ttf") }));
        // The package document and the page differ between the flavours and have a reference file
        // each. The navigation and the container are compared with the same file for both.
        const std::pair<const char*, QString> documents[] = { { "package.opf", QString::fromLatin1(prefix) + "package.opf" },
            { "pages/page0001.xhtml", QString::fromLatin1(prefix) + "page0001.xhtml" },
            { "nav.xhtml", QStringLiteral("nav.xhtml") }, { "META-INF/container.xml", QStringLiteral("container.xml") } };
        for (const auto& [entry, reference] : documents) {
            // A missing entry becomes the word "missing", so it fails the comparison below with a
            // readable difference.
            const QByteArray bytes = entryBytes(file, QString::fromLatin1(entry)).value_or("missing");
            EXPECT_FALSE(bytes.contains('\n')) << entry; // lines end in CR alone
            EXPECT_EQ(bytes.toStdString(), golden(reference, bytes).toStdString()) << prefix << entry;
        }
        // The third page keeps its own number.
        const QString third = rig.entry(flavour, QStringLiteral("pages/page0003.xhtml"));
        EXPECT_TRUE(third.contains(QLatin1String("<title>page0003.xhtml</title>")));
        EXPECT_TRUE(third.contains(QLatin1String("<span id=\"page0003\" epub:type=\"pagebreak\"/>")));
    }
}

// --- what other readers of zips and XML say ---

TEST(EpubZip, StoresTheMimetypeFirstAndDeflatesTheRest)
{
    GoldenRig rig;
    ASSERT_TRUE(rig.saved);
    ASSERT_TRUE(rig.exportAs(epub3));
    const QString file = rig.exportPath(epub3);

    // The first local header of the zip: 30 fixed bytes, 8 for the name "mimetype" and 20 for its
    // content make 58. Readers can recognise an EPUB by finding these at fixed positions, so the
    // entry must be first, uncompressed and without an extra field.
    const QByteArray head = fileBytes(file).left(58);
    const QByteArray expected = QByteArray("PK\x03\x04", 4);
    ASSERT_EQ(head.size(), 58);
    EXPECT_EQ(head.left(4), expected);
    // No flag set means no encryption and no sizes moved behind the data, so the CRC and sizes
    // checked below must already stand in the header.
    EXPECT_EQ(head.mid(6, 2), QByteArray(2, '\0')) << "flags";
    EXPECT_EQ(head.mid(8, 2), QByteArray(2, '\0')) << "method";
    EXPECT_EQ(head.mid(14, 4), QByteArray("\x6f\x61\xab\x2c", 4)) << "CRC";
    // Little-endian 0x14 is 20, the length of the content. The explicit count of 4 keeps the zero
    // bytes, at which a plain C string would end.
    EXPECT_EQ(head.mid(18, 4), QByteArray("\x14\0\0\0", 4)) << "compressed size";
    EXPECT_EQ(head.mid(22, 4), QByteArray("\x14\0\0\0", 4)) << "size";
    EXPECT_EQ(head.mid(26, 2), QByteArray("\x08\0", 2)) << "name length";
    EXPECT_EQ(head.mid(28, 2), QByteArray(2, '\0')) << "extra length";
    EXPECT_EQ(head.mid(30), QByteArray("mimetypeapplication/epub+zip"));

    const auto test = run(QStringLiteral("unzip -t ") + quoted(file));
    EXPECT_EQ(test.status, 0) << test.output.toStdString();
    const QStringList lines = run(QStringLiteral("zipinfo ") + quoted(file)).output.split(QLatin1Char('\n'));
    QStringList methods; // "-rw----  2.0 fat  20 b- stor 80-Jan-01 00:00 mimetype": method and name
    for (const QString& line : lines) {
        // Splitting the sample line above gives nine fields: the method "stor" is at index 5 and
        // the name is last. The header and summary lines of zipinfo do not start with a hyphen and
        // are left out.
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (line.startsWith(QLatin1Char('-')) && fields.size() >= 9)
            methods << fields.at(5) + QLatin1Char(' ') + fields.last();
    }
    EXPECT_EQ(methods,
        (QStringList { QStringLiteral("stor mimetype"), QStringLiteral("defX pages/page0001.xhtml"),
            QStringLiteral("defX pages/page0003.xhtml"), QStringLiteral("defX META-INF/container.xml"),
            QStringLiteral("defX nav.xhtml"), QStringLiteral("defX package.opf") }))
        << lines.join(QLatin1Char('\n')).toStdString();

    const QString out = rig.path(QStringLiteral("unpacked"));
    ASSERT_EQ(run(QStringLiteral("unzip -q -d ") + quoted(out) + QLatin1Char(' ') + quoted(file)).status, 0);
    for (const char* entry : { "pages/page0001.xhtml", "pages/page0003.xhtml", "META-INF/container.xml", "nav.xhtml",
             "package.opf" }) {
        // With --noout xmllint only parses the file, so this checks that the XML is well formed
        // and not that it follows the EPUB rules.
        const auto xml = run(QStringLiteral("xmllint --noout ") + quoted(out + QLatin1Char('/') + QLatin1String(entry)));
        EXPECT_EQ(xml.status, 0) << entry << xml.output.toStdString();
    }
}

TEST(EpubPackage, ACoverWhosePictureIsNotStoredNamesNoItem)
{
    GoldenRig rig;
    ASSERT_TRUE(rig.saved);
    const QString id = fixedId("image", 1);
    // A part whose boundary is not finite is not written, so its picture is never stored.
    rig.book->pageFrameAt(0)->add(framed(CoreImage::vnlNew(std::make_shared<FakePlatformImage>(), id), id, NAN, 0, 10, 10));
    ASSERT_TRUE(rig.exportAs(epub3));
    const QString opf = rig.entry(epub3, QStringLiteral("package.opf"));
    // The cover entry is still written, but with empty content, because naming an item that is not
    // in the package would leave a dangling reference.
    EXPECT_TRUE(opf.contains(QLatin1String("<meta name=\"cover\" content=\"\"/>"))) << opf.toStdString();
    EXPECT_FALSE(opf.contains(QLatin1String("X") + id));
}

// --- epubcheck ---

TEST(EpubCheck, AcceptsBothFlavoursWithoutASettingsFile)
{
    if (!haveEpubcheck())
        GTEST_SKIP() << "epubcheck is not installed";
    // A plain rig without settings, unlike the golden one, so the exporter has to work from its
    // defaults.
    ExportRig rig;
    ASSERT_TRUE(rig.saved);
    RecordCodes log;
    ASSERT_TRUE(rig.exportAs(epub3));
    ASSERT_TRUE(rig.exportAs(kf8));
    // One warning for each of the two exports.
    EXPECT_EQ(log.codes(), (QStringList { QStringLiteral("W117"), QStringLiteral("W117") }));
    EXPECT_VALID(rig.exportPath(epub3));
    EXPECT_VALID(rig.exportPath(kf8));
}

TEST(EpubCheck, AcceptsRichNavigationAndATitleWithAnAmpersandAndAnAccent)
{
    if (!haveEpubcheck())
        GTEST_SKIP() << "epubcheck is not installed";
    ExportRig rig(6, QStringLiteral("Caf\u00e9 & Co"));
    ASSERT_TRUE(rig.saved);
    // Page 4 becomes a placeholder, so the table of contents entry "Gone" and the page-one setting
    // below both name a page that is not written.
    rig.book->pageFrameAt(3)->placeholder(true);
    // The settings gather awkward but accepted input: a blank creator, line breaks around the
    // language, two contents entries for one page, an entry for the unwritten page 4, a repeated
    // landmark and a landmark with blank text. The exports must log nothing and still satisfy
    // epubcheck.
    ASSERT_TRUE(rig.settings(settingsFile(
        "<varnel:commonExportAttributes><varnel:title>Caf\xc3\xa9 &amp; Co</varnel:title>"
        "<varnel:creator> </varnel:creator><varnel:language>\n  fr-CA\n</varnel:language>"
        "<varnel:pre-page-one>2</varnel:pre-page-one><varnel:page-one>4</varnel:page-one>"
        "</varnel:commonExportAttributes>"
        "<varnel:mobiExportAttributes><varnel:page-width>600.5</varnel:page-width>"
        "<varnel:global-scale>3</varnel:global-scale></varnel:mobiExportAttributes>"
        "<varnel:toc>"
        "<varnel:pageItem><varnel:pageNumber>1</varnel:pageNumber><varnel:text>Cover &amp; all</varnel:text></varnel:pageItem>"
        "<varnel:pageItem><varnel:pageNumber>2</varnel:pageNumber><varnel:text>Preface</varnel:text></varnel:pageItem>"
        "<varnel:pageItem><varnel:pageNumber>2</varnel:pageNumber><varnel:text>Also here</varnel:text></varnel:pageItem>"
        "<varnel:pageItem><varnel:pageNumber>4</varnel:pageNumber><varnel:text>Gone</varnel:text></varnel:pageItem>"
        "<varnel:pageItem><varnel:pageNumber>6</varnel:pageNumber><varnel:text>\xc3\xa9pilogue</varnel:text></varnel:pageItem>"
        "</varnel:toc><varnel:landmarks>"
        "<varnel:pageItem varnel:type=\"cover\"><varnel:pageNumber>1</varnel:pageNumber><varnel:text>Cover</varnel:text></varnel:pageItem>"
        "<varnel:pageItem varnel:type=\"toc\"><varnel:pageNumber>2</varnel:pageNumber><varnel:text>Contents</varnel:text></varnel:pageItem>"
        "<varnel:pageItem varnel:type=\"toc\"><varnel:pageNumber>2</varnel:pageNumber><varnel:text>Contents</varnel:text></varnel:pageItem>"
        "<varnel:pageItem varnel:type=\"bodymatter\"><varnel:pageNumber>5</varnel:pageNumber><varnel:text>Start</varnel:text></varnel:pageItem>"
        "<varnel:pageItem varnel:type=\"backmatter\"><varnel:pageNumber>6</varnel:pageNumber><varnel:text> </varnel:text></varnel:pageItem>"
        "</varnel:landmarks>")));
    RecordCodes log;
    ASSERT_TRUE(rig.exportAs(epub3));
    ASSERT_TRUE(rig.exportAs(kf8));
    EXPECT_EQ(log.codes(), QStringList {});
    EXPECT_VALID(rig.exportPath(epub3));
    EXPECT_VALID(rig.exportPath(kf8));
    const QString opf = rig.entry(kf8, QStringLiteral("package.opf"));
    // The accent is written as a numeric character reference and the ampersand as an entity.
    EXPECT_TRUE(opf.contains(QLatin1String("<dc:title>Caf&#xe9; &amp; Co</dc:title>")));
    // A creator made only of blanks is dropped and not written as an empty element.
    EXPECT_FALSE(opf.contains(QLatin1String("dc:creator")));
    // The page width of 600.5 times the scale of 3 is 1801.5, which is cut down to 1801.
    EXPECT_TRUE(opf.contains(QLatin1String("content=\"1801x2376\"")));

    // With usage notes on, the nav's list type is the only one.
    for (const auto flavour : { epub3, kf8 }) {
        const Check usage = epubcheck(rig.exportPath(flavour), QStringLiteral("-u"));
        EXPECT_EQ(usage.status, 0) << usage.output.toStdString();
        const QStringList notes = findings(usage.output);
        // Without this an empty list would let the loop below pass without checking anything.
        EXPECT_FALSE(notes.isEmpty());
        for (const QString& note : notes)
            EXPECT_TRUE(note.startsWith(QLatin1String("USAGE(OPF-087)"))) << note.toStdString();
    }
}

// --- faces ---

struct FaceRig : ExportRig {
    std::unique_ptr<AbsVnlWriter> writer;
    // The initializer can call path because the base rig is already built when the members of this
    // struct are set up.
    QString output = path(QStringLiteral("faces.epub"));

    // Empty contents and landmarks are enough to count as a settings file, which keeps W117 out of
    // the recorded codes.
    FaceRig() { settings(settingsFile("<varnel:toc/><varnel:landmarks/>")); }

    // Opens the zip and stops there, so that a test can call useFont before any page is written.
    // The tests call start once, then finish.
    void start()
    {
        writer = makeExportWriter(epub3, *book, builder, false, 0.0f, FileDesc::newDesc(output), file, fixedClock());
        writer->openZipFile();
    }
    // The order matters: writing the book can itself ask for fonts, so the faces are stored only
    // afterwards, and closing comes last. The failure state is read after closing so that an error
    // in any of these steps counts.
    bool finish()
    {
        book->writeVNL(*writer);
        writer->saveFontsToZipFile();
        writer->closeZipFile();
        return !writer->failed();
    }
    // Registers a face under its font name. Null bytes leave the file off the disk, so the record
    // points to a face that cannot be read.
    void userFace(const QString& name, const QString& fileName, const QByteArray* bytes)
    {
        const QString where = path(QStringLiteral("faces/") + name);
        QDir().mkpath(path(QStringLiteral("faces")));
        if (bytes)
            writeFile(where, *bytes);
        fonts->records[name] = std::make_shared<AbsExtFont>(
            fileName, where, name, AbsExtFont::userSource(), QByteArray(), false);
    }
    QString opf() const { return QString::fromUtf8(entryBytes(output, QStringLiteral("package.opf")).value_or("")); }
};

TEST(EpubFaces, AReadableFaceIsListedAndStoredUnderOneFlatName)
{
    FaceRig rig;
    ASSERT_TRUE(rig.saved);
    const QByteArray bytes("the face's bytes");
    // The fileName of the record decides the entry name, not the place the bytes are read from. In
    // "../Tinos Regular.ttf" the slash, the blank and the leading dot each become an underscore,
    // which gives "_._Tinos_Regular.ttf" and keeps the entry directly in the fonts folder.
    rig.userFace(QStringLiteral("Tinos Regular"), QStringLiteral("../Tinos Regular.ttf"), &bytes);
    // Shares its file name with "Tinos Bold" below. It is asked for first and so keeps the plain
    // name, while the later one gets "-2". Its font name starts with a digit, which an XML id may
    // not, hence the "_3D_Font" expected below.
    rig.userFace(QStringLiteral("3D Font"), QStringLiteral("Tinos Regular.ttf"), &bytes);
    // The font name clashes with an id already used in the package document, so its item becomes
    // "creator-2".
    rig.userFace(QStringLiteral("creator"), QStringLiteral("c.ttf"), &bytes);
    rig.userFace(QStringLiteral("Tinos Bold"), QStringLiteral("Tinos Regular.ttf"), &bytes);
    RecordCodes log;
    rig.start();
    const auto* face = rig.writer->useFont(QStringLiteral("Tinos Regular"));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->entryName, QStringLiteral("fonts/_._Tinos_Regular.ttf"));
    EXPECT_EQ(rig.writer->useFont(QStringLiteral("Tinos Regular")), face); // read once
    ASSERT_TRUE(rig.writer->useFont(QStringLiteral("3D Font")));
    ASSERT_TRUE(rig.writer->useFont(QStringLiteral("creator")));
    EXPECT_EQ(rig.writer->useFont(QStringLiteral("Tinos Bold"))->entryName, QStringLiteral("fonts/Tinos_Regular-2.ttf"));
    // A null result is no failure here: the font has no record in the rig, so there is nothing to
    // store, and the export still succeeds without a log entry.
    EXPECT_FALSE(rig.writer->useFont(QStringLiteral("DejaVu Sans"))); // an operating-system font
    // Faces are stored by font name with capitals before small letters: "3D Font", "Tinos Bold",
    // "Tinos Regular", "creator". Six entries come before the package document, namely the
    // mimetype, three pages, the container and the navigation, so the comparison below starts at
    // index 6.
    ASSERT_TRUE(rig.finish());
    EXPECT_EQ(log.codes(), QStringList {});

    // Stored after the package document, by font name.
    EXPECT_EQ(entryNames(rig.output)->mid(6),
        (QStringList { QStringLiteral("package.opf"), QStringLiteral("fonts/"), QStringLiteral("fonts/Tinos_Regular.ttf"),
            QStringLiteral("fonts/Tinos_Regular-2.ttf"), QStringLiteral("fonts/_._Tinos_Regular.ttf"),
            QStringLiteral("fonts/c.ttf") }));
    EXPECT_EQ(entryBytes(rig.output, QStringLiteral("fonts/_._Tinos_Regular.ttf")), bytes);
    const QString opf = rig.opf();
    EXPECT_TRUE(opf.contains(QLatin1String("<item id=\"_3D_Font\" href=\"fonts/Tinos_Regular.ttf\"")));
    EXPECT_TRUE(opf.contains(QLatin1String("<item id=\"Tinos_Bold\" href=\"fonts/Tinos_Regular-2.ttf\"")));
    EXPECT_TRUE(opf.contains(QLatin1String("<item id=\"Tinos_Regular\" href=\"fonts/_._Tinos_Regular.ttf\"")));
    EXPECT_TRUE(opf.contains(QLatin1String("<item id=\"creator-2\" href=\"fonts/c.ttf\" media-type=\"application/font-ttf\"/>")));
    EXPECT_FALSE(opf.contains(QLatin1String("DejaVu")));
}

TEST(EpubFaces, AFaceWhoseBytesCannotBeHadFailsTheExport)
{
    // The embedded face has a record with no bytes, and the user's face has a record whose file
    // does not exist. Both must end the same way, with different codes.
    for (const bool embedded : { false, true }) {
        FaceRig rig;
        ASSERT_TRUE(rig.saved);
        if (embedded)
            rig.fonts->records[QStringLiteral("Gone")] = std::make_shared<AbsExtFont>(QStringLiteral("fonts/gone.ttf"),
                AbsExtFont::zipStreamPath(), QStringLiteral("Gone"), AbsExtFont::embeddedSource(), QByteArray(), true);
        else
            rig.userFace(QStringLiteral("Gone"), QStringLiteral("gone.ttf"), nullptr);
        RecordCodes log;
        rig.start();
        EXPECT_FALSE(rig.writer->useFont(QStringLiteral("Gone")));
        EXPECT_FALSE(rig.writer->useFont(QStringLiteral("Gone"))); // not read, nor logged, again
        // Its pages would ask for a face the publication lacks: no publication at all.
        EXPECT_FALSE(rig.finish()) << embedded;
        // A single code although the font was asked for twice and the book was written after that.
        EXPECT_EQ(log.codes(), QStringList { embedded ? QStringLiteral("E040") : QStringLiteral("E039") });
        EXPECT_TRUE(fileBytes(rig.output).isEmpty()) << embedded; // the road beside removes it
    }
}

// --- the road beside the package ---

TEST(EpubRoad, ABookNamedLikeAPathStaysInThePackagesFolder)
{
    // The slashes and the blank turn into underscores, then the leading dots are dropped, so
    // "../x/My Book" becomes "_x_My_Book" and cannot climb out of the folder.
    ExportRig rig(1, QStringLiteral("../x/My Book"));
    ASSERT_TRUE(rig.saved);
    RecordCodes log;
    ASSERT_TRUE(rig.exportAs(epub3)) << log.codes().join(QLatin1Char(' ')).toStdString();
    const QString file = rig.path(QStringLiteral("_x_My_Book-0.0-EPUB3.epub"));
    EXPECT_EQ(rig.exportPath(epub3), file);
    // The full folder listing also shows that no temporary file was left behind.
    EXPECT_EQ(rig.folderEntries(),
        (QStringList { QStringLiteral("Book.vnl"), QStringLiteral("_x_My_Book-0.0-EPUB3.epub") }));
    if (haveEpubcheck())
        EXPECT_VALID(file);
}

TEST(EpubRoad, ASecondExportReplacesTheFirst)
{
    GoldenRig rig;
    ASSERT_TRUE(rig.saved);
    ASSERT_TRUE(rig.exportAs(kf8));
    const QByteArray first = fileBytes(rig.exportPath(kf8));
    // Different content is put in place of the export, so the equality below can hold only if the
    // second export really replaced the file.
    ASSERT_TRUE(writeFile(rig.exportPath(kf8), "an old export"));
    ASSERT_TRUE(rig.exportAs(kf8));
    EXPECT_EQ(fileBytes(rig.exportPath(kf8)), first);
    EXPECT_EQ(rig.folderEntries(),
        (QStringList { QStringLiteral("Book.epubExport"), QStringLiteral("Book.vnl"), QStringLiteral("My_Book-0.0-KF8.epub") }));
}

TEST(EpubRoad, AFailedExportKeepsTheEarlierOneAndLeavesNoTemporary)
{
    for (const char* failure : { "read-only folder", "bad precision", "no written page", "a page not stored" }) {
        GoldenRig rig;
        ASSERT_TRUE(rig.saved);
        ASSERT_TRUE(rig.exportAs(epub3));
        // The earlier package and the folder listing are kept before the failure is set up.
        // Afterwards both must be unchanged, whatever the reason for the failure.
        const QByteArray earlier = fileBytes(rig.exportPath(epub3));
        const QStringList entries = rig.folderEntries();
        const QString f = QString::fromLatin1(failure);
        QString expected;
        bool immutable = false;
        if (f == QLatin1String("read-only folder")) {
            expected = QStringLiteral("E042");
            if (::geteuid() == 0) { // permissions do not stop the superuser; an immutable folder does
                immutable = run(QStringLiteral("chattr +i ") + quoted(rig.dir.path())).status == 0;
                // Some file systems and containers do not allow the immutable flag. The case
                // cannot be set up there and is passed over.
                if (!immutable)
                    continue;
            } else {
                // Without write permission on the folder no new file can be created in it,
                // although the earlier export itself could still be opened.
                ASSERT_EQ(::chmod(QFile::encodeName(rig.dir.path()).constData(), 0555), 0);
            }
        } else if (f == QLatin1String("bad precision")) {
            // Set only after the first export has succeeded, so there is an earlier package to
            // keep.
            expected = QStringLiteral("E121");
            ASSERT_TRUE(rig.settings(settingsFile(
                "<varnel:commonExportAttributes><varnel:precision>x</varnel:precision></varnel:commonExportAttributes>")));
        } else if (f == QLatin1String("no written page")) {
            expected = QStringLiteral("E080");
            // With every page a placeholder there is nothing to put in the package.
            for (const auto& page : rig.book->pages())
                page->placeholder(true);
        } else {
            expected = QStringLiteral("E080"); // two pages of one number: the second entry is refused
            rig.book->pageFrameAt(2)->pageNumber(0);
        }
        RecordCodes log;
        // The result is kept in a variable and checked later, because the folder must be made
        // writable again first. Otherwise the rig could not remove its temporary folder at the
        // end.
        const bool exported = rig.exportAs(epub3);
        if (immutable)
            run(QStringLiteral("chattr -i ") + quoted(rig.dir.path()));
        else
            ::chmod(QFile::encodeName(rig.dir.path()).constData(), 0755);
        EXPECT_FALSE(exported) << failure;
        // Exactly one code, so a failure is not reported a second time on its way up.
        EXPECT_EQ(log.codes(), QStringList { expected }) << failure;
        EXPECT_EQ(fileBytes(rig.exportPath(epub3)), earlier) << failure;
        EXPECT_EQ(rig.folderEntries(), entries) << failure;
    }
}

TEST(EpubRoad, ATargetThatIsNoRegularFileInTheFolderIsRefused)
{
    for (const char* kind : { "folder", "link out", "no pages" }) {
        ExportRig rig(1);
        ASSERT_TRUE(rig.saved);
        const QString target = rig.exportPath(epub3);
        // A folder outside the book's own. The link case points to a file in it that does not
        // exist yet, so an export that followed the link would create that file there.
        QTemporaryDir elsewhere;
        QString code = QStringLiteral("E042");
        if (QLatin1String(kind) == QLatin1String("folder"))
            ASSERT_TRUE(QDir().mkpath(target));
        else if (QLatin1String(kind) == QLatin1String("link out"))
            ASSERT_TRUE(QFile::link(elsewhere.path() + QStringLiteral("/x.epub"), target));
        else {
            // Removes the only page. The settings file then keeps W117 out, so E080 is the one
            // code expected.
            rig.book->removePage(rig.book->pages().first().get());
            rig.settings(settingsFile("<varnel:toc/><varnel:landmarks/>"));
            code = QStringLiteral("E080");
        }
        // Taken after the obstacle is in place, so the folder or link standing at the target must
        // survive the refused export too.
        const QStringList entries = rig.folderEntries();
        RecordCodes log;
        EXPECT_FALSE(rig.exportAs(epub3)) << kind;
        EXPECT_EQ(log.codes(), QStringList { code }) << kind;
        EXPECT_EQ(rig.folderEntries(), entries) << kind;
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << kind;
    }
}

TEST(EpubRoad, ALinkToAnEarlierExportInTheFolderStaysALink)
{
    ExportRig rig(1);
    ASSERT_TRUE(rig.saved);
    const QString real = rig.path(QStringLiteral("real.epub"));
    ASSERT_TRUE(writeFile(real, "old"));
    // Here the link leads to a file in the same folder, which is allowed. The export must write
    // through to that file and not put a new file in place of the link.
    ASSERT_TRUE(QFile::link(real, rig.exportPath(epub3)));
    ASSERT_TRUE(rig.exportAs(epub3));
    EXPECT_TRUE(QFileInfo(rig.exportPath(epub3)).isSymLink());
    EXPECT_EQ(entryBytes(real, QStringLiteral("mimetype")), QByteArray("application/epub+zip"));
}

struct NameCase {
    const char* bookName;
    const char* fileName; // before "-0.0-EPUB3"
};

// Covers the rules for turning a book name into a file name, without exporting anything.
TEST(EpubRoad, BuildsSafeFileNamesFromBookNames)
{
    // Each of these characters takes two bytes in UTF-8, so the string has 300 bytes and is sure
    // to be cut.
    const QString accents = QString(150, QChar(0xe9));
    const NameCase cases[] = { { "A B", "A_B" }, { "a/b", "a_b" }, { "../../x", "_.._x" }, { "x:y", "x_y" },
        { "a\tb", "a_b" }, { "", "book" }, { "...", "book" }, { "Tom's \xc3\x9c" "ber", "Tom's_\xc3\x9c" "ber" },
        { "<>\"|?*\\", "_______" }, { ".hidden", "hidden" }, { "\xf0\x9f\x98\x80 smile", "\xf0\x9f\x98\x80_smile" } };
    for (const NameCase& c : cases)
        EXPECT_EQ(buildExportFileName(QString::fromUtf8(c.bookName), 0.0f, QStringLiteral("EPUB3")),
            QString::fromUtf8(c.fileName) + QStringLiteral("-0.0-EPUB3"))
            << c.bookName;
    // Cut at a whole character: "a" and 99 two-byte characters make 199 bytes.
    EXPECT_EQ(buildExportFileName(QLatin1Char('a') + accents, 0.0f, QStringLiteral("KF8")),
        QLatin1Char('a') + accents.left(99) + QStringLiteral("-0.0-KF8"));
    EXPECT_EQ(buildExportFileName(QStringLiteral("q"), 0.1f, QStringLiteral("KF8")), QStringLiteral("q-0.1-KF8"));
    // A lone surrogate is no character of a file name.
    EXPECT_EQ(buildExportFileName(QString(QChar(0xd800)), 0.0f, QStringLiteral("KF8")), QStringLiteral("_-0.0-KF8"));
}

TEST(EpubFaces, TheBookFontIsDeclaredOnTheFirstPageAndNamedByOneToken)
{
    FaceRig rig;
    ASSERT_TRUE(rig.saved);
    const QByteArray bytes("the face's bytes");
    rig.userFace(QStringLiteral("Tinos Regular"), QStringLiteral("Tinos Regular.ttf"), &bytes);
    rig.start();
    // No font was asked for by hand here, so the face must have been picked up while the book was
    // being written.
    ASSERT_TRUE(rig.finish());
    const QString page = QString::fromUtf8(entryBytes(rig.output, QStringLiteral("pages/page0001.xhtml")).value_or(""));
    EXPECT_TRUE(page.contains(QLatin1String(
        "<style>@font-face {font-family:Tinos_Regular;src: url(../fonts/Tinos_Regular.ttf);}  </style>")))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QLatin1String("font-family=\"Tinos_Regular\"")));

    // The token function belongs to the EPUB3 writer and not to the general writer type, hence the
    // cast. The rig asked for the EPUB3 flavour when it started.
    auto& writer = static_cast<AbsEPUB3Writer&>(*rig.writer);
    // The order of the rows matters, because the first name to claim a token keeps it.
    // "Tinos_Regular" would give the token already held by "Tinos Regular" and so gets "_2", while
    // the last row repeats the first name and gets its old token back. Characters that could end a
    // CSS name become underscores, and a leading digit or hyphen gets one in front.
    const std::pair<const char*, const char*> tokens[] = {
        { "Tinos Regular", "Tinos_Regular" },
        { "Tinos_Regular", "Tinos_Regular_2" }, // clashes with the first
        { "My;}body{display:none}x{", "My__body_display_none_x_" },
        { "3D_Font", "_3D_Font" },
        { "-x", "_-x" },
        { "", "_" },
        { "Tinos Regular", "Tinos_Regular" }, // the same token again
    };
    for (const auto& [name, token] : tokens)
        EXPECT_EQ(writer.fontToken(QString::fromUtf8(name)), QString::fromLatin1(token)) << name;
}

TEST(EpubCheck, AcceptsPagesWithShapesTextAndPicturesInBothFlavours)
{
    if (!haveEpubcheck())
        GTEST_SKIP() << "epubcheck is not installed";
    for (const auto flavour : { epub3, kf8 }) {
        GoldenRig rig;
        ASSERT_TRUE(rig.saved);
        CorePage& page = *rig.book->pageFrameAt(0);
        // This rectangle and the two cells below share the identifier "same". Ids must be unique
        // within an XHTML page, so the check passes only if the writer tells them apart.
        auto rect = framed(RectPart::brandNew(0, 0, 1, 1), QStringLiteral("same"), 10, 20, 110, 70);
        rect->rotation(30);
        page.add(rect);
        page.add(framed(EllipsePart::brandNew(0, 0, 1, 1), QStringLiteral("e"), 5, 5, 15.5, 25));
        page.add(framed(std::make_shared<LinePart>(), QStringLiteral("l"), 0, 0, 100, 100));
        page.add(twoSubpaths(QStringLiteral("p")));
        // The cells are 380 and 20 units wide. The text has to wrap in the narrow one, and its
        // angle brackets and ampersand have to be escaped in both.
        for (const double x2 : { 400.0, 40.0 }) {
            auto cell = Cell::brandNew(20, 100, x2, 120);
            cell->identifier(QStringLiteral("same"));
            page.add(cell);
            fillCell(*cell, QStringLiteral("Hello <world> & more words to wrap"));
            cell->shift33();
        }
        // The same picture is placed twice on the third page, each time with a clip. The last
        // check of this test expects a single stored file for both.
        for (int n = 0; n < 2; ++n) {
            auto image = framed(CoreImage::vnlNew(std::make_shared<FakePlatformImage>(), QStringLiteral("imageA")),
                QStringLiteral("imageA"), 200, 200, 300, 260);
            image->clip(framed(RectPart::brandNew(0, 0, 1, 1), QStringLiteral("c"), 210, 210, 290, 250));
            rig.book->pageFrameAt(2)->add(image);
        }
        ASSERT_TRUE(rig.exportAs(flavour));
        EXPECT_VALID(rig.exportPath(flavour));
        const auto names = entryNames(rig.exportPath(flavour));
        ASSERT_TRUE(names);
        // Filtering by folder name leaves just the pictures, so a second copy under another name
        // would show up here.
        EXPECT_EQ(names->filter(QStringLiteral("images/")), QStringList { QStringLiteral("images/imageA.png") });
    }
}

// --- the frame around pages with content ---

TEST(EpubZip, APictureOnPageTwoIsStoredBetweenPagesOneAndTwo)
{
    ExportRig rig(3);
    ASSERT_TRUE(rig.saved);
    const QString id = fixedId("image", 7);
    rig.book->pageFrameAt(1)->add(framed(CoreImage::vnlNew(std::make_shared<FakePlatformImage>(), id), id, 10, 10, 50, 40));
    // The picture goes into the zip while its page is being put together, and the page follows
    // once it is complete. The picture's entry therefore stands just before page0002.
    ASSERT_TRUE(rig.exportAs(epub3));
    EXPECT_EQ(entryNames(rig.exportPath(epub3)),
        (QStringList { QStringLiteral("mimetype"), QStringLiteral("pages/page0001.xhtml"),
            QStringLiteral("images/") + id + QStringLiteral(".png"), QStringLiteral("pages/page0002.xhtml"),
            QStringLiteral("pages/page0003.xhtml"), QStringLiteral("META-INF/container.xml"),
            QStringLiteral("nav.xhtml"), QStringLiteral("package.opf") }));
}

TEST(EpubFaces, TextInAnOperatingSystemFontOnlyGivesNoFaceAtAll)
{
    ExportRig rig(2);
    ASSERT_TRUE(rig.saved);
    // The font is known as a font of the system and has no record with a file, so there are no
    // bytes that could go into the package.
    rig.fonts->osFonts << QStringLiteral("DejaVu Sans");
    rig.book->cellStyle(CellStyle::newCellStyle(QStringLiteral("DejaVu Sans"), rgb(0, 0, 0), 12, 0.0, 0.0,
        TextStyle::notUnderlined, ParagStyle::alignLeft, 0.0, CellStyle::alignTop));
    auto cell = Cell::brandNew(10, 10, 300, 60);
    rig.book->pageFrameAt(0)->add(cell);
    fillCell(*cell, QStringLiteral("Only a system face"));
    cell->shift33();
    RecordCodes log;
    for (const auto flavour : { epub3, kf8 }) {
        ASSERT_TRUE(rig.exportAs(flavour));
        EXPECT_EQ(entryNames(rig.exportPath(flavour)),
            (QStringList { QStringLiteral("mimetype"), QStringLiteral("pages/page0001.xhtml"),
                QStringLiteral("pages/page0002.xhtml"), QStringLiteral("META-INF/container.xml"),
                QStringLiteral("nav.xhtml"), QStringLiteral("package.opf") }));
        const QString page = rig.entry(flavour, QStringLiteral("pages/page0001.xhtml"));
        // The first page keeps its style element, but with no font rule in it.
        EXPECT_TRUE(page.contains(QLatin1String("<style/>"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QLatin1String("font-family=\"DejaVu_Sans\""))); // named all the same
        EXPECT_TRUE(page.contains(QLatin1String(">system</text>")));
        // The word may not appear anywhere in the package document, which rules out both a font
        // item and a font media type.
        EXPECT_FALSE(rig.entry(flavour, QStringLiteral("package.opf")).contains(QLatin1String("font")));
        if (haveEpubcheck())
            EXPECT_VALID(rig.exportPath(flavour));
    }
    EXPECT_EQ(log.codes(), (QStringList { QStringLiteral("W117"), QStringLiteral("W117") })); // no settings file
}

#undef EXPECT_VALID

} // namespace
} // namespace varnel
