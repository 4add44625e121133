/*
 * Checks that nested groups report the union of their members' rectangles and that the package
 * file keeps it. Groups are built in memory, put on the first page of a new package and saved.
 * Then either the geometry text in content.xml is compared, or the package is opened again,
 * inspected and saved once more.
 */
#include "file/ArchiveReading.h"

#include "common/FakeFontManager.h"
#include "common/NestedGroups.h"
#include "common/RecordCodes.h"

#include "base/FileDesc.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "file/PackageBuilder.h"
#include "geom/FrameBoundary.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace varnel {
namespace {

using namespace varnel::testing;

// NaN is not equal even to itself, so expected values that use it have to go through same().
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The same number, NaN included, and the same sign of zero.
::testing::AssertionResult same(const char* what, double expected, double actual)
{
    // The bits are compared because == takes 0.0 and -0.0 for equal. NaN needs its own test, since
    // different bit patterns all mean NaN.
    if ((std::isnan(expected) && std::isnan(actual))
        || std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": expected " << expected << (std::signbit(expected) ? " (-)" : "")
                                         << ", got " << actual << (std::signbit(actual) ? " (-)" : "");
}

// The package of one book whose first page holds part.
std::shared_ptr<CorePackage> packageHolding(std::shared_ptr<Part> part)
{
    // The part is added to the first page of the first book, so a new package has to come with
    // both.
    auto pack = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
    pack->books().first()->pages().first()->add(std::move(part));
    return pack;
}

bool save(const std::shared_ptr<CorePackage>& pack, const QString& path)
{
    PackageBuilder builder(pack, nullptr, true);
    return builder.saveToFileZip(FileDesc::newDesc(path));
}

// Siblings that move every edge at some level: edges given inverted, signed zeros, huge values,
// NaN (from level 7 on a NaN edge spoils both edges of its axis).
std::shared_ptr<Part> sibling(int level)
{
    struct Edges {
        double x, y, x2, y2;
    };
    // The row is picked by level, which must be 0 to 8. At level 2 the group is 10, 20, 110, 70
    // before the sibling joins; the sibling gives its x edges as 120 and 0.0, so they have to be
    // put in order, and the union is 0.0, 5, 120, 70. Level 3 then brings -0.0, which has to win
    // over 0.0 as the smaller x.
    static const Edges edges[] = { {}, {}, { 120, 5, 0.0, 60 }, { 1, 75, -0.0, 74.5 }, { -4.5, 90, 0, 80 },
        { 200, 1e300, 250, -1e300 }, { 300, -2, 299.5, -3 }, { 1, 2, 3, nan }, { -1e9, 0, 5, 0 } };
    const Edges& e = edges[level];
    auto part = std::make_shared<RectPart>();
    part->boundary(FrameBoundary::make(part.get(), RectBoundary::make(part.get(), e.x, e.y, e.x2, e.y2)));
    return part;
}

// The expected result for one depth. Width, height and midpoints are stated apart from the edges,
// since each has its own query: at depth 4, x from -4.5 to 120 gives w 124.5 and xMid 57.75.
struct UnionCase {
    int depth;
    double x, y, x2, y2, w, h, xMid, yMid;
    const char* written; // the group's geometry in the saved file
};

void PrintTo(const UnionCase& c, std::ostream* os)
{
    *os << "depth " << c.depth;
}

class NestedUnion : public ::testing::TestWithParam<UnionCase> {};

TEST_P(NestedUnion, IsTheUnionOfTheMembersAsBeforeInEveryQueryAndInTheFile)
{
    const UnionCase& c = GetParam();
    const auto top = nestedGroups(c.depth, sibling);
    const auto r = top->rect();
    const Boundary& b = *top->boundary();
    // Each row sets the expected value beside two answers, from rect() and from boundary(). For
    // the midpoints the first answer is worked out here from the edges and the second is the
    // group's own.
    const struct {
        const char* what;
        double expected, rect, boundary;
    } edges[] = { { "x", c.x, r->x(), b.x() }, { "y", c.y, r->y(), b.y() }, { "x2", c.x2, r->x2(), b.x2() },
        { "y2", c.y2, r->y2(), b.y2() }, { "w", c.w, r->w(), b.w() }, { "h", c.h, r->h(), b.h() },
        { "xMid", c.xMid, (r->x() + r->x2()) / 2, top->xMid() }, { "yMid", c.yMid, (r->y() + r->y2()) / 2, top->yMid() } };
    for (const auto& e : edges) {
        EXPECT_TRUE(same(e.what, e.expected, e.rect));
        EXPECT_TRUE(same(e.what, e.expected, e.boundary));
    }

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/nest.vnl");
    ASSERT_TRUE(save(packageHolding(top), path));
    const auto content = entryBytes(path, QStringLiteral("content.xml"));
    ASSERT_TRUE(content);
    // The first match is the outermost group, as its start tag comes before those inside it. What
    // is captured is the rest of the tag after the rotation, so the order of the attributes and
    // the way numbers are written count too.
    const QRegularExpression group(QStringLiteral(R"(<svg:g varnel:type="group" [^>]*varnel:rotation="0.0" ([^>]*)>)"));
    EXPECT_EQ(group.match(QString::fromUtf8(*content)).captured(1), QString::fromLatin1(c.written));
}

// The values of the walk that asked every member for each edge on its own.
INSTANTIATE_TEST_SUITE_P(Depths, NestedUnion, ::testing::Values(
    UnionCase { 1, 10, 20, 110, 70, 100, 50, 60, 45,
        R"(varnel:x="10.0" varnel:x2="110.0" svg:width="100.0" varnel:y="20.0" varnel:y2="70.0" svg:height="50.0")" },
    UnionCase { 2, 0.0, 5, 120, 70, 120, 65, 60, 37.5,
        R"(varnel:x="0.0" varnel:x2="120.0" svg:width="120.0" varnel:y="5.0" varnel:y2="70.0" svg:height="65.0")" },
    UnionCase { 3, -0.0, 5, 120, 75, 120, 70, 60, 40,
        R"(varnel:x="-0.0" varnel:x2="120.0" svg:width="120.0" varnel:y="5.0" varnel:y2="75.0" svg:height="70.0")" },
    UnionCase { 4, -4.5, 5, 120, 90, 124.5, 85, 57.75, 47.5,
        R"(varnel:x="-4.5" varnel:x2="120.0" svg:width="124.5" varnel:y="5.0" varnel:y2="90.0" svg:height="85.0")" },
    UnionCase { 5, -4.5, -1e300, 250, 1e300, 254.5, 2e300, 122.75, 0,
        R"(varnel:x="-4.5" varnel:x2="250.0" svg:width="254.5" varnel:y="-1.0E300" varnel:y2="1.0E300" svg:height="2.0E300")" },
    UnionCase { 6, -4.5, -1e300, 300, 1e300, 304.5, 2e300, 147.75, 0,
        R"(varnel:x="-4.5" varnel:x2="300.0" svg:width="304.5" varnel:y="-1.0E300" varnel:y2="1.0E300" svg:height="2.0E300")" },
    UnionCase { 7, -4.5, nan, 300, nan, 304.5, nan, 147.75, nan,
        R"(varnel:x="-4.5" varnel:x2="300.0" svg:width="304.5" varnel:y="NaN" varnel:y2="NaN" svg:height="NaN")" },
    UnionCase { 8, -1e9, nan, 300, nan, 1000000300, nan, -499999850, nan,
        R"(varnel:x="-1.0E9" varnel:x2="300.0" svg:width="1.0000003E9" varnel:y="NaN" varnel:y2="NaN" svg:height="NaN")" }));

// A package saved and opened again.
struct Reopened {
    // The members have to stay in this order: path() reads dir, and both the builder and ok call
    // path() while they are being initialised.
    QTemporaryDir dir;
    PackageBuilder builder { nullptr, FileDesc::newDesc(path()), false };
    bool ok = false;

    // The file is opened only if saving worked, so a false ok can mean that either step failed.
    explicit Reopened(const std::shared_ptr<CorePackage>& pack)
        : ok(save(pack, path()) && builder.buildPackageFromVNL(std::make_shared<FakePlatformFactory>()))
    {
    }
    ~Reopened()
    {
        // A failed open may leave no package. The package is taken down here while builder still
        // exists, because members are destroyed only after this body has run.
        if (builder.package())
            builder.package()->removeYourExp(*builder.package());
    }
    QString path() const { return dir.path() + QStringLiteral("/saved.vnl"); }
    // The first part on the first page.
    const Part& first() const
    {
        // Call this only when ok is true: it follows the first book and page and takes the first
        // child to be a Part without checking.
        return static_cast<const Part&>(*builder.package()->books().first()->pages().first()->children()->get(0));
    }
};

TEST(GroupFile, AGroupReopensAtItsStoredRectangleWithItsMembersInPlace)
{
    // As the grouping command leaves it: the rectangle around the members where they were on the
    // page, the members moved into its coordinates.
    auto group = Group::brandNew();
    // The two members span 0 to 70 across and 0 to 55 down in the group's coordinates, which is
    // just the size of the rectangle from 10, 5 to 80, 60.
    group->boundary(RectBoundary::make(group.get(), 10, 5, 80, 60));
    group->add(RectPart::brandNew(0, 15, 40, 55));
    group->add(RectPart::brandNew(20, 0, 70, 35));
    const Reopened file(packageHolding(group));
    ASSERT_TRUE(file.ok);
    const Part& back = file.first();
    EXPECT_EQ(back.rect()->rectString(), RectDouble(10, 5, 80, 60).rectString());
    ASSERT_EQ(back.children()->count(), 2);
    EXPECT_EQ(static_cast<const Part&>(*back.children()->get(1)).rect()->rectString(),
        RectDouble(20, 0, 70, 35).rectString());
}

// How many groups nest one in the next from part down, each holding one member; the member of
// the last goes to innermost. -1 when a group holds more or fewer.
int nestingOf(const Part& part, const Part** innermost)
{
    int depth = 0;
    const Part* p = &part;
    // Ends at the first part that is not a group. A plain part therefore gives 0 and is its own
    // innermost part.
    while (const auto* g = dynamic_cast<const Group*>(p)) {
        // On this way out innermost is not set, so the caller has to start it as null.
        if (g->children()->count() != 1)
            return -1;
        p = static_cast<const Part*>(g->children()->get(0).get());
        ++depth;
    }
    *innermost = p;
    return depth;
}

class DeepNest : public ::testing::TestWithParam<int> {};

TEST_P(DeepNest, SavesOpensAndSavesTheSameWithTheRectangleOfItsContents)
{
    const int depth = GetParam();
    const RectDouble nest(nestX, nestY, nestX2, nestY2);
    // No sibling function is given, so each group holds only the next one and all levels share the
    // rectangle of the innermost part.
    const auto top = nestedGroups(depth);
    EXPECT_EQ(top->rect()->rectString(), nest.rectString());

    // Has to come before Reopened, whose constructor does the saving and opening that may log
    // codes.
    RecordCodes log;
    Reopened file(packageHolding(top));
    ASSERT_TRUE(file.ok) << log.codes().join(QLatin1Char(' ')).toStdString();
    const Part* innermost = nullptr;
    EXPECT_EQ(nestingOf(file.first(), &innermost), depth);
    ASSERT_TRUE(innermost);
    EXPECT_EQ(innermost->rect()->rectString(), nest.rectString());
    EXPECT_EQ(file.first().rect()->rectString(), nest.rectString());

    const QString again = file.dir.path() + QStringLiteral("/again.vnl");
    EXPECT_TRUE(file.builder.saveToFileZip(FileDesc::newDesc(again)));
    // Equal bytes mean that opening lost nothing that is written to content.xml, and that no
    // number changed on its way through text and back.
    EXPECT_EQ(entryBytes(again, QStringLiteral("content.xml")), entryBytes(file.path(), QStringLiteral("content.xml")));
}

// Up to the deepest nesting the grouping command makes.
INSTANTIATE_TEST_SUITE_P(Depths, DeepNest, ::testing::Values(1, 5, 10, 20, 100, 500));

} // namespace
} // namespace varnel
