/*
 * Feeds export settings to ExportSpecsReader, from memory and from disk, and checks the codes
 * logged, the status returned and the spec that comes out. Most cases are rows of a table: one
 * parameterised test body runs each row through read() and then hands the spec to the row's own
 * check. Three outcomes are told apart: settings that were read, even if a list was missing; input
 * that could not be read, which leaves the built-in values; and a value that is refused, which
 * abandons the settings. The last tests place real files beside a package path and go through the
 * same reader. A fixed clock keeps the time stamp out of the results.
 */
#include "epub/ExportFixtures.h"

#include "epub/ExportSpecsReader.h"

#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>

#include <gtest/gtest.h>

namespace varnel {
namespace {

using namespace varnel::testing;

// What one run of the reader leaves behind, so that a test can compare the codes and the result
// together.
struct Reading {
    QStringList codes;
    ExportSpecsResult result;
};

// Runs the reader on bytes alone. The package is null because readFromBytes is given the text and
// has no settings path to work out.
Reading read(const QByteArray& bytes, ExportFlavour flavour = ExportFlavour::Epub3)
{
    // The recorder has to exist before the reader runs, so that the codes logged during the read
    // end up in it.
    RecordCodes log;
    ExportSpecsReader reader(nullptr, flavour, fixedClock());
    ExportSpecsResult result = reader.readFromBytes(bytes);
    return { log.codes(), std::move(result) };
}

// Flattens the table of contents into one string, so that a single comparison covers the number,
// text, order and count of the entries. Pages 3 "Deep" and 3 "Again" give "3:Deep|3:Again"; an
// empty list gives an empty string.
QString toc(const ExportSpec& spec)
{
    QStringList items;
    for (const TocPageItem& item : spec.toc)
        items << QString::number(item.pageNumber) + QLatin1Char(':') + item.text;
    return items.join(QLatin1Char('|'));
}

// Same idea as toc() with the type in front: a cover on page 1 with text D gives "cover@1:D".
QString landmarks(const ExportSpec& spec)
{
    QStringList items;
    for (const LandmarksPageItem& item : spec.landmarks)
        items << item.type + QLatin1Char('@') + QString::number(item.pageNumber) + QLatin1Char(':') + item.text;
    return items.join(QLatin1Char('|'));
}

// Lists that satisfy the reader, for cases about something else.
#define LISTS "<varnel:toc/><varnel:landmarks/>"

// One row of the tables below. The behaviour text is the row's description and is also what a
// failing test prints.
struct FileCase {
    const char* behaviour;
    QByteArray text;
    ExportFlavour flavour;
    const char* codes; // the codes logged, blank-separated
    ExportSpecsStatus status;
    // May be left empty with {} when the codes and the status say all there is to test.
    std::function<void(const ExportSpec&)> check;
};

// GoogleTest finds this overload through the argument's namespace. Without it a failing row would
// be shown as a dump of the struct's bytes.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.behaviour;
}

// Holds no state of its own; it exists so that the suites below can share one test body under
// separate names.
class SettingsFile : public ::testing::TestWithParam<FileCase> { };

TEST_P(SettingsFile, GivesTheseSettingsAndCodes)
{
    const FileCase& c = GetParam();
    const Reading r = read(c.text, c.flavour);
    // Joining makes order and repeats count: a code logged twice would not match a row that
    // expects it once, and "" means that nothing was logged.
    EXPECT_EQ(r.codes.join(QLatin1Char(' ')), QString::fromLatin1(c.codes));
    EXPECT_EQ(r.result.status, c.status);
    // Calling an empty std::function would throw, so rows without a check are passed over here.
    if (c.check)
        c.check(r.result.spec);
}

const auto epub = ExportFlavour::Epub3;
const auto kf8 = ExportFlavour::Kf8;
// The trailing underscore keeps this constant apart from the function read().
const auto read_ = ExportSpecsStatus::Read;
const auto builtIn = ExportSpecsStatus::BuiltIn;
const auto abandoned = ExportSpecsStatus::Abandoned;

// The title stands in two sections, the creator in the common one alone and the subject in the
// mobi one alone. Each flavour therefore gives a different mix, which shows which sections were
// used.
const char* const sections = "<varnel:commonExportAttributes><varnel:title>Common</varnel:title>"
                             "<varnel:creator>Both</varnel:creator></varnel:commonExportAttributes>"
                             "<varnel:epubExportAttributes><varnel:title>Epub</varnel:title>"
                             "</varnel:epubExportAttributes>"
                             "<varnel:mobiExportAttributes><varnel:subject>Kindle</varnel:subject>"
                             "</varnel:mobiExportAttributes>" LISTS;

INSTANTIATE_TEST_SUITE_P(Sections, SettingsFile,
    ::testing::Values(
        FileCase { "the flavour's section wins, the common one applies to both, the other flavour's is ignored",
            settingsFile(sections), epub, "", read_,
            [](const ExportSpec& s) {
                EXPECT_EQ(s.title, QStringLiteral("Epub"));
                EXPECT_EQ(s.creator, QStringLiteral("Both"));
                // The built-in subject: the only one in the text belongs to the other flavour.
                EXPECT_EQ(s.subject, QStringLiteral("My Subject"));
                // The text says nothing about spread, yet after a successful read it is "auto".
                // After an unreadable file it is unset, as the Unreadable suite checks.
                EXPECT_EQ(s.spread, QStringLiteral("auto"));
                EXPECT_EQ(s.globalScale, 10);
            } },
        FileCase { "the KF8 reader reads its own section", settingsFile(sections), kf8, "", read_,
            [](const ExportSpec& s) {
                // The mobi section has no title, so the common one stands.
                EXPECT_EQ(s.title, QStringLiteral("Common"));
                EXPECT_EQ(s.subject, QStringLiteral("Kindle"));
                // The built-in scale of this flavour, as no section sets one; the other flavour
                // starts from 10.
                EXPECT_EQ(s.globalScale, 20);
                EXPECT_EQ(s.format, QStringLiteral("KF8"));
            } },
        FileCase { "a key under the root, or a section that is the root, is ignored",
            "<varnel:commonExportAttributes><varnel:title>Root</varnel:title>" LISTS
            "</varnel:commonExportAttributes>",
            epub, "", read_, [](const ExportSpec& s) { EXPECT_EQ(s.title, QStringLiteral("My Title")); } },
        FileCase { "any prefix binding, or none, reads the same",
            "<root xmlns:varnel=\"urn:other\"><varnel:commonExportAttributes><varnel:version>2</varnel:version>"
            "</varnel:commonExportAttributes>" LISTS "</root>",
            epub, "", read_, [](const ExportSpec& s) { EXPECT_EQ(s.version, QStringLiteral("2")); } },
        FileCase { "text keeps its lines and indentation and joins nested elements; numbers are trimmed",
            settingsFile("<varnel:commonExportAttributes><varnel:title>\n    A <b>bold</b> title\n  </varnel:title>"
                         "<varnel:rights> spaced </varnel:rights><varnel:global-scale> 15 </varnel:global-scale>"
                         "<varnel:language>\n    en-US\n</varnel:language>"
                         "<varnel:identifier>not-a-urn</varnel:identifier></varnel:commonExportAttributes>" LISTS),
            epub, "", read_,
            [](const ExportSpec& s) {
                // The text inside the nested b element is joined in place, while the line breaks
                // and indentation around it stay.
                EXPECT_EQ(s.title, QStringLiteral("\n    A bold title\n  "));
                EXPECT_EQ(s.rights, QStringLiteral(" spaced "));
                EXPECT_EQ(s.globalScale, 15);
                EXPECT_EQ(s.language, QStringLiteral("\n    en-US\n")); // passes, written as read
                // A given identifier need not have the urn form that the built-in one has; a blank
                // one is refused, as the Abandoned suite shows.
                EXPECT_EQ(s.identifier, QStringLiteral("not-a-urn"));
            } },
        FileCase { "a page size the file names is told from one it leaves out, which the book's size takes",
            settingsFile("<varnel:epubExportAttributes><varnel:page-height>612</varnel:page-height>"
                         "</varnel:epubExportAttributes>" LISTS),
            epub, "", read_,
            [](const ExportSpec& s) {
                EXPECT_FALSE(s.pageWidthGiven);
                EXPECT_TRUE(s.pageHeightGiven);
                // This 612 is built in, while the height's 612 comes from the file. The numbers
                // are equal on purpose to the eye of the test, so only the two flags can tell them
                // apart.
                EXPECT_EQ(s.pageWidth, 612.0);
                EXPECT_EQ(s.pageHeight, 612.0);
                // The spec arrives as a const reference, so the book's size is tried on a copy.
                ExportSpec book = s;
                book.takeBookPageSize(1224, 792);
                EXPECT_EQ(book.pageWidth, 1224.0);
                EXPECT_EQ(book.pageHeight, 612.0); // the file's
                // Clears the flag whatever the call above did to it, so that only the unusable
                // number itself can keep the width at 1224.
                book.pageWidthGiven = false;
                // 0.05 is positive but less than one unit, which is 0.1; the others are negative,
                // not a number and infinite. The height passed along stays usable, so the width is
                // judged by itself.
                for (const double unusable : { 0.05, -3.0, double(NAN), double(INFINITY) }) {
                    book.takeBookPageSize(unusable, 792);
                    EXPECT_EQ(book.pageWidth, 1224.0) << unusable;
                }
            } }));

// How the two lists are found and filtered. In the case of the first toc, the list sits inside a
// section and still wins over the empty one after it. The item without a number and the item
// wrapped in x are dropped, while a text nested inside an item counts and a repeated page is kept,
// which gives "3:Deep|3:Again". In the landmarks case "Cover" fails on its capital letter, and
// page -4 passes because the reader sets no lower bound on it.
INSTANTIATE_TEST_SUITE_P(Lists, SettingsFile,
    ::testing::Values(
        FileCase { "no toc: the keys count, E120, both lists stay built in",
            settingsFile("<varnel:commonExportAttributes><varnel:title>T</varnel:title></varnel:commonExportAttributes>"
                         "<varnel:landmarks/>"),
            epub, "E120", read_,
            [](const ExportSpec& s) {
                // A missing toc does not undo the keys that were read, and the status is still
                // Read.
                EXPECT_EQ(s.title, QStringLiteral("T"));
                EXPECT_EQ(toc(s), QStringLiteral("1:Page 1"));
                // The landmarks element is present and empty, but without a toc it is not used;
                // otherwise this would be an empty string.
                EXPECT_EQ(landmarks(s), QStringLiteral("bodymatter@1:First Page"));
            } },
        FileCase { "a toc but no landmarks: the toc from the file, E120, the landmark built in",
            settingsFile("<varnel:toc><varnel:pageItem><varnel:pageNumber>2</varnel:pageNumber>"
                         "<varnel:text>Two</varnel:text></varnel:pageItem></varnel:toc>"),
            epub, "E120", read_,
            [](const ExportSpec& s) {
                EXPECT_EQ(toc(s), QStringLiteral("2:Two"));
                // The reverse of the case above: a toc is kept even when the landmarks are
                // missing.
                EXPECT_EQ(landmarks(s), QStringLiteral("bodymatter@1:First Page"));
            } },
        FileCase { "an empty toc is empty, not the built-in entry", settingsFile(LISTS), epub, "", read_,
            [](const ExportSpec& s) {
                // The presence of the element decides, not its content: an empty element replaces
                // the built-in entry with nothing.
                EXPECT_EQ(toc(s), QString());
                EXPECT_EQ(landmarks(s), QString());
            } },
        FileCase { "the first toc anywhere, direct items only, both elements needed, numbers trimmed",
            settingsFile("<varnel:epubExportAttributes><varnel:toc>"
                         "<varnel:pageItem><varnel:pageNumber> 3 </varnel:pageNumber><x><varnel:text>Deep"
                         "</varnel:text></x></varnel:pageItem>"
                         "<varnel:pageItem><varnel:text>No number</varnel:text></varnel:pageItem>"
                         "<x><varnel:pageItem><varnel:pageNumber>9</varnel:pageNumber><varnel:text>Nested"
                         "</varnel:text></varnel:pageItem></x>"
                         "<varnel:pageItem><varnel:pageNumber>3</varnel:pageNumber><varnel:text>Again"
                         "</varnel:text></varnel:pageItem>"
                         "</varnel:toc></varnel:epubExportAttributes><varnel:toc/><varnel:landmarks/>"),
            epub, "", read_, [](const ExportSpec& s) { EXPECT_EQ(toc(s), QStringLiteral("3:Deep|3:Again")); } },
        FileCase { "landmarks need one of the twelve types, exactly",
            settingsFile("<varnel:toc/><varnel:landmarks>"
                         "<varnel:pageItem varnel:type=\"Cover\"><varnel:pageNumber>1</varnel:pageNumber>"
                         "<varnel:text>A</varnel:text></varnel:pageItem>"
                         "<varnel:pageItem varnel:type=\"index\"><varnel:pageNumber>1</varnel:pageNumber>"
                         "<varnel:text>B</varnel:text></varnel:pageItem>"
                         "<varnel:pageItem><varnel:pageNumber>1</varnel:pageNumber>"
                         "<varnel:text>C</varnel:text></varnel:pageItem>"
                         "<varnel:pageItem varnel:type=\"cover\"><varnel:pageNumber>1</varnel:pageNumber>"
                         "<varnel:text>D</varnel:text></varnel:pageItem>"
                         "<varnel:pageItem varnel:type=\"acknowledgments\"><varnel:pageNumber>-4</varnel:pageNumber>"
                         "<varnel:text>E</varnel:text></varnel:pageItem></varnel:landmarks>"),
            epub, "", read_,
            [](const ExportSpec& s) { EXPECT_EQ(landmarks(s), QStringLiteral("cover@1:D|acknowledgments@-4:E")); } }));

// Input that yields no settings at all: one code, E118, and the built-in values of the flavour
// asked for. The nesting case closes all 513 elements properly, so depth is the only thing that
// can fail it.
INSTANTIATE_TEST_SUITE_P(Unreadable, SettingsFile,
    ::testing::Values(
        FileCase { "an empty file", QByteArray(), epub, "E118", builtIn,
            [](const ExportSpec& s) {
                EXPECT_EQ(s.title, QStringLiteral("My Title"));
                // Tells untouched built-in values from a file that was read, where spread is
                // "auto".
                EXPECT_FALSE(s.spread);
            } },
        FileCase { "not well-formed", "<varnel:document><varnel:title>x</varnel:document>", epub, "E118", builtIn, {} },
        FileCase { "a document type declaration",
            "<!DOCTYPE d [<!ENTITY e \"Big\">]><d><varnel:commonExportAttributes><varnel:title>&e;</varnel:title>"
            "</varnel:commonExportAttributes></d>",
            epub, "E118", builtIn, [](const ExportSpec& s) { EXPECT_EQ(s.title, QStringLiteral("My Title")); } },
        FileCase { "nesting past 512", QByteArray("<a>").repeated(513) + QByteArray("</a>").repeated(513), kf8,
            "E118", builtIn, [](const ExportSpec& s) { EXPECT_EQ(s.globalScale, 20); } },
        FileCase { "over a thousand attributes on one tag",
            "<d " + [] {
                // The names run from a0 to a1000 and are all different, because a repeated
                // attribute would already make the tag malformed and hide the limit under test.
                QByteArray a;
                for (int i = 0; i < 1001; ++i)
                    a += "a" + QByteArray::number(i) + "=\"\" ";
                return a;
            }() + "/>",
            epub, "E118", builtIn, {} }));

// Builds the text by joining adjacent literals, so key and value must both be string literals. The
// lists are included so that a missing one does not add E120 to the codes.
#define KEY(key, value) settingsFile("<varnel:commonExportAttributes><varnel:" key ">" value "</varnel:" key ">" \
                                     "</varnel:commonExportAttributes>" LISTS)

// One refused value is enough to abandon the settings. Several rows sit just past a limit:
// 2147483648 is one more than a signed 32-bit integer holds, 0.09 is just short of the 0.1 that
// makes one unit, and -2 and 21 lie on either side of the precision range -1 to 20. 1e999 is well
// formed but overflows a double. The checks are empty, so nothing is promised here about the spec
// of an abandoned read.
INSTANTIATE_TEST_SUITE_P(Abandoned, SettingsFile,
    ::testing::Values(FileCase { "a word for a number", KEY("precision", "x"), epub, "E121", abandoned, {} },
        FileCase { "an empty number", KEY("page-width", ""), epub, "E121", abandoned, {} },
        FileCase { "NaN", KEY("page-height", "NaN"), epub, "E121", abandoned, {} },
        FileCase { "an infinity", KEY("image-scale", "-Infinity"), epub, "E121", abandoned, {} },
        FileCase { "a number beyond the double range", KEY("translate-x", "1e999"), epub, "E121", abandoned, {} },
        FileCase { "an integer beyond 32 bits", KEY("page-one", "2147483648"), epub, "E121", abandoned, {} },
        FileCase { "a global scale below 1", KEY("global-scale", "0"), kf8, "E121", abandoned, {} },
        FileCase { "a precision below -1", KEY("precision", "-2"), epub, "E121", abandoned, {} },
        FileCase { "a precision above 20", KEY("precision", "21"), epub, "E121", abandoned, {} },
        FileCase { "a page under one unit wide", KEY("page-width", "0.09"), epub, "E121", abandoned, {} },
        FileCase { "a page under one unit high", KEY("page-height", "-5"), epub, "E121", abandoned, {} },
        FileCase { "a blank title", KEY("title", " \n\t "), epub, "E121", abandoned, {} },
        FileCase { "a blank identifier", KEY("identifier", ""), epub, "E121", abandoned, {} },
        FileCase { "a blank language", KEY("language", "  "), epub, "E121", abandoned, {} },
        FileCase { "a language not in the tag form", KEY("language", "en_US"), epub, "E121", abandoned, {} },
        FileCase { "a language subtag too long", KEY("language", "en-abcdefghi"), epub, "E121", abandoned, {} },
        FileCase { "two language words", KEY("language", "en US"), epub, "E121", abandoned, {} },
        FileCase { "a toc page number that is no number",
            settingsFile("<varnel:toc><varnel:pageItem><varnel:pageNumber>one</varnel:pageNumber>"
                         "<varnel:text>x</varnel:text></varnel:pageItem></varnel:toc><varnel:landmarks/>"),
            epub, "E121", abandoned, {} }));

// The accepting side of the same limits, so that a bound moved by one step fails in one of the two
// suites. A blank creator passes where a blank title, identifier or language does not.
INSTANTIATE_TEST_SUITE_P(Accepted, SettingsFile,
    ::testing::Values(FileCase { "precision -1", KEY("precision", "-1"), epub, "", read_,
                          [](const ExportSpec& s) { EXPECT_EQ(s.precision, -1); } },
        FileCase { "precision 20", KEY("precision", "20"), epub, "", read_,
            [](const ExportSpec& s) { EXPECT_EQ(s.precision, 20); } },
        FileCase { "a page of exactly one unit", KEY("page-width", "0.1"), epub, "", read_,
            [](const ExportSpec& s) { EXPECT_EQ(s.unitsWide(), 1); } },
        FileCase { "a language with subtags", KEY("language", "zh-Hant-TW"), epub, "", read_, {} },
        FileCase { "a blank creator is kept, to be left out when written", KEY("creator", " "), epub, "", read_,
            [](const ExportSpec& s) { EXPECT_EQ(s.creator, QStringLiteral(" ")); } }));

#undef KEY

TEST(ExportSpecDefaults, EveryExportDrawsAUuidUrnAndEachFlavourItsScale)
{
    const ExportSpec a = ExportSpec::defaultsOf(ExportFlavour::Epub3);
    const ExportSpec b = ExportSpec::defaultsOf(ExportFlavour::Kf8);
    // The 4 and the [89ab] are the version and variant digits of a random UUID. The anchored
    // pattern requires the whole identifier to match, not just a part of it.
    static const QRegularExpression urn(QRegularExpression::anchoredPattern(
        QStringLiteral("urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    EXPECT_TRUE(urn.match(a.identifier).hasMatch()) << a.identifier.toStdString();
    // The identifier is drawn anew on each call, so two exports do not share one by default.
    EXPECT_NE(a.identifier, b.identifier);
    EXPECT_EQ(a.format, QStringLiteral("EPUB 3.0"));
    EXPECT_EQ(a.globalScale, 10);
    EXPECT_EQ(b.format, QStringLiteral("KF8"));
    EXPECT_EQ(b.globalScale, 20);
    EXPECT_EQ(toc(a), QStringLiteral("1:Page 1"));
    EXPECT_EQ(landmarks(a), QStringLiteral("bodymatter@1:First Page"));
    EXPECT_TRUE(a.usable());
}

// The zone is changed for the whole process, so the old value is saved first and put back before
// the expectations run.
TEST(ExportSpecDefaults, TheStampOfHalfPastElevenInTokyoCarriesTheUtcHour)
{
    const QByteArray old = qgetenv("TZ");
    qputenv("TZ", "Asia/Tokyo");
    ::tzset();
    // A local time takes its meaning from the zone in force, so it is built after the switch to
    // Tokyo and must be turned into a stamp before the zone is restored.
    const QDateTime local(QDate(2024, 12, 31), QTime(23, 30, 5), Qt::LocalTime);
    const ExportSpec spec = ExportSpec::DefaultExportSpecs([&] { return local; });
    // A null array means that the variable was not set at all. Writing it back as an empty value
    // would not be the same state.
    if (old.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", old);
    ::tzset();
    // Tokyo is nine hours ahead of UTC: 23:30:05 less nine hours is 14:30:05 on the same day.
    EXPECT_EQ(spec.modified, QStringLiteral("2024-12-31T14:30:05Z"));
    EXPECT_EQ(ExportSpec::stamp(QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc())),
        QStringLiteral("2025-01-01T00:00:00Z"));
}

// --- the file beside the package ---

struct Beside {
    // Comes first because the initialisers of the two members below use its path; the folder and
    // its contents go when the struct is destroyed.
    QTemporaryDir dir;
    std::shared_ptr<FileDesc> package = std::make_shared<FileDesc>(dir.path(), QStringLiteral("Book"), QStringLiteral("vnl"));
    // Just the path. Nothing exists there until a test creates it, which is how the missing case
    // works.
    QString settings = dir.path() + QStringLiteral("/Book.epubExport");

    // The counterpart of the free read(), with the reader finding the settings file from the
    // package itself.
    Reading read(ExportFlavour flavour = ExportFlavour::Epub3) const
    {
        RecordCodes log;
        ExportSpecsReader reader(package, flavour, fixedClock());
        ExportSpecsResult result = reader.readFromFile();
        return { log.codes(), std::move(result) };
    }
};

TEST(ExportSettingsFile, LiesBesideThePackageFileUnderItsBaseName)
{
    Beside b;
    ASSERT_TRUE(writeFile(b.settings, settingsFile("<varnel:commonExportAttributes><varnel:title>Beside"
                                                   "</varnel:title></varnel:commonExportAttributes>" LISTS)));
    // Asked for with one flavour and read below with the other: the path does not depend on the
    // flavour.
    EXPECT_EQ(ExportSpecsReader(b.package, ExportFlavour::Kf8).getSettingsFile(), b.settings);
    const Reading r = b.read();
    EXPECT_EQ(r.codes, QStringList {});
    EXPECT_EQ(r.result.spec.title, QStringLiteral("Beside"));
}

// Four different obstacles must end the same way, with the warning W117 and the built-in values.
// The "missing" kind matches none of the branches, so its folder stays empty.
TEST(ExportSettingsFile, WhatCannotBeOpenedAsAFileIsNotFound)
{
    for (const char* kind : { "missing", "folder", "fifo", "unreadable" }) {
        // A new folder for each kind, so that what one round creates cannot affect the next.
        Beside b;
        // The C calls below need the path as bytes in the file system's encoding.
        const QByteArray path = QFile::encodeName(b.settings);
        if (QLatin1String(kind) == QLatin1String("folder")) {
            ASSERT_TRUE(QDir().mkpath(b.settings));
        }
        if (QLatin1String(kind) == QLatin1String("fifo")) {
            ASSERT_EQ(::mkfifo(path.constData(), 0600), 0); // no writer: a blocking open would never return
        }
        if (QLatin1String(kind) == QLatin1String("unreadable")) {
            if (::geteuid() == 0)
                continue; // permissions do not stop the superuser
            ASSERT_TRUE(writeFile(b.settings, settingsFile(LISTS)));
            // The content is valid and only the mode stands in the way, so a reader that got past
            // it would log nothing and fail the test.
            ASSERT_EQ(::chmod(path.constData(), 0), 0);
        }
        const Reading r = b.read(ExportFlavour::Kf8);
        EXPECT_EQ(r.codes, QStringList { QStringLiteral("W117") }) << kind;
        EXPECT_EQ(r.result.status, ExportSpecsStatus::BuiltIn) << kind;
        // The fallback still follows the flavour: 20 is the KF8 scale, where the other flavour
        // would give 10.
        EXPECT_EQ(r.result.spec.globalScale, 20) << kind;
    }
}

// Too large a file has its own code, E119, distinct from W117 for one that cannot be opened and
// E118 for one that cannot be parsed.
TEST(ExportSettingsFile, AFileOverOneMebibyteIsAReadFailure)
{
    Beside b;
    QByteArray big = settingsFile(LISTS);
    // The padding is blanks between two elements, so the XML stays well formed and size is the
    // only ground for failure. The blanks alone equal the limit, and the text around them takes
    // the file past it.
    big.insert(big.indexOf("<varnel:toc"), QByteArray(ExportSpecsReader::maxFileBytes, ' '));
    ASSERT_TRUE(writeFile(b.settings, big));
    const Reading r = b.read();
    EXPECT_EQ(r.codes, QStringList { QStringLiteral("E119") });
    EXPECT_EQ(r.result.status, ExportSpecsStatus::BuiltIn);
}

#undef LISTS

} // namespace
} // namespace varnel
