/*
 * Lets the parts of a marquee selection be handled as if they were one part. The group keeps no
 * members of its own: it holds a link to its selection object and collects the selected parts from
 * the marquee on request. Its boundary asks the group for those parts and joins their rectangles
 * in view coordinates, while adding, removing and scaling are passed on to each member. The link
 * must be set before use, which the selection's make function does; until then the group counts as
 * empty.
 */
#include "select/TransientGroup.h"

#include "doc/CoreComposite.h"
#include "doc/CorePage.h"
#include "geom/Matrix.h"
#include "geom/MatrixStack.h"
#include "geom/Point.h"
#include "geom/RectDouble.h"
#include "ops/ViewAccess.h"
#include "select/PageOffset.h"
#include "select/Search.h"
#include "tools/Tool.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

#include <algorithm>

namespace varnel {

// --- TransientGroup ---

TransientGroup::TransientGroup()
{
    // The shared empty composite stands in for children, since the parts stay in their own places
    // in the document and are only looked up.
    setChildren(ZeroComposite::instance());
    boundary(std::make_shared<TransientGroupBoundary>(this));
}

std::shared_ptr<CoreComposite> TransientGroup::groupElements() const
{
    // A new list on each call, so changing it leaves the selection alone. Without a marquee it is
    // empty, not null.
    auto list = std::make_shared<ManyComposite>();
    const auto* marquee = groupSel_ ? groupSel_->marqueeSel() : nullptr;
    if (!marquee)
        return list;
    for (const auto& sel : marquee->selections())
        if (auto part = sel ? sel->selectedPart() : nullptr)
            list->add(std::move(part));
    return list;
}

void TransientGroup::addToPage(CorePage& page)
{
    if (const auto* frame = page.parent())
        parent(frame->parent());
    for (const auto& member : members())
        member->addToPage(page);
}

void TransientGroup::removeFromPage()
{
    for (const auto& member : members())
        member->deleteSelf();
}

void TransientGroup::setBoundaryDispNoRotation(const RectDouble& rect, bool flag)
{
    const auto old = rectMidderDisp();
    if (!old)
        return;
    // All members share these factors: a width going from 100 to 150 gives 1.5. A zero width gives
    // 0, which avoids dividing by zero.
    const double sx = old->w() == 0.0 ? 0.0 : rect.w() / old->w();
    const double sy = old->h() == 0.0 ? 0.0 : rect.h() / old->h();
    const PointDouble from(old->x(), old->y());
    const PointDouble to(rect.x(), rect.y());
    for (const auto& member : members())
        member->scaleBoundryDispPreserveAspect(from, to, sx, sy, flag);
}

// --- TransientGroupBoundary ---

std::shared_ptr<CoreComposite> TransientGroupBoundary::groupElements() const
{
    const auto* group = dynamic_cast<const TransientGroup*>(owner());
    return group ? group->groupElements() : std::make_shared<ManyComposite>();
}

std::shared_ptr<RectDouble> TransientGroupBoundary::rect() const
{
    // The first placed member sets the edges. Starting from 0 would pull in the origin, so a lone
    // member from 50 to 80 would come out as 0 to 80.
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    const auto members = groupElements();
    for (const auto& node : members->iterator()) {
        auto* part = dynamic_cast<Part*>(node.get());
        CorePage* page = part ? part->page() : nullptr;
        auto* frame = page ? dynamic_cast<Block*>(page->parent()) : nullptr;
        const auto offset = frame ? pageOffset(*part) : std::nullopt;
        // A member whose page is framed in no view has no place in the view.
        if (!offset)
            continue;
        // Through the page frame and the page, after the member's offset inside its groups (a
        // radio-group member lies in the group's coordinates). The member's rotation is left out.
        MatrixStack stack;
        frame->setTransformChild(stack);
        page->setTransformChild(stack);
        // One rectangle per member: a group computes it anew for every edge asked.
        const auto b = part->boundary()->rect();
        const Matrix& m = stack.cumulative();
        // Two opposite corners are mapped; the min and max below put them in order if the mapping
        // swaps them.
        const double x1 = m.mapX(b->x() + offset->dx, b->y() + offset->dy);
        const double y1 = m.mapY(b->x() + offset->dx, b->y() + offset->dy);
        const double x2 = m.mapX(b->x2() + offset->dx, b->y2() + offset->dy);
        const double y2 = m.mapY(b->x2() + offset->dx, b->y2() + offset->dy);
        left = any ? std::min({ left, x1, x2 }) : std::min(x1, x2);
        right = any ? std::max({ right, x1, x2 }) : std::max(x1, x2);
        top = any ? std::min({ top, y1, y2 }) : std::min(y1, y2);
        bottom = any ? std::max({ bottom, y1, y2 }) : std::max(y1, y2);
        any = true;
    }
    // With no placed member this is a rectangle of zeros, not null.
    return RectDouble::make(left, top, right, bottom);
}

// --- TransientGroupSel ---

std::shared_ptr<TransientGroupSel> TransientGroupSel::make()
{
    auto group = std::make_shared<TransientGroup>();
    auto sel = PartSelection::make<TransientGroupSel>(group);
    // The selection shares ownership of the group, while the group gets only a plain pointer back.
    group->groupSel(sel.get());
    return sel;
}

TransientGroup& TransientGroupSel::group() const
{
    return static_cast<TransientGroup&>(*part());
}

CorePage* TransientGroupSel::page() const
{
    AbsBookView* view = ViewAccess::viewOf(tool());
    const auto r = part()->rectMidderDispNoRotation();
    if (!view || !r)
        return nullptr;
    // A group spread over several pages is looked up by its centre: edges at 100 and 300 ask for
    // the page at 200.
    return Search::findPageFrameDisp(*view, (r->x() + r->x2()) / 2.0, (r->y() + r->y2()) / 2.0).get();
}

int32_t TransientGroupSel::offset() const
{
    const MarqueeSelectionI* m = marqueeSel();
    return (m ? m->childOffset() : 0) + 10;
}

void TransientGroupSel::repage()
{
    if (MarqueeSelectionI* m = marqueeSel())
        m->repage();
}

} // namespace varnel
