/*
 * Computes the edges of groups, pages and text areas from their owners at each request, so a moved
 * member or a changed style shows in the next answer with nothing to update here. A group merges
 * its members' rectangles, a page reads the styles of the books that place it, and a text area
 * insets the frame of the cell around it. Only the group keeps something between calls: its owner,
 * already cast, which has to follow the parent link.
 */
#include "geom/DerivedBoundaries.h"

#include "base/Numeric.h"
#include "doc/Block.h"
#include "doc/CoreComposite.h"
#include "style/BookStyle.h"
#include "style/PageSizeStyle.h"

#include <algorithm>
#include <optional>

namespace varnel {

void GroupBoundary::parent(Node* p)
{
    // A null p or one that is not a group clears group_, so the cached pointer always matches the
    // link just set.
    DerivedRectBoundary::parent(p);
    group_ = dynamic_cast<const GroupBoundaryOwner*>(p);
}

std::shared_ptr<CoreComposite> GroupBoundary::groupElements() const
{
    return group_ ? group_->groupElements() : nullptr;
}

std::shared_ptr<RectDouble> GroupBoundary::rect() const
{
    // This local keeps the list alive through the loop, as the owner may have made it for this
    // call alone.
    const auto members = groupElements();
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    if (members) {
        for (const auto& m : members->iterator()) {
            const auto* block = dynamic_cast<const Block*>(m.get());
            if (!block)
                continue;
            // One rectangle per member: asking a nested group edge by edge would walk its
            // members four times over at every level.
            const auto edges = block->boundary()->rect();
            const double x = edges->x();
            const double y = edges->y();
            const double x2 = edges->x2();
            const double y2 = edges->y2();
            const double l = nanMin(x, x2);
            const double r = nanMax(x, x2);
            const double t = nanMin(y, y2);
            const double bo = nanMax(y, y2);
            // The first block sets the union instead of being merged with the initial zeros, which
            // would pull it to the origin: (10, 10, 20, 20) and (30, 5, 40, 15) give (10, 5, 40,
            // 20), not a left edge of 0.
            if (!any) {
                left = l;
                right = r;
                top = t;
                bottom = bo;
                any = true;
            } else {
                left = nanMin(left, l);
                right = nanMax(right, r);
                top = nanMin(top, t);
                bottom = nanMax(bottom, bo);
            }
        }
    }
    return RectDouble::make(left, top, right, bottom);
}

double GroupBoundary::xMid() const
{
    // One rect() serves both edges; the inherited version would walk the members twice.
    const auto r = rect();
    return (r->x() + r->x2()) / 2.0;
}

double GroupBoundary::yMid() const
{
    const auto r = rect();
    return (r->y() + r->y2()) / 2.0;
}

const PageBoundaryOwner* PageBoundary::page() const
{
    return dynamic_cast<const PageBoundaryOwner*>(owner());
}

namespace {

// The page's own book first, then the book of the panel showing it.
template <class Read> double fromPlacingBook(const PageBoundaryOwner* page, Read read)
{
    if (!page)
        return 0.0;
    // Each value falls back on its own: if the page's book gives a gap of 20 but no page size, and
    // the shown book's paper is 600 wide, x is 10 and x2 is 610. A value of 0 still counts as an
    // answer and ends the search.
    for (const PageLayoutBook* book : { page->pageLayoutBook(), page->shownLayoutBook() })
        if (book)
            if (auto value = read(*book))
                return *value;
    return 0.0;
}

} // namespace

double PageBoundary::pageGap() const
{
    return fromPlacingBook(page(), [](const PageLayoutBook& b) -> std::optional<double> {
        const BookStyle* s = b.layoutBookStyle();
        return s ? std::optional<double>(s->pageGap()) : std::nullopt;
    });
}

double PageBoundary::pageWidth() const
{
    return fromPlacingBook(page(), [](const PageLayoutBook& b) -> std::optional<double> {
        const AbsPageSizeStyle* s = b.layoutPageSize();
        return s ? std::optional<double>(s->pWidth()) : std::nullopt;
    });
}

double PageBoundary::pageHeight() const
{
    return fromPlacingBook(page(), [](const PageLayoutBook& b) -> std::optional<double> {
        const AbsPageSizeStyle* s = b.layoutPageSize();
        return s ? std::optional<double>(s->pHeight()) : std::nullopt;
    });
}

double PageBoundary::x2() const
{
    const double width = pageWidth(); // the size is asked before the gap
    return pageGap() / 2.0 + width;
}

double PageBoundary::y2() const
{
    const double height = pageHeight();
    return pageGap() / 2.0 + height;
}

const TextAreaCell* TextCanvasBoundary::cell() const
{
    for (const Node* n = owner(); n; n = n->parent())
        if (const auto* c = dynamic_cast<const TextAreaCell*>(n))
            return c;
    return nullptr;
}

TextCanvasBoundary::CellValues TextCanvasBoundary::cellValues() const
{
    CellValues v;
    const TextAreaCell* c = cell();
    const auto* block = dynamic_cast<const Block*>(c);
    // This also covers a cell that is not a Block. Without the chained flag set here, y2() and h()
    // would answer the unbounded height instead of 0.
    if (!block) {
        v.chained = true; // bounded by nothing: the area has no size at all
        return v;
    }
    v.t = block->lineThicknessPartInherited();
    v.cw = block->boundary()->w();
    v.ch = block->boundary()->h();
    v.chained = c->chainedOn();
    return v;
}

double TextCanvasBoundary::x() const
{
    return cellValues().t / 2.0;
}

double TextCanvasBoundary::y() const
{
    return cellValues().t / 2.0;
}

double TextCanvasBoundary::x2() const
{
    const CellValues v = cellValues();
    // The max keeps a line thicker than the frame from reversing the edges: width 3 and thickness
    // 4 give x = 2 and x2 = max(2, 1) = 2, which agrees with w() = 0.
    return std::max(x(), v.cw - v.t / 2.0);
}

double TextCanvasBoundary::y2() const
{
    const CellValues v = cellValues();
    if (!v.chained)
        return unbounded;
    return std::max(y(), v.ch - v.t / 2.0);
}

double TextCanvasBoundary::w() const
{
    const CellValues v = cellValues();
    return std::max(0.0, v.cw - v.t);
}

double TextCanvasBoundary::h() const
{
    const CellValues v = cellValues();
    // At 1e101 neighbouring doubles lie so far apart that subtracting an ordinary line thickness
    // changes nothing, so h() then equals unbounded.
    return v.chained ? std::max(0.0, v.ch - v.t) : unbounded - v.t;
}

std::shared_ptr<RectDouble> TextCanvasBoundary::rect() const
{
    // A cell 100 wide with line thickness 4 and no next cell gives (2, 2, 98, 1e101); chained on
    // and 50 high, its bottom edge is 48.
    return RectDouble::make(x(), y(), x2(), y2());
}

} // namespace varnel
