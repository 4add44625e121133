/*
 * Checks where pages land in the whole-book view and in the page views, how paging moves the
 * current page, and how page frames place and paint their page. A test builds a ViewRig from a
 * BookShape, may set the panel's current page, and calls loadPages, which fills the view with one
 * frame per slot. The current page lives in the panel and is shared by the views, so it has to be
 * set before loadPages; the paging calls change it and rebuild the frames themselves.
 */
#include "view/ViewFixtures.h"

#include "geom/FrameBoundary.h"
#include "geom/MatrixStack.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// The defaults give the whole-book view with three columns, so page n sits in column n % 3 and row
// n / 3.
BookShape shape(int pages, int view = 5, const char* direction = "horz", int columns = 3)
{
    BookShape s;
    s.pages = pages;
    s.view = view;
    s.direction = direction;
    s.columns = columns;
    return s;
}

// The page numbers of the frames of a view, placeholders marked with a star.
QStringList framed(const AbsBookView& view)
{
    QStringList out;
    for (int i = 0; i < view.children()->count(); ++i) {
        const CorePage* p = view.pageAt(i);
        out.append(p ? QString::number(p->pageNumber()) + (p->placeholder() ? QStringLiteral("*") : QString())
                     : QStringLiteral("-"));
    }
    return out;
}

// --- the whole-book view ---

struct BookExtentCase {
    int pages;
    double w, h;
};

class WholeBookExtent : public ::testing::TestWithParam<BookExtentCase> {};

// The extent is 120 × columns in use + 20 by 170 × rows + 20. Five pages use 3 columns and 2 rows,
// giving 380 × 360; two pages use 2 columns, not 3; an empty book keeps the one gap of 20 each
// way.
TEST_P(WholeBookExtent, CountsTheColumnsInUseAndTheRows)
{
    const auto& c = GetParam();
    ViewRig rig(shape(c.pages));
    AbsBookView& v = rig.view(5);
    v.loadPages();
    EXPECT_DOUBLE_EQ(v.boundary()->w(), c.w);
    EXPECT_DOUBLE_EQ(v.boundary()->h(), c.h);
    EXPECT_EQ(v.children()->count(), c.pages);
    EXPECT_EQ(v.upperPageNum(), c.pages);
    EXPECT_EQ(v.rect()->rectString(), RectDouble(0, 0, c.w, c.h).rectString());
}

// W + g = 120, H + g = 170.
INSTANTIATE_TEST_SUITE_P(Cases, WholeBookExtent,
    ::testing::Values(BookExtentCase { 5, 120 * 3 + 20, 170 * 2 + 20 }, BookExtentCase { 2, 120 * 2 + 20, 170 + 20 },
        BookExtentCase { 0, 20, 20 }));

// Page 4 has column 4 % 3 = 1 and row 4 / 3 = 1. xPage and its siblings answer the slot, 120 ..
// 240 by 170 .. 340, while the paper starts one gap further in and ends on the slot's far edges.
TEST(WholeBookViewTest, PlacesEachPageInItsColumnAndRow)
{
    ViewRig rig(shape(5));
    AbsBookView& v = rig.view(5);
    v.loadPages();
    EXPECT_EQ(framed(v), (QStringList { "0", "1", "2", "3", "4" }));
    const CorePage& four = *v.pageAt(4); // column 1 of row 1
    EXPECT_DOUBLE_EQ(v.xPage(four), 120.0);
    EXPECT_DOUBLE_EQ(v.x2Page(four), 240.0);
    EXPECT_DOUBLE_EQ(v.yPage(four), 170.0);
    EXPECT_DOUBLE_EQ(v.y2Page(four), 340.0);
    // The paper lies one gap into its slot: ((W + g) col + g, (H + g) row + g).
    auto stack = v.pageAt(4)->stackFormYesRotation();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->rect(*four.rect())->rectString(), RectDouble(140, 190, 240, 340).rectString());
    EXPECT_EQ(v.pageAt(4)->parent(), v.pageFrameAt(4));
}

TEST(WholeBookViewTest, AnsweresItsFixedQueriesAndPagesNowhere)
{
    ViewRig rig(shape(5));
    AbsBookView& v = rig.view(5);
    v.loadPages();
    EXPECT_TRUE(v.isBookMode());
    EXPECT_FALSE(v.isPageMode());
    EXPECT_FALSE(v.canPageFirst() || v.canPageLast() || v.canPageLeft() || v.canPageLeftMin() || v.canPageRight());
    EXPECT_EQ(v.viewType(), 5);
    EXPECT_EQ(v.lowerPageNum(), 0);
    EXPECT_EQ(v.startPageNumForMaj(4), 0);
    EXPECT_EQ(v.shortName(), QStringLiteral("BookView"));
    // Page 3 is not a screen start here, so either a step or a normalisation that had an effect
    // would show.
    rig.panel->currentPage(3);
    v.pageRight();
    v.normalizePageNum();
    EXPECT_EQ(rig.panel->currentPage(), 3);
    EXPECT_DOUBLE_EQ(v.lineThicknessPartInherited(), 20.0);
}

TEST(WholeBookViewTest, AnEmptyBookHasNoPageInView)
{
    ViewRig rig(shape(0));
    AbsBookView& v = rig.view(5);
    v.loadPages();
    EXPECT_EQ(v.children()->count(), 0);
    // The lower and upper page numbers form a half-open range, which is empty here, so even page 0
    // is not in view.
    for (int n : { -1, 0, 1 })
        EXPECT_FALSE(v.isPageInView(n));
}

TEST(FindPageTest, TheEarlierFrameWinsOnASharedEdgeAndNothingLiesOutside)
{
    ViewRig rig(shape(5));
    AbsBookView& v = rig.view(5);
    v.loadPages();
    // Frame 0 spans x 10 .. 130 and y 10 .. 180; frame 1 starts at x 130.
    struct Probe {
        double x, y;
        int page; // -1: none
    };
    // Frames lie half a gap off their slots, which leaves a border of 10 around them: (5, 5) hits
    // nothing, and 370 is the last x of frame 2. (131, 181) is in column 1 of row 1, page 4; (300,
    // 250) is where page 5 would be.
    const Probe probes[] = { { 130, 50, 0 }, { 130.5, 50, 1 }, { 12, 12, 0 }, { 15, 179, 0 }, { 131, 181, 4 },
        { 5, 5, -1 }, { 371, 100, -1 }, { 370, 100, 2 }, { 300, 250, -1 }, { -1, 50, -1 } };
    for (const auto& p : probes) {
        SCOPED_TRACE(QStringLiteral("(%1, %2)").arg(p.x).arg(p.y).toStdString());
        const CorePage* found = v.findPage(p.x, p.y);
        if (p.page < 0)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_EQ(found, rig.book->pageFrameAt(p.page).get());
    }
}

// --- the page views ---

struct PageExtentCase {
    int type;
    double w, h;
    const char* name;
};

class PageViewExtent : public ::testing::TestWithParam<PageExtentCase> {};

// The extent depends on the grid and not on the five pages, and it is there before loadPages. Type
// 4 has 4 columns and 2 rows: 4 × 120 + 20 = 500 by 2 × 170 + 20 = 360.
TEST_P(PageViewExtent, IsAGridOfSlotsWithOneMoreGap)
{
    const auto& c = GetParam();
    ViewRig rig(shape(5));
    const PageView& v = rig.pageView(c.type);
    EXPECT_DOUBLE_EQ(v.boundary()->w(), c.w);
    EXPECT_DOUBLE_EQ(v.boundary()->h(), c.h);
    EXPECT_EQ(v.shortName(), QString::fromLatin1(c.name));
    EXPECT_EQ(v.viewType(), c.type);
    EXPECT_TRUE(v.isPageMode());
    EXPECT_FALSE(v.isBookMode());
}

INSTANTIATE_TEST_SUITE_P(Cases, PageViewExtent,
    ::testing::Values(PageExtentCase { 1, 140, 190, "1 Page View" }, PageExtentCase { 2, 260, 190, "2 Page View" },
        PageExtentCase { 3, 260, 360, "4 Page View" }, PageExtentCase { 4, 500, 360, "8 Page View" },
        PageExtentCase { 6, 6 * 120 + 20, 3 * 170 + 20, "XXX View" }));

TEST(PageViewTest, TheModeTestsFollowThePagesPerScreen)
{
    ViewRig rig(shape(5));
    EXPECT_TRUE(rig.pageView(1).isOnePageMode());
    EXPECT_TRUE(rig.pageView(2).isTwoMode());
    EXPECT_TRUE(rig.pageView(3).isFourMode());
    EXPECT_FALSE(rig.pageView(4).isFourMode() || rig.pageView(4).isTwoMode() || rig.pageView(4).isOnePageMode());
}

// The 18 slots are all filled: pages 0 to 4 come from the book and 5 to 17 are placeholders. These
// know the book but are not counted by it, and isPageInView refuses them although they have a
// slot.
TEST(PageViewTest, SlotsPastTheEndHoldNumberedPlaceholdersOutsideTheBook)
{
    ViewRig rig(shape(5));
    PageView& v = rig.pageView(6);
    v.loadPages();
    QStringList expected { "0", "1", "2", "3", "4" };
    for (int i = 5; i < 18; ++i)
        expected.append(QString::number(i) + QStringLiteral("*"));
    EXPECT_EQ(framed(v), expected);
    EXPECT_EQ(v.upperPageNum(), 5);
    EXPECT_FALSE(v.canPageRight());
    EXPECT_EQ(rig.book->pageCount(), 5);
    const CorePage* shadow = v.pageAt(7);
    EXPECT_EQ(shadow->book(), rig.book.get());
    EXPECT_FALSE(v.isPageInView(7));
    EXPECT_TRUE(v.isPageInView(4));
}

TEST(PageViewTest, AnEmptyBookShowsOnlyPlaceholdersAndRefusesForwardPaging)
{
    ViewRig rig(shape(0));
    PageView& v = rig.pageView(3);
    v.loadPages();
    EXPECT_EQ(framed(v), (QStringList { "0*", "1*", "2*", "3*" }));
    EXPECT_FALSE(v.canPageLast() || v.canPageRight() || v.canPageRightMin());
    EXPECT_FALSE(v.canPageFirst() || v.canPageLeft() || v.canPageLeftMin());
    v.pageLast();
    v.pageRight();
    v.pageRightMin();
    EXPECT_EQ(rig.panel->currentPage(), 0);
    // Paging back depends on the current page being above 0, not on the book having pages.
    rig.panel->currentPage(1);
    EXPECT_TRUE(v.canPageFirst() && v.canPageLeft() && v.canPageLeftMin());
}

struct SlotCase {
    const char* direction;
    int page;
    int column, row;
};

class EightPageSlots : public ::testing::TestWithParam<SlotCase> {};

// With i = page - 8, "horz" gives column i / 2 and row i % 2, while "vert" gives column i % 4 and
// row i / 4. Page 9 is thus at (0, 1) or at (1, 0), and page 15 at (3, 1) either way.
TEST_P(EightPageSlots, FillColumnsWhenHorizontalAndRowsWhenVertical)
{
    const auto& c = GetParam();
    ViewRig rig(shape(16, 4, c.direction));
    rig.panel->currentPage(8);
    PageView& v = rig.pageView(4);
    v.loadPages();
    EXPECT_EQ(framed(v), (QStringList { "8", "9", "10", "11", "12", "13", "14", "15" }));
    const CorePage& p = *rig.book->pageFrameAt(c.page);
    EXPECT_DOUBLE_EQ(v.xPage(p), c.column * 120.0);
    EXPECT_DOUBLE_EQ(v.x2Page(p), (c.column + 1) * 120.0);
    EXPECT_DOUBLE_EQ(v.yPage(p), c.row * 170.0);
    EXPECT_DOUBLE_EQ(v.y2Page(p), (c.row + 1) * 170.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EightPageSlots,
    ::testing::Values(SlotCase { "horz", 8, 0, 0 }, SlotCase { "horz", 9, 0, 1 }, SlotCase { "horz", 10, 1, 0 },
        SlotCase { "horz", 15, 3, 1 }, SlotCase { "vert", 8, 0, 0 }, SlotCase { "vert", 9, 1, 0 },
        SlotCase { "vert", 12, 0, 1 }, SlotCase { "vert", 15, 3, 1 },
        // A direction the system never writes is laid out as "horz".
        SlotCase { "diagonal", 9, 0, 1 }, SlotCase { "diagonal", 10, 1, 0 }));

// Left and Right move by a screen; the Min steps move by one column when horizontal and by one row
// when vertical.
enum class Step { First, Last, Left, Right, LeftMin, RightMin, Normalize, GoTo };

struct PagingCase {
    const char* what;
    int type;
    int pages;
    const char* direction;
    int from;
    Step step;
    int expected;
};

class Paging : public ::testing::TestWithParam<PagingCase> {};

TEST_P(Paging, MovesTheCurrentPageOrRefuses)
{
    const auto& c = GetParam();
    ViewRig rig(shape(c.pages, c.type, c.direction));
    rig.panel->currentPage(c.from);
    PageView& v = rig.pageView(c.type);
    switch (c.step) {
    case Step::First:
        v.pageFirst();
        break;
    case Step::Last:
        v.pageLast();
        break;
    case Step::Left:
        v.pageLeft();
        break;
    case Step::Right:
        v.pageRight();
        break;
    case Step::LeftMin:
        v.pageLeftMin();
        break;
    case Step::RightMin:
        v.pageRightMin();
        break;
    case Step::Normalize:
        v.normalizePageNum();
        break;
    case Step::GoTo:
        // The target is fixed, so the expected page of a GoTo case is 3.
        v.pageGoTo(3);
        break;
    }
    EXPECT_EQ(rig.panel->currentPage(), c.expected);
}

// A step to the right is refused once start + slots reaches the page count: with two slots and 5
// pages, 2 + 2 < 5 allows it and 4 + 2 does not. Major steps land on multiples of the slot count,
// so four slots go from 2 to 4, not to 6. The last screen of 40 pages in 18 slots starts at 39 /
// 18 × 18 = 36. A minor step left that would pass the start stops at 0, as 2 - 4 does.
INSTANTIATE_TEST_SUITE_P(Walk, Paging,
    ::testing::Values(PagingCase { "two: right from 0", 2, 5, "horz", 0, Step::Right, 2 },
        PagingCase { "two: right from 2 shows page 4 and a placeholder", 2, 5, "horz", 2, Step::Right, 4 },
        PagingCase { "two: right refused at 4", 2, 5, "horz", 4, Step::Right, 4 },
        PagingCase { "two: left from 4", 2, 5, "horz", 4, Step::Left, 2 },
        PagingCase { "two: left from 1 stops at 0", 2, 5, "horz", 1, Step::Left, 0 },
        PagingCase { "two: minor right from 0", 2, 5, "horz", 0, Step::RightMin, 1 },
        PagingCase { "two: last", 2, 5, "horz", 0, Step::Last, 4 },
        PagingCase { "two: first", 2, 5, "horz", 3, Step::First, 0 },
        PagingCase { "two: go to is not normalised", 2, 5, "horz", 0, Step::GoTo, 3 },
        PagingCase { "eight horz: minor right by a column", 4, 9, "horz", 0, Step::RightMin, 2 },
        PagingCase { "eight horz: second minor right refused", 4, 9, "horz", 2, Step::RightMin, 2 },
        PagingCase { "eight vert: minor left stops at 0", 4, 9, "vert", 2, Step::LeftMin, 0 },
        PagingCase { "eight vert: minor right by a row", 4, 16, "vert", 0, Step::RightMin, 4 },
        PagingCase { "eight other direction: stepped as horz", 4, 16, "diagonal", 0, Step::RightMin, 2 },
        PagingCase { "four: normalise 7", 3, 9, "horz", 7, Step::Normalize, 4 },
        PagingCase { "one: normalise changes nothing", 1, 9, "horz", 7, Step::Normalize, 7 },
        PagingCase { "four: right from a minor step", 3, 9, "horz", 2, Step::Right, 4 },
        PagingCase { "empty: last refused", 3, 0, "horz", 0, Step::Last, 0 },
        PagingCase { "empty: left at 0", 3, 0, "horz", 0, Step::Left, 0 },
        PagingCase { "eighteen: last of 40", 6, 40, "horz", 0, Step::Last, 36 }));

// loadPages is not called again after the step; paging does that work. Slots are counted from the
// current start, so page 2 moves to column 0 and row 0 and the last slot gets placeholder 9.
TEST(PageViewTest, PagingRebuildsTheFramesAndAMinorStepStartsInTheTopLeftSlot)
{
    ViewRig rig(shape(9, 4));
    PageView& v = rig.pageView(4);
    v.loadPages();
    v.pageRightMin();
    EXPECT_EQ(framed(v), (QStringList { "2", "3", "4", "5", "6", "7", "8", "9*" }));
    EXPECT_EQ(v.startPageNumMinView(), 2);
    const CorePage& two = *v.pageAt(0);
    EXPECT_DOUBLE_EQ(v.xPage(two), 0.0);
    EXPECT_DOUBLE_EQ(v.yPage(two), 0.0);
    EXPECT_EQ(v.lowerPageNum(), 2);
    EXPECT_EQ(v.upperPageNum(), 9);
}

TEST(PageViewTest, SwitchingModesAlignsTheCurrentPageToTheNewScreen)
{
    ViewRig rig(shape(9, 2));
    rig.show(2);
    // pageGoTo leaves the odd page 3 in place; showing the eight-page view then aligns it to 3 / 8
    // × 8 = 0.
    rig.pageView(2).pageGoTo(3);
    rig.show(4);
    EXPECT_EQ(rig.panel->currentPage(), 0);
    EXPECT_EQ(framed(rig.view(4)), (QStringList { "0", "1", "2", "3", "4", "5", "6", "7" }));
}

// A view cloned on its own keeps the original's adapter; it is the clone of an adapter that gets a
// view pointing at itself.
TEST(PageViewTest, ACloneKeepsItsGridTypeAndAdapter)
{
    ViewRig rig(shape(5));
    const PageView& v = rig.pageView(4);
    const auto clone = cloneAs<PageView>(v);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->rows(), 2);
    EXPECT_EQ(clone->columns(), 4);
    EXPECT_EQ(clone->viewType(), 4);
    EXPECT_EQ(clone->adapter(), v.adapter());
    EXPECT_DOUBLE_EQ(clone->boundary()->w(), 0.0); // no parent, no book: nothing to lay out
    clone->loadPages(); // paging divides by the grid: must not fault
    const auto bookClone = cloneAs<BookView>(static_cast<const BookView&>(rig.view(5)));
    ASSERT_NE(bookClone, nullptr);
    EXPECT_EQ(bookClone->adapter(), rig.view(5).adapter());
}

// --- the frames ---

// Display rectangles of frames carry the boundary's 1e-11 slack.
void expectNear(const std::vector<double>& actual, const std::vector<double>& expected)
{
    // Stops before the loop could index past the shorter list. The assertion leaves this helper
    // only, and the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "value " << i;
}

// Column 1 covers 420 .. 840; half a gap further right the frame covers 430 .. 850. Its inner
// rectangle is 10 smaller on each side and matches the paper, 440 .. 840.
TEST(PageFrameTest, TheLineRectangleIsTheSlotShiftedByHalfAGap)
{
    BookShape s = shape(2, 2);
    s.width = 400;
    ViewRig rig(s);
    PageView& v = rig.pageView(2);
    v.loadPages();
    const PageFrame& frame = *v.pageFrameAt(1); // column 1
    EXPECT_DOUBLE_EQ(frame.boundary()->x(), 430.0);
    EXPECT_DOUBLE_EQ(frame.boundary()->x2(), 850.0);
    const auto* fb = dynamic_cast<const FrameBoundary*>(frame.boundary().get());
    ASSERT_NE(fb, nullptr);
    const auto inner = fb->rectInnerFormNotStacked();
    EXPECT_DOUBLE_EQ(inner->x(), 440.0);
    EXPECT_DOUBLE_EQ(inner->x2(), 840.0);
    EXPECT_DOUBLE_EQ(inner->y(), 20.0);
    EXPECT_DOUBLE_EQ(inner->y2(), 170.0);
    EXPECT_EQ(frame.depth(), 3);
    EXPECT_EQ(frame.shortName(), QStringLiteral("PageFrame"));
    EXPECT_EQ(frame.page(), rig.book->pageFrameAt(1).get());
    EXPECT_EQ(frame.boundary()->book(), rig.book.get());
}

struct FramePaintCase {
    const char* what;
    double gap;
    double scale;
    bool placeholder;
    uint32_t fill; // the page's own fill (opaque 0 keeps the book's)
    double opacity;
    uint32_t expectedFill;
    double shadow; // strip width; 0: none
};

class FramePaint : public ::testing::TestWithParam<FramePaintCase> {};

// The colour and the placeholder mark are set on the page before its frame is built and painted.
// The first fill is the paper, one scaled gap from the origin; a shadow adds two strips.
TEST_P(FramePaint, FillsThePageAreaThenDropsTheShadow)
{
    const auto& c = GetParam();
    BookShape s = shape(1, 1);
    s.gap = c.gap;
    ViewRig rig(s);
    auto page = rig.book->pageFrameAt(0);
    if (c.fill)
        page->graphStyle(GraphStyle::newGraphStyle(VnlColor::fromArgb(c.fill), std::nullopt, 0.0, c.opacity));
    page->placeholder(c.placeholder);
    rig.pageView(1).loadPages();
    PageFrame& frame = *rig.pageView(1).pageFrameAt(0);

    RecordingGraphicContext gc;
    gc.stack().scalePre(c.scale);
    frame.paintSelf(gc, RectDouble(0, 0, 1000, 1000));
    const auto fills = gc.callsOf(QStringLiteral("fillRectDisp"));
    // Must be an assertion that ends the test, since fills[0] to fills[2] are read below.
    ASSERT_EQ(fills.size(), c.shadow > 0 ? 3u : 1u);
    EXPECT_EQ(static_cast<uint32_t>(fills[0].argb), c.expectedFill);
    const double g = c.gap * c.scale;
    const double x = g, y = g, x2 = g + 100 * c.scale, y2 = g + 150 * c.scale;
    expectNear(fills[0].values, { x, y, x2, y2 });
    if (c.shadow > 0) {
        const double t = c.shadow;
        // The right strip starts t below the paper's top and the bottom strip t right of its left
        // edge. At gap 20 and scale 1 they are (120, 25, 125, 175) and (25, 170, 125, 175), so
        // both cover the corner.
        expectNear(fills[1].values, { x2, y + t, x2 + t, y2 + t });
        expectNear(fills[2].values, { x + t, y2, x2 + t, y2 + t });
        EXPECT_EQ(static_cast<uint32_t>(fills[1].argb), 0xFFA0A0A0u);
    }
}

// An opacity of 0.5 gives alpha 127.5, cut to 0x7F. A placeholder ignores the page's own green and
// its opacity. The shadow follows the gap as displayed: a gap of 3 has none at scale 1 but gets a
// strip of 2 at scale 2.
INSTANTIATE_TEST_SUITE_P(Cases, FramePaint,
    ::testing::Values(FramePaintCase { "half-opaque green", 20, 1, false, 0xFF00FF00, 0.5, 0x7F00FF00, 5 },
        FramePaintCase { "placeholder: grey 220, no shadow", 20, 1, true, 0xFF00FF00, 0.5, 0xFFDCDCDC, 0 },
        FramePaintCase { "gap 12: shadow 3", 12, 1, false, 0, 1, 0xFFFFFFFF, 3 },
        FramePaintCase { "gap 3: too thin for a shadow", 3, 1, false, 0, 1, 0xFFFFFFFF, 0 },
        FramePaintCase { "gap 3 at scale 2: shadow 2", 3, 2, false, 0, 1, 0xFFFFFFFF, 2 },
        FramePaintCase { "no gap: no shadow", 0, 1, false, 0, 1, 0xFFFFFFFF, 0 },
        FramePaintCase { "opacity above 1 stays opaque", 20, 1, false, 0xFF102030, 7.0, 0xFF102030, 5 }));

TEST(PageFrameTest, APageOffTheScreenHasNoParentAndAPlaceholderDiesWithItsFrame)
{
    ViewRig rig(shape(5, 2));
    PageView& v = rig.pageView(2);
    v.loadPages();
    const auto zero = rig.book->pageFrameAt(0);
    EXPECT_EQ(zero->parent(), v.pageFrameAt(0));
    std::weak_ptr<CorePage> shadow;
    v.pageGoTo(4);
    // Slot 1 holds placeholder 5 here. Watching it through a weak pointer keeps it from being held
    // alive by the test, so it expires once the next paging call replaces the frames.
    shadow = std::static_pointer_cast<CorePage>(v.pageAt(1)->shared_from_this());
    EXPECT_TRUE(v.pageAt(1)->placeholder());
    EXPECT_EQ(zero->parent(), nullptr);
    v.pageGoTo(0);
    EXPECT_TRUE(shadow.expired());
    EXPECT_EQ(rig.book->pageCount(), 5);
}

// The page is cloned along with its frame and takes the new frame as parent, so the original page
// stays with the original frame.
TEST(PageFrameTest, ACloneOwnsACloneOfThePage)
{
    ViewRig rig(shape(1, 1));
    PageView& v = rig.pageView(1);
    v.loadPages();
    const auto clone = cloneAs<PageFrame>(*v.pageFrameAt(0));
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->page(), nullptr);
    EXPECT_NE(clone->page(), v.pageAt(0));
    EXPECT_EQ(clone->page()->parent(), clone.get());
}

} // namespace
} // namespace varnel::testing
