/*
 * Steps a fixed grid of pages through a book and works out where each page sits in that grid. The
 * position is not kept here: it is the panel's current page, reached through the adapter. Each
 * paging step computes a target from it in 64 bits and hands it to pageGoTo, which sets the panel
 * and then rebuilds the frames. Placement is separate from loading: the x and y queries derive a
 * page's slot anew from its page number and the current page.
 */
#include "view/PageView.h"

#include "doc/CoreBook.h"
#include "doc/CorePage.h"
#include "style/BookStyle.h"
#include "ui/AbsAppBookPanel.h"
#include "view/BookAdapter.h"
#include "view/PageFrame.h"

#include <algorithm>
#include <limits>

namespace varnel {

namespace {

int32_t toPageNumber(int64_t v)
{
    // Clamped before the cast, so a target past the 32-bit range stops at its end instead of
    // wrapping to the other sign.
    return static_cast<int32_t>(std::clamp<int64_t>(
        v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

double PageViewBoundaryNew::w() const
{
    const auto* view = dynamic_cast<const PageView*>(owner());
    // With 2 columns, pages 100 wide and a gap of 10 this is 2 * 110 + 10 = 230. An owner that is
    // not a PageView gives 0.
    return view ? view->columns() * (view->pageWidth() + view->pageGap()) + view->pageGap() : 0.0;
}

double PageViewBoundaryNew::h() const
{
    const auto* view = dynamic_cast<const PageView*>(owner());
    return view ? view->rows() * (view->pageHeight() + view->pageGap()) + view->pageGap() : 0.0;
}

PageView::PageView(BookAdapter* adapter, int32_t rows, int32_t columns, int32_t viewType)
    : AbsBookView(adapter)
    , rows_(std::max(1, rows))
    , columns_(std::max(1, columns))
    , viewType_(viewType)
{
    boundary(std::make_shared<PageViewBoundaryNew>(this));
}

bool PageView::vertical() const
{
    const CoreBook* b = book();
    // A missing book or style counts as horizontal.
    return b && b->bookStyle() && b->bookStyle()->pageScrollDirection() == BookStyle::vert;
}

int32_t PageView::basis() const
{
    return vertical() ? columns_ : rows_;
}

int32_t PageView::currentPage() const
{
    const AbsAppBookPanel* panel = adapter() ? adapter()->bookPanel() : nullptr;
    return panel ? panel->currentPage() : 0;
}

bool PageView::canPageRightMin() const
{
    // With 10 pages and 4 per screen this holds up to current page 5; from 6 on, the last page is
    // already on screen.
    return int64_t(pageCount()) - pagesPerScreen() > currentPage();
}

int64_t PageView::startPageNumMinView() const
{
    const int64_t current = currentPage();
    const int64_t major = (current / pagesPerScreen()) * pagesPerScreen();
    // Aligns the current page down to a multiple of rows_ within its screen. With 2 rows, 4
    // columns and current page 13, major is 8 and the result is 8 + (5 / 2) * 2 = 12.
    return major + ((current - major) / rows_) * rows_;
}

int32_t PageView::startPageNumForMaj(int32_t pageNumber) const
{
    return (pageNumber / pagesPerScreen()) * pagesPerScreen();
}

int32_t PageView::upperPageNum() const
{
    // An exclusive end: with 10 pages, 4 per screen and current page 8 it is 10, not 12.
    return toPageNumber(std::min<int64_t>(int64_t(currentPage()) + pagesPerScreen(), pageCount()));
}

void PageView::normalizePageNum()
{
    if (AbsAppBookPanel* panel = adapter() ? adapter()->bookPanel() : nullptr)
        panel->currentPage(startPageNumForMaj(panel->currentPage()));
}

void PageView::loadPages()
{
    // The old frames go first, so the children end up as exactly one frame per slot, in page
    // order.
    children()->removeAll();
    const int64_t first = currentPage();
    for (int64_t i = first; i < first + pagesPerScreen(); ++i) {
        if (i >= 0 && i < pageCount()) // the count is read anew for each slot
            addPage(i);
        else
            addShadowPage(i);
    }
}

CorePage* PageView::pageAt(int32_t k) const
{
    const PageFrame* frame = pageFrameAt(k);
    return frame ? frame->page() : nullptr;
}

void PageView::pageGoTo(int32_t pageNumber)
{
    if (AbsAppBookPanel* panel = adapter() ? adapter()->bookPanel() : nullptr)
        panel->currentPage(pageNumber);
    // Must follow the change of the current page, which loadPages reads back from the panel.
    // Without a panel the first screen is loaded.
    loadPages();
}

void PageView::pageLast()
{
    // Counting from the last page's index keeps a full last screen: 8 pages at 4 per screen give
    // 4, while 10 pages give 8.
    if (canPageLast())
        pageGoTo(toPageNumber(((int64_t(pageCount()) - 1) / pagesPerScreen()) * pagesPerScreen()));
}

void PageView::pageLeft()
{
    // Goes back a full screen without aligning: with 4 per screen, page 5 leads to 1 and page 3 to
    // 0.
    const int64_t back = int64_t(currentPage()) - pagesPerScreen();
    pageGoTo(back < 1 ? 0 : toPageNumber(back));
}

void PageView::pageLeftMin()
{
    pageGoTo(toPageNumber(std::max<int64_t>(int64_t(currentPage()) - basis(), 0)));
}

void PageView::pageRight()
{
    // Unlike pageLeft this aligns to whole screens: with 4 per screen, page 5 leads to 8.
    if (canPageRight())
        pageGoTo(toPageNumber((int64_t(currentPage()) / pagesPerScreen()) * pagesPerScreen() + pagesPerScreen()));
}

void PageView::pageRightMin()
{
    if (canPageRightMin())
        pageGoTo(toPageNumber(int64_t(currentPage()) + basis()));
}

void PageView::slot(const CorePage& page, int64_t& column, int64_t& row) const
{
    // Page numbers are 64-bit and so is the difference; one that would overflow is out of any
    // screen anyway and lands in the first slot.
    int64_t k = 0;
    const int64_t start = startPageNumMinView();
    if (__builtin_sub_overflow(page.pageNumber(), start, &k))
        k = 0;
    // Vertical scrolling fills the grid row by row, horizontal column by column. With 2 rows and 4
    // columns, k = 5 is column 1, row 1 vertically and column 2, row 1 horizontally. Apart from
    // the overflow case k is not bounded, so a page off the screen gets a slot outside the grid.
    if (vertical()) {
        column = k % columns_;
        row = k / columns_;
    } else {
        column = k / rows_;
        row = k % rows_;
    }
}

RectDouble PageView::slotRect(const CorePage& page) const
{
    int64_t column = 0, row = 0;
    slot(page, column, row);
    const double c = static_cast<double>(column), r = static_cast<double>(row);
    const double sw = pageWidth() + pageGap(), sh = pageHeight() + pageGap();
    // A slot is a page plus one gap, and neighbours share an edge. With pages 100 wide and a gap
    // of 10, column 1 spans 110 to 220; PageFrameBoundary adds half a gap, giving 115 to 225.
    return RectDouble(c * sw, r * sh, (c + 1) * sw, (r + 1) * sh);
}

double PageView::xPage(const CorePage& page) const
{
    return slotRect(page).x();
}

double PageView::x2Page(const CorePage& page) const
{
    return slotRect(page).x2();
}

double PageView::yPage(const CorePage& page) const
{
    return slotRect(page).y();
}

double PageView::y2Page(const CorePage& page) const
{
    return slotRect(page).y2();
}

QString PageView::shortName() const
{
    switch (viewType_) {
    case 1:
        return QStringLiteral("1 Page View");
    case 2:
        return QStringLiteral("2 Page View");
    case 3:
        return QStringLiteral("4 Page View");
    case 4:
        return QStringLiteral("8 Page View");
    case 5:
        return QStringLiteral("Book View  ");
    default:
        return QStringLiteral("XXX View");
    }
}

std::shared_ptr<CoreComponent> PageView::newClone() const
{
    return std::make_shared<PageView>(adapter(), rows_, columns_, viewType_);
}

} // namespace varnel
