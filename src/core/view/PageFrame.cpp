/*
 * Places one page in its slot of a book view and paints the page's ground and its shadow. No
 * position is stored: each edge is worked out on request from the view, found as the frame's
 * parent, and the page, found as its child, so a frame lacking either answers 0 on all four edges.
 * The gap from the book style feeds both the placement and the shadow's width.
 */
#include "view/PageFrame.h"

#include "doc/CoreBook.h"
#include "doc/CorePage.h"
#include "draw/AbsGraphicContext.h"
#include "geom/FrameBoundary.h"
#include "geom/MatrixStack.h"
#include "geom/Transform.h"
#include "style/BookStyle.h"
#include "view/AbsBookView.h"

namespace varnel {

namespace {

double gapOf(const CorePage* page)
{
    const CoreBook* b = page ? page->book() : nullptr;
    return b && b->bookStyle() ? b->bookStyle()->pageGap() : 0.0;
}

const VnlColor& shadowGrey()
{
    static const VnlColor grey(160, 160, 160, 255);
    return grey;
}

} // namespace

// --- the line rectangle ---

CorePage* PageFrameBoundary::page() const
{
    const auto* frame = dynamic_cast<const PageFrame*>(owner());
    return frame ? frame->page() : nullptr;
}

CoreBook* PageFrameBoundary::book() const
{
    const CorePage* p = page();
    return p ? p->book() : nullptr;
}

const AbsBookView* PageFrameBoundary::view() const
{
    const Node* frame = owner();
    return frame ? dynamic_cast<const AbsBookView*>(frame->parent()) : nullptr;
}

double PageFrameBoundary::placed(double (AbsBookView::*edge)(const CorePage&) const) const
{
    const AbsBookView* v = view();
    const CorePage* p = page();
    // Half the gap is added to near and far edges alike, so the rectangle is shifted, not shrunk:
    // a gap of 12 turns edges 100 and 700 into 106 and 706.
    return v && p ? (v->*edge)(*p) + gapOf(p) / 2 : 0.0;
}

double PageFrameBoundary::x() const
{
    return placed(&AbsBookView::xPage);
}

double PageFrameBoundary::x2() const
{
    return placed(&AbsBookView::x2Page);
}

double PageFrameBoundary::y() const
{
    return placed(&AbsBookView::yPage);
}

double PageFrameBoundary::y2() const
{
    return placed(&AbsBookView::y2Page);
}

// --- the frame ---

PageFrame::PageFrame()
{
    setChildren(std::make_shared<OneComposite>());
    boundary(FrameBoundary::make(this, std::make_shared<PageFrameBoundary>(this)));
}

std::shared_ptr<PageFrame> PageFrame::make(std::shared_ptr<CorePage> page)
{
    auto frame = std::make_shared<PageFrame>();
    frame->add(std::move(page));
    return frame;
}

CorePage* PageFrame::page() const
{
    return dynamic_cast<CorePage*>(children()->first().get());
}

VnlColor PageFrame::fillColor() const
{
    static const VnlColor placeholderGrey(220, 220, 220, 255);
    const CorePage* p = page();
    if (!p)
        return Block::fillColor();
    return p->placeholder() ? placeholderGrey : p->fillColorPage();
}

double PageFrame::opacity() const
{
    const CorePage* p = page();
    return p ? p->opacityPage() : 1.0;
}

double PageFrame::lineThicknessPartInherited() const
{
    return gapOf(page());
}

void PageFrame::paintSelf(AbsGraphicContext& gc, const RectDouble& damaged)
{
    gc.fillRectDisp(*boundary()->rectInnerNormDispStacked(gc.tran(), gc.stack()), fillColorAlpha());
    paintHalfBorder(gc, damaged, shadowGrey());
}

void PageFrame::paintHalfBorder(AbsGraphicContext& gc, const RectDouble&, const VnlColor&)
{
    const auto r = boundary()->rectInnerNormDispStacked(gc.tran(), gc.stack());
    const double t = gc.stack().normThicknessFormToDisp(lineThicknessPartInherited() / 4, 1.0);
    const CorePage* p = page();
    // Negated so that a thickness that is not a number also draws nothing. A quarter gap under one
    // display unit gives no shadow, nor does a placeholder.
    if (!(t >= 1) || !p || p->placeholder())
        return;
    // The colour passed in does not matter: the shadow is always this grey.
    gc.fillRectDisp(RectDouble(r->x2(), r->y() + t, r->x2() + t, r->y2() + t), shadowGrey());
    // For a rectangle from 10, 10 to 110, 210 and t 3, the right strip covers 110 to 113 by 13 to
    // 213 and this one 13 to 113 by 210 to 213. The shared corner does not show because the grey
    // is opaque.
    gc.fillRectDisp(RectDouble(r->x() + t, r->y2(), r->x2() + t, r->y2() + t), shadowGrey());
}

void PageFrame::setCloneValues(const CoreComponent& source)
{
    BlockForm::setCloneValues(source);
    const auto* other = dynamic_cast<const PageFrame*>(&source);
    const CorePage* p = other ? other->page() : nullptr;
    if (!p)
        return;
    // A new holder, then a copy of the page, so the cloned frame does not share the source's page.
    setChildren(std::make_shared<OneComposite>());
    add(cloneAs<CorePage>(*p));
}

} // namespace varnel
