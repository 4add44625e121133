/*
 * Carries out the undoable changes to a page's painting order and to the links between text cells.
 * A reorder command records the part's place and the page's numbers when it is built, records the
 * new place right after its change, and moves the part between the two on undo and redo. The chain
 * commands are mirror images built on link and unlink, and the composite builders place repaints
 * before them and reflows after them.
 */
#include "ops/ZChainOperations.h"

#include "doc/Cell.h"
#include "doc/Chain.h"
#include "doc/CorePage.h"
#include "doc/Part.h"
#include "ops/LeafOperations.h"
#include "ops/ToolInterfaces.h"

namespace varnel {

// --- z order ---

AbsZReorderOperation::AbsZReorderOperation(std::shared_ptr<PartSelectionI> tip, std::shared_ptr<Part> part)
    : AbsMovePartOperation(tip)
    , selection_(std::move(tip))
    , part_(std::move(part))
    , zBefore_(part_->zOrder())
    , indexBefore_(part_->page() ? part_->page()->children()->indexOf(part_.get()) : -1)
    , numbersBefore_(numbersOn(part_->page()))
{
}

// Children that are not parts are skipped, so an entry's position counts parts only and can differ
// from the child index. Without a page the list is empty.
std::vector<int64_t> AbsZReorderOperation::numbersOn(const CorePage* page)
{
    std::vector<int64_t> numbers;
    if (page)
        for (const auto& child : page->children()->iterator())
            if (const auto* p = dynamic_cast<const Part*>(child.get()))
                numbers.push_back(p->zOrder());
    return numbers;
}

CorePage* AbsZReorderOperation::page() const
{
    return part_->page();
}

// Must run after the page has moved the part, because redo goes to the place recorded here.
// Without a page the index stays -1, which makes putAt do nothing.
void AbsZReorderOperation::takeAfter()
{
    zAfter_ = part_->zOrder();
    CorePage* p = page();
    indexAfter_ = p ? p->children()->indexOf(part_.get()) : -1;
}

// The index counts places in the list without the part, since the part is taken out first. In a
// list of three, moving from 0 to 2 leaves two children, and adding at 2 puts the part last.
void AbsZReorderOperation::putAt(int32_t index, int64_t z)
{
    CorePage* p = page();
    if (!p || index < 0)
        return;
    const auto keep = part_;
    part_->deleteSelf();
    p->add(index, keep);
    part_->zOrder(z);
    p->zReassign();
}

void AbsZReorderOperation::midUndo()
{
    putAt(indexBefore_, zBefore_);
    CorePage* p = page();
    // putAt has just renumbered the page, so the old numbers must be written after it: 2, 5, 5
    // would stand as 1, 2, 3 here and become 2, 5, 5 again. They are matched by position alone,
    // and the equal count keeps the index inside the saved list.
    if (!p || numbersOn(p).size() != numbersBefore_.size())
        return;
    size_t i = 0;
    for (const auto& child : p->children()->iterator())
        if (auto* part = dynamic_cast<Part*>(child.get()))
            part->zOrder(numbersBefore_[i++]);
}

void AbsZReorderOperation::midRedo()
{
    putAt(indexAfter_, zAfter_);
}

void AbsZReorderOperation::repaintFX_PRE()
{
    if (selection_)
        if (const auto element = selection_->selectionElement())
            element->repaint(bookPanel());
}

void BringToFrontOperation::midExec()
{
    if (CorePage* p = page())
        p->bringToFront(*part());
    takeAfter();
}

void PushToBackOperation::midExec()
{
    if (CorePage* p = page())
        p->pushToBack(*part());
    takeAfter();
}

// --- chains ---

ChainOperation::ChainOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<Cell> upper,
                               std::shared_ptr<Cell> lower, std::shared_ptr<Chain> chain)
    : PartOperation(std::move(tip))
    , upperCell_(std::move(upper))
    , lowerCell_(std::move(lower))
    , chain_(std::move(chain))
{
}

// Linking needs both cells, while unlink below works from the upper one alone.
void ChainOperation::link()
{
    if (upperCell_ && lowerCell_)
        upperCell_->chainTo(*lowerCell_);
}

void ChainOperation::unlink()
{
    if (upperCell_)
        upperCell_->unchain();
}

// The cells are copied to the base, not moved, because Chain::make reads the same pointers in the
// same argument list, whose evaluation order is not fixed.
AddChainOperation::AddChainOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<Cell> upper,
                                     std::shared_ptr<Cell> lower)
    : ChainOperation(std::move(tip), upper, lower, Chain::make(upper.get(), lower.get()))
{
}

namespace {

std::shared_ptr<Cell> cellOf(const PartSelectionI& selection)
{
    return std::dynamic_pointer_cast<Cell>(selection.selectedPart());
}

std::shared_ptr<Cell> lowerOf(const std::shared_ptr<Cell>& upper)
{
    Cell* lower = upper && upper->chainOut() ? upper->chainOut()->lowerCell() : nullptr;
    return heldAs<Cell>(lower);
}

} // namespace

// The lower cell is found through the upper cell's outgoing link, so this must be built while the
// cells are still chained. Undo then links the cells held here.
DeleteChainOperation::DeleteChainOperation(const std::shared_ptr<PartSelectionI>& selection)
    : ChainOperation(selection, cellOf(*selection), lowerOf(cellOf(*selection)),
                     cellOf(*selection) ? cellOf(*selection)->chainOut() : nullptr)
{
}

std::shared_ptr<CompositeOperation> addChainComposite(const std::shared_ptr<TooltipI>& marquee,
                                                      const std::shared_ptr<PartSelectionI>& primary,
                                                      const std::shared_ptr<Cell>& lower)
{
    const auto upper = cellOf(*primary);
    auto composite = std::make_shared<CompositeOperation>(marquee);
    composite->add(std::make_shared<RepaintOperation>(marquee, primary->selectionElement()));
    composite->add(std::make_shared<RepaintOperation>(marquee, lower));
    composite->add(std::make_shared<AddChainOperation>(primary, upper, lower));
    composite->add(std::make_shared<ShiftOperation>(marquee, upper));
    composite->add(std::make_shared<ShiftOperation>(marquee, lower));
    // Undo also runs the steps first to last, so the reflows again come after the link has
    // changed.
    composite->forwardUndo(true);
    return composite;
}

std::shared_ptr<CompositeOperation> deleteChainComposite(const std::shared_ptr<TooltipI>& marquee,
                                                         const std::shared_ptr<PartSelectionI>& selection)
{
    // Built before the composite's steps because the reflows below take their cells from it.
    auto unlink = std::make_shared<DeleteChainOperation>(selection);
    auto composite = std::make_shared<CompositeOperation>(marquee);
    composite->add(std::make_shared<RepaintOperation>(marquee, selection->selectionElement()));
    composite->add(unlink);
    composite->add(std::make_shared<ShiftOperation>(marquee, unlink->upperCell()));
    composite->add(std::make_shared<ShiftOperation>(marquee, unlink->lowerCell()));
    composite->forwardUndo(true);
    return composite;
}

} // namespace varnel
