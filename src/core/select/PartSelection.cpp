/*
 * Picks the kind of selection that fits a part and supplies what the kinds share: handles, hit
 * search, repainting, moving to another page and copying. A selection with a part owns its handles
 * through handles_, while handleOrder_ lists the same handles as plain pointers in the order they
 * were added; add() fills both, so they stay in step. Searching and painting follow that order.
 * When the part's middle comes to lie over another page, repage moves the part there without
 * changing where it is shown.
 */
#include "select/PartSelection.h"

#include "base/TabbedStream.h"
#include "doc/Cell.h"
#include "doc/CheckBox.h"
#include "doc/CoreComposite.h"
#include "doc/CoreImage.h"
#include "doc/CorePage.h"
#include "doc/Group.h"
#include "doc/Path.h"
#include "doc/Search.h"
#include "doc/TwoPoint.h"
#include "draw/AbsClipboard.h"
#include "geom/RectDouble.h"
#include "ops/CompositeOperation.h"
#include "ops/PartOperations.h"
#include "ops/ViewAccess.h"
#include "select/Marquee.h"
#include "select/PageOffset.h"
#include "select/PartSelectionKinds.h"
#include "select/PointSelection.h"
#include "tools/Tool.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"
#include "view/PageFrame.h"

#include <algorithm>

namespace varnel {

// --- AbsPartSelection ---

std::shared_ptr<PartSelection> AbsPartSelection::selectionFor(const std::shared_ptr<Part>& part)
{
    if (!part)
        return nullptr;
    // Families first; the exact kinds are final classes, so their casts are exact-class tests.
    if (dynamic_cast<const AbsGroup*>(part.get()))
        return GroupSelection::make(part);
    if (dynamic_cast<const Cell*>(part.get()))
        return CellSelection::make(part);
    if (dynamic_cast<const CheckBox*>(part.get()))
        return CheckBoxSelection::make(part);
    if (dynamic_cast<const CoreImage*>(part.get()))
        return ImageSelection::make(part);
    if (dynamic_cast<const Path*>(part.get()))
        return PathSelection::make(part);
    if (dynamic_cast<const TwoPoint*>(part.get()))
        return TwoPointSelection::make(part);
    // A part of any other kind has no selection, so callers must expect null here as well as for a
    // null part.
    return nullptr;
}

// Climbs the parent states as long as they are part selections. It answers the first parent that
// is not one, or the topmost selection itself when it has no parent.
Tooltip* AbsPartSelection::rootSel()
{
    Tooltip* up = parentTip();
    if (!up)
        return this;
    if (auto* sel = dynamic_cast<AbsPartSelection*>(up))
        return sel->rootSel();
    return up;
}

bool canDeleteCellsWith(const QList<Part*>& parts)
{
    // A group goes with all its members, so a cell inside one (at any depth) is held to its
    // chain as a cell selected directly is; otherwise the chain would be left naming a cell
    // that is gone. The list grows by the members of each group it reaches: no recursion, as
    // groups nest hundreds deep.
    QList<const Part*> list(parts.begin(), parts.end());
    // Goes by index and reads the size again each round, because append may move the list's
    // storage and would invalidate an iterator. Starting from G and A, where G holds H and H holds
    // cell C, the list grows to G, A, H, C.
    for (qsizetype i = 0; i < list.size(); ++i) {
        const auto* group = dynamic_cast<const AbsGroup*>(list.at(i));
        if (const auto members = group ? group->groupElements() : nullptr)
            for (const auto& element : members->iterator())
                if (const auto* member = dynamic_cast<const Part*>(element.get()))
                    list.append(member);
    }
    // A second pass, since canDeleteWith needs the complete list: the rest of a cell's chain may
    // sit in a group that is opened later. An empty list passes.
    for (const Part* p : list)
        if (const auto* cell = dynamic_cast<const Cell*>(p); cell && !cell->canDeleteWith(list))
            return false;
    return true;
}

// --- PartSelection ---

PartSelection::PartSelection(std::shared_ptr<Part> part)
    : part_(std::move(part))
{
    // Without a part there is no handle container, and add() then ignores what it is given.
    if (part_) {
        handles_ = std::make_shared<ManyComposite>();
        handles_->owner(this);
    }
}

PartSelection::~PartSelection() = default;

void PartSelection::add(std::shared_ptr<PointSelection> handle)
{
    if (!handle || !handles_)
        return;
    // The plain pointer and the parent link are taken first, because the move into handles_ below
    // leaves the local pointer empty.
    handleOrder_.push_back(handle.get());
    handle->parent(this);
    handles_->add(std::move(handle));
}

void PartSelection::addPoints()
{
    // Row by row from the top left: index 0 is the top left, 4 the middle and 8 the bottom right.
    // frameHandle turns its argument straight into an index into frame_, so this order and the
    // values of FrameHandle must agree.
    std::shared_ptr<SelFramePoint> nine[] = { std::make_shared<SelFrameTopLeft>(),
        std::make_shared<SelFrameTopCenter>(), std::make_shared<SelFrameTopRight>(),
        std::make_shared<SelFrameMidLeft>(), std::make_shared<SelFrameMidCenter>(),
        std::make_shared<SelFrameMidRight>(), std::make_shared<SelFrameBottomLeft>(),
        std::make_shared<SelFrameBottomCenter>(), std::make_shared<SelFrameBottomRight>() };
    for (int i = 0; i < 9; ++i) {
        frame_[i] = nine[i].get();
        add(nine[i]);
    }
}

std::shared_ptr<CompositeOperation> PartSelection::moveOperation(bool shift)
{
    const auto self = std::dynamic_pointer_cast<PartSelection>(sharedTip());
    // The operation needs a shared owner of this selection; without one there is no move.
    return self ? partMoveOperation(self, shift) : nullptr;
}

void PartSelection::searchPoint(double x, double y, SearchResults& results) const
{
    // Does not stop at the first hit: overlapping handles are all reported, in the order they were
    // added. A handle without a square is passed over.
    for (PointSelection* handle : handleOrder_) {
        const auto square = handle->rect();
        if (square && square->contains(x, y))
            results.add(handle->sharedTip());
    }
}

std::shared_ptr<RectDouble> PartSelection::rectRepaint() const
{
    const auto r1 = topLeft() ? topLeft()->rectRepaint() : nullptr;
    const auto r2 = bottomRight() ? bottomRight()->rectRepaint() : nullptr;
    if (!r1 || !r2)
        return nullptr;
    // Spans both corner rectangles. With a top left of (0, 0) to (6, 6) and a bottom right of (94,
    // 44) to (100, 50) it gives (0, 0) to (100, 50). Taking the minimum and maximum keeps it right
    // when the corners have changed sides.
    return RectDouble::make(std::min(r1->x(), r2->x()), std::min(r1->y(), r2->y()),
        std::max(r1->x2(), r2->x2()), std::max(r1->y2(), r2->y2()));
}

void PartSelection::repage(CorePage* page, Part& part)
{
    CorePage* from = part.page();
    // Nothing to do when the target is missing or is the part's present page, or when the part
    // lies on no page.
    if (!page || page == from || !from)
        return;
    const auto* oldFrame = dynamic_cast<const PageFrame*>(from->parent());
    const auto* newFrame = dynamic_cast<const PageFrame*>(page->parent());
    const auto offset = pageOffset(part);
    if (!oldFrame || !newFrame || !offset)
        return;
    // A member of a radio group lies in the group's coordinates: its offset is read before it
    // leaves the group, so it lands where it was shown.
    const double dx = oldFrame->boundary()->x() - newFrame->boundary()->x() + offset->dx;
    // The shift cancels the distance between the two frames. With the old frame at y 100, the new
    // one at 700 and a part at 620 with no group offset, dy is -600: the part moves to 20 and is
    // still shown at 720.
    const double dy = oldFrame->boundary()->y() - newFrame->boundary()->y() + offset->dy;
    // Held across the removal: the old page may be the part's last owner.
    const auto keep = heldAs<Part>(&part);
    if (!keep)
        return;
    part.boundary()->moveBy(dx, dy);
    // The part leaves its old parent before the new page takes it, so it is never a child of both.
    part.deleteSelf();
    page->add(keep);
}

void PartSelection::repage()
{
    if (!part_)
        return;
    const auto r = part_->rectMidderForm();
    const AbsBookView* view = ViewAccess::viewOf(tool());
    if (!r || !view)
        return;
    // The middle of the part decides: one reaching from x 90 to 130 goes to the page found at 110.
    // If findPage finds none, the other repage does nothing.
    repage(view->findPage((r->x() + r->x2()) / 2.0, (r->y() + r->y2()) / 2.0), *part_);
}

void PartSelection::paintChildren(AbsGraphicContext& gc, const RectDouble& damaged)
{
    isConsistent();
    // Handles added later are painted later and so lie over earlier ones where they overlap.
    for (PointSelection* handle : handleOrder_)
        handle->paint(gc, damaged);
}

std::shared_ptr<MarqueeSelectionI> PartSelection::marqueeForTransfer(Tool& tool)
{
    // The carrier is a marquee made on the given tool, which need not be this selection's own. It
    // holds this selection as a member, so a single part can be transferred in the same form as
    // several.
    auto carrier = Marquee::make(&tool);
    carrier->addSelNoRepaintForTransfer(std::dynamic_pointer_cast<PartSelection>(sharedTip()));
    return carrier;
}

MultiPartSelectionI* PartSelection::marquee() const
{
    // Null unless the parent is a marquee, so a selection that stands alone answers none.
    return dynamic_cast<MultiPartSelectionI*>(parent());
}

MarqueeSelectionI* PartSelection::marqueeSel() const
{
    return dynamic_cast<MarqueeSelectionI*>(parent());
}

std::shared_ptr<DocElement> PartSelection::selectionElement()
{
    return sharedTip();
}

PointSelectionI* PartSelection::frameHandle(FrameHandle which) const
{
    const auto i = static_cast<int>(which);
    // A value outside 0 to 8 answers null instead of reading past the array.
    return i >= 0 && i < 9 ? frame_[i] : nullptr;
}

void PartSelection::printChildren(TabbedStream& stream) const
{
    stream.level += 2;
    if (part_)
        part_->printLineCR(stream);
    stream.level -= 2;
}

void PartSelection::postSerialize()
{
    Selection::postSerialize();
    if (part_)
        part_->postSerialize();
    for (PointSelection* handle : handleOrder_) {
        // The link back to this selection is set again before the handle's own postSerialize runs,
        // so the handle can already reach its parent there.
        handle->parent(this);
        handle->postSerialize();
    }
}

void PartSelection::repaint(AbsAppBookPanel* panel)
{
    // Asks the same two corners that rectRepaint spans, then the part; a missing corner or part is
    // skipped.
    if (topLeft())
        topLeft()->repaint(panel);
    if (bottomRight())
        bottomRight()->repaint(panel);
    if (part_)
        part_->repaint(panel);
}

void PartSelection::repaint()
{
    if (topLeft())
        topLeft()->repaint();
    if (bottomRight())
        bottomRight()->repaint();
    if (part_)
        part_->repaint();
}

double PartSelection::lineThicknessPartInherited() const
{
    return part_ ? part_->lineThicknessPartInherited() : noLineThickness;
}

void PartSelection::copyAction()
{
    AbsClipboard* board = clipboard();
    if (!board || !part_)
        return;
    PartTransfer transfer;
    transfer.parts.push_back(part_);
    // The list holds just this part, so its index 0 is also the primary.
    transfer.primary = 0;
    board->putPartData(transfer);
}

} // namespace varnel
