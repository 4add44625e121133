#pragma once

#include "ops/CompositeOperation.h"
#include "ops/OperationKinds.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace varnel {

class Boundary;
class CompPart;
class CoreBook;
class CorePage;
class MultiPartSelectionI;
class Part;
class PartSelectionI;

// The commands that change which parts a page holds and where a part sits. Each holds what it
// may put back (the part, its page or parents, boundary snapshots, the selections it takes out
// of a marquee), so undo puts the very same objects back.

// A newly drawn part put onto a page. A creation tool builds it on the press with both corners
// at the press point, moves the second corner while dragging (the repaint hooks erase and redraw
// the rubber band) and sets part and page before handing it to the undo list; the group command
// and the path tool build it with part and page set and the corners left 0.
class CreatePartOperation final : public PartOperation {
public:
    CreatePartOperation(std::shared_ptr<TooltipI> tip, double xDisp, double yDisp);
    CreatePartOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CorePage> page, std::shared_ptr<Part> part);

    void secondCorner(double xDisp, double yDisp);
    void setPart(std::shared_ptr<CorePage> page, std::shared_ptr<Part> part);
    const std::shared_ptr<Part>& part() const { return part_; }
    const std::shared_ptr<CorePage>& page() const { return page_; }

    // The part joins the page in z order; redo reuses the number the first run gave it.
    void midExec() override;
    // Out of the page, parent link cleared.
    void midUndo() override;
    // The rubber band with 1 pixel of margin before and 2 after the box in both axes.
    void repaintFX_PRE() override;
    // The rubber band, then the part's own area.
    void repaintFX_POST() override;
    QString shortName() const override { return QStringLiteral("CreatePartOperation"); }

private:
    std::shared_ptr<CorePage> page_;
    std::shared_ptr<Part> part_;
    double x1Disp_ = 0, y1Disp_ = 0, x2Disp_ = 0, y2Disp_ = 0;
};

class AbsMovePartOperation : public PartOperation {
protected:
    using PartOperation::PartOperation;
};

// One selected part taken off its page; its selection leaves the marquee. Always a step of a
// composite whose tip is the marquee, which keeps the marquee alive for the undo.
class DeletePartOperation final : public AbsMovePartOperation {
public:
    explicit DeletePartOperation(std::shared_ptr<PartSelectionI> selection);

    // Takes the list position anew on each run.
    void midExec() override;
    // Number and list position back; the selection goes to the end of the marquee's list.
    void midUndo() override;
    QString shortName() const override { return QStringLiteral("DeleteElementOperation"); }
    using AbsMovePartOperation::toString;
    void toString(TabbedStream& stream) const override { stream.write(shortName()); }

private:
    std::shared_ptr<PartSelectionI> selection_;
    std::shared_ptr<Part> part_;
    std::shared_ptr<CorePage> page_;
    int64_t zOrder_;
    int32_t index_ = -1;
};

// The position, size and place in the tree of one part before and after a change its builder
// makes between construction (the before-snapshot) and the first midExec (the after-snapshot).
// The parents are held: one may be a group only this command still holds. Undo and redo write a
// snapshot into the live boundary, whose handles point into it. A part put back into the parent
// it is in goes back to its exact list position (equal numbers are normal, and an add by number
// would land it in front of its equals); into another parent it goes by z order.
class MovePartOperation final : public AbsMovePartOperation {
public:
    MovePartOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<Part> part);

    void midExec() override;
    void midRedo() override;
    void midUndo() override;

    const std::shared_ptr<Part>& part() const { return part_; }
    const std::shared_ptr<CompPart>& parentBefore() const { return parentBefore_; }
    const std::shared_ptr<CompPart>& parentAfter() const { return parentAfter_; }
    int32_t indexBefore() const { return indexBefore_; }
    int32_t indexAfter() const { return indexAfter_; }
    int64_t zBefore() const { return zBefore_; }
    int64_t zAfter() const { return zAfter_; }

    // Four steps deeper: "{Z=" zBefore "}" and the part's line.
    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("MovePartOperation"); }

private:
    struct Snapshot {
        std::shared_ptr<Boundary> boundary;
        std::shared_ptr<CompPart> parent;
        int64_t z = -1;
        int32_t index = -1;
    };
    Snapshot take() const;
    void putBack(const Snapshot& s);

    std::shared_ptr<Part> part_;
    std::shared_ptr<Boundary> boundaryBefore_, boundaryAfter_;
    std::shared_ptr<CompPart> parentBefore_, parentAfter_;
    int64_t zBefore_ = -1, zAfter_ = -1;
    int32_t indexBefore_ = -1, indexAfter_ = -1;
};

// Every part held directly by a page of a book moved by one offset, as one record for all of them
// (moving a whole book's parts one command each costs a snapshot pair and a tree round trip per
// part). The record is taken at construction: each part in page and list order with its edges
// before the move; midExec moves them all. Parent, list place and number never change, so undo
// only writes the recorded edges back, last part first, and redo moves again from there, which
// gives exactly the first run's result. A boundary that does not store its geometry as four edges
// (a path) is kept as a whole snapshot instead. Members of a group move with their group.
class MovePagePartsOperation final : public AbsMovePartOperation {
public:
    MovePagePartsOperation(std::shared_ptr<TooltipI> tip, const CoreBook& book, double dx, double dy);

    void midExec() override;
    void midUndo() override;

    int32_t partCount() const { return static_cast<int32_t>(placed_.size()); }

    // Four steps deeper, one line per part: "{Z=" its number "}" and the part's line.
    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("MovePagePartsOperation"); }

private:
    struct Placed {
        std::shared_ptr<Part> part;
        double x = 0, y = 0, x2 = 0, y2 = 0; // the edges before the move
        std::shared_ptr<Boundary> before; // the whole boundary before, where it keeps no edges
    };

    std::vector<Placed> placed_;
    double dx_, dy_;
};

// The parts of a pasted multi-part selection put onto a page, the selection made current. The
// target page is found again by its number in its book on every run.
class PastePartOperation final : public PartOperation {
public:
    // marquee: the transfer selection's marquee on the tip's tool (itself, or a new one holding
    // the one transferred part selection).
    PastePartOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CorePage> page,
                       std::shared_ptr<MultiPartSelectionI> marquee);

    void midExec() override;
    void midUndo() override;
    QString shortName() const override { return QStringLiteral("PastePartOperation"); }
    using PartOperation::toString;
    void toString(TabbedStream& stream) const override { stream.write(shortName()); }

    const std::shared_ptr<MultiPartSelectionI>& marquee() const { return marquee_; }

private:
    void repaintTip() const;

    std::shared_ptr<MultiPartSelectionI> marquee_;
    std::shared_ptr<CorePage> page_;
    std::shared_ptr<CoreBook> book_;
    int32_t pageNumber_;
};

// The one-part move composite of a part selection: repaint, the move snapshot (always at
// position 1, taking its before-snapshot now), a reflow only when asked, a layout refresh,
// repaint; the selection repainted around it; undone first to last.
std::shared_ptr<CompositeOperation> partMoveOperation(const std::shared_ptr<PartSelectionI>& selection, bool reflow);

} // namespace varnel
