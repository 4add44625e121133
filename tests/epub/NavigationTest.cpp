/*
 * Pins down how an exported book labels its pages and what its navigation document lists. The
 * first tests call the writer's label and file name functions directly. The later ones run whole
 * exports: each case builds a book in an ExportRig, may turn one page into a placeholder or write
 * a settings file, and then exports both flavours. navEntries and navTitle parse the resulting
 * nav.xhtml and flatten it to short strings for comparison with the case's own. Placeholder and
 * settings must be in place before exportAs runs.
 */
#include "epub/ExportFixtures.h"

#include "base/AbsVNL.h"
#include "base/XmlDom.h"
#include "epub/AbsEPUB3Writer.h"

#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace varnel {
namespace {

using namespace varnel::testing;

// --- page labels ---

struct LabelCase {
    // First page with a Roman label, counted from i; pages before it are labelled c.
    int32_t prePageOne;
    // First page with an Arabic label, counted from 1. It may lie before prePageOne, and then the
    // c pages still come first.
    int32_t pageOne;
    const char* labels; // of pages 1, 2, ..., joined by "|"
};

class PageLabels : public ::testing::TestWithParam<LabelCase> { };

// With the thresholds 3 and 6, page 2 is below both and gives c, page 5 gives 5 - 3 + 1 = 5th
// minus two, so iii, and page 6 gives 6 - 6 + 1 = 1.
TEST_P(PageLabels, RunFromCThroughRomanToArabic)
{
    const LabelCase& c = GetParam();
    const QStringList expected = QString::fromLatin1(c.labels).split(QLatin1Char('|'));
    QStringList labels;
    // The number of expected labels decides how many pages are asked for, so a case needs no page
    // count of its own.
    for (int64_t n = 1; n <= expected.size(); ++n)
        labels << AbsEPUB3Writer::printedPageNumber(n, c.prePageOne, c.pageOne);
    EXPECT_EQ(labels.join(QLatin1Char('|')), expected.join(QLatin1Char('|'))) << c.prePageOne << " " << c.pageOne;
}

// With 4 and 2, page 3 is still c and page 4 goes straight to Arabic as 4 - 2 + 1 = 3. The extreme
// thresholds need 64-bit arithmetic: 1 less the smallest int32_t, plus 1, is 2147483650. That
// number is printed as it is in Arabic but lies beyond the Roman range.
INSTANTIATE_TEST_SUITE_P(Thresholds, PageLabels,
    ::testing::Values(LabelCase { 1, 1, "1|2|3" }, LabelCase { 3, 6, "c|c|i|ii|iii|1|2" },
        LabelCase { 1, 3, "i|ii|1|2" }, LabelCase { 4, 2, "c|c|c|3|4" },
        LabelCase { std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
            "Invalid Roman Number Value|Invalid Roman Number Value" },
        LabelCase { std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(), "2147483650|2147483651" }));

TEST(RomanNumerals, AreLowerCaseFromOneTo3999)
{
    // Both ends of the range are tried together with their outer neighbours, 0 and 4000. A number
    // outside gives a fixed text rather than a failure, so such a label can reach a page list.
    const std::pair<int64_t, const char*> cases[] = { { 1, "i" }, { 4, "iv" }, { 9, "ix" }, { 14, "xiv" },
        { 40, "xl" }, { 1994, "mcmxciv" }, { 3999, "mmmcmxcix" }, { 0, "Invalid Roman Number Value" },
        { -1, "Invalid Roman Number Value" }, { 4000, "Invalid Roman Number Value" },
        { std::numeric_limits<int64_t>::min(), "Invalid Roman Number Value" } };
    for (const auto& [n, numeral] : cases)
        EXPECT_EQ(AbsEPUB3Writer::IntegerToRomanNumeral(n), QString::fromLatin1(numeral)) << n;
}

TEST(PageFileNames, HaveFourDigitsAtLeast)
{
    // The padding is a minimum width: 1 is filled up to 0001, while 12345 keeps its five digits.
    EXPECT_EQ(AbsEPUB3Writer::pageFileNameAndExt(1), QStringLiteral("page0001.xhtml"));
    EXPECT_EQ(AbsEPUB3Writer::pageFileNameAndExt(12345), QStringLiteral("page12345.xhtml"));
}

// --- the navigation document of an export ---

// The entries of the nav of that epub:type, "href text" each (with the entry's own epub:type
// first for landmarks), joined by "|"; "none" when the nav is not there.
QString navEntries(const QString& navText, const QString& type)
{
    const auto dom = XmlDom::parse(navText.toUtf8());
    // A separate word for a document that is not well-formed keeps that failure apart from a
    // missing nav.
    if (!dom)
        return QStringLiteral("unparsable");
    // The walk uses its own stack of plain pointers. They stay valid because dom lives until the
    // function returns.
    std::vector<const XmlNode*> pending { dom->documentElement().get() };
    while (!pending.empty()) {
        const XmlNode* node = pending.back();
        pending.pop_back();
        const QString* navType = node->attribute(QStringLiteral("epub:type"));
        if (node->name() == QLatin1String("nav") && navType && *navType == type) {
            QStringList entries;
            // The fixed descent is nav, list, item, entry. An element directly inside an item must
            // carry an href, since the attribute is dereferenced below without a test.
            for (const auto& list : node->children())
                for (const auto& li : list->children())
                    for (const auto& a : li->children()) {
                        // Text between the tags, such as indentation, is a node too and is no
                        // entry.
                        if (!a->isElement())
                            continue;
                        const QString* own = a->attribute(QStringLiteral("epub:type"));
                        // Skips the ten characters of "pages/page" and keeps the next four, so
                        // "pages/page0002.xhtml" becomes "0002".
                        entries << (own ? *own + QLatin1Char(' ') : QString())
                                + a->attribute(QStringLiteral("href"))->mid(QStringLiteral("pages/page").size(), 4)
                                + QLatin1Char(' ') + a->textContent();
                    }
            // The first matching nav ends the search. One that is there but has no entries gives
            // an empty string, not "none".
            return entries.join(QLatin1Char('|'));
        }
        for (const auto& child : node->children())
            if (child->isElement())
                pending.push_back(child.get());
    }
    return QStringLiteral("none");
}

// A document that cannot be parsed and one without a title both give an empty string, which
// differs from the title each case expects.
QString navTitle(const QString& navText)
{
    const auto dom = XmlDom::parse(navText.toUtf8());
    const XmlNode* title = dom ? AbsVNL::firstBelow(*dom->documentElement(), QStringLiteral("title")) : nullptr;
    return title ? title->textContent() : QString();
}

// One book with its settings and the strings that navEntries and navTitle must give for it, the
// same for both flavours.
struct NavCase {
    const char* behaviour;
    int pages;
    int placeholder; // 1-based, 0 for none
    const char* bookName;
    const char* settings; // the body of the settings file; none without a file
    const char* landmarks;
    const char* toc;
    const char* pageList;
    const char* title;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NavCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const NavCase& c, std::ostream* os)
{
    *os << c.behaviour;
}

class Navigation : public ::testing::TestWithParam<NavCase> { };

TEST_P(Navigation, ListsTheseEntries)
{
    const NavCase& c = GetParam();
    ExportRig rig(c.pages, QString::fromUtf8(c.bookName));
    ASSERT_TRUE(rig.saved);
    // The cases count pages from 1 and the book from 0, so placeholder 2 marks the frame at index
    // 1.
    if (c.placeholder)
        rig.book->pageFrameAt(c.placeholder - 1)->placeholder(true);
    // A null pointer leaves the book without a settings file, which is how the built-in settings
    // get tested.
    if (c.settings) {
        ASSERT_TRUE(rig.settings(settingsFile(c.settings)));
    }
    // Created before the exports so that the codes they record can be shown when one fails.
    RecordCodes log;
    for (const auto flavour : { ExportFlavour::Epub3, ExportFlavour::Kf8 }) {
        ASSERT_TRUE(rig.exportAs(flavour)) << log.codes().join(QLatin1Char(' ')).toStdString();
        const QString nav = rig.entry(flavour, QStringLiteral("nav.xhtml"));
        EXPECT_EQ(navEntries(nav, QStringLiteral("landmarks")), QString::fromUtf8(c.landmarks));
        EXPECT_EQ(navEntries(nav, QStringLiteral("toc")), QString::fromUtf8(c.toc));
        EXPECT_EQ(navEntries(nav, QStringLiteral("page-list")), QString::fromUtf8(c.pageList));
        EXPECT_EQ(navTitle(nav), QString::fromUtf8(c.title));
    }
}

// The arguments must be string literals, because they are joined to their neighbours at compile
// time. This also lets a case write page numbers such as "0" or "-1".
#define ITEM(page, text) "<varnel:pageItem><varnel:pageNumber>" page "</varnel:pageNumber><varnel:text>" text \
                         "</varnel:text></varnel:pageItem>"
#define MARK(type, page, text) "<varnel:pageItem varnel:type=\"" type "\"><varnel:pageNumber>" page \
                               "</varnel:pageNumber><varnel:text>" text "</varnel:text></varnel:pageItem>"

// Placeholders take no entry but keep their place in the count: with page 2 of 3 left out, the
// page list is 1 and 3, not 1 and 2. The fallback toc entry is called Page 1 even when it points
// at page 2. Landmarks are dropped as duplicates only when type and page both match, so toc on
// page 3 and cover on page 2 stay beside toc on page 2.
INSTANTIATE_TEST_SUITE_P(Entries, Navigation,
    ::testing::Values(
        NavCase { "the built-in settings", 3, 0, "My Book", nullptr, "bodymatter 0001 First Page",
            "0001 Page 1", "0001 1|0002 2|0003 3", "My Book" },
        NavCase { "two toc items for one page both stay, in order", 3, 0, "My Book",
            "<varnel:toc>" ITEM("2", "Second") ITEM("2", "Again") ITEM("1", "First") "</varnel:toc><varnel:landmarks/>",
            "none", "0002 Second|0002 Again|0001 First", "0001 1|0002 2|0003 3", "My Book" },
        NavCase { "a landmark of a type and page already written is left out", 3, 0, "My Book",
            "<varnel:toc/><varnel:landmarks>" MARK("toc", "2", "Contents") MARK("toc", "2", "Contents again")
                MARK("toc", "3", "More") MARK("cover", "2", "Cover") "</varnel:landmarks>",
            "toc 0002 Contents|toc 0003 More|cover 0002 Cover", "0001 Page 1", "0001 1|0002 2|0003 3",
            "My Book" },
        NavCase { "items with blank text are skipped", 3, 0, "My Book",
            "<varnel:toc>" ITEM("1", "  ") ITEM("2", "Two") "</varnel:toc><varnel:landmarks>"
            MARK("bodymatter", "1", "\n") MARK("bodymatter", "2", "Body") "</varnel:landmarks>",
            "bodymatter 0002 Body", "0002 Two", "0001 1|0002 2|0003 3", "My Book" },
        NavCase { "items pointing at no written page: the toc gets Page 1 and the landmarks go", 3, 2, "My Book",
            "<varnel:toc>" ITEM("0", "Zero") ITEM("2", "Placeholder") ITEM("4", "Beyond") "</varnel:toc>"
            "<varnel:landmarks>" MARK("cover", "-1", "Before") MARK("cover", "2", "Placeholder") "</varnel:landmarks>",
            "none", "0001 Page 1", "0001 1|0003 3", "My Book" },
        NavCase { "an item on the last page is written", 3, 0, "My Book",
            "<varnel:toc>" ITEM("3", "Last") "</varnel:toc><varnel:landmarks>" MARK("backmatter", "3", "End")
            "</varnel:landmarks>",
            "backmatter 0003 End", "0003 Last", "0001 1|0002 2|0003 3", "My Book" },
        NavCase { "an empty toc points at the first written page", 3, 1, "My Book",
            "<varnel:toc/><varnel:landmarks/>", "none", "0002 Page 1", "0002 2|0003 3", "My Book" },
        NavCase { "a blank book name gives the publication's title", 1, 0, " \t",
            "<varnel:commonExportAttributes><varnel:title>Tom &amp; Jerry</varnel:title>"
            "</varnel:commonExportAttributes><varnel:toc/><varnel:landmarks/>",
            "none", "0001 Page 1", "0001 1", "Tom & Jerry" },
        NavCase { "Roman labels", 5, 0, "My Book",
            "<varnel:commonExportAttributes><varnel:pre-page-one>2</varnel:pre-page-one>"
            "<varnel:page-one>4</varnel:page-one></varnel:commonExportAttributes><varnel:toc/><varnel:landmarks/>",
            "none", "0001 Page 1", "0001 c|0002 i|0003 ii|0004 1|0005 2", "My Book" }));

#undef ITEM
#undef MARK

} // namespace
} // namespace varnel
