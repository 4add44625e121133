/*
 * Checks the printed form of a font record, the name read from the raw bytes of a face, and the
 * choice and reading of faces stored in a document archive. The faces are built in memory, so a
 * damaged one can differ from a good one in a single chosen spot. The archive test joins the
 * parts: an entry is picked by its path, its bytes are read, and its font name comes from its name
 * table.
 */
#include "draw/SfntBuilder.h"

#include "common/RecordCodes.h"
#include "common/ZipFixture.h"
#include "draw/AbsExtFont.h"
#include "draw/FontArchive.h"
#include "draw/TrueTypeFace.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

TEST(ExtFontRecord, DumpsFiveLabelledLines)
{
    const AbsExtFont record(QStringLiteral("fonts/a.ttf"), AbsExtFont::zipStreamPath(), QStringLiteral("Tinos Regular"),
                            AbsExtFont::embeddedSource(), QByteArray("x"), true);
    TabbedStream stream;
    record.printLine(stream);
    // The dump ends its lines with a carriage return alone, and each label is padded so that the
    // values start at the fifteenth column.
    const QString cr(QChar(13));
    EXPECT_EQ(stream.toString(), QStringLiteral("Font Name:    Tinos Regular") + cr +
                                     QStringLiteral("Source:       EMBEDDED_FONT") + cr +
                                     QStringLiteral("Is Embedded:  True") + cr +
                                     QStringLiteral("File Name:    fonts/a.ttf") + cr +
                                     QStringLiteral("Full Path:    Zip Stream") + cr);
}

// --- the face's own name ---

struct NameCase {
    // Used only in failure messages, to tell the cases apart.
    const char* what;
    QByteArray face;
    const char* name; // nullptr: no name
};

class FaceName : public ::testing::TestWithParam<NameCase> {};

TEST_P(FaceName, ReadsTheNameTableWithEveryOffsetChecked)
{
    const auto& c = GetParam();
    const auto name = TrueTypeFace::faceName(c.face);
    if (c.name)
        EXPECT_EQ(name.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.name)) << c.what;
    else
        EXPECT_FALSE(name) << c.what << ": " << name->toStdString();
}

// A Windows record in US English holding the full name, which is id 4. The archive test uses the
// same record for its good faces.
const NameRecord win4{3, 1, 0x409, 4, QStringLiteral("DejaVu Sans Bold")};

// The full name, id 4, comes first; if it is missing or blank, family (id 1) and style (id 2) are
// joined, and a family alone is not enough. In the preference cases the losing record stands first
// in the table, so the choice goes by rank and not by position. Among the damaged faces, 20 bytes
// end inside the table entry that follows the 12-byte header, and chopping 4 bytes removes the
// last two characters of the string.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaceName,
    ::testing::Values(
        NameCase{"full name", sfntNamed({win4}), "DejaVu Sans Bold"},
        NameCase{"family and style without a full name",
                 sfntNamed({{3, 1, 0x409, 1, QStringLiteral("Tinos")}, {3, 1, 0x409, 2, QStringLiteral("Regular")}}),
                 "Tinos Regular"},
        NameCase{"a blank full name falls back",
                 sfntNamed({{3, 1, 0x409, 4, QStringLiteral("  ")},
                            {3, 1, 0x409, 1, QStringLiteral("Tinos")},
                            {3, 1, 0x409, 2, QStringLiteral("Bold")}}),
                 "Tinos Bold"},
        NameCase{"US English wins over another language",
                 sfntNamed({{3, 1, 0x407, 4, QStringLiteral("Fett")}, win4}), "DejaVu Sans Bold"},
        NameCase{"Windows wins over Macintosh", sfntNamed({{1, 0, 0, 4, QStringLiteral("Mac Name")}, win4}),
                 "DejaVu Sans Bold"},
        NameCase{"a symbol face", sfntNamed({{3, 0, 0x409, 4, QStringLiteral("Symbol Face")}}), "Symbol Face"},
        NameCase{"Macintosh alone", sfntNamed({{1, 0, 0, 4, QStringLiteral("Mac Name")}}), "Mac Name"},
        NameCase{"Unicode platform", sfntNamed({{0, 3, 0, 4, QStringLiteral("Uni \u00e9")}}), "Uni \u00e9"},
        NameCase{"OpenType outlines", sfntWith(nameTable({win4}), 0x4f54544f), "DejaVu Sans Bold"},
        NameCase{"family without style", sfntNamed({{3, 1, 0x409, 1, QStringLiteral("Tinos")}}), nullptr},
        NameCase{"no name records", sfntNamed({}), nullptr},
        NameCase{"a collection is no single face", sfntWith(nameTable({win4}), 0x74746366), nullptr},
        NameCase{"not a face", QByteArray("this is plain text, no font at all"), nullptr},
        NameCase{"empty", QByteArray(), nullptr},
        NameCase{"cut inside the header", sfntNamed({win4}).left(20), nullptr},
        NameCase{"cut inside the name table", sfntNamed({win4}).chopped(4), nullptr},
        NameCase{"table length beyond the file", sfntWith(nameTable({win4}), 0x00010000, 1000), nullptr},
        NameCase{"string beyond its table", sfntWith(nameTable({win4}, 200)), nullptr}));

TEST(FaceName, RefusesFilesOverTheSizeCap)
{
    QByteArray big = sfntNamed({win4});
    // The extra bytes lie behind a complete and readable name table, so the size alone can be the
    // reason for the refusal.
    big.resize(TrueTypeFace::maxFileSize + 1);
    EXPECT_FALSE(TrueTypeFace::faceName(big));
}

// --- faces stored in a document file ---

struct EntryCase {
    const char* name;
    // Whether the folder and the ending mark the entry as a font.
    bool qualifies;
    // Whether the path is made of acceptable segments. This is answered apart from the ending, so
    // a name can pass one test and fail the other.
    bool clean;
};

class FontEntryName : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FontEntryName, QualifiesByFolderAndEndingAndIsCleanBySegments)
{
    const auto& c = GetParam();
    const QString name = QString::fromUtf8(c.name);
    EXPECT_EQ(FontArchive::qualifies(name), c.qualifies) << c.name;
    EXPECT_EQ(FontArchive::isClean(name), c.clean) << c.name;
}

// The folder must be "fonts" in exactly this case, and the ending ".ttf" or ".TTF" but not ".Ttf".
// A wrong ending leaves a path clean, while a wrong folder fails both tests. Dot segments, empty
// segments, backslashes, colons and control characters make a path unclean even though it still
// qualifies.
INSTANTIATE_TEST_SUITE_P(Cases, FontEntryName,
                         ::testing::Values(EntryCase{"fonts/a.ttf", true, true}, EntryCase{"fonts/A.TTF", true, true},
                                           EntryCase{"fonts/sub/b.ttf", true, true},
                                           EntryCase{"Fonts/a.ttf", false, false},
                                           EntryCase{"fonts/a.Ttf", false, true}, EntryCase{"fonts/a.otf", false, true},
                                           EntryCase{"images/a.ttf", false, false},
                                           EntryCase{"fonts/../x.ttf", true, false},
                                           EntryCase{"fonts/./x.ttf", true, false},
                                           EntryCase{"fonts//x.ttf", true, false},
                                           EntryCase{"fonts/a\\..\\x.ttf", true, false},
                                           EntryCase{"fonts/c:x.ttf", true, false},
                                           EntryCase{"fonts/a\x01.ttf", true, false},
                                           EntryCase{"fonts/.ttf", true, true}));

// Entries that do not qualify, such as "Fonts/c.ttf" and "fonts/d.Ttf", are passed over without a
// log entry. The two logged codes belong to "fonts/../x.ttf", which qualifies but is not clean,
// and to the broken face, whose 30 bytes stop just after its name table begins. The two good faces
// keep their order in the archive.
TEST(FontArchive, ReadsStoredFacesInOrderAndLogsEachBadOneOnce)
{
    const QByteArray good = sfntNamed({win4});
    const QByteArray other = sfntNamed({{3, 1, 0x409, 4, QStringLiteral("Tinos Regular")}});
    const ZipFixture zip({{QStringLiteral("content.xml"), QByteArray("<x/>")},
                          {QStringLiteral("fonts/b.ttf"), other},
                          {QStringLiteral("Fonts/c.ttf"), good},
                          {QStringLiteral("fonts/d.Ttf"), good},
                          {QStringLiteral("fonts/../x.ttf"), good},
                          {QStringLiteral("fonts/broken.ttf"), good.left(30)},
                          {QStringLiteral("fonts/sub/a.TTF"), good}});
    ASSERT_TRUE(zip.archive());
    // Must exist before the read, since it collects the codes logged while it is alive.
    RecordCodes log;
    const auto entries = FontArchive::read(zip.archive());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, QStringLiteral("fonts/b.ttf"));
    EXPECT_EQ(entries[0].fontName, QStringLiteral("Tinos Regular"));
    EXPECT_EQ(entries[0].bytes, other);
    EXPECT_EQ(entries[1].name, QStringLiteral("fonts/sub/a.TTF"));
    EXPECT_EQ(entries[1].fontName, QStringLiteral("DejaVu Sans Bold"));
    EXPECT_EQ(log.codes(), QStringList({QStringLiteral("E047"), QStringLiteral("E047")}));
}

TEST(FontArchive, NoArchiveHasNoFaces)
{
    EXPECT_TRUE(FontArchive::read(nullptr).empty());
}

} // namespace
} // namespace varnel::testing
