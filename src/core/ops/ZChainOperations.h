#pragma once

#include "ops/CompositeOperation.h"
#include "ops/PartOperations.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace varnel {

class Cell;
class Chain;

// Moves the primary selected part to the front or the back of its page's painting order, and
// the page's numbers end 1, 2, 3 ... The base keeps the part's place before and after. Undo puts
// it back at its list position and gives every part of the page its number from before, gaps
// and repeats included: a later undo that puts a part back by number (a grouping undone) must
// find the numbers it was taken from. Redo puts it at its after position and renumbers again.
class AbsZReorderOperation : public AbsMovePartOperation {
public:
    void midRedo() override;
    void midUndo() override;
    // The tip (the primary part selection) repaints itself and its handles; the part's area is
    // the same after the change, so nothing is marked then.
    void repaintFX_PRE() override;
    void repaintFX_POST() override { }

    const std::shared_ptr<Part>& part() const { return part_; }
    int32_t indexBefore() const { return indexBefore_; }
    int32_t indexAfter() const { return indexAfter_; }

protected:
    AbsZReorderOperation(std::shared_ptr<PartSelectionI> tip, std::shared_ptr<Part> part);
    // zAfter and indexAfter from where the change left the part.
    void takeAfter();
    CorePage* page() const;

private:
    void putAt(int32_t index, int64_t z);
    static std::vector<int64_t> numbersOn(const CorePage* page);

    std::shared_ptr<PartSelectionI> selection_;
    std::shared_ptr<Part> part_;
    int64_t zBefore_, zAfter_ = -1;
    int32_t indexBefore_, indexAfter_ = -1;
    std::vector<int64_t> numbersBefore_; // of the page's parts in list order
};

class BringToFrontOperation final : public AbsZReorderOperation {
public:
    BringToFrontOperation(std::shared_ptr<PartSelectionI> tip, std::shared_ptr<Part> part)
        : AbsZReorderOperation(std::move(tip), std::move(part))
    {
    }
    void midExec() override;
    QString shortName() const override { return QStringLiteral("BringToFrontOperation"); }
};

class PushToBackOperation final : public AbsZReorderOperation {
public:
    PushToBackOperation(std::shared_ptr<PartSelectionI> tip, std::shared_ptr<Part> part)
        : AbsZReorderOperation(std::move(tip), std::move(part))
    {
    }
    void midExec() override;
    QString shortName() const override { return QStringLiteral("PushToBackOperation"); }
};

// Links and unlinks two text cells; the cells move the text between their canvases, and the
// reflow steps of the composites around these commands redistribute it. Both cells are held for
// the command's whole life; the link record is kept beside them.
class ChainOperation : public PartOperation {
public:
    const std::shared_ptr<Cell>& upperCell() const { return upperCell_; }
    const std::shared_ptr<Cell>& lowerCell() const { return lowerCell_; }
    const std::shared_ptr<Chain>& chain() const { return chain_; }

protected:
    ChainOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<Cell> upper, std::shared_ptr<Cell> lower,
                   std::shared_ptr<Chain> chain);
    void link();
    void unlink();

private:
    std::shared_ptr<Cell> upperCell_;
    std::shared_ptr<Cell> lowerCell_;
    std::shared_ptr<Chain> chain_;
};

class AddChainOperation final : public ChainOperation {
public:
    AddChainOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<Cell> upper, std::shared_ptr<Cell> lower);
    void midExec() override { link(); }
    void midUndo() override { unlink(); }
    QString shortName() const override { return QStringLiteral("AddChainOperation"); }
};

class DeleteChainOperation final : public ChainOperation {
public:
    // The selection's cell is the upper one; the link leaving it names the lower one.
    explicit DeleteChainOperation(const std::shared_ptr<PartSelectionI>& selection);
    void midExec() override { unlink(); }
    void midUndo() override { link(); }
    QString shortName() const override { return QStringLiteral("DeleteChainOperation"); }
};

// The chain composite (tip = the marquee, forward undo): repaint of the primary selection,
// repaint of the lower cell, the link, reflow of the upper cell, reflow of the lower cell.
std::shared_ptr<CompositeOperation> addChainComposite(const std::shared_ptr<TooltipI>& marquee,
                                                      const std::shared_ptr<PartSelectionI>& primary,
                                                      const std::shared_ptr<Cell>& lower);
// The unlink composite of one chained cell's selection (forward undo): repaint of the selection,
// the unlink, reflow of the upper cell, reflow of the lower cell.
std::shared_ptr<CompositeOperation> deleteChainComposite(const std::shared_ptr<TooltipI>& marquee,
                                                         const std::shared_ptr<PartSelectionI>& selection);

} // namespace varnel
