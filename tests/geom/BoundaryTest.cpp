/*
 * Checks rectangles that store their edges and rectangles that derive them from something else.
 * The stored kind is written through setters, cloned, hit-tested through a matrix stack and
 * printed. The derived kinds read their owner: a group unites its members, a page takes size and
 * gap from a book, and a text canvas insets the frame of its cell. Their tests hold one Boundary
 * reference and change the source beneath it, so each read has to follow the source; moves of a
 * group or page are ignored.
 */
#include "common/QtPrinters.h"
#include "common/StandInBlocks.h"
#include "geom/DerivedBoundaries.h"
#include "style/BookStyle.h"
#include "style/PageSizeStyle.h"

#include <gtest/gtest.h>

#include <functional>

namespace varnel {
namespace {

using testing::StandInBlock;

void expectEdges(const Boundary& b, double x, double y, double x2, double y2)
{
    EXPECT_DOUBLE_EQ(b.x(), x);
    EXPECT_DOUBLE_EQ(b.y(), y);
    EXPECT_DOUBLE_EQ(b.x2(), x2);
    EXPECT_DOUBLE_EQ(b.y2(), y2);
    EXPECT_DOUBLE_EQ(b.w(), x2 - x);
    EXPECT_DOUBLE_EQ(b.h(), y2 - y);
}

struct SetterCase {
    const char* name;
    // A lambda for each case, because the setters are overloaded with the getters and their
    // addresses would be ambiguous.
    std::function<void(Boundary&)> set;
    double x, y, x2, y2; // from (10, 20, 110, 70)
};

// GoogleTest finds this overload by argument type and prints the case name; otherwise a failing
// case would show as raw bytes.
void PrintTo(const SetterCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoredSetters : public ::testing::TestWithParam<SetterCase> { };

TEST_P(StoredSetters, WriteOneEdgePairAndKeepTheOpposite)
{
    RectBoundary b(nullptr, 10, 20, 110, 70);
    GetParam().set(b);
    expectEdges(b, GetParam().x, GetParam().y, GetParam().x2, GetParam().y2);
}

// The size setters differ in the edge they hold: w(10) keeps the left edge at 10 and puts the
// right one at 20, while w2(10) keeps the right edge at 110 and puts the left one at 100. The last
// three cases move both edges of an axis and keep the size, so xMid(0) turns 10 to 110 into -50 to
// 50. The names become part of the test names and must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Edges, StoredSetters,
    ::testing::Values(SetterCase { "x", [](Boundary& b) { b.x(0); }, 0, 20, 110, 70 },
        SetterCase { "x2", [](Boundary& b) { b.x2(50); }, 10, 20, 50, 70 },
        SetterCase { "y", [](Boundary& b) { b.y(0); }, 10, 0, 110, 70 },
        SetterCase { "y2", [](Boundary& b) { b.y2(30); }, 10, 20, 110, 30 },
        SetterCase { "w", [](Boundary& b) { b.w(10); }, 10, 20, 20, 70 },
        SetterCase { "w2", [](Boundary& b) { b.w2(10); }, 100, 20, 110, 70 },
        SetterCase { "h", [](Boundary& b) { b.h(5); }, 10, 20, 110, 25 },
        SetterCase { "h2", [](Boundary& b) { b.h2(5); }, 10, 65, 110, 70 },
        SetterCase { "moveBy", [](Boundary& b) { b.moveBy(-10, 5); }, 0, 25, 100, 75 },
        SetterCase { "xMid", [](Boundary& b) { b.xMid(0); }, -50, 20, 50, 70 },
        SetterCase { "yMid", [](Boundary& b) { b.yMid(0); }, 10, -25, 110, 25 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoredBoundary, HandsOutTheStoredRectangleSoChangingItMovesTheBoundary)
{
    RectBoundary b(nullptr, 0, 0, 10, 10);
    b.rect()->x2(99);
    expectEdges(b, 0, 0, 99, 10);

    auto r = RectDouble::make(1, 2, 3, 4);
    // The boundary takes over this very object, as the pointer comparison shows, so the caller
    // goes on sharing it. Setting null is ignored and leaves the rectangle in place.
    b.rect(r);
    EXPECT_EQ(b.rect(), r);
    b.rect(nullptr);
    EXPECT_EQ(b.rect(), r);

    const auto block = StandInBlock::make("Block", 0, 0, 10, 10); // a block answers a copy
    block->rect()->x2(500);
    EXPECT_DOUBLE_EQ(block->boundary()->x2(), 10.0);
}

TEST(StoredBoundary, ClonesShareNothing)
{
    RectBoundary b(nullptr, 0, 0, 10, 10);
    auto copy = cloneAs<Boundary>(b);
    ASSERT_TRUE(copy);
    copy->moveBy(5, 5);
    expectEdges(b, 0, 0, 10, 10);
    expectEdges(*copy, 5, 5, 15, 15);
}

TEST(StoredBoundary, ContainsAMappedPointOnTheEdgesButNothingWithoutArea)
{
    MatrixStack stack;
    stack.translate("T", 100, 0);
    const RectBoundary b(nullptr, 0, 0, 10, 10);
    EXPECT_TRUE(b.contains(stack, 100, 0));
    // Just past the right edge at 110: rounding in the mapping must not lose a point that lies on
    // the edge.
    EXPECT_TRUE(b.contains(stack, 110 + 1e-12, 10));
    EXPECT_FALSE(b.contains(stack, 99, 5));
    // The point lies on the edge of this rectangle, yet with no width there is no area to hit.
    EXPECT_FALSE(RectBoundary(nullptr, 0, 0, 0, 10).contains(stack, 100, 5));
}

TEST(StoredBoundary, PrintsTheFormAndDisplayMappingsWhileItsBlockIsShown)
{
    testing::StandInPanel panel;
    auto root = StandInBlock::make("Root", 100, 0, 500, 500);
    root->root = true;
    auto part = StandInBlock::make("Part", 1, 2, 3, 4);
    root->add(part);

    // Without an owner there is nothing to map through, so the stored edges stand alone.
    TabbedStream detached;
    RectBoundary(nullptr, 1, 2, 3, 4).printBoundary(detached);
    EXPECT_EQ(detached.toString(), "[" + RectDouble(1, 2, 3, 4).rectString() + "]");

    TabbedStream notShown;
    part->boundary()->printBoundary(notShown);
    // The root starts at x 100, which turns 1 and 3 into 101 and 103 in the [F] part. The [D] part
    // appears once the root has a panel, and equals it here.
    const QString shifted = RectDouble(101, 2, 103, 4).rectString();
    EXPECT_EQ(notShown.toString(), "[" + RectDouble(1, 2, 3, 4).rectString() + "][F" + shifted + "]");

    root->panel = &panel;
    TabbedStream shown;
    part->boundary()->printBoundary(shown);
    EXPECT_EQ(shown.toString(),
        "[" + RectDouble(1, 2, 3, 4).rectString() + "][F" + shifted + "][D" + shifted + "]");
}

// --- derived kinds ---

class StandInGroup final : public StandInBlock, public GroupBoundaryOwner {
public:
    StandInGroup()
        : StandInBlock("Group")
    {
        setChildren(std::make_shared<ManyComposite>());
        boundary(std::make_shared<GroupBoundary>());
    }
    // The link through which the boundary reaches the members, so that adding a child is enough to
    // change the union.
    std::shared_ptr<CoreComposite> groupElements() const override { return children(); }
};

TEST(GroupBoundaryTest, IsTheUnionOfTheMembersNormalisedBoundaries)
{
    auto group = std::make_shared<StandInGroup>();
    const Boundary& b = *group->boundary();
    expectEdges(b, 0, 0, 0, 0);
    EXPECT_FALSE(b.contains(MatrixStack(), 0, 0));

    // B is normalised to (30, 5)-(50, 40) before the union with (10, 10)-(20, 20), which gives
    // (10, 5)-(50, 40). Taking its edges as they stand would lose the top at 5 and the right edge
    // at 50.
    group->add(StandInBlock::make("A", 10, 10, 20, 20));
    group->add(StandInBlock::make("B", 50, 40, 30, 5)); // edges swapped
    expectEdges(b, 10, 5, 50, 40);

    group->boundary()->moveBy(100, 100); // derived: ignored
    group->boundary()->x(-1);
    group->boundary()->xMid(0);
    expectEdges(b, 10, 5, 50, 40);

    RectBoundary stored(nullptr, 0, 0, 1, 1);
    // Copying into a stored boundary freezes the derived edges of this moment.
    stored.copyValuesFrom(b);
    expectEdges(stored, 10, 5, 50, 40);
    b.rect()->x(-100); // a new rectangle
    expectEdges(b, 10, 5, 50, 40);

    // Without an owner the union is empty rather than an error.
    EXPECT_EQ(GroupBoundary(nullptr).rect()->rectString(), RectDouble(0, 0, 0, 0).rectString());
}

// Either part may be null, which makes the page look for that part in its other book.
class StandInBook final : public PageLayoutBook {
public:
    StandInBook(std::shared_ptr<BookStyle> style, std::shared_ptr<AbsPageSizeStyle> size)
        : style_(std::move(style))
        , size_(std::move(size))
    {
    }
    const BookStyle* layoutBookStyle() const override { return style_.get(); }
    const AbsPageSizeStyle* layoutPageSize() const override { return size_.get(); }

private:
    std::shared_ptr<BookStyle> style_;
    std::shared_ptr<AbsPageSizeStyle> size_;
};

// Both books are borrowed and may be null, so a test has to keep them alive as long as the page
// reads them.
class StandInPage final : public StandInBlock, public PageBoundaryOwner {
public:
    StandInPage()
        : StandInBlock("Page")
    {
        boundary(std::make_shared<PageBoundary>());
    }
    const PageLayoutBook* pageLayoutBook() const override { return own; }
    const PageLayoutBook* shownLayoutBook() const override { return shown; }

    const PageLayoutBook* own = nullptr;
    const PageLayoutBook* shown = nullptr;
};

TEST(PageBoundaryTest, IsThePaperShiftedByHalfTheGapOfTheBookThatGivesIt)
{
    const StandInBook letter(
        BookStyle::newBookStyle(1, "horz", 18.0, 5), AbsPageSizeStyle::defaultPageSizeStyle());
    const StandInBook small(BookStyle::newBookStyle(1, "horz", 4.0, 5),
        AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Custom"), QString(), 3, 100, 200));
    const StandInBook sizeOnly(
        nullptr, AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Custom"), QString(), 3, 50, 60));
    auto page = std::make_shared<StandInPage>();
    const Boundary& b = *page->boundary();

    expectEdges(b, 0, 0, 0, 0); // no book at all
    page->shown = &small;
    // Half of the gap of 4 shifts the 100 by 200 paper to (2, 2)-(102, 202). The letter book's gap
    // of 18 shifts its paper by 9 in the same way.
    expectEdges(b, 2, 2, 102, 202);
    page->own = &letter; // the page's own book comes first
    expectEdges(b, 9, 9, 621, 801);
    page->own = &sizeOnly; // the gap from the shown book, the size from the own one
    expectEdges(b, 2, 2, 52, 62);

    page->boundary()->moveBy(5, 5);
    expectEdges(b, 2, 2, 52, 62);
}

class StandInCell final : public StandInBlock, public TextAreaCell {
public:
    StandInCell(double w, double h, double t, bool chained)
        : StandInBlock("Cell")
        , chained_(chained)
    {
        thickness = t;
        // The cell sits at (30, 40), yet the expected text areas start at half the thickness: they
        // are measured from the cell's own corner.
        boundary(FrameBoundary::make(nullptr, RectBoundary::make(nullptr, 30, 40, 30 + w, 40 + h)));
        setChildren(std::make_shared<OneComposite>());
    }
    bool chainedOn() const override { return chained_; }

private:
    bool chained_;
};

// Width and height are given apart from the edges, so that a size which disagrees with its edges
// is caught.
struct TextAreaCase {
    const char* name;
    double w, h, t;
    bool chained;
    double x, y, x2, y2, width, height;
};

void PrintTo(const TextAreaCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextArea : public ::testing::TestWithParam<TextAreaCase> { };

TEST_P(TextArea, InsetsTheCellFrameByHalfTheLineThickness)
{
    const auto& c = GetParam();
    auto cell = std::make_shared<StandInCell>(c.w, c.h, c.t, c.chained);
    auto canvas = StandInBlock::make("Canvas", 0, 0, 0, 0);
    canvas->boundary(std::make_shared<TextCanvasBoundary>());
    cell->add(canvas);
    const Boundary& b = *canvas->boundary();
    EXPECT_DOUBLE_EQ(b.x(), c.x);
    EXPECT_DOUBLE_EQ(b.y(), c.y);
    EXPECT_DOUBLE_EQ(b.x2(), c.x2);
    EXPECT_DOUBLE_EQ(b.y2(), c.y2);
    EXPECT_DOUBLE_EQ(b.w(), c.width);
    EXPECT_DOUBLE_EQ(b.h(), c.height);
    EXPECT_DOUBLE_EQ(b.rect()->y2(), c.y2);
}

// A thickness of 2 insets each side by 1, so 100 by 50 leaves 98 by 48. A cell that is not chained
// on gets a practically endless bottom instead of its own. In the narrow cell the right edge would
// fall at 3 - 2 = 1, left of the left edge at 2, so it is held at 2 and the width is 0, not
// negative.
INSTANTIATE_TEST_SUITE_P(Cells, TextArea,
    ::testing::Values(TextAreaCase { "Chained", 100, 50, 2, true, 1, 1, 99, 49, 98, 48 },
        TextAreaCase { "Single", 100, 50, 2, false, 1, 1, 99, 1e101, 98, 1e101 - 2 },
        TextAreaCase { "Narrow", 3, 50, 4, true, 2, 2, 2, 48, 0, 46 },
        TextAreaCase { "Unframed", 10, 5, 0, true, 0, 0, 10, 5, 10, 5 }),
    [](const auto& info) { return std::string(info.param.name); });

// The canvas has no parent cell to measure, so its edges read as 0 instead of failing.
TEST(TextAreaOutsideACell, HasNoSize)
{
    auto canvas = StandInBlock::make("Canvas", 0, 0, 0, 0);
    canvas->boundary(std::make_shared<TextCanvasBoundary>());
    const Boundary& b = *canvas->boundary();
    EXPECT_DOUBLE_EQ(b.x(), 0);
    EXPECT_DOUBLE_EQ(b.x2(), 0);
    EXPECT_DOUBLE_EQ(b.y2(), 0);
    EXPECT_DOUBLE_EQ(b.w(), 0);
    EXPECT_DOUBLE_EQ(b.h(), 0);
}

} // namespace
} // namespace varnel
