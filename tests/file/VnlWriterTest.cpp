/*
 * Tests saving a package to a zipped document file: the entries and their bytes, the printed XML,
 * the codes logged when something cannot be stored, and what a failed save leaves on disk.
 * SavedSample, ThreeChained and SmallDocument each set up a package with a folder to save into; a
 * test saves through a PackageBuilder and reads the archive back by entry name. Failure cases
 * compare the full list of codes in order, so an extra or missing code fails them too. The pattern
 * tables share one save per table, while the other tests make their own.
 */
#include "file/ArchiveReading.h"
#include "file/FileBytes.h"
#include "file/SampleDocument.h"

#include "common/PngCheck.h"
#include "common/RecordCodes.h"
#include "common/ZipFixture.h"

#include "file/AbsVnlWriter.h"
#include "file/PackageBuilder.h"

#include <QDir>
#include <QRegularExpression>

#include <sys/stat.h>

#include <functional>

#include <gtest/gtest.h>

namespace varnel {
namespace {

using namespace varnel::testing;

QByteArray golden(const char* name)
{
    return fileBytes(QStringLiteral(VARNEL_FIXTURES "/file/") + QString::fromLatin1(name));
}

// Goes through fixedId, so the expected entry names follow if the form of the test identifiers
// changes.
QString entryName(const char* prefix, int n, const char* suffix)
{
    return QString::fromLatin1(prefix) + fixedId("image", n) + QString::fromLatin1(suffix);
}

const QStringList& sampleEntries()
{
    // The order counts, since this list is compared with the archive's names as they are stored:
    // pictures, the fonts folder and its faces, then content.xml and manifest.xml. The folder has
    // an entry of its own, which makes eight in all.
    static const QStringList names { entryName("images/", 1, ".png"), entryName("images/", 2, ".png"),
        QStringLiteral("fonts/"), QStringLiteral("fonts/Another-Face.ttf"),
        QStringLiteral("fonts/Disk-Face.ttf"), QStringLiteral("fonts/Embedded Face.ttf"),
        QStringLiteral("content.xml"), QStringLiteral("manifest.xml") };
    return names;
}

// The sample saved once into its folder as "saved.vnl".
struct SavedSample {
    // Initialisation follows this order and the last member runs the save itself, so whatever the
    // save depends on has to stand above it. The log comes first so that it also covers the
    // building of the document.
    RecordCodes log;
    SampleDocument doc;
    PackageBuilder builder = doc.builder();
    std::shared_ptr<FileDesc> target = FileDesc::newDesc(doc.path(QStringLiteral("saved.vnl")));
    bool saved = builder.saveToFileZip(target);

    QString path() const { return target->fullPath(); }
    QString content() const
    {
        // A missing entry reads as empty text, so callers that must tell the two apart have to
        // check saved first.
        return QString::fromUtf8(entryBytes(path(), QStringLiteral("content.xml")).value_or(""));
    }
};

// --- the whole file ---

TEST(VnlFile, ContentAndManifestEqualTheReferenceFilesByteForByte)
{
    SavedSample s;
    ASSERT_TRUE(s.saved);
    EXPECT_TRUE(s.log.codes().isEmpty()) << s.log.codes().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(entryNames(s.path()), sampleEntries());
    const QByteArray content = entryBytes(s.path(), QStringLiteral("content.xml")).value_or("");
    EXPECT_FALSE(content.contains('\n')); // lines end in CR alone
    EXPECT_EQ(content, golden("content.xml"));
    EXPECT_EQ(entryBytes(s.path(), QStringLiteral("manifest.xml")).value_or(""), golden("manifest.xml"));
    EXPECT_EQ(entryBytes(s.path(), QStringLiteral("fonts/Disk-Face.ttf")), SampleDocument::diskFaceBytes());
    EXPECT_EQ(
        entryBytes(s.path(), QStringLiteral("fonts/Embedded Face.ttf")), SampleDocument::embeddedFaceBytes());
}

TEST(VnlFile, TwoSavesGiveEqualArchives)
{
    SavedSample s;
    ASSERT_TRUE(s.saved);
    const QByteArray first = fileBytes(s.path());
    const auto again = FileDesc::newDesc(s.doc.path(QStringLiteral("again.vnl")));
    ASSERT_TRUE(s.builder.saveToFileZip(again)); // now from the first save as the previous file
    // Comparing whole files covers the archive's own headers too, so a save must not store the
    // current time or anything else that differs from one save to the next.
    EXPECT_EQ(fileBytes(again->fullPath()), first);
}

// Runs unzip, zipinfo and xmllint on the saved file, so these tools must be installed where the
// tests run.
TEST(VnlFile, StandardToolsAcceptTheArchiveItsXmlAndItsImages)
{
    SavedSample s;
    ASSERT_TRUE(s.saved);
    const QString file = quoted(s.path());
    const auto test = run(QStringLiteral("unzip -t ") + file);
    EXPECT_EQ(test.status, 0) << test.output.toStdString();

    const auto listing = run(QStringLiteral("zipinfo -1 ") + file);
    EXPECT_EQ(listing.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts), sampleEntries());
    const auto details
        = run(QStringLiteral("zipinfo ") + file).output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Counts the listing lines that carry the fixed date of 1 January 1980 and the deflate mark
    // defN. The heading and the totals line of zipinfo have no such date and drop out, so the
    // count must equal the eight entries, the fonts folder included.
    int deflated = 0;
    for (const QString& line : details) {
        if (line.contains(QLatin1String(" 80-Jan-01 00:00 ")))
            deflated += line.contains(QLatin1String(" defN ")) ? 1 : 0;
    }
    EXPECT_EQ(deflated, sampleEntries().size()) << details.join(QLatin1Char('\n')).toStdString();

    const QString out = s.doc.path(QStringLiteral("out"));
    // Asserted, because xmllint reads the two files from the folder extracted here.
    ASSERT_EQ(run(QStringLiteral("unzip -q -d ") + quoted(out) + QLatin1Char(' ') + file).status, 0);
    const auto xml = run(QStringLiteral("xmllint --noout ") + quoted(out + QStringLiteral("/content.xml"))
        + QLatin1Char(' ') + quoted(out + QStringLiteral("/manifest.xml")));
    EXPECT_EQ(xml.status, 0) << xml.output.toStdString();
    for (int n : { 1, 2 }) {
        const QString name = entryName("images/", n, ".png");
        EXPECT_EQ(pngcheckComplaints(entryBytes(s.path(), name).value_or("")), QString())
            << name.toStdString();
    }
}

// --- the printed tree ---

struct TreeCase {
    const char* behaviour;
    const char* pattern; // a regular expression over content.xml, lines joined by CR
    bool present;
};

// Saves the sample once for each table of cases: googletest treats every instantiation as a suite
// of its own, so set-up and tear-down run around Parts, Text and Styles separately. The cases only
// read the shared object, so their order does not matter.
class PrintedTree : public ::testing::TestWithParam<TreeCase> {
protected:
    static void SetUpTestSuite() { saved_ = new SavedSample; }
    static void TearDownTestSuite()
    {
        delete saved_;
        // Cleared so that nothing can reach the deleted sample; the set-up of the next table
        // assigns a new one.
        saved_ = nullptr;
    }
    static SavedSample* saved_;
};

SavedSample* PrintedTree::saved_ = nullptr;

// Searches content.xml for the pattern of the case; with present false the case passes when
// nothing matches. The save is asserted first because the empty content of a failed one would let
// such a case pass.
TEST_P(PrintedTree, HoldsTheWrittenForm)
{
    const TreeCase& c = GetParam();
    ASSERT_TRUE(saved_->saved);
    const QRegularExpression re(QString::fromUtf8(c.pattern));
    // An invalid expression matches nothing, which would also look like success where absence is
    // expected.
    ASSERT_TRUE(re.isValid()) << c.pattern;
    EXPECT_EQ(re.match(saved_->content()).hasMatch(), c.present) << c.behaviour << ": " << c.pattern;
}

// The tail of a test identifier without its last two digits: "rect" ID "01" joins to
// rect-00000000-0000-4000-8000-000000000001.
#define ID "-00000000-0000-4000-8000-0000000000"

// The patterns are regular expressions, so literal parentheses are escaped and a dot stands for
// any character. Where two elements follow each other, \s* bridges the line end and any
// indentation between them.
INSTANTIATE_TEST_SUITE_P(Parts, PrintedTree,
    ::testing::Values(
        TreeCase { "a rectangle at rotation 0 has rotation 0.0 and no transform",
            "<varnel:rectangle xml:id=\"rect" ID "01\" varnel:graph-style=\"G3\" varnel:x=\"10.0\" "
            "varnel:x2=\"110.0\" varnel:y=\"20.0\" varnel:y2=\"70.0\" varnel:rotation=\"0.0\"/>",
            true },
        TreeCase { "a cell at rotation 0 has no transform",
            "<varnel:cell xml:id=\"text" ID "02\" varnel:graph-style", true },
        TreeCase { "a rotated cell's transform turns about its middle",
            "svg:transform=\"rotate\\(30.0,60.0, 45.0\\)\"", true },
        TreeCase { "a part whose graph style inherits everything has none",
            "<varnel:ellipse xml:id=\"ellipse" ID "01\" varnel:x=", true },
        TreeCase { "the member after an inner group goes into the outer group",
            "</svg:g>\\s*<varnel:rectangle xml:id=\"rect" ID "04\"", true },
        TreeCase { "path data: M L Q Z then M C, each item and number followed by one blank",
            "varnel:d=\"M 10.0 10.0 L 60.0 10.0 Q 80.0 20.0 60.0 40.0 Z M 100.0 100.0 C 110.0 90.0 130.0 "
            "90.0 140.0 100.5 \"",
            true },
        TreeCase { "numbers below a thousandth and from ten million up are in exponent form",
            "varnel:x2=\"1.0E7\" varnel:y=\"0.0\" varnel:y2=\"1.0E-4\"", true },
        TreeCase {
            "an undefined check box", "varnel:value=\"undefined\" varnel:checkbox-security=\"CBS3\"", true },
        TreeCase { "a check box with an expression writes its truth and its source",
            "varnel:value=\"true\" varnel:name=\"computed\" varnel:formula=\"1 &gt; 0\"", true },
        TreeCase { "a radio group", "<svg:g varnel:type=\"radio\" xml:id=\"radio" ID "01\"", true },
        TreeCase { "an image clipped by a rectangle",
            "<varnel:rectangle varnel:type=\"clip\" varnel:x=\"25.0\"", true },
        TreeCase {
            "an image clipped by a path", "<varnel:path varnel:type=\"clip\" varnel:d=\"M 10.0", true },
        TreeCase { "a placeholder page is not written", "page" ID "03", false },
        TreeCase { "the book's name is escaped", "varnel:name=\"First &amp; &lt;Book&gt;\"", true }));

// These cases fix how words become spans: neighbouring words in one style are joined, while a
// change of style or an expression starts a new span. The attributes of a line tell its kind:
// first for the first line, cr for an empty paragraph, none for a wrapped line.
INSTANTIATE_TEST_SUITE_P(Text, PrintedTree,
    ::testing::Values(
        TreeCase { "the first line is marked first", "<varnel:text-line varnel:first=\"true\">", true },
        TreeCase { "an empty paragraph is a line with cr and no span",
            "<varnel:text-line varnel:cr=\"true\"/>", true },
        TreeCase { "a wrapped line carries no attribute",
            "<varnel:text-line>\\s*<varnel:span varnel:text-style=\"T4\">d ", true },
        TreeCase { "two words in one style are one span", "<varnel:span>Two words </varnel:span>", true },
        TreeCase { "a word in another style splits the line",
            "<varnel:span varnel:text-style=\"T1\">styled</varnel:span>\\s*<varnel:span> </varnel:span>",
            true },
        TreeCase { "a tab is written as a blank", "<varnel:span>plain after </varnel:span>", true },
        TreeCase { "an expression is a span of its own with its source and name",
            "<varnel:span varnel:formula=\"1\\+2\" varnel:name=\"sum\">", true },
        TreeCase { "a named cell names its canvas", "<varnel:text-canvas varnel:name=\"Total\">", true },
        TreeCase { "a cell without a name has a bare canvas", "<varnel:text-canvas>", true },
        TreeCase { "span text is escaped", "<varnel:span>next &lt;&amp;&gt; paragraph </varnel:span>", true },
        TreeCase { "a chained cell names the next one", "varnel:chained-to=\"text" ID "02\"", true }));

// Style names are a prefix and a running number, such as G3, B2 or P1, so a styled part added
// early in the sample can shift the numbers expected here and in the tables above. The cases
// marked false name output that must not appear, such as a second paragraph style for a line that
// inherits everything.
INSTANTIATE_TEST_SUITE_P(Styles, PrintedTree,
    ::testing::Values(TreeCase { "equal graph styles share one element and name",
                          "xml:id=\"line" ID "01\" varnel:graph-style=\"G3\"", true },
        TreeCase { "a style first used by the second book takes the next number",
            "varnel:name=\"Second\" varnel:text-style=\"NULL\" varnel:book-style=\"B2\" "
            "varnel:page-style=\"PS2\"",
            true },
        TreeCase { "a book with all-inherit cell and graph styles writes NULL",
            "varnel:page-graph-style=\"NULL\" varnel:part-graph-style=\"NULL\"", true },
        TreeCase { "no book writes the text null", "=\"null\"", false },
        TreeCase {
            "a line whose paragraph inherits everything has no style", "varnel:text-style=\"P2\"", false },
        TreeCase { "a paragraph style is written once it is named",
            "<varnel:style varnel:name=\"P1\" varnel:family=\"paragraph\">\\s*<varnel:paragraph-properties "
            "varnel:text-horizontal-align=\"justify-all\"/>\\s*<varnel:span-properties "
            "varnel:char-space=\"2.5pt\"/>",
            true },
        TreeCase { "a cell style setting only the vertical alignment",
            "<varnel:cell-properties "
            "varnel:text-vertical-align=\"bottom\"/>\\s*<varnel:paragraph-properties/>\\s*"
            "<varnel:span-properties/>",
            true },
        TreeCase { "sizes in points, opacity without a unit",
            "varnel:shape-line-width=\"0.5pt\" varnel:shape-line-color=\"#FF0000\" "
            "varnel:shape-fill-color=\"#010203\" varnel:shape-fill-opacity=\"0.25\"",
            true },
        TreeCase {
            "underline 78 is solid", "varnel:font-size=\"14.0pt\" varnel:text-decoration=\"solid\"", true },
        TreeCase {
            "underline 79 is normal", "varnel:font-size=\"9.0pt\" varnel:text-decoration=\"normal\"", true },
        TreeCase { "underline 77 is left out", "varnel:font-size=\"8.0pt\"/>", true },
        TreeCase { "a preferred view outside the table is -1", "varnel:preferred-view=\"-1\"", true },
        TreeCase { "a custom page size",
            "varnel:page-size-name=\"Custom\" varnel:page-width=\"500.0\" "
            "varnel:page-height=\"700.25\" varnel:print-orientation=\"NA\"",
            true },
        TreeCase { "the null cell style is never defined",
            "varnel:family=\"cell\">\\s*<varnel:cell-properties/>\\s*"
            "<varnel:paragraph-properties/>\\s*<varnel:span-properties/>",
            false }));

#undef ID

// --- the sequences of a save that cannot find its files ---

TEST(VnlFileSave, TheEmbeddedFaceComesFromItsBytesWhateverBecameOfThePreviousFile)
{
    // The four states of the previous file must make no difference: each save logs no code and
    // stores the same eight entries with the same face bytes.
    for (const char* change : { "kept", "deleted", "truncated", "replaced without the face" }) {
        RecordCodes log;
        SampleDocument doc;
        const QString c = QString::fromLatin1(change);
        QFile previous(doc.previous->fullPath());
        const ZipFixture another({ { QStringLiteral("content.xml"), QByteArray("x") } });
        // Stays true for the kept case, which takes none of the branches. Cutting the file to half
        // its length removes the central directory, which a zip archive has at its end; the last
        // branch puts a valid archive in its place that holds no face.
        bool changed = true;
        if (c == QLatin1String("deleted"))
            changed = previous.remove();
        else if (c == QLatin1String("truncated"))
            changed = previous.resize(previous.size() / 2);
        else if (c != QLatin1String("kept"))
            changed = writeFile(doc.previous->fullPath(), fileBytes(another.path()));
        ASSERT_TRUE(changed) << change;
        // Made after the change, so the builder too meets the previous file in its changed state.
        auto builder = doc.builder();
        const auto target = FileDesc::newDesc(doc.path(QStringLiteral("saved.vnl")));
        EXPECT_TRUE(builder.saveToFileZip(target)) << change;
        EXPECT_EQ(log.codes(), QStringList {}) << change;
        EXPECT_EQ(entryNames(target->fullPath()), sampleEntries()) << change;
        EXPECT_EQ(entryBytes(target->fullPath(), QStringLiteral("fonts/Embedded Face.ttf")),
            SampleDocument::embeddedFaceBytes())
            << change;
    }
}

TEST(VnlFileSave, AMissingFolderFailsEveryStepAndLeavesNoFile)
{
    for (const bool previousGone : { false, true }) {
        RecordCodes log;
        SampleDocument doc;
        if (previousGone) // without a target the previous file is not even opened
            QFile::remove(doc.previous->fullPath());
        auto builder = doc.builder();
        const auto target = FileDesc::newDesc(doc.path(QStringLiteral("missing/saved.vnl")));
        EXPECT_FALSE(builder.saveToFileZip(target));
        // The steps go on after the target could not be opened, and each reports its own failure.
        // E046, the code for a picture that could not be stored, comes twice, and the sample has
        // two pictures.
        EXPECT_EQ(log.codes(),
            (QStringList { QStringLiteral("E042"), QStringLiteral("E046"), QStringLiteral("E046"),
                QStringLiteral("E044"), QStringLiteral("E030"), QStringLiteral("E043") }))
            << previousGone;
        EXPECT_FALSE(QFileInfo::exists(doc.path(QStringLiteral("missing"))));
        // A failed save leaves the builder with the same descriptor as before and still counted as
        // never saved, so a later save can start from the same state.
        EXPECT_EQ(builder.fileDesc(), doc.previous);
        EXPECT_TRUE(builder.neverSaved());
    }
}

TEST(VnlFileSave, ANewPackageStoresItsFacesOnEverySave)
{
    RecordCodes log;
    SampleDocument doc;
    // No previous file is given, so the first save has none to take faces from. The second save
    // goes through the same builder and must again store all the entries.
    PackageBuilder builder(doc.pack, nullptr, true);
    for (const char* name : { "first.vnl", "second.vnl" }) {
        const auto target = FileDesc::newDesc(doc.path(QString::fromLatin1(name)));
        ASSERT_TRUE(builder.saveToFileZip(target));
        EXPECT_EQ(entryNames(target->fullPath()), sampleEntries()) << name;
    }
    EXPECT_EQ(log.codes(), QStringList {});
}

// --- chain links the reader could not follow ---

// Cells c1 -> c2 -> c3 on the first page of a new package, the text in c1; each case then forces
// a state no command leaves, as the fault that deleted a grouped chain cell did.
struct ThreeChained {
    QTemporaryDir dir;
    std::shared_ptr<CorePackage> pack = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
    std::shared_ptr<CorePage> page = pack->books().first()->pages().first();
    // cell adds to page while the members are still being initialised, so pack and page have to
    // stand above this line. With a height of 60 the cells cover y 10 to 70, 100 to 160 and 200 to
    // 260 and do not overlap. The pointers kept here hold a cell alive after a case takes it off
    // its page.
    std::shared_ptr<Cell> c1 = cell(10), c2 = cell(100), c3 = cell(200);

    ThreeChained()
    {
        // The text goes into c1, the one cell that no case moves or renames, so it must come
        // through every save.
        appendText(*c1->textCanvas(), QStringLiteral("kept text"), FragmentStyle::nullFragmentStyle());
        c1->chainTo(*c2);
        c2->chainTo(*c3);
    }
    std::shared_ptr<Cell> cell(double y) const
    {
        auto made = Cell::brandNew(10, y, 110, y + 60);
        page->add(made);
        return made;
    }
    QString target() const { return dir.path() + QStringLiteral("/chained.vnl"); }
};

struct DanglingCase {
    const char* name;
    std::function<void(ThreeChained&)> force;
    int dropped; // links the save leaves out
    int linksOpened; // links of the reopened file
};

class DanglingLinks : public ::testing::TestWithParam<DanglingCase> { };

// Forces the state, saves, reopens the file and counts the links that came through. The log starts
// after the forcing, so the list compared right after the save holds the codes of the save alone,
// with one E045 for each link left out.
TEST_P(DanglingLinks, AreLeftOutSoTheFileOpensAgain)
{
    const auto& c = GetParam();
    SCOPED_TRACE(c.name);
    ThreeChained doc;
    c.force(doc);
    RecordCodes log;
    ASSERT_TRUE(PackageBuilder(doc.pack, nullptr, true).saveToFileZip(FileDesc::newDesc(doc.target())));
    // This QStringList constructor repeats the code as many times as links are dropped; 0 gives an
    // empty list.
    EXPECT_EQ(log.codes(), QStringList(c.dropped, QStringLiteral("E045")));

    PackageBuilder opener(nullptr, FileDesc::newDesc(doc.target()), false);
    ASSERT_TRUE(opener.buildPackageFromVNL(std::make_shared<FakePlatformFactory>()))
        << log.codes().join(QLatin1Char(' ')).toStdString();
    int links = 0;
    QString text;
    for (const auto& book : opener.package()->books())
        for (const auto& page : book->pages())
            for (const auto& child : page->children()->iterator())
                if (const auto* cell = dynamic_cast<const Cell*>(child.get())) {
                    // Each link is counted once, at the cell it starts from. The texts of all
                    // cells are joined, so the check does not depend on which cell holds the
                    // words.
                    links += cell->nextCell() ? 1 : 0;
                    text += cell->textCanvas()->string();
                }
    EXPECT_EQ(links, c.linksOpened);
    EXPECT_TRUE(text.contains(QStringLiteral("kept text"))) << text.toStdString();
    opener.package()->removeYourExp(*opener.package());
}

// With c2 off its page, the link from c1 has no target and the one from c2 is not written at all:
// one dropped, none opened. With c3 in another book, c1 to c2 survives: one dropped, one opened.
// When c3 takes the identifier of c2, the target of either link is ambiguous, so both are dropped.
INSTANTIATE_TEST_SUITE_P(Table, DanglingLinks,
    ::testing::Values(DanglingCase { "the middle cell off its page",
                          [](ThreeChained& d) { d.page->remove(d.c2.get()); }, 1, 0 },
        DanglingCase { "the last cell in another book",
            [](ThreeChained& d) {
                auto other = CoreBook::brandNew();
                d.pack->add(other);
                // The pointer in d.c3 keeps the cell alive between leaving this page and joining
                // the other.
                d.page->remove(d.c3.get());
                other->addNewPage()->add(d.c3);
            },
            1, 1 },
        DanglingCase { "the last cell named as the middle one",
            [](ThreeChained& d) { d.c3->identifier(d.c2->identifier()); }, 2, 0 },
        DanglingCase { "an intact chain", [](ThreeChained&) {}, 0, 2 }));

// --- what the writer refuses to name ---

// One book whose cell style uses one face, and one image part.
struct SmallDocument {
    QTemporaryDir dir;
    std::shared_ptr<CorePackage> pack = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
    // The cast is unchecked; it holds because pack was made with FakePlatformFactory.
    FakeFontManager* fonts = static_cast<FakeFontManager*>(pack->fontManager());
    std::shared_ptr<CoreImage> image;

    // The identifier is a parameter so that a test can pass one the writer must refuse. It goes
    // both to the picture and to its frame.
    explicit SmallDocument(const QString& imageId = fixedId("image", 1))
    {
        auto page = pack->books().first()->pages().first();
        image = framed(
            CoreImage::vnlNew(std::make_shared<FakePlatformImage>(), imageId), imageId, 0, 0, 10, 10);
        page->add(image);
    }

    // Registers the face under its font name and gives the book a cell style that names it; the
    // style is what brings the face into use. The name is copied out first, because record is
    // moved from in the next statement. This occupies the book's own cell style, so a second face
    // goes through a cell in useAnotherFace.
    void useFace(std::shared_ptr<AbsExtFont> record)
    {
        const QString name = record->fontName();
        fonts->records[name] = std::move(record);
        pack->books().first()->cellStyle(
            CellStyle::newCellStyle(name, std::nullopt, 12, Inherit::wordSpace, Inherit::charSpace,
                Inherit::underline, Inherit::alignmentHorz, Inherit::lineSpace, Inherit::alignmentVert));
    }

    // A second face, used by a cell of the page.
    void useAnotherFace(std::shared_ptr<AbsExtFont> record)
    {
        const QString name = record->fontName();
        // The records are keyed by font name, so two faces in one document need different names.
        // diskFace and embeddedFace both use "Face", which is why tests with two faces build the
        // second record themselves.
        fonts->records[name] = std::move(record);
        auto cell = Cell::brandNew(0, 0, 100, 100);
        cell->textStyle33(
            CellStyle::newCellStyle(name, std::nullopt, 10, Inherit::wordSpace, Inherit::charSpace,
                Inherit::underline, Inherit::alignmentHorz, Inherit::lineSpace, Inherit::alignmentVert));
        pack->books().first()->pages().first()->add(cell);
    }

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QString target() const { return path(QStringLiteral("saved.vnl")); }

    // Makes a new builder for each call, so nothing held in a builder carries over between two
    // saves of one document. Without a previous file the third argument is true, as for a new
    // package.
    bool save(const std::shared_ptr<FileDesc>& previous = nullptr)
    {
        PackageBuilder builder(pack, previous, !previous);
        return builder.saveToFileZip(FileDesc::newDesc(target()));
    }

    QString manifest() const
    {
        return QString::fromUtf8(entryBytes(target(), QStringLiteral("manifest.xml")).value_or(""));
    }
};

// The record carries no bytes, so the writer has to read them from fullPath. Name and path are
// separate, which lets a test pair a bad name with a file that exists.
std::shared_ptr<AbsExtFont> diskFace(const QString& fileName, const QString& fullPath)
{
    return std::make_shared<AbsExtFont>(
        fileName, fullPath, QStringLiteral("Face"), AbsExtFont::userSource(), QByteArray(), false);
}

// The record carries its bytes itself. Its name is the whole entry name with the folder, such as
// fonts/x.ttf, whereas a disk face gives the bare file name and is stored under fonts/.
std::shared_ptr<AbsExtFont> embeddedFace(const QString& entryName, const QByteArray& bytes)
{
    return std::make_shared<AbsExtFont>(entryName, AbsExtFont::zipStreamPath(), QStringLiteral("Face"),
        AbsExtFont::embeddedSource(), bytes, true);
}

// One refused picture fails the whole save. The identifiers tried have slashes, a blank, a
// backslash or a letter outside ASCII, or are empty; each gives a single E046.
TEST(VnlFileNames, AnImageIdentifierThatIsNoPlainNameStoresNothing)
{
    for (const char* id : { "../../escaped", "image/../../x", "a b", "", "image\\x", "bild\xc3\xa9" }) {
        RecordCodes log;
        SmallDocument doc(QString::fromUtf8(id));
        EXPECT_FALSE(doc.save()) << id;
        EXPECT_EQ(log.codes(), QStringList { QStringLiteral("E046") }) << id;
        EXPECT_FALSE(QFileInfo::exists(doc.target())) << id;
        // Hidden entries are listed as well, so a temporary file left by the failed save would
        // show up.
        EXPECT_EQ(QDir(doc.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList {})
            << id;
    }
}

struct FontNameCase {
    const char* fileName;
    bool embedded;
};

class FontNames : public ::testing::TestWithParam<FontNameCase> { };

TEST_P(FontNames, ThatLeaveTheFolderFailTheSave)
{
    const FontNameCase& c = GetParam();
    RecordCodes log;
    SmallDocument doc;
    const QString name = QString::fromUtf8(c.fileName);
    // The file exists wherever the name points, so only the name can refuse it.
    QDir(doc.dir.path()).mkpath(QStringLiteral("faces/sub"));
    // Opening for writing creates the empty file, and the unnamed QFile closes it at the end of
    // the statement.
    QFile(doc.path(QStringLiteral("faces/sub/x.ttf"))).open(QIODevice::WriteOnly);
    doc.useFace(c.embedded ? embeddedFace(name, QByteArray("face"))
                           : diskFace(name, doc.path(QStringLiteral("faces/sub/x.ttf"))));
    EXPECT_FALSE(doc.save());
    // The code tells the two kinds apart: E040 for an embedded face, E039 for one on disk.
    EXPECT_EQ(log.codes(), QStringList { c.embedded ? QStringLiteral("E040") : QStringLiteral("E039") });
    EXPECT_FALSE(QFileInfo::exists(doc.target()));
}

// A disk name must be one plain file name, so a slash, a backslash, a control character, a bare
// "." or ".." and an empty name are refused. An embedded name has to start with fonts/ and go on
// with proper parts: x.ttf lacks the folder, fonts/ lacks the file, and fonts/a//x.ttf has an
// empty part in the middle.
INSTANTIATE_TEST_SUITE_P(Refused, FontNames,
    ::testing::Values(FontNameCase { "../x.ttf", false }, FontNameCase { "sub/x.ttf", false },
        FontNameCase { "sub\\x.ttf", false }, FontNameCase { "..", false }, FontNameCase { ".", false },
        FontNameCase { "", false }, FontNameCase { "x\x01.ttf", false },
        FontNameCase { "fonts/../x.ttf", true }, FontNameCase { "fonts/", true },
        FontNameCase { "x.ttf", true }, FontNameCase { "fonts/a//x.ttf", true },
        FontNameCase { "fonts/a\\x.ttf", true }));

// The counterpart of the refused names: below fonts/ an embedded face may lie in a subfolder. Its
// 10 * 1000 = 10000 bytes must come back unchanged.
TEST(VnlFileFonts, AnEmbeddedFaceInSubfoldersIsStoredWholeUnderItsName)
{
    RecordCodes log;
    SmallDocument doc;
    const QByteArray face = QByteArray("0123456789").repeated(1000);
    doc.useFace(embeddedFace(QStringLiteral("fonts/a/x.ttf"), face));
    EXPECT_TRUE(doc.save());
    EXPECT_TRUE(log.codes().isEmpty());
    EXPECT_EQ(entryBytes(doc.target(), QStringLiteral("fonts/a/x.ttf")), face);
}

// The folder and the fifo do exist at the path, so the writer has to look at the kind of file and
// not only at its existence.
TEST(VnlFileFonts, AFaceFileThatVanishedOrIsNoPlainFileFailsTheSave)
{
    for (const char* kind : { "missing", "folder", "fifo" }) {
        RecordCodes log;
        SmallDocument doc;
        const QString face = doc.path(QStringLiteral("face.ttf"));
        if (QLatin1String(kind) == QLatin1String("folder"))
            QDir().mkpath(face);
        if (QLatin1String(kind) == QLatin1String("fifo")) {
            // Opening a fifo for reading normally blocks until a writer appears, so a save that
            // simply opened the path would hang here instead of logging E039.
            ASSERT_EQ(::mkfifo(QFile::encodeName(face).constData(), 0600), 0); // never opened for writing
        }
        doc.useFace(diskFace(QStringLiteral("face.ttf"), face));
        EXPECT_FALSE(doc.save()) << kind;
        EXPECT_EQ(log.codes(), QStringList { QStringLiteral("E039") }) << kind;
        EXPECT_FALSE(QFileInfo::exists(doc.target())) << kind;
    }
}

// The two records share file name and path and differ in font name, as faces of one collection
// file do. The manifest needs both names, while the archive must hold fonts/pair.ttc once.
TEST(VnlFileFonts, TwoFacesOfOneFileStoreOneEntryAndListBoth)
{
    RecordCodes log;
    SmallDocument doc;
    const QString file = doc.path(QStringLiteral("pair.ttc"));
    ASSERT_TRUE(writeFile(file, "two faces"));
    doc.useFace(std::make_shared<AbsExtFont>(QStringLiteral("pair.ttc"), file, QStringLiteral("Pair"),
        AbsExtFont::userSource(), QByteArray(), false));
    doc.useAnotherFace(std::make_shared<AbsExtFont>(QStringLiteral("pair.ttc"), file,
        QStringLiteral("Pair Bold"), AbsExtFont::userSource(), QByteArray(), false));
    EXPECT_TRUE(doc.save());
    EXPECT_EQ(log.codes(), QStringList {}); // the second face's bytes are the entry already stored
    EXPECT_EQ(entryNames(doc.target())->filter(QStringLiteral("fonts/pair.ttc")).size(), 1);
    EXPECT_TRUE(doc.manifest().contains(QLatin1String("font-name=\"Pair\"")));
    EXPECT_TRUE(doc.manifest().contains(QLatin1String("font-name=\"Pair Bold\"")));
}

// The previous file has an entry of the same name with 8 * 64 = 512 bytes, and the save still
// fails: the bytes of a face come from its record and are not fetched from the earlier archive.
TEST(VnlFileFonts, AnEmbeddedFaceWithoutBytesFailsTheSaveThoughThePreviousFileHoldsIt)
{
    RecordCodes log;
    SmallDocument doc;
    doc.useFace(embeddedFace(QStringLiteral("fonts/x.ttf"), QByteArray()));
    ZipFixture previous({ { QStringLiteral("fonts/x.ttf"), QByteArray("FACEDATA").repeated(64) } });
    EXPECT_FALSE(doc.save(FileDesc::newDesc(previous.path())));
    EXPECT_EQ(log.codes(), QStringList { QStringLiteral("E040") });
    EXPECT_FALSE(QFileInfo::exists(doc.target()));
}

TEST(VnlFileFonts, FacesOverTheSizeCapAreRefused)
{
    RecordCodes log;
    SmallDocument doc;
    // A sparse file on disk and a deflated entry of zeros: large, yet cheap to make.
    const QString big = doc.path(QStringLiteral("big.ttf"));
    ASSERT_TRUE(writeFile(big, QByteArray()));
    // One byte over the cap is the smallest size that must be refused. Resizing sets the length
    // without writing data, whereas the embedded face below holds its bytes in memory at full
    // size.
    ASSERT_TRUE(QFile::resize(big, AbsVnlWriter::maxFontBytes + 1));
    doc.useFace(diskFace(QStringLiteral("big.ttf"), big));
    doc.useAnotherFace(std::make_shared<AbsExtFont>(QStringLiteral("fonts/huge.ttf"), AbsExtFont::zipStreamPath(),
        QStringLiteral("Huge"), AbsExtFont::embeddedSource(), QByteArray(AbsVnlWriter::maxFontBytes + 1, '\0'), true));
    EXPECT_FALSE(doc.save());
    // The writer goes on after the first refusal, so both faces are reported: the one on disk,
    // then the embedded one.
    EXPECT_EQ(log.codes(), (QStringList { QStringLiteral("E039"), QStringLiteral("E040") }));
    EXPECT_FALSE(QFileInfo::exists(doc.target()));
}

// --- the writer's own pieces ---

TEST(VnlWriterPieces, CleanTurnsControlCharactersIntoBlanks)
{
    // Each control character becomes one blank and runs are not merged: after d come the blanks
    // for 0x01 and 0x1f and the blank already there, three in all.
    EXPECT_EQ(AbsVnlWriter::clean(QStringLiteral("a\tb\nc\rd\x01\x1f e")), QStringLiteral("a b c d   e"));
    EXPECT_EQ(AbsVnlWriter::clean(QString()), QString());
}

// The id is built from the part's identifier alone, so a rectangle serves as well as a picture
// here. A null part gives an empty string.
TEST(VnlWriterPieces, ImageManifestIdIsXAndTheIdentifier)
{
    const auto part = RectPart::brandNew(0, 0, 1, 1);
    part->identifier(fixedId("image", 7));
    EXPECT_EQ(AbsVnlWriter::imageManifestID(part.get()), QStringLiteral("X") + fixedId("image", 7));
    EXPECT_EQ(AbsVnlWriter::imageManifestID(nullptr), QString());
}

TEST(VnlWriterPieces, TheSameImageTwiceIsStoredAndListedOnce)
{
    RecordCodes log;
    SmallDocument doc;
    auto page = doc.pack->books().first()->pages().first();
    // The twin shares the platform image and the identifier and differs only in its place on the
    // page, so both parts lead to the same entry name.
    auto twin = framed(CoreImage::vnlNew(doc.image->image(), doc.image->identifier()),
        doc.image->identifier(), 5, 5, 10, 10);
    page->add(twin);
    EXPECT_TRUE(doc.save());
    EXPECT_TRUE(log.codes().isEmpty());
    EXPECT_EQ(entryNames(doc.target())->filter(QStringLiteral("images/")).size(), 1);
    EXPECT_EQ(doc.manifest().count(QLatin1String("image/png")), 1);
    EXPECT_TRUE(doc.manifest().contains(QLatin1String("page-num=\"1\"")));
}

TEST(VnlWriterPieces, AnUnchangedPictureIsEncodedOnceAndAReplacedOneAnew)
{
    RecordCodes log;
    SmallDocument doc;
    // The cast is unchecked; SmallDocument puts a FakePlatformImage into its picture. Its writes
    // counter is what shows how often the picture was encoded.
    auto* picture = static_cast<FakePlatformImage*>(doc.image->image().get());
    const QString entry = QStringLiteral("images/") + doc.image->identifier() + QStringLiteral(".png");
    ASSERT_TRUE(doc.save());
    const auto first = entryBytes(doc.target(), entry);
    ASSERT_TRUE(first);
    ASSERT_TRUE(doc.save());
    // Each save used a builder of its own, so a count still at 1 means that the encoded picture is
    // not kept in the builder.
    EXPECT_EQ(picture->writes, 1);
    EXPECT_EQ(entryBytes(doc.target(), entry), first);

    // A clipboard round trip replaces the live picture: the next save stores the new one.
    picture->picture = ArgbPixels::filled(2, 2, 0xffff0000u);
    // These two calls must come after the picture is changed. From then on the earlier encoding
    // may not be used again, so the next save raises the count from 1 to 2 and stores different
    // bytes.
    picture->preSerlialize();
    picture->postSerialize();
    ASSERT_TRUE(doc.save());
    EXPECT_EQ(picture->writes, 2);
    const auto replaced = entryBytes(doc.target(), entry);
    ASSERT_TRUE(replaced);
    EXPECT_NE(*replaced, *first);
    EXPECT_TRUE(log.codes().isEmpty());
}

} // namespace
} // namespace varnel
