/*
 * Puts parts on pages, takes them off, moves them and pastes them, each change with its undo. The
 * commands share ownership of the parts and parents they touch, so a part that is off its page
 * stays alive until undo adds it again. Places are restored from values recorded earlier: list
 * index and z number for one part, edges or a boundary copy for a move. Creation, deletion and
 * paste change the page in midExec, whereas the single-part move merely records there what its
 * builder has already done. The function at the end wraps that move in the repaint and layout
 * steps it needs.
 */
#include "ops/PartOperations.h"

#include "doc/CompPart.h"
#include "doc/CoreBook.h"
#include "doc/CorePage.h"
#include "doc/Part.h"
#include "geom/Boundary.h"
#include "geom/FrameBoundary.h"
#include "geom/RectDouble.h"
#include "ops/LeafOperations.h"
#include "ops/ToolInterfaces.h"
#include "ui/AbsAppBookPanel.h"

#include <algorithm>

namespace varnel {

// --- create ---

CreatePartOperation::CreatePartOperation(std::shared_ptr<TooltipI> tip, double xDisp, double yDisp)
    : PartOperation(std::move(tip))
    , x1Disp_(xDisp)
    , y1Disp_(yDisp)
    , x2Disp_(xDisp)
    , y2Disp_(yDisp)
{
}

// With part and page known from the start no rubber band is drawn, so the corners stay 0 and the
// band's repaint shrinks to the small box from -1 to 2 on both axes.
CreatePartOperation::CreatePartOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CorePage> page,
                                         std::shared_ptr<Part> part)
    : PartOperation(std::move(tip))
    , page_(std::move(page))
    , part_(std::move(part))
{
}

void CreatePartOperation::secondCorner(double xDisp, double yDisp)
{
    x2Disp_ = xDisp;
    y2Disp_ = yDisp;
}

void CreatePartOperation::setPart(std::shared_ptr<CorePage> page, std::shared_ptr<Part> part)
{
    page_ = std::move(page);
    part_ = std::move(part);
}

void CreatePartOperation::midExec()
{
    // Without a part and a page, as before setPart is called, running or undoing the command
    // changes nothing.
    if (page_ && part_)
        page_->add(part_);
}

void CreatePartOperation::midUndo()
{
    if (page_ && part_)
        page_->remove(part_.get());
}

void CreatePartOperation::repaintFX_PRE()
{
    // Taking the smaller and larger corner allows a drag in any direction: pressed at (50, 40) and
    // dragged to (20, 60), the repainted box runs from (19, 39) to (52, 62).
    if (AbsAppBookPanel* panel = bookPanel())
        panel->repaint(RectDouble(std::min(x1Disp_, x2Disp_) - 1.0, std::min(y1Disp_, y2Disp_) - 1.0,
                                  std::max(x1Disp_, x2Disp_) + 2.0, std::max(y1Disp_, y2Disp_) + 2.0));
}

void CreatePartOperation::repaintFX_POST()
{
    repaintFX_PRE();
    if (part_)
        part_->repaint();
}

// --- delete ---

DeletePartOperation::DeletePartOperation(std::shared_ptr<PartSelectionI> selection)
    : AbsMovePartOperation(selection)
    , selection_(selection)
    , part_(selection->selectedPart())
    , page_(part_ ? heldAs<CorePage>(part_->page()) : nullptr)
    , zOrder_(part_ ? part_->zOrder() : -1)
{
}

void DeletePartOperation::midExec()
{
    if (!part_ || !page_)
        return;
    // The position has to be read before the removal, since afterwards the part is no longer in
    // the list and undo would have no place to return it to.
    index_ = page_->children()->indexOf(part_.get());
    page_->remove(part_.get());
    if (MultiPartSelectionI* m = selection_->marquee())
        m->removeSel(*selection_);
}

void DeletePartOperation::midUndo()
{
    if (!part_ || !page_)
        return;
    // The old number goes back before the part rejoins the page, so it is never listed with
    // another one. An index of -1, meaning the part was not found in the list, becomes 0.
    part_->zOrder(zOrder_);
    page_->add(std::max(index_, 0), part_);
    if (MultiPartSelectionI* m = selection_->marquee())
        m->addSel(selection_);
}

// --- move ---

MovePartOperation::MovePartOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<Part> part)
    : AbsMovePartOperation(std::move(tip))
    , part_(std::move(part))
{
    const Snapshot s = take();
    boundaryBefore_ = s.boundary;
    parentBefore_ = s.parent;
    zBefore_ = s.z;
    indexBefore_ = s.index;
}

MovePartOperation::Snapshot MovePartOperation::take() const
{
    Snapshot s;
    if (!part_)
        return s;
    // The boundary is cloned because the live one is changed in place; a shared pointer to it
    // would show the new values in the before-snapshot too.
    if (const auto& b = part_->boundary())
        s.boundary = cloneAs<Boundary>(*b);
    s.parent = heldAs<CompPart>(part_->parent());
    s.z = part_->zOrder();
    s.index = s.parent ? s.parent->children()->indexOf(part_.get()) : -1;
    return s;
}

void MovePartOperation::putBack(const Snapshot& s)
{
    if (!part_)
        return;
    if (s.boundary && part_->boundary())
        part_->boundary()->copyValuesFrom(*s.boundary);
    // This comparison must come before deleteSelf, which takes the part out of the parent being
    // compared.
    const bool sameParent = s.parent && part_->parent() == s.parent.get();
    const auto keep = part_;
    part_->deleteSelf();
    part_->zOrder(s.z);
    if (!s.parent)
        return;
    // The index fits because the part has just been taken out: from a list A, B, C, part B at
    // index 1 leaves A, C, and adding it at 1 gives A, B, C again.
    if (sameParent && s.index >= 0)
        s.parent->add(s.index, keep);
    else
        s.parent->add(keep);
}

// Nothing is moved here, because the builder has already changed the part by the time of the first
// run. That is why redo has its own method, which writes the after-snapshot back.
void MovePartOperation::midExec()
{
    const Snapshot s = take();
    boundaryAfter_ = s.boundary;
    parentAfter_ = s.parent;
    zAfter_ = s.z;
    indexAfter_ = s.index;
}

void MovePartOperation::midUndo()
{
    putBack({boundaryBefore_, parentBefore_, zBefore_, indexBefore_});
}

void MovePartOperation::midRedo()
{
    putBack({boundaryAfter_, parentAfter_, zAfter_, indexAfter_});
}

void MovePartOperation::printChildren(TabbedStream& stream) const
{
    stream.level += 4;
    stream.tab();
    stream.write("{Z=");
    stream.write(QString::number(zBefore_));
    stream.write("}");
    if (part_)
        part_->printLine(stream);
    stream.write(QString(QChar(13)));
    stream.level -= 4;
}

// --- all parts of a book's pages ---

namespace {

// The boundary keeps its whole geometry as four edges (its own, or its frame's geometry's), so
// writing them back through the edge setters puts the part back exactly.
bool storesEdges(const Boundary& b)
{
    // One frame is unwrapped at most. A frame with no inner geometry fails the last cast and gives
    // false, so its boundary is kept as a whole copy.
    const Boundary* geometry = &b;
    if (const auto* frame = dynamic_cast<const FrameBoundary*>(geometry))
        geometry = frame->inner().get();
    return dynamic_cast<const AbsRectBoundary*>(geometry) != nullptr;
}

} // namespace

MovePagePartsOperation::MovePagePartsOperation(std::shared_ptr<TooltipI> tip, const CoreBook& book, double dx,
                                               double dy)
    : AbsMovePartOperation(std::move(tip))
    , dx_(dx)
    , dy_(dy)
{
    for (const auto& page : book.pages()) {
        if (!page)
            continue;
        for (const auto& child : page->children()->iterator()) {
            auto part = std::dynamic_pointer_cast<Part>(child);
            if (!part || !part->boundary())
                continue;
            const Boundary& b = *part->boundary();
            Placed p;
            // The reference b stays valid after this move, as p.part now keeps the same part, and
            // with it the boundary, alive.
            p.part = std::move(part);
            if (storesEdges(b)) {
                p.x = b.x();
                p.y = b.y();
                p.x2 = b.x2();
                p.y2 = b.y2();
            } else {
                p.before = cloneAs<Boundary>(b);
            }
            placed_.push_back(std::move(p));
        }
    }
}

// The offset is added to wherever the parts are, so two runs need an undo between them. Undo
// writes absolute values instead of moving by the negative offset, because in doubles 0.1 + 0.2 -
// 0.2 gives 0.10000000000000003, not 0.1.
void MovePagePartsOperation::midExec()
{
    for (const Placed& p : placed_)
        if (const auto& b = p.part->boundary())
            b->moveBy(dx_, dy_);
}

void MovePagePartsOperation::midUndo()
{
    for (auto p = placed_.rbegin(); p != placed_.rend(); ++p) {
        const auto& b = p->part->boundary();
        if (!b)
            continue;
        // A stored copy marks a boundary without four edges; for such a part the recorded edges
        // are still 0 and must not be written.
        if (p->before) {
            b->copyValuesFrom(*p->before);
            continue;
        }
        // The order the copy of one rectangle boundary into another uses.
        b->x(p->x);
        b->y(p->y);
        b->x2(p->x2);
        b->y2(p->y2);
    }
}

void MovePagePartsOperation::printChildren(TabbedStream& stream) const
{
    stream.level += 4;
    for (const Placed& p : placed_) {
        stream.tab();
        stream.write("{Z=");
        // The number is read at printing time, unlike the single-part move, which prints the one
        // from its before-snapshot.
        stream.write(QString::number(p.part->zOrder()));
        stream.write("}");
        p.part->printLine(stream);
        stream.write(QString(QChar(13)));
    }
    stream.level -= 4;
}

// --- paste ---

PastePartOperation::PastePartOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CorePage> page,
                                       std::shared_ptr<MultiPartSelectionI> marquee)
    : PartOperation(std::move(tip))
    , marquee_(std::move(marquee))
    , page_(std::move(page))
    , book_(page_ ? heldAs<CoreBook>(page_->book()) : nullptr)
    , pageNumber_(page_ ? static_cast<int32_t>(page_->pageNumber()) : 0)
{
}

void PastePartOperation::repaintTip() const
{
    if (auto* element = dynamic_cast<DocElement*>(tip().get()))
        element->repaint();
}

void PastePartOperation::midExec()
{
    repaintTip();
    const auto target = book_ ? book_->pageFrameAt(pageNumber_) : nullptr;
    if (!target || !marquee_)
        return;
    // The parts join the page before its cache is refreshed, so that the refresh takes them in,
    // and before the tool makes their marquee the current selection.
    marquee_->addToPage(*target);
    target->cachePropagate();
    if (ToolI* tool = tip() ? tip()->tool() : nullptr)
        tool->replaceWith(marquee_);
    marquee_->repaint();
}

void PastePartOperation::midUndo()
{
    if (!marquee_)
        return;
    // The marquee is repainted while its parts are still on the page, and the tool goes back to
    // the old tip before they leave, so the current selection does not refer to removed parts.
    marquee_->repaint();
    if (ToolI* tool = tip() ? tip()->tool() : nullptr)
        tool->replaceWith(tip());
    marquee_->removeFromPage();
}

// --- the one-part move composite ---

std::shared_ptr<CompositeOperation> partMoveOperation(const std::shared_ptr<PartSelectionI>& selection, bool reflow)
{
    auto composite = std::make_shared<CompositeOperation>(selection);
    const auto element = selection->selectionElement();
    const auto part = selection->selectedPart();
    composite->add(std::make_shared<RepaintOperation>(selection, element));
    // Because the before-snapshot is taken in this constructor, callers must build the composite
    // first and change the part afterwards, but before the composite runs.
    composite->add(std::make_shared<MovePartOperation>(selection, part));
    if (reflow)
        composite->add(std::make_shared<ShiftOperation>(selection, part));
    composite->add(std::make_shared<CacheOperation>(selection, part));
    composite->add(std::make_shared<RepaintOperation>(selection, element));
    composite->preSelections(element, element);
    composite->postSelections(element, element);
    // In this order undo puts the part back before the cache step and the closing repaint have
    // their turn, so both meet the restored position.
    composite->forwardUndo(true);
    return composite;
}

} // namespace varnel
