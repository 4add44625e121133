#include "common/FakeFontManager.h"
#include "common/RecordingGraphicContext.h"
#include "common/RecordingWriter.h"
#include "common/StandInBlocks.h"

#include "doc/Cell.h"
#include "doc/CheckBox.h"
#include "doc/CoreBook.h"
#include "doc/CoreImage.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "doc/Group.h"
#include "doc/Path.h"
#include "doc/TwoPoint.h"
#include "geom/FrameBoundary.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace varnel {
namespace {

using testing::FakePlatformFactory;
using testing::RecordingGraphicContext;
using testing::RecordingWriter;
using testing::StandInBlock;
using testing::StandInPanel;

// The ends of the 64-bit range make a plain subtraction of two z-order numbers overflow: kMax -
// kMin does not fit in an int64_t. The comparison and sorting tests below rely on them.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// A rectangle known by its identifier, with a z-order number.
std::shared_ptr<RectPart> part(const char* name, int64_t z = -1)
{
    auto p = RectPart::brandNew(0, 0, 10, 10);
    p->identifier(QString::fromLatin1(name));
    // -1 means unset. CorePage::add replaces it with a number of its own, while other values are
    // kept, negative ones such as -5 included.
    p->zOrder(z);
    return p;
}

// Reads the identifiers in list order, which is back to front. The downcast is unchecked and
// relies on a page's children being parts.
QStringList namesOf(const CorePage& page)
{
    QStringList names;
    for (const auto& child : page.children()->iterator())
        names << std::static_pointer_cast<Part>(child)->identifier();
    return names;
}

std::vector<int64_t> numbersOf(const CorePage& page)
{
    std::vector<int64_t> numbers;
    for (const auto& child : page.children()->iterator())
        numbers.push_back(std::static_pointer_cast<Part>(child)->zOrder());
    return numbers;
}

// The shared pointer used here ends with the call, so the reference is valid only while the page,
// or someone else, still owns the part.
Part& at(const CorePage& page, int i)
{
    return *std::static_pointer_cast<Part>(page.children()->get(i));
}

// --- z-order ---

struct ZCompare {
    // The numbers of the two parts, left and right of compareTo, and the exact answer wanted
    // rather than just its sign.
    int64_t a, b;
    int32_t expected;
};

class CompareTo : public ::testing::TestWithParam<ZCompare> {};

TEST_P(CompareTo, AnswersTheDifferenceOrItsSign)
{
    const auto& c = GetParam();
    EXPECT_EQ(part("a", c.a)->compareTo(*part("b", c.b)), c.expected) << c.a << " vs " << c.b;
}

// The difference is returned while it fits in 32 bits, and 1 or -1 once it does not. 0 -
// 2147483648 is exactly the smallest int32_t and comes back as it is, while 2147483648 - 0 is one
// too large and becomes 1. With kMax against -1 even the 64-bit difference would overflow, so the
// sign must come from comparing the numbers. The smallest value is written as -2147483647 - 1
// because 2147483648 is no int literal.
INSTANTIATE_TEST_SUITE_P(Numbers, CompareTo, ::testing::Values(
    ZCompare{2, 5, -3}, ZCompare{5, 2, 3}, ZCompare{7, 7, 0},
    ZCompare{2147483647, 0, 2147483647}, ZCompare{0, 2147483648LL, -2147483647 - 1},
    ZCompare{2147483648LL, 0, 1}, ZCompare{0, 2147483649LL, -1},
    ZCompare{kMax, kMin, 1}, ZCompare{kMin, kMax, -1}, ZCompare{kMax, -1, 1}, ZCompare{kMin, 1, -1},
    ZCompare{4294967298LL, 1, 1})); // the low 32 bits of the difference alone would say 1 too

// The step taken after the initial parts are in. First, Middle and Last are positions in the
// sorted list, not in the order of adding, and Middle is index 1 however long the list is.
enum class Op { None, BringToFrontFirst, PushToBackLast, RemoveMiddleThenAddUnset, AddNumbered2 };

struct ZCase {
    const char* name;
    std::vector<int64_t> initial; // numbers of A, B, C ... added in this order (-1 unset)
    Op op;
    // The identifiers and numbers expected afterwards, both from back to front and matched by
    // position.
    QStringList order;
    std::vector<int64_t> numbers;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const ZCase& c, std::ostream* os)
{
    *os << c.name;
}

class ZOrder : public ::testing::TestWithParam<ZCase> {};

// Both the order and the numbers are compared, since a list in the right order with stale numbers
// would go wrong at the next insertion.
TEST_P(ZOrder, KeepsThePartsBackToFront)
{
    const auto& c = GetParam();
    auto page = CorePage::brandNew();
    // Five names, so a case can start with at most five parts. X is kept for the part added by the
    // operation.
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (size_t i = 0; i < c.initial.size(); ++i)
        page->add(part(names[i], c.initial[i]));

    switch (c.op) {
    case Op::None: break;
    case Op::BringToFrontFirst: page->bringToFront(at(*page, 0)); break;
    case Op::PushToBackLast: page->pushToBack(at(*page, page->children()->count() - 1)); break;
    case Op::RemoveMiddleThenAddUnset:
        page->remove(&at(*page, 1));
        page->add(part("X"));
        break;
    case Op::AddNumbered2: page->add(part("X", 2)); break;
    }
    EXPECT_EQ(namesOf(*page), c.order);
    EXPECT_EQ(numbersOf(*page), c.numbers);
    // Moving a part within the list must leave its link to the page intact.
    for (const auto& child : page->children()->iterator())
        EXPECT_EQ(child->parent(), page.get());
}

// An equal number is inserted behind its equals in the list, hence in front on the page. Bringing
// to front or pushing to back renumbers the whole list from 1, so {1, 3} becomes {1, 2}. An unset
// part goes above the highest number and above the count: in the case with two -5 parts, four
// remain after the removal with 3 as the highest, and the new one gets 5. At kMax there is nothing
// higher, so the new part shares that number and still lands last.
INSTANTIATE_TEST_SUITE_P(Cases, ZOrder, ::testing::Values(
    ZCase{"UnsetNumbersCount", {-1, -1, -1}, Op::None, {"A", "B", "C"}, {1, 2, 3}},
    ZCase{"EqualNumberLandsInFront", {1, 2, 3}, Op::AddNumbered2, {"A", "B", "X", "C"}, {1, 2, 2, 3}},
    ZCase{"BringBackPartToFront", {1, 2, 3}, Op::BringToFrontFirst, {"B", "C", "A"}, {1, 2, 3}},
    ZCase{"PushFrontPartToBack", {1, 2, 3}, Op::PushToBackLast, {"C", "A", "B"}, {1, 2, 3}},
    ZCase{"BringToFrontWithAGapEndsLast", {1, 3}, Op::BringToFrontFirst, {"B", "A"}, {1, 2}},
    ZCase{"AddAfterARemovalLandsOnTop", {1, 2, 3}, Op::RemoveMiddleThenAddUnset, {"A", "C", "X"}, {1, 3, 4}},
    ZCase{"AddAfterARemovalBelowTheCount", {-1, -1, -1, -5, -5}, Op::RemoveMiddleThenAddUnset,
          {"D", "A", "B", "C", "X"}, {-5, 1, 2, 3, 5}},
    ZCase{"AddAtTheLimitStaysThere", {kMax, 1, 2}, Op::RemoveMiddleThenAddUnset, {"B", "A", "X"},
          {1, kMax, kMax}},
    ZCase{"SortsNumbersNearTheLimits", {kMax, kMin, 0, kMax - 1, kMin + 1}, Op::None,
          {"B", "E", "C", "D", "A"}, {kMin, kMin + 1, 0, kMax - 1, kMax}},
    ZCase{"NumbersFarApartStaySorted", {kMax, -2, 1LL << 40, -(1LL << 40)}, Op::None, {"D", "B", "C", "A"},
          {-(1LL << 40), -2, 1LL << 40, kMax}}),
    [](const auto& info) { return std::string(info.param.name); });

// bringToFront gets a plain reference to a part that the page's list alone keeps alive. It has to
// hold an owner of its own while the part is out of the list, or the part would be destroyed in
// the middle of the move.
TEST(ZOrder, BringToFrontKeepsAPartOnlyThePageOwned)
{
    auto page = CorePage::brandNew();
    page->add(part("A"));
    page->add(part("B"));
    Part& a = at(*page, 0); // no other owner
    page->bringToFront(a);
    EXPECT_EQ(namesOf(*page), (QStringList{"B", "A"}));
}

// --- package, book and pages ---

TEST(NewPackage, HoldsOneBookWithOnePageZeroAndNoParts)
{
    const auto pack = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
    ASSERT_EQ(pack->books().size(), 1);
    const auto book = pack->books().front();
    ASSERT_EQ(book->pageCount(), 1);
    const auto page = book->pageFrameAt(0);
    EXPECT_EQ(page->pageNumber(), 0);
    EXPECT_EQ(page->children()->count(), 0);
    EXPECT_EQ(page->book(), book.get());
    EXPECT_EQ(page->pack(), pack.get());
    EXPECT_EQ(page->parent(), nullptr); // addNewPage leaves the parent link to the views
    EXPECT_TRUE(page->identifier().startsWith(QStringLiteral("page-")));
    EXPECT_FALSE(page->placeholder());
    EXPECT_EQ(page->graphStyle(), GraphStyle::inheritGraphStyle());
    EXPECT_TRUE(pack->fontManager()->getEmbeddedFontNames().isEmpty());
    // The book's defaults are the shared default styles.
    EXPECT_EQ(book->pageSizeStyle(), AbsPageSizeStyle::defaultPageSizeStyle());
    EXPECT_EQ(book->bookStyle(), BookStyle::defaultBookStyle());
    EXPECT_EQ(book->cellStyle(), CellStyle::defaultCellStyle());
    // Compared as pointers, so newBookGraphStyle has to hand out the same shared object here as it
    // gave the book, despite its name.
    EXPECT_EQ(book->graphStyle(), GraphStyle::newBookGraphStyle());
    // A new book uses one style object for both its parts and its pages. The two can be replaced
    // separately later, as the page style test does.
    EXPECT_EQ(book->graphPageStyle(), book->graphStyle());
    // The page boundary reads the book: Letter shifted by half the gap.
    EXPECT_EQ(page->boundary()->rect()->rectString(), RectDouble(9, 9, 621, 801).rectString());
}

// A new book has no pages, so bookOf(0) is an empty book. The pages come from addNewPage and
// therefore have a book but no parent.
std::shared_ptr<CoreBook> bookOf(int pages)
{
    auto book = CoreBook::brandNew();
    for (int i = 0; i < pages; ++i)
        book->addNewPage();
    return book;
}

std::vector<int64_t> pageNumbers(const CoreBook& book)
{
    std::vector<int64_t> numbers;
    for (const auto& p : book.pages())
        numbers.push_back(p->pageNumber());
    return numbers;
}

TEST(CoreBookPages, AddNewPageAtTheFrontRenumbersAndSetsTheParent)
{
    const auto book = bookOf(3);
    // Taken before the insertion, so that the former first page can be recognised at index 1
    // afterwards.
    const auto old = book->pages();
    const auto page = book->addNewPageAt(0);
    EXPECT_EQ(book->pageFrameAt(0), page);
    EXPECT_EQ(book->pageFrameAt(1), old[0]);
    EXPECT_EQ(pageNumbers(*book), (std::vector<int64_t>{0, 1, 2, 3}));
    // Unlike addNewPage, inserting at an index makes the book the parent of the page as well as
    // its book.
    EXPECT_EQ(page->parent(), book.get());
    EXPECT_EQ(page->book(), book.get());
}

TEST(CoreBookPages, RemovePageRenumbersAndDropsTheLinks)
{
    const auto book = bookOf(3);
    // Holding the page keeps it alive after the book lets go of it, so its links can be examined
    // and it can be added again.
    const auto middle = book->pageFrameAt(1);
    book->removePage(middle.get());
    EXPECT_EQ(pageNumbers(*book), (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(middle->book(), nullptr);

    // A page the book was parent of keeps no link to it; one shown in a frame keeps the frame.
    const auto framed = book->pageFrameAt(0);
    const auto frame = StandInBlock::make(QStringLiteral("Frame"), 0, 0, 1, 1);
    // Gives the page a parent other than the book. removePage may clear the parent link only when
    // it points to the book itself, or a page still shown in a frame would lose that frame.
    framed->parent(frame.get());
    book->removePage(framed.get());
    EXPECT_EQ(framed->parent(), frame.get());

    // Adding an existing page sets the book as parent, so this time the removal has a link of its
    // own to clear. The count goes from 1 to 2 and back to 1.
    book->addPage(0, middle);
    EXPECT_EQ(middle->parent(), book.get());
    book->removePage(middle.get());
    EXPECT_EQ(middle->parent(), nullptr);
    EXPECT_EQ(book->pageCount(), 1);
}

TEST(CoreBookPages, TheBookLinkDoesNotOutliveTheBook)
{
    std::shared_ptr<CorePage> page;
    {
        // This is the book's sole owner, so the book dies at the end of the block while the page
        // lives on. The page's link must then read as null instead of pointing at freed memory.
        const auto book = bookOf(1);
        page = book->pageFrameAt(0);
    }
    EXPECT_EQ(page->book(), nullptr);
}

struct RowsCase {
    int pages, columns, rows;
};

class NumOfRows : public ::testing::TestWithParam<RowsCase> {};

// Rows are pages divided by columns, rounded up: 5 pages in 2 columns need 3 rows, and an empty
// book needs none. A column count of 0 must not reach the division.
TEST_P(NumOfRows, RoundsUpOverTheColumns)
{
    const auto& c = GetParam();
    const auto book = bookOf(c.pages);
    book->bookStyle(BookStyle::newBookStyle(c.columns, QStringLiteral("horz"), 18.0, BookStyle::viewBook));
    EXPECT_EQ(book->numOfRows(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumOfRows, ::testing::Values(
    RowsCase{5, 2, 3}, RowsCase{0, 2, 0}, RowsCase{4, 2, 2}, RowsCase{3, 1, 3},
    RowsCase{3, 0, 3}, RowsCase{3, -4, 3})); // a column count below 1 counts as 1

TEST(CoreBookPages, ACloneSharesTheStylesAndClonesThePagesInOrder)
{
    const auto book = bookOf(3);
    book->pageFrameAt(0)->add(part("A"));
    book->pageFrameAt(1)->add(part("B"));
    book->pageFrameAt(1)->add(part("C"));
    const auto copy = cloneAs(*book);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->bookStyle(), book->bookStyle());
    EXPECT_EQ(copy->cellStyle(), book->cellStyle());
    EXPECT_EQ(copy->pageSizeStyle(), book->pageSizeStyle());
    ASSERT_EQ(copy->pageCount(), 3);
    // Pages with 1, 2 and 0 parts can be told apart by their counts, which shows that the clones
    // come in the order of the originals.
    std::vector<int> partCounts;
    for (int i = 0; i < 3; ++i) {
        const auto page = copy->pageFrameAt(i);
        EXPECT_NE(page, book->pageFrameAt(i));
        EXPECT_EQ(page->book(), copy.get());
        // The copied pages belong to the new book but have no parent yet, just like pages from
        // addNewPage.
        EXPECT_EQ(page->parent(), nullptr);
        partCounts.push_back(page->children()->count());
    }
    EXPECT_EQ(partCounts, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(pageNumbers(*copy), (std::vector<int64_t>{0, 1, 2}));
}

TEST(CorePageClone, KeepsNumberAndPartsButNotPlaceholderOrBook)
{
    const auto book = bookOf(3);
    const auto page = book->pageFrameAt(2);
    // The numbers 4 and 9 have a gap on purpose: a clone that added its parts as unset would
    // number them 1 and 2.
    page->add(part("A", 4));
    page->add(part("B", 9));
    page->placeholder(true);
    const auto copy = cloneAs(*page);
    ASSERT_NE(copy, nullptr);
    // The number is copied as a plain value, although the copy belongs to no book that could have
    // assigned it.
    EXPECT_EQ(copy->pageNumber(), 2);
    EXPECT_FALSE(copy->placeholder());
    EXPECT_EQ(copy->book(), nullptr);
    EXPECT_TRUE(copy->identifier().isEmpty());
    EXPECT_EQ(numbersOf(*copy), (std::vector<int64_t>{4, 9}));
    for (const auto& child : copy->children()->iterator())
        EXPECT_EQ(child->parent(), copy.get());
    EXPECT_NE(copy->children()->get(0), page->children()->get(0));
}

TEST(CorePageStyle, FallsBackToTheBookAndDarkensAPlaceholder)
{
    const auto book = bookOf(1);
    // Replaces the book's page style alone. The fill and opacity of the page follow it, while the
    // line thickness still comes from the part style, so the 3.0 given here does not show up
    // below.
    book->graphPageStyle(GraphStyle::newGraphStyle(VnlColor(100, 201, 255, 255), std::nullopt, 3.0, 0.4));
    const auto page = book->pageFrameAt(0);
    EXPECT_EQ(page->fillColorPage().argb(), VnlColor(100, 201, 255, 255).argb());
    EXPECT_EQ(page->opacityPage(), 0.4);
    EXPECT_EQ(page->lineThicknessPartInherited(), 2.0); // the book's part style
    page->placeholder(true);
    // A placeholder's colour channels are scaled by 0.8 and cut, not rounded: 201 * 0.8 = 160.8
    // becomes 160. Alpha stays at 255, and the opacity is 1.0 whatever the style says.
    EXPECT_EQ(page->fillColorPage().argb(), VnlColor(80, 160, 204, 255).argb());
    EXPECT_EQ(page->fillColor().argb(), page->fillColorPage().argb());
    EXPECT_EQ(page->opacityPage(), 1.0);

    // A page style set on the page itself comes before everything from the book, and here it
    // decides the line thickness too.
    page->graphPageStyle(GraphStyle::newGraphStyle(VnlColor(10, 20, 30, 255), std::nullopt, 1.5, 0.7));
    page->placeholder(false);
    EXPECT_EQ(page->fillColorPage().argb(), VnlColor(10, 20, 30, 255).argb());
    EXPECT_EQ(page->opacityPage(), 0.7);
    EXPECT_EQ(page->lineThicknessPartInherited(), 1.5);
}

// --- parts ---

TEST(Part, ResolvesUnsetValuesFromTheBooksPartStyle)
{
    const auto book = bookOf(1);
    book->graphStyle(GraphStyle::newGraphStyle(VnlColor(1, 2, 3, 255), VnlColor(4, 5, 6, 255), 3.0, 0.5));
    const auto rect = RectPart::brandNew(0, 0, 10, 10);
    book->pageFrameAt(0)->add(rect);
    // The opacity is folded into alpha and cut to a whole number: 255 * 0.5 = 127.5 gives 127.
    EXPECT_EQ(rect->fillColorAlpha().argb(), VnlColor(1, 2, 3, 127).argb());
    EXPECT_EQ(rect->lineColorPartInherited()->argb(), VnlColor(4, 5, 6, 255).argb());
    EXPECT_EQ(rect->lineThicknessPartInherited(), 3.0);

    // The part's own fill and opacity now win over the book's, but a thickness of -88.0 is passed
    // over and the book's 3.0 still applies.
    rect->graphStyle(GraphStyle::newGraphStyle(VnlColor(7, 8, 9, 255), std::nullopt, -88.0, 1.0));
    EXPECT_EQ(rect->fillColorAlpha().argb(), VnlColor(7, 8, 9, 255).argb());
    EXPECT_EQ(rect->lineThicknessPartInherited(), 3.0);
    EXPECT_TRUE(rect->fillColorPageSet().isEmpty()); // only pages and books have page values
}

TEST(Part, IsAPartOnlyOnAPage)
{
    const auto page = CorePage::brandNew();
    const auto rect = RectPart::brandNew(0, 0, 1, 1);
    EXPECT_FALSE(rect->isPart()); // no parent
    page->add(rect);
    EXPECT_TRUE(rect->isPart());
    // A page answers true even without a parent, whereas the rectangle needs to be on a page
    // first.
    EXPECT_TRUE(page->isPart());
    EXPECT_EQ(rect->depth(), 5);
    EXPECT_EQ(page->depth(), 4);
}

struct RotationCase {
    double degrees;
    bool rotated;
};

class Rotation : public ::testing::TestWithParam<RotationCase> {};

// setTransformSelf and resetTransformSelf must agree on whether there is a rotation. If one pushed
// three levels and the other popped none, the leftover transform would apply to whatever is drawn
// next. NaN counts as rotated in both, in line with NaN being unequal to 0.
TEST_P(Rotation, PushesThreeLevelsOnlyWhenRotated)
{
    const auto& c = GetParam();
    const auto rect = RectPart::brandNew(0, 0, 10, 20);
    rect->rotation(c.degrees);
    EXPECT_EQ(rect->hasRotation(), c.rotated);
    MatrixStack stack;
    rect->setTransformSelf(stack);
    EXPECT_EQ(stack.depth, c.rotated ? 3 : 0);
    rect->resetTransformSelf(stack);
    EXPECT_EQ(stack.depth, 0);
}

INSTANTIATE_TEST_SUITE_P(Degrees, Rotation, ::testing::Values(
    RotationCase{0.0, false}, RotationCase{90.0, true}, RotationCase{30.0, true},
    RotationCase{std::numeric_limits<double>::quiet_NaN(), true}));

TEST(Part, BrandNewShapesHaveTheirPrefixAndTheNullStyle)
{
    // A lower-case prefix followed by a random UUID without braces. The 4 opening the third group
    // marks version 4, and 8, 9, a or b opening the fourth marks the variant.
    static const QRegularExpression form(QStringLiteral(
        "^[a-z]+-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    const auto rect = RectPart::brandNew(10, 20, 110, 70);
    const auto ellipse = EllipsePart::brandNew(10, 20, 110, 70);
    const auto page = CorePage::brandNew();
    for (const auto& [p, prefix] : std::vector<std::pair<Part*, QString>>{
             {rect.get(), "rect-"}, {ellipse.get(), "ellipse-"}, {page.get(), "page-"}}) {
        EXPECT_TRUE(form.match(p->identifier()).hasMatch()) << p->identifier().toStdString();
        EXPECT_TRUE(p->identifier().startsWith(prefix));
        EXPECT_EQ(p->graphStyle(), GraphStyle::inheritGraphStyle());
        EXPECT_EQ(p->zOrder(), -1);
    }
    EXPECT_NE(RectPart::brandNew(0, 0, 1, 1)->identifier(), rect->identifier());

    // The rectangle's corners are stored in an inner boundary wrapped by a frame. Width and height
    // are the differences of the corners: 110 - 10 = 100 and 70 - 20 = 50.
    const auto* frame = dynamic_cast<FrameBoundary*>(rect->boundary().get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->factor(), 0.5);
    EXPECT_EQ(frame->inner()->rect()->rectString(), RectDouble(10, 20, 110, 70).rectString());
    EXPECT_EQ(frame->w(), 100.0);
    EXPECT_EQ(frame->h(), 50.0);

    // A part built by its constructor instead of a factory has neither an identifier nor a style.
    // Code that makes one this way has to set the style before relying on the book's values.
    LinePart line;
    EXPECT_EQ(line.shortName(), QStringLiteral("Line"));
    EXPECT_EQ(line.idPrefix(), QStringLiteral("line"));
    EXPECT_TRUE(line.identifier().isEmpty());
    EXPECT_EQ(line.graphStyle(), nullptr);
}

TEST(Part, EveryKindDrawsItsIdentifierWithItsPrefix)
{
    static const QRegularExpression form(QStringLiteral(
        "^([a-z]+)-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    // The kinds without a factory of their own are given one by the readers, as setUUID does here.
    const auto identified = [](std::shared_ptr<Part> p) {
        p->setUUID();
        return p;
    };
    const std::vector<std::pair<std::shared_ptr<Part>, QString>> kinds = {
        {Cell::brandNew(0, 0, 10, 10), "text"},
        {identified(std::make_shared<CheckBox>()), "check"},
        {CoreImage::brandNew(nullptr, 0, 0, 10, 10), "image"},
        {CorePage::brandNew(), "page"},
        {EllipsePart::brandNew(0, 0, 10, 10), "ellipse"},
        {Group::brandNew(), "group"},
        {identified(std::make_shared<LinePart>()), "line"},
        {Path::brandNew(), "path"},
        {identified(std::make_shared<RadioGroup>()), "radio"},
        {RectPart::brandNew(0, 0, 10, 10), "rect"},
    };
    // The prefix is fixed by the kind and need not match the class name: a Cell gets "text". Both
    // the drawn identifier and idPrefix are checked, so the two cannot drift apart.
    for (const auto& [p, prefix] : kinds) {
        const auto match = form.match(p->identifier());
        ASSERT_TRUE(match.hasMatch()) << p->identifier().toStdString();
        EXPECT_EQ(match.captured(1), prefix);
        EXPECT_EQ(p->idPrefix(), prefix);
    }
}

TEST(Part, ACloneHasItsOwnBoundaryAndTheSameValues)
{
    const auto rect = RectPart::brandNew(1, 2, 3, 4);
    rect->rotation(45.0);
    rect->zOrder(7);
    const auto copy = cloneAs(*rect);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->boundary(), rect->boundary());
    EXPECT_EQ(copy->boundary()->rect()->rectString(), rect->boundary()->rect()->rectString());
    // The cloned boundary must point to the copy. With the original as its parent, it would refer
    // to the wrong part and could outlive it.
    EXPECT_EQ(copy->boundary()->parent(), copy.get());
    EXPECT_EQ(copy->graphStyle(), rect->graphStyle());
    EXPECT_EQ(copy->rotation(), 45.0);
    EXPECT_EQ(copy->zOrder(), 7);
    // The identifier is left empty instead of being copied, so two parts never share one through
    // cloning.
    EXPECT_TRUE(copy->identifier().isEmpty());
    EXPECT_EQ(copy->children()->count(), 0);
    // Moving the copy shows that the coordinates are not shared: the original keeps its x of 1.
    copy->boundary()->x(0.5);
    EXPECT_EQ(rect->boundary()->x(), 1.0);
}

TEST(Part, PostSerializeDrawsANewIdentifier)
{
    const auto rect = RectPart::brandNew(1, 2, 3, 4);
    const QString before = rect->identifier();
    // Replaces an identifier that is already set, keeping the prefix of the kind, and leaves the
    // boundary linked to its part.
    rect->postSerialize();
    EXPECT_NE(rect->identifier(), before);
    EXPECT_TRUE(rect->identifier().startsWith(QStringLiteral("rect-")));
    EXPECT_EQ(rect->boundary()->parent(), rect.get());
}

// A page shown under a display root at the origin, in a book (so its boundary has its size).
struct Shown {
    std::shared_ptr<CoreBook> book = bookOf(1);
    std::shared_ptr<StandInBlock> root = StandInBlock::make(QStringLiteral("Root"), 0, 0, 2000, 2000);
    // Members are initialised in the order they are declared, so the book must stay above the page
    // that is taken from it.
    std::shared_ptr<CorePage> page = book->pageFrameAt(0);
    StandInPanel panel;

    Shown()
    {
        root->root = true;
        // The root keeps the address of this object's own panel, so a Shown has to stay where it
        // was built.
        root->panel = &panel;
        root->add(page); // the page's parent is now the root, as with a page frame
    }
    // Takes the page off the root while both still exist, because the members are destroyed right
    // after this body.
    ~Shown() { root->remove(page.get()); }
};

// Corners given in reverse are sorted first, then the page's origin is subtracted: (120, 80)-(20,
// 30) becomes (20, 30)-(120, 80) and is stored as (11, 21)-(111, 71). Both corner orders must end
// in the same rectangle, and so must the variant without repagination.
TEST(PartGeometry, SetBoundaryDispNoRotationNormalisesTheCorners)
{
    Shown shown;
    const auto rect = RectPart::brandNew(0, 0, 1, 1);
    shown.page->add(rect);
    // The page's children start at half the gap (9, 9) of the display.
    rect->setBoundaryDispNoRotation(RectDouble(120, 80, 20, 30), false);
    EXPECT_EQ(rect->boundary()->rect()->rectString(), RectDouble(11, 21, 111, 71).rectString());
    rect->setBoundaryDispNoRotation(RectDouble(20, 30, 120, 80), false);
    EXPECT_EQ(rect->boundary()->rect()->rectString(), RectDouble(11, 21, 111, 71).rectString());

    const auto other = RectPart::brandNew(0, 0, 1, 1);
    shown.page->add(other);
    other->setBoundaryDispNoRepage(RectDouble(20, 30, 120, 80));
    EXPECT_EQ(other->boundary()->rect()->rectString(), rect->boundary()->rect()->rectString());
}

TEST(PartGeometry, AdjustToPageSubtractsTheOtherOrigin)
{
    const auto rect = RectPart::brandNew(30, 40, 60, 80);
    const auto other = StandInBlock::make(QStringLiteral("Other"), 9, 12, 500, 500);
    // Both corners move by the other block's origin, so the size is kept: 30 - 9 = 21 and 40 - 12
    // = 28, and likewise 51 and 68.
    rect->adjustToPage(*other);
    EXPECT_EQ(rect->boundary()->rect()->rectString(), RectDouble(21, 28, 51, 68).rectString());
}

TEST(PartGeometry, ScalingMovesTheDisplayRectangle)
{
    Shown shown;
    const auto rect = RectPart::brandNew(11, 21, 61, 41); // display (20, 30)-(70, 50)
    shown.page->add(rect);
    // The point (20, 30) moves to (100, 100), and distances from it grow by 2 across and 3 down,
    // each axis on its own here despite the method's name. The 50 by 20 rectangle becomes (100,
    // 100)-(200, 160) on the display, which is (91, 91)-(191, 151) on the page.
    rect->scaleBoundryDispPreserveAspect(PointDouble(20, 30), PointDouble(100, 100), 2.0, 3.0, false);
    EXPECT_EQ(rect->boundary()->rect()->rectString(), RectDouble(91, 91, 191, 151).rectString());
}

TEST(SinglePart, RepaintWithOutlinesGrowsByOneOnEachSide)
{
    Shown shown;
    const auto rect = RectPart::brandNew(11, 21, 61, 41);
    shown.page->add(rect);
    // The same part is repainted without and with the outline aid. The area must grow with the
    // aid, or its line could be left behind on the display.
    shown.panel.aids.outline = false;
    rect->repaint();
    shown.panel.aids.outline = true;
    rect->repaint();
    ASSERT_EQ(shown.panel.repainted.size(), 2);
    const auto plain = shown.panel.repainted[0];
    const auto grown = shown.panel.repainted[1];
    EXPECT_NE(plain, grown);
    // Thickness 2 gives an outer rectangle (19, 29)-(71, 51); the outline adds one on each side.
    EXPECT_EQ(plain, RectDouble(19, 29, 71, 51).rectString());
    EXPECT_EQ(grown, RectDouble(18, 28, 72, 52).rectString());
}

// --- painting ---

// Paints a part on a shown page the way a view would: the page's child transform pushed on the
// context.
RecordingGraphicContext paintOnPage(CorePage& page, Part& p)
{
    RecordingGraphicContext gc;
    // Has to come before the paint call, since a part's coordinates are relative to its page.
    page.setTransformChild(gc.stack());
    p.paint(gc, RectDouble(0, 0, 2000, 2000));
    return gc;
}

TEST(ShapePainting, ARectangleFillsAtItsOpacityWithAFillColourAndFramesWhenThick)
{
    struct Case {
        OptColor fill;
        double opacity, thickness;
        QStringList ops;
        double filledAt; // the fill's opacity
    };
    const VnlColor fill(1, 2, 3, 255);
    // The style is set on the book and inherited by the rectangle. At opacity 0 or with no fill
    // colour there is no fill call at all, and at thickness 0 no frame. An opacity of 3.0 is
    // capped at 1.0.
    const std::vector<Case> cases = {
        {fill, 1.0, 2.0, {"fillRectOpacity", "drawRectFrameDisp"}, 1.0},
        {fill, 0.0, 2.0, {"drawRectFrameDisp"}, 0},
        {fill, 1.0, 0.0, {"fillRectOpacity"}, 1.0},
        {fill, 0.0, 0.0, {}, 0},
        {fill, 0.5, 0.0, {"fillRectOpacity"}, 0.5},
        {fill, 3.0, 0.0, {"fillRectOpacity"}, 1.0},
        {fill, Inherit::opacity, 0.0, {}, 0}, // no level sets an opacity
        {std::nullopt, 1.0, 0.0, {}, 0}, // no level sets a fill colour
    };
    for (const auto& c : cases) {
        Shown shown;
        shown.book->graphStyle(GraphStyle::newGraphStyle(c.fill, VnlColor(0, 0, 0, 255), c.thickness, c.opacity));
        const auto rect = RectPart::brandNew(10, 10, 50, 50);
        shown.page->add(rect);
        const auto gc = paintOnPage(*shown.page, *rect);
        QStringList drawn;
        // Other recorded operations are left out, so the comparison covers just the drawing of the
        // shape and its order: the fill first, the frame over it.
        for (const auto& op : gc.ops())
            if (op.startsWith("fillRect") || op == "drawRectFrameDisp" || op == "printEllipse")
                drawn << op;
        EXPECT_EQ(drawn, c.ops) << c.opacity << " " << c.thickness;
        const auto fills = gc.callsOf(QStringLiteral("fillRectOpacity"));
        // filledAt counts only where a fill was drawn. Whether one should have been drawn is
        // settled by the comparison above.
        if (!fills.empty())
            EXPECT_EQ(fills.front().values.back(), c.filledAt) << c.opacity;
    }
}

// Unlike the rectangle, an ellipse is not dropped at opacity 0 and thickness 0: the call is still
// made and carries those values. The coordinates passed are the part's own, without the page's
// offset of 9.
TEST(ShapePainting, AnEllipseIsOnePrintEllipseWhateverItsStyle)
{
    Shown shown;
    shown.book->graphStyle(GraphStyle::newGraphStyle(VnlColor(1, 2, 3, 255), VnlColor(0, 0, 0, 255), 0.0, 0.0));
    const auto ellipse = EllipsePart::brandNew(10, 10, 50, 30);
    shown.page->add(ellipse);
    const auto gc = paintOnPage(*shown.page, *ellipse);
    const auto calls = gc.callsOf(QStringLiteral("printEllipse"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].values, (std::vector<double>{0.0, 10, 10, 50, 30, 0.0, 0.0}));
}

TEST(ShapePainting, ALineDrawsFromItsFirstToItsSecondPoint)
{
    Shown shown;
    auto line = std::make_shared<LinePart>();
    // A line built by its constructor has a null style, so it is given the inheriting one to let
    // the book's thickness reach it.
    line->graphStyle(GraphStyle::inheritGraphStyle());
    // The first point lies to the right of the second. The corners must not be sorted as for a
    // rectangle, or the line would slope the other way.
    line->boundary()->x(40);
    line->boundary()->y(30);
    line->boundary()->x2(10);
    line->boundary()->y2(60);
    shown.page->add(line);
    const auto gc = paintOnPage(*shown.page, *line);
    const auto calls = gc.callsOf(QStringLiteral("drawLine"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].values, (std::vector<double>{2.0, 40, 30, 10, 60})); // the book's thickness 2
}

TEST(ShapePainting, NothingOnAPlaceholderPageOrWithoutAPage)
{
    Shown shown;
    const auto rect = RectPart::brandNew(10, 10, 50, 50);
    shown.page->add(rect);
    // The same rectangle does paint on an ordinary page, which gives the empty recordings below
    // their meaning.
    EXPECT_FALSE(paintOnPage(*shown.page, *rect).calls.empty());
    shown.page->placeholder(true);
    EXPECT_TRUE(paintOnPage(*shown.page, *rect).calls.empty());

    const auto loose = RectPart::brandNew(10, 10, 50, 50);
    RecordingGraphicContext gc;
    loose->paint(gc, RectDouble(0, 0, 2000, 2000));
    EXPECT_TRUE(gc.calls.empty());

    // Not even the design aids.
    for (CorePage* page : {static_cast<CorePage*>(nullptr), shown.page.get()}) {
        const auto p = page ? rect : loose;
        RecordingGraphicContext aids;
        aids.partGuidline(true);
        aids.outline(true);
        p->paint(aids, RectDouble(0, 0, 2000, 2000));
        EXPECT_TRUE(aids.calls.empty()) << (page ? "placeholder page" : "no page");
        // Guides take precedence over the outline, so they are switched off to test the outline on
        // its own as well.
        aids.partGuidline(false);
        p->paint(aids, RectDouble(0, 0, 2000, 2000));
        EXPECT_TRUE(aids.calls.empty()) << (page ? "placeholder page" : "no page");
    }
}

TEST(ShapePainting, DesignAidsAroundASinglePart)
{
    struct Case {
        bool guides, outline;
        QStringList aids;
    };
    const std::vector<Case> cases = {
        {false, false, {}},
        {false, true, {"drawRectFrameDisp"}},
        {true, false, {"drawGuides"}},
        {true, true, {"drawGuides"}}, // guides win
    };
    for (const auto& c : cases) {
        Shown shown;
        // Neither fill nor frame of its own: what is drawn are the aids.
        shown.book->graphStyle(GraphStyle::newGraphStyle(VnlColor(1, 2, 3, 255), VnlColor(0, 0, 0, 255), 0.0, 0.0));
        const auto rect = RectPart::brandNew(10, 10, 50, 50);
        shown.page->add(rect);
        // The aids are switches on the context and must be set before painting, so the context is
        // prepared here instead of through paintOnPage.
        RecordingGraphicContext gc;
        gc.partGuidline(c.guides);
        gc.outline(c.outline);
        shown.page->setTransformChild(gc.stack());
        rect->paint(gc, RectDouble(0, 0, 2000, 2000));
        QStringList drawn;
        // The outline aid uses the same operation as a rectangle's own frame. The book's thickness
        // of 0 keeps that frame away, so a recorded call can only be the aid.
        for (const auto& call : gc.calls)
            if (call.op == "drawGuides" || call.op == "drawRectFrameDisp") {
                drawn << call.op;
                EXPECT_EQ(call.values.front(), 1.0); // one display unit wide
            }
        EXPECT_EQ(drawn, c.aids) << c.guides << c.outline;
        if (c.outline && !c.guides) {
            const auto frame = gc.callsOf(QStringLiteral("drawRectFrameDisp")).at(0);
            // The page offset of 9 is added to each coordinate: 10 becomes 19 and 50 becomes 59.
            EXPECT_EQ(frame.values, (std::vector<double>{1.0, 19, 19, 59, 59})); // the rectangle on the display
            EXPECT_EQ(frame.argb, VnlColor(255, 190, 190, 128).argb());
        }
    }
}

// --- writing ---

TEST(WriterVisitor, VisitsThePackageInPreOrderSkippingPlaceholders)
{
    const auto pack = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
    const auto book = pack->books().front();
    book->name(QStringLiteral("One"));
    const auto first = book->pageFrameAt(0);
    // The rectangle and the ellipse are unset and get the numbers 1 and 2, so the line numbered 1
    // below is written between them.
    first->add(RectPart::brandNew(0, 0, 1, 1));
    first->add(EllipsePart::brandNew(0, 0, 1, 1));
    auto line = std::make_shared<LinePart>();
    line->zOrder(1); // equal to the rectangle: it lands in front of it
    first->add(line);
    // Nested groups: a group in a group holding a cell, then a radio group of one box.
    auto inner = Group::brandNew();
    inner->add(Cell::brandNew(0, 0, 10, 10));
    auto radio = std::make_shared<RadioGroup>();
    radio->add(std::make_shared<CheckBox>());
    auto outer = Group::brandNew();
    outer->add(inner);
    outer->add(radio);
    first->add(outer);
    // A placeholder inserted by hand: views make them and the book never lists them.
    const auto shadow = CorePage::brandNew();
    shadow->placeholder(true);
    shadow->add(RectPart::brandNew(0, 0, 1, 1));
    // Goes straight into the children list, past addPage, so the writer really meets a placeholder
    // and has to skip it together with its rectangle.
    book->children()->add(shadow);
    book->addNewPage()->add(Path::brandNewLineSegment(0, 0, 5, 5));

    // A book without pages still has to produce its start, book and end calls.
    auto second = CoreBook::brandNew();
    second->name(QStringLiteral("Two"));
    pack->add(second);

    RecordingWriter writer;
    pack->writeVNL(writer);
    // A container is announced before its children and closed after them, so the two endGroup
    // calls in a row close the radio group and then the outer group. A cell is followed by its
    // text canvas, and a path by its segments.
    EXPECT_EQ(writer.calls, (QStringList{"bookStart One", "book One", "page", "rect", "line", "ellipse",
                                         "group group", "group group", "cell", "textCanvas", "endGroup",
                                         "group radio", "checkBox", "endGroup", "endGroup", "pageEnd",
                                         "page", "path", "moveTo", "lineTo", "pageEnd", "bookEnd One", "bookStart Two", "book Two",
                                         "bookEnd Two"}));
    // The placeholder was inserted by hand, so it is taken out by hand before the book goes away.
    book->children()->remove(shadow.get());
}

} // namespace
} // namespace varnel
