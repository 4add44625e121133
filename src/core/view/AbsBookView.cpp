/*
 * Keeps one frame per shown page of the adapter's book and lays those frames out, hit-tests them
 * and draws the lines that link chained cells. Sizes, gaps and counts are read from the book at
 * each call rather than stored, so only the list of frames can go stale. For the whole-book view,
 * `loadPages` must run before anything that looks up frames, and its grid arithmetic turns page
 * numbers into columns and rows. Its boundary works out width and height from the same page size,
 * gap and column figures.
 */
#include "view/AbsBookView.h"

#include "doc/Cell.h"
#include "doc/Chain.h"
#include "doc/CoreBook.h"
#include "doc/CorePage.h"
#include "draw/AbsGraphicContext.h"
#include "geom/MatrixStack.h"
#include "geom/Transform.h"
#include "style/BookStyle.h"
#include "style/PageSizeStyle.h"
#include "view/PageFrame.h"

#include <algorithm>
#include <optional>

namespace varnel {

namespace {

const VnlColor& chainLinkColor()
{
    static const VnlColor light(255, 190, 190, 255);
    return light;
}

struct Spot {
    double x, y;
};

// The origins that place a page's child in the view: the page's boundary, its frame's, the view's.
Spot pageOrigin(const CorePage& page, const PageFrame& frame, const AbsBookView& view)
{
    // With a page at 0, its frame at 610 and the view at 20, the origin is 630, so a cell spanning
    // 100 to 200 has its centre at 780.
    return { page.boundary()->x() + frame.boundary()->x() + view.boundary()->x(),
        page.boundary()->y() + frame.boundary()->y() + view.boundary()->y() };
}

Spot cellCentre(const Cell& cell, const CorePage& page, const PageFrame& frame, const AbsBookView& view)
{
    const Spot o = pageOrigin(page, frame, view);
    const Boundary& b = *cell.boundary();
    return { (b.x() + b.x2()) / 2 + o.x, (b.y() + b.y2()) / 2 + o.y };
}

} // namespace

AbsBookView::AbsBookView(BookAdapter* adapter)
    : adapter_(adapter)
{
    // The loops below use the child list without a null test, so it has to exist from construction
    // on.
    setChildren(std::make_shared<ManyComposite>());
}

// Zero without a book or a page size style, so layout sums collapse instead of failing.
double AbsBookView::pageWidth() const
{
    const CoreBook* b = book();
    return b && b->pageSizeStyle() ? b->pageSizeStyle()->pWidth() : 0.0;
}

double AbsBookView::pageHeight() const
{
    const CoreBook* b = book();
    return b && b->pageSizeStyle() ? b->pageSizeStyle()->pHeight() : 0.0;
}

double AbsBookView::pageGap() const
{
    const CoreBook* b = book();
    return b && b->bookStyle() ? b->bookStyle()->pageGap() : 0.0;
}

int32_t AbsBookView::pageCount() const
{
    const CoreBook* b = book();
    return b ? b->pageCount() : 0;
}

// The range test comes before the cast, so narrowing n to int cannot lose digits. A rejected or
// empty page adds no frame, and the frames after it then sit at lower indexes than their page
// numbers.
void AbsBookView::addPage(int64_t n)
{
    const CoreBook* b = book();
    if (!b || n < 0 || n >= b->pageCount())
        return;
    auto page = b->pageFrameAt(static_cast<int>(n));
    if (!page)
        return;
    add(PageFrame::make(std::move(page)));
}

// Unlike addPage, n is not checked against the book, so a placeholder may carry a number outside
// the book's pages.
void AbsBookView::addShadowPage(int64_t n)
{
    auto page = CorePage::brandNew();
    page->book(book());
    page->pageNumber(n);
    page->placeholder(true);
    add(PageFrame::make(std::move(page)));
}

PageFrame* AbsBookView::pageFrameAt(int32_t i) const
{
    return dynamic_cast<PageFrame*>(children()->get(i).get());
}

// Matches by page identity, not by number: another page object with the same number is not found.
PageFrame* AbsBookView::frameOf(const CorePage* page) const
{
    if (!page)
        return nullptr;
    for (const auto& c : children()->iterator())
        if (auto* frame = dynamic_cast<PageFrame*>(c.get()); frame && frame->page() == page)
            return frame;
    return nullptr;
}

// The frame's rectangle goes through the frame's own transform stack before the test, so x and y
// must be in that transformed space. Where frames overlap, the first in child order wins.
CorePage* AbsBookView::findPage(double x, double y) const
{
    for (const auto& c : children()->iterator()) {
        auto* frame = dynamic_cast<PageFrame*>(c.get());
        if (!frame)
            continue;
        const auto stack = frame->stackFormYesRotation();
        if (stack && stack->rect(*frame->rect())->contains(x, y))
            return frame->page();
    }
    return nullptr;
}

double AbsBookView::lineThicknessPartInherited() const
{
    return pageGap();
}

void AbsBookView::paintSelf(AbsGraphicContext& gc, const RectDouble&)
{
    clear(gc);
}

void AbsBookView::paintChains(AbsGraphicContext& gc, const RectDouble&)
{
    // The clip is computed from the context's current transform, so the transform is set first.
    // Both are undone at the end; an early return in between would leave them active for later
    // painting.
    gc.setTransformChild(*this);
    gc.pushClip(shortName(), boundary()->rectInnerNormDispStacked(gc.tran(), gc.stack()));
    const auto line = [&gc](const Spot& c, const Spot& e) {
        // Not normalised: a diagonal keeps its direction.
        gc.drawLine(1.0, RectDouble(c.x, c.y, e.x, e.y), chainLinkColor());
    };
    // A partner counts as in view only on a page this view frames now: a page off the screen may
    // have a stale parent or none.
    const auto partnerCentre = [this](const Cell* partner) -> std::optional<Spot> {
        const CorePage* on = partner ? partner->page() : nullptr;
        if (!on || !isPageInView(on->pageNumber()))
            return std::nullopt;
        // The number test alone is not enough, because the frame must hold this very page object
        // for its offsets to apply.
        const PageFrame* frame = frameOf(on);
        if (!frame)
            return std::nullopt;
        return cellCentre(*partner, *on, *frame, *this);
    };
    for (const auto& c : children()->iterator()) {
        const auto* frame = dynamic_cast<const PageFrame*>(c.get());
        const CorePage* page = frame ? frame->page() : nullptr;
        if (!page)
            continue;
        for (const auto& child : page->children()->iterator()) {
            const auto* cell = dynamic_cast<const Cell*>(child.get());
            if (!cell)
                continue;
            const Chain* in = cell->chainIn().get();
            const Cell* lower = cell->chainOut() ? cell->chainOut()->lowerCell() : nullptr;
            if (!in && !lower)
                continue;
            const Spot centre = cellCentre(*cell, *page, *frame, *this);
            const Spot o = pageOrigin(*page, *frame, *this);
            // A partner out of view still gets a line: towards the page's origin for the upper
            // cell, towards the far corner for the lower one.
            if (in)
                line(centre, partnerCentre(in->upperCell()).value_or(o));
            if (lower) {
                const Spot beyond { page->boundary()->x2() + o.x, page->boundary()->y2() + o.y };
                line(centre, partnerCentre(lower).value_or(beyond));
            }
        }
    }
    gc.resetTransformChild(*this);
    gc.popClip();
}

// --- the whole-book view ---

double BookViewBoundary::w() const
{
    const auto* view = dynamic_cast<const BookView*>(owner());
    if (!view)
        return 0.0;
    // A book with fewer pages than columns takes only the width it needs. With pages 600 wide, a
    // gap of 10, three columns and two pages, the result is 610 * 2 + 10 = 1230.
    const int32_t used = std::min(view->columns(), view->pageCount());
    return (view->pageWidth() + view->pageGap()) * used + view->pageGap();
}

double BookViewBoundary::h() const
{
    const auto* view = dynamic_cast<const BookView*>(owner());
    if (!view)
        return 0.0;
    const CoreBook* b = view->book();
    const int rows = b ? b->numOfRows() : 0;
    return (view->pageHeight() + view->pageGap()) * rows + view->pageGap();
}

BookView::BookView(BookAdapter* adapter)
    : AbsBookView(adapter)
{
    boundary(std::make_shared<BookViewBoundary>(this));
}

int32_t BookView::columns() const
{
    const CoreBook* b = book();
    return b && b->bookStyle() ? b->bookStyle()->numberOfColumns() : 1;
}

int32_t BookView::numOfAllPages() const
{
    return pageCount();
}

// Clearing first keeps a reload from doubling the frames. Frame pointers taken earlier must not be
// used after this call.
void BookView::loadPages()
{
    children()->removeAll();
    for (int32_t i = 0; i < numOfAllPages(); ++i)
        addPage(i);
}

CorePage* BookView::pageAt(int32_t i) const
{
    const PageFrame* frame = pageFrameAt(i);
    return frame ? frame->page() : nullptr;
}

// The column count divides here and in row, so it must not be zero; columns answers 1 when there
// is no book or style. Page number 7 in three columns gives column 1, row 2.
int64_t BookView::column(const CorePage& page) const
{
    return page.pageNumber() % columns();
}

int64_t BookView::row(const CorePage& page) const
{
    return page.pageNumber() / columns();
}

double BookView::xPage(const CorePage& page) const
{
    return (pageWidth() + pageGap()) * static_cast<double>(column(page));
}

// The slot includes the gap after the page, so neighbours meet exactly: at width 600 and gap 10,
// column 0 ends at 610, where column 1 starts.
double BookView::x2Page(const CorePage& page) const
{
    return (pageWidth() + pageGap()) * static_cast<double>(column(page) + 1);
}

double BookView::yPage(const CorePage& page) const
{
    return (pageHeight() + pageGap()) * static_cast<double>(row(page));
}

double BookView::y2Page(const CorePage& page) const
{
    return (pageHeight() + pageGap()) * static_cast<double>(row(page) + 1);
}

} // namespace varnel
