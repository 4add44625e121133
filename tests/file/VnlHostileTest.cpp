/*
 * Feeds the package reader archives that are malformed, contradictory or too large, and checks
 * that each is refused with exactly the expected code, or opened with a known repair. Helpers
 * assemble content.xml from a valid skeleton in which a test swaps one piece, and Open zips the
 * entries, reads them from an empty working folder and keeps the outcome. The parameterised suites
 * share one test body that expects no package and no stray files. The separate tests cover size
 * limits, edited archive bytes, null styles, an undecodable picture and identifiers that must be
 * replaced, the last by also saving the package again.
 */
#include "file/ArchiveReading.h"
#include "file/FileBytes.h"

#include "common/FakeFontManager.h"
#include "common/RecordCodes.h"
#include "common/ZipFixture.h"

#include "base/FileDesc.h"
#include "doc/Cell.h"
#include "doc/Chain.h"
#include "doc/CoreBook.h"
#include "doc/CoreImage.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "file/PackageBuilder.h"
#include "file/VnlArchive.h"
#include "style/GraphStyle.h"
#include "style/TextStyle.h"

#include <QDir>
#include <QtEndian>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace varnel {
namespace {

using namespace varnel::testing;

// Opens the document element and leaves it open, so whoever uses this text must add the closing
// tag. It declares the two namespace prefixes that the other fragments rely on.
const char* const header = R"(<?xml version="1.0" encoding="UTF-8"?>
<varnel:document xmlns:varnel="http://varneldoc.org/ns/vnl" xmlns:svg="http://www.w3.org/2000/svg">)";

// Goes into each content as the shared set of styles, so B1, PS1 and G1 can be referred to by
// name. Styles passed by a case are appended after these.
const char* const baseStyles = R"(
<varnel:style varnel:name="B1"><varnel:book-properties varnel:number-of-columns="1" varnel:page-gap="18.0"/></varnel:style>
<varnel:style varnel:name="PS1"><varnel:page-properties varnel:page-width="612.0" varnel:page-height="792.0"/></varnel:style>
<varnel:style varnel:name="G1"><varnel:graphic-properties varnel:shape-fill-color="#FAEBD7"/></varnel:style>
<varnel:style varnel:name="T1"><varnel:span-properties varnel:font-size="1cm"/></varnel:style>)";

// Tests derive variants by replacing exact pieces of this text: the identifier attribute, the
// opening text-line tag, and the word hi before its closing tag. A replacement that finds nothing
// changes nothing and reports nothing, so a change here must be carried over to those searches.
const char* const cell = R"(<varnel:cell xml:id="c1" varnel:cell-security="CS1" varnel:x="0" varnel:y="0" varnel:x2="10" varnel:y2="10"><varnel:text-canvas><varnel:text-line varnel:first="true"><varnel:span>hi</varnel:span></varnel:text-line></varnel:text-canvas></varnel:cell>)";

// A content of layout "1.00": one book of one page holding parts, with extra styles.
QByteArray content(const QByteArray& parts, const QByteArray& styles = QByteArray(),
    const QByteArray& book = R"(varnel:book-style="B1" varnel:page-style="PS1")",
    const QByteArray& version = R"(<varnel:version varnel:vnl-version="1.00"/>)")
{
    return QByteArray(header) + version + "<varnel:styles>" + baseStyles + styles
        + "</varnel:styles><varnel:package><varnel:book " + book + "><varnel:page xml:id=\"p1\">" + parts
        + "</varnel:page></varnel:book></varnel:package></varnel:document>";
}

QByteArray nested(int depth)
{
    return QByteArray("<svg:g>").repeated(depth) + QByteArray("</svg:g>").repeated(depth);
}

// Each attribute has a name of its own, because a repeated name would already make the XML
// malformed. For 2 the result is a rectangle tag with a0="1" and a1="1".
QByteArray manyAttributes(int n)
{
    QByteArray tag = "<varnel:rectangle";
    for (int i = 0; i < n; ++i)
        tag += " a" + QByteArray::number(i) + "=\"1\"";
    return tag + "/>";
}

using Entries = std::vector<std::pair<QString, QByteArray>>;

// The content goes in front, so it is the first entry of the archive whatever other entries
// follow.
Entries withContent(const QByteArray& xml, Entries more = {})
{
    more.insert(more.begin(), { QStringLiteral("content.xml"), xml });
    return more;
}

// One attempt to open an archive, made in the constructor, with its result kept for the checks.
// The log is declared before the builder, so it exists before any reading starts and is destroyed
// after the builder.
struct Open {
    RecordCodes log;
    QTemporaryDir work; // the working folder: stays empty
    std::shared_ptr<FakePlatformFactory> factory = std::make_shared<FakePlatformFactory>();
    PackageBuilder builder { nullptr, nullptr, false };
    bool ok = false;

    Open(const Entries& entries, const VnlArchive::Limits& limits = VnlArchive::defaultLimits())
    {
        // Local to the constructor, so the archive is there for the whole read. The builder starts
        // without a file and gets its descriptor here.
        ZipFixture zip(entries);
        builder.fileDesc(FileDesc::newDesc(zip.path()));
        const QString before = QDir::currentPath();
        // While the package is read, the current folder is the empty one, so a file written to a
        // relative path would land there and show in workEmpty. The old folder is put back
        // afterwards, since the current folder belongs to the whole process and this one is
        // removed with the object.
        QDir::setCurrent(work.path());
        ok = builder.buildPackageFromVNL(factory, limits);
        QDir::setCurrent(before);
    }
    ~Open()
    {
        // After a refusal there is no package, so there is nothing to detach.
        if (builder.package())
            builder.package()->removeYourExp(*builder.package());
    }
    // The dot entries are left out, as they would make even an empty folder count as filled.
    // Hidden files are asked for by name, because Qt doesn't list them otherwise.
    bool workEmpty() const { return QDir(work.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
};

// The codes are compared as a whole list, so an additional code or a different order fails the
// case just as a missing code does.
struct Case {
    const char* name;
    Entries entries;
    QStringList codes;
};

// GoogleTest finds this by argument lookup and uses it to show a parameter. Without it, a failure
// would print the raw bytes of the structure instead of the case's name.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class HostileFile : public ::testing::TestWithParam<Case> {};

// A refusal has four sides: the call returns false, the builder holds no package, the log has just
// the listed codes, and nothing was written to the working folder.
TEST_P(HostileFile, WithItsCodeAndNoPackage)
{
    Open open(GetParam().entries);
    EXPECT_FALSE(open.ok);
    EXPECT_FALSE(open.builder.package());
    EXPECT_EQ(open.log.codes(), GetParam().codes);
    EXPECT_TRUE(open.workEmpty());
}

const QStringList e011 { QStringLiteral("E011") };
// A PNG signature followed by text that is no picture data. It serves tests where the fake
// platform takes the picture, so that the entry's name is what matters. The length 8 covers the
// signature's bytes.
const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + "pixels";
// Has no reference to its picture: the reader looks for the entry images/i1.png, built from the
// identifier. A case that changes the identifier must rename the entry to match.
const QByteArray image = R"(<varnel:image xml:id="i1" varnel:x="0" varnel:y="0" varnel:x2="1" varnel:y2="1"/>)";

// These cases fail at the level of the file or the document as a whole. The bytes ff and fe occur
// in no valid UTF-8 text. The entity b stands for three times a, thus 12 characters. In the two
// version cases the cell and the styles are valid, so the version element is what differs from a
// content that opens.
INSTANTIATE_TEST_SUITE_P(Content, HostileFile,
    ::testing::Values(Case { "no content", { { QStringLiteral("other.xml"), "<a/>" } }, e011 },
        Case { "not well-formed", withContent("<varnel:document>"), e011 },
        Case { "bad UTF-8", withContent(content(QByteArray("<varnel:rectangle xml:id=\"\xff\xfe\"/>"))), e011 },
        Case { "doctype with entities",
            withContent("<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><d>&b;</d>"), e011 },
        Case { "50000 attributes", withContent(content(manyAttributes(50000))), e011 },
        Case { "600 deep", withContent(content(nested(600))), e011 },
        Case { "version 1.01", withContent(content(cell, {}, R"(varnel:book-style="B1" varnel:page-style="PS1")", R"(<varnel:version varnel:vnl-version="1.01"/>)")), e011 },
        Case { "version without its value", withContent(content(cell, {}, R"(varnel:book-style="B1" varnel:page-style="PS1")", "<varnel:version/>")), e011 },
        Case { "no package", withContent(QByteArray(header) + "<varnel:version varnel:vnl-version=\"1.00\"/></varnel:document>"), e011 }));

// The cell is valid throughout, and the trouble lies in the book's attributes or in a style they
// name. A bad value is put into an added style such as B2 or PS2, and the book is pointed at it,
// so that the value is really read. In the last case a style without a name stands before the one
// the book asks for.
INSTANTIATE_TEST_SUITE_P(Book, HostileFile,
    ::testing::Values(Case { "no book style", withContent(content(cell, {}, R"(varnel:page-style="PS1")")), e011 },
        Case { "no page size", withContent(content(cell, {}, R"(varnel:book-style="B1")")), e011 },
        Case { "unknown page graph style", withContent(content(cell, {}, R"(varnel:book-style="B1" varnel:page-style="PS1" varnel:page-graph-style="G9")")), e011 },
        Case { "columns no integer", withContent(content(cell, R"(<varnel:style varnel:name="B2"><varnel:book-properties varnel:number-of-columns="two" varnel:page-gap="1"/></varnel:style>)", R"(varnel:book-style="B2" varnel:page-style="PS1")")), e011 },
        Case { "page width no decimal", withContent(content(cell, R"(<varnel:style varnel:name="PS2"><varnel:page-properties varnel:page-width="wide" varnel:page-height="1"/></varnel:style>)", R"(varnel:book-style="B1" varnel:page-style="PS2")")), e011 },
        Case { "nameless style before the match", withContent(content(cell, R"(<varnel:style/><varnel:style varnel:name="G2"/>)", R"(varnel:book-style="B1" varnel:page-style="PS1" varnel:part-graph-style="G2")")), e011 }));

// Each case breaks a part inside a valid book. In the path cut short, L has one number where it
// needs two. The missing image entry refuses the whole file, unlike an entry that is present but
// can't be decoded, which a later test covers. The chain cases edit copies of the cell: a and b
// both point at c, though a cell can have one chain leading into it.
INSTANTIATE_TEST_SUITE_P(Parts, HostileFile,
    ::testing::Values(Case { "boundary no decimal", withContent(content(R"(<varnel:rectangle varnel:x="a" varnel:y="0" varnel:x2="1" varnel:y2="1"/>)")), e011 },
        Case { "boundary missing", withContent(content(R"(<varnel:ellipse varnel:x="0" varnel:y="0" varnel:x2="1"/>)")), e011 },
        Case { "rotation no decimal", withContent(content(R"(<varnel:line varnel:x="0" varnel:y="0" varnel:x2="1" varnel:y2="1" varnel:rotation="r"/>)")), e011 },
        Case { "colour no integer", withContent(content(R"(<varnel:rectangle varnel:graph-style="G2" varnel:x="0" varnel:y="0" varnel:x2="1" varnel:y2="1"/>)", R"(<varnel:style varnel:name="G2"><varnel:graphic-properties varnel:shape-fill-color="#XYZ"/></varnel:style>)")), e011 },
        Case { "cell without permission", withContent(content(R"(<varnel:cell xml:id="c1" varnel:x="0" varnel:y="0" varnel:x2="1" varnel:y2="1"><varnel:text-canvas/></varnel:cell>)")), e011 },
        Case { "cell without canvas", withContent(content(R"(<varnel:cell xml:id="c1" varnel:cell-security="CS1" varnel:x="0" varnel:y="0" varnel:x2="1" varnel:y2="1"/>)")), e011 },
        Case { "text style unknown", withContent(content(R"(<varnel:cell xml:id="c1" varnel:cell-security="CS1" varnel:x="0" varnel:y="0" varnel:x2="1" varnel:y2="1"><varnel:text-canvas><varnel:text-line varnel:first="true"><varnel:span varnel:text-style="T9">x</varnel:span></varnel:text-line></varnel:text-canvas></varnel:cell>)")), e011 },
        Case { "check box without value", withContent(content(R"(<varnel:checkbox varnel:checkbox-security="CBS1" varnel:x="0" varnel:y="0" varnel:x2="1" varnel:y2="1"/>)")), e011 },
        Case { "check box without permission", withContent(content(R"(<varnel:checkbox varnel:value="true" varnel:x="0" varnel:y="0" varnel:x2="1" varnel:y2="1"/>)")), e011 },
        Case { "path without data", withContent(content(R"(<varnel:path xml:id="a"/>)")), e011 },
        Case { "path number cut short", withContent(content(R"(<varnel:path varnel:d="M 1 2 L 3"/>)")), e011 },
        Case { "path bad number", withContent(content(R"(<varnel:path varnel:d="M 1 x"/>)")), e011 },
        Case { "image entry missing", withContent(content(image)), e011 },
        Case { "chain to no cell", withContent(content(QByteArray(cell).replace("xml:id=\"c1\"", "xml:id=\"c1\" varnel:chained-to=\"c9\""))), e011 },
        Case { "chain to itself", withContent(content(QByteArray(cell).replace("xml:id=\"c1\"", "xml:id=\"c1\" varnel:chained-to=\"c1\""))), e011 },
        Case { "two chains into one cell",
            withContent(content(QByteArray(cell).replace("xml:id=\"c1\"", "xml:id=\"a\" varnel:chained-to=\"c\"")
                + QByteArray(cell).replace("xml:id=\"c1\"", "xml:id=\"b\" varnel:chained-to=\"c\"")
                + QByteArray(cell).replace("xml:id=\"c1\"", "xml:id=\"c\""))),
            e011 }));

// A content of layout "v000": one book of one page holding parts.
QByteArray older(const QByteArray& parts)
{
    return QByteArray(header) + "<varnel:styles>" + baseStyles
        + "</varnel:styles><varnel:package><svg:g varnel:book-style=\"B1\" varnel:page-style=\"G1\" varnel:part-style=\"G1\"><svg:g class=\"G1\">"
        + parts + "</svg:g></svg:g></varnel:package></varnel:document>";
}

// In this layout a cell is a group holding its rectangle and then a group of lines, and the cases
// leave out one of these pieces at a time. The word NULL is refused here as a style and as a chain
// target, while the lower-case null in the newer layout's book styles is accepted by a later test.
INSTANTIATE_TEST_SUITE_P(Older, HostileFile,
    ::testing::Values(Case { "graphic style NULL", withContent(older(R"(<svg:rect class="NULL" x="0" y="0" varnel:x2="1" varnel:y2="1"/>)")), e011 },
        Case { "class absent", withContent(older(R"(<svg:rect x="0" y="0" varnel:x2="1" varnel:y2="1"/>)")), e011 },
        Case { "cell without rectangle", withContent(older(R"(<svg:g varnel:type="cell" xml:id="c" varnel:cell-security="CS1"><svg:g/></svg:g>)")), e011 },
        Case { "cell without identifier", withContent(older(R"(<svg:g varnel:type="cell" varnel:cell-security="CS1"><svg:rect class="G1" x="0" y="0" varnel:x2="1" varnel:y2="1"/><svg:g/></svg:g>)")), e011 },
        Case { "line without its height", withContent(older(R"(<svg:g varnel:type="cell" xml:id="c" varnel:cell-security="CS1"><svg:rect class="G1" x="0" y="0" varnel:x2="1" varnel:y2="1"/><svg:g><svg:g varnel:first="true" y="0"/></svg:g></svg:g>)")), e011 },
        Case { "image without definitions", withContent(older(R"(<svg:g varnel:type="image" class="G1"/>)")), e011 },
        Case { "chain to NULL", withContent(older(R"(<svg:g varnel:type="cell" xml:id="c" varnel:cell-security="CS1" varnel:chained-to="NULL"><svg:rect class="G1" x="0" y="0" varnel:x2="1" varnel:y2="1"/><svg:g/></svg:g>)")), e011 }));

TEST(VnlHostile, ContentPastItsLimitsOrDamagedIsRefused)
{
    // Fifty copies of the cell give well over 10000 bytes, far past the limits of 1000 and 100
    // below, and their repetition makes them compress very well. Each block sets the limit it
    // tests on an object of its own, so one limit can't hide another.
    const QByteArray xml = content(QByteArray(cell).repeated(50));
    VnlArchive::Limits small;
    small.contentBytes = 1000;
    EXPECT_EQ(Open(withContent(xml), small).log.codes(), e011);
    VnlArchive::Limits bomb;
    bomb.ratioFloor = 100;
    bomb.ratio = 5; // the repeated cells compress far better than that
    EXPECT_EQ(Open(withContent(xml), bomb).log.codes(), e011);
    VnlArchive::Limits few;
    few.totalBytes = 100;
    EXPECT_EQ(Open(withContent(xml), few).log.codes(), e011);
}

TEST(VnlHostile, ABadChecksumOrALyingSizeIsRefused)
{
    const QByteArray xml = content(cell);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/stored.vnl");
    {
        // The block closes the archive before its bytes are read back, because libzip writes the
        // file in zip_close. The XML must stay alive until then, as the source refers to it
        // without copying.
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        zip_source_t* src = zip_source_buffer(z, xml.constData(), static_cast<zip_uint64_t>(xml.size()), 0);
        const zip_int64_t i = zip_file_add(z, "content.xml", src, 0);
        // Stored without compression, the text stands in the file as it is, so the search below
        // can find it and a single byte of it can be changed in place.
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    QByteArray bytes = fileBytes(path);
    const qsizetype at = bytes.indexOf("hi</varnel:span>");
    ASSERT_GT(at, 0);
    QByteArray flipped = bytes;
    flipped[at] = 'H'; // the CRC no longer matches
    // The entry's size, told one byte short or long in both its local and its central header.
    const auto sizeTold = [&bytes](int by) {
        QByteArray told = bytes;
        const auto patch = [&told, by](qsizetype field) {
            const auto size = qFromLittleEndian<quint32>(told.constData() + field);
            qToLittleEndian<quint32>(static_cast<quint32>(static_cast<qint64>(size) + by), told.data() + field);
        };
        // In a ZIP file the uncompressed size is at offset 22 of a local header and at offset 24
        // of a central one. The first patch can use 22 directly, because the only entry's local
        // header starts the file. The compressed size stays as it was, so for a size of 500 the
        // archive would claim 499 or 501 against 500 stored bytes.
        patch(22);
        const qsizetype central = told.indexOf(QByteArray("PK\x01\x02", 4));
        patch(central + 24);
        return told;
    };
    // The descriptor still names the intact file on disk, so a refusal shows that the bytes passed
    // in are the ones being read. Each round has its own log and builder, so codes don't add up
    // from one round to the next.
    for (const QByteArray& damaged : { flipped, sizeTold(-1), sizeTold(1) }) {
        RecordCodes log;
        PackageBuilder builder(nullptr, FileDesc::newDesc(path), false);
        auto factory = std::make_shared<FakePlatformFactory>();
        EXPECT_FALSE(builder.buildPackageFromVNL(damaged, factory));
        EXPECT_EQ(log.codes(), e011);
    }
    RecordCodes log;
    PackageBuilder builder(nullptr, FileDesc::newDesc(path), false);
    auto factory = std::make_shared<FakePlatformFactory>();
    // The counterpart to the loop: the same call with unchanged bytes succeeds, so the refusals
    // above come from the damage and not from the way the archive was made.
    EXPECT_TRUE(builder.buildPackageFromVNL(bytes, factory)); // the intact bytes open
    builder.package()->removeYourExp(*builder.package());
}

TEST(VnlHostile, ContentListedTwiceIsRefused)
{
    // libzip adds no name twice: two names of one length, then one made the other in the bytes.
    ZipFixture zip({ { QStringLiteral("content.xml"), content(cell) }, { QStringLiteral("content.xmz"), content(cell) } });
    QByteArray bytes = fileBytes(zip.path());
    // Changes the name in the local header and in the central directory alike. The lengths are
    // equal, so all offsets stay right, and the checksum covers the data but not the name. Both
    // entries hold a valid content, which leaves the duplicate name as the reason for the refusal.
    bytes.replace("content.xmz", "content.xml");
    RecordCodes log;
    PackageBuilder builder(nullptr, FileDesc::newDesc(zip.path()), false);
    EXPECT_FALSE(builder.buildPackageFromVNL(bytes, std::make_shared<FakePlatformFactory>()));
    EXPECT_EQ(log.codes(), e011);
}

// The word null in these three attributes stands for the all-inherit style and isn't looked up as
// a style name, whereas an unknown name such as G9 refuses the file. The book here has no name
// attribute, so it gets the default one.
TEST(VnlHostile, EarlierNullBookStylesReadAsAllInherit)
{
    Open open(withContent(content(cell, {},
        R"(varnel:book-style="B1" varnel:page-style="PS1" varnel:text-style="null" varnel:page-graph-style="null" varnel:part-graph-style="null")")));
    ASSERT_TRUE(open.ok) << open.log.codes().join(QLatin1Char(' ')).toStdString();
    const auto book = open.builder.package()->books().front();
    EXPECT_EQ(book->cellStyle(), CellStyle::nullCellStyle());
    EXPECT_EQ(book->graphStyle(), GraphStyle::inheritGraphStyle());
    EXPECT_EQ(book->graphPageStyle(), GraphStyle::inheritGraphStyle());
    EXPECT_EQ(book->name(), QStringLiteral("New Book"));
}

// The picture's entry exists but is empty. The reader drops that image, records E037 and goes on,
// so the package opens with the cell as the page's one child.
TEST(VnlHostile, AnUndecodablePictureIsLeftOutWithItsCode)
{
    Open open(withContent(content(image + cell), { { QStringLiteral("images/i1.png"), QByteArray() } }));
    ASSERT_TRUE(open.ok);
    EXPECT_EQ(open.log.codes(), QStringList { QStringLiteral("E037") });
    const auto page = open.builder.package()->books().front()->pages().front();
    EXPECT_EQ(page->children()->count(), 1); // the cell only
}

TEST(VnlHostile, UnsafeIdentifiersGetFreshOnesAndTheirChainsFollow)
{
    // Three parts: an image whose identifier climbs out of its folder, a cell named top that
    // chains to /abs, and the cell with that identifier. The identifier also forms the picture's
    // entry name, so the entry is images/../a.png and must still be found under the old
    // identifier.
    const QByteArray parts = QByteArray(image).replace("\"i1\"", "\"../a\"")
        + QByteArray(cell).replace("xml:id=\"c1\"", "xml:id=\"top\" varnel:chained-to=\"/abs\"")
        + QByteArray(cell).replace("xml:id=\"c1\"", "xml:id=\"/abs\"").replace("<varnel:text-line varnel:first=\"true\">", "<varnel:text-line>");
    Open open(withContent(content(parts), { { QStringLiteral("images/../a.png"), png } }));
    ASSERT_TRUE(open.ok) << open.log.codes().join(QLatin1Char(' ')).toStdString();
    const auto page = open.builder.package()->books().front()->pages().front();
    ASSERT_EQ(page->children()->count(), 3);
    const auto* picture = dynamic_cast<CoreImage*>(page->children()->get(0).get());
    ASSERT_TRUE(picture);
    // The image and the lower cell now have new identifiers with the prefix of their kind, and the
    // order on the page is unchanged.
    EXPECT_TRUE(picture->identifier().startsWith(QStringLiteral("image-")));
    const auto* lower = dynamic_cast<Cell*>(page->children()->get(2).get());
    ASSERT_TRUE(lower);
    EXPECT_TRUE(lower->identifier().startsWith(QStringLiteral("text-")));
    // The chain was written with the old identifier, so it has to be resolved to the renamed cell.
    // With no chain the comparison is against null, which fails the check instead of crashing.
    EXPECT_EQ(lower->chainIn() ? lower->chainIn()->upperCell() : nullptr, page->children()->get(1).get());

    QTemporaryDir out;
    const QString saved = out.path() + QStringLiteral("/saved.vnl");
    // Saving shows that the old identifiers are really gone: if one had survived, it would come
    // back in an entry name such as images/../a.png.
    ASSERT_TRUE(open.builder.saveToFileZip(FileDesc::newDesc(saved)));
    for (const QString& name : entryNames(saved).value_or(QStringList {}))
        EXPECT_FALSE(name.contains(QStringLiteral("..")) || name.startsWith(QLatin1Char('/'))) << name.toStdString();
}

} // namespace
} // namespace varnel
