/*
 * Builds a drag of several selected parts as one composite: a repaint, one move composite per
 * part, and a closing repaint. Undo and redo first run the steps through the base class and then
 * correct the list positions, which restorePositions reads back from the move steps. This ties the
 * correction to the order of steps set up in the constructor.
 */
#include "ops/MarqueeMoveOperation.h"

#include "doc/CompPart.h"
#include "doc/DocElement.h"
#include "doc/Part.h"
#include "ops/LeafOperations.h"
#include "ops/PartOperations.h"
#include "ops/ToolInterfaces.h"

#include <algorithm>
#include <vector>

namespace varnel {

MarqueeMoveOperation::MarqueeMoveOperation(std::shared_ptr<MultiPartSelectionI> marquee, bool shiftRequired)
    : CompositeOperationNew(marquee)
    , marquee_(std::move(marquee))
    , shiftRequired_(shiftRequired)
{
    const auto area = std::dynamic_pointer_cast<DocElement>(marquee_);
    inner().add(std::make_shared<RepaintOperation>(marquee_, area));
    for (const auto& sel : marquee_->selections())
        inner().add(partMoveOperation(sel, shiftRequired_));
    inner().add(std::make_shared<RepaintOperation>(marquee_, area));
}

void MarqueeMoveOperation::restorePositions(bool before)
{
    // The shared pointers keep each part and its parent alive between deleteSelf and add, while
    // the part is in neither list.
    struct Place {
        std::shared_ptr<Part> part;
        std::shared_ptr<CompPart> parent;
        int32_t index;
    };
    std::vector<Place> places;
    const auto& steps = inner().children();
    // The first and last children are the two repaints, so only the steps between them are
    // searched for moves.
    for (int i = 1; i < inner().count() - 1; ++i) {
        const auto* composite = dynamic_cast<const CompositeOperation*>(steps[i].get());
        const auto* move = composite && composite->count() > 1
            ? dynamic_cast<const MovePartOperation*>(composite->children()[1].get())
            : nullptr;
        if (!move || !move->part())
            continue;
        const auto& parent = before ? move->parentBefore() : move->parentAfter();
        const int32_t index = before ? move->indexBefore() : move->indexAfter();
        // A move that recorded no parent or no index is left where the base class put it.
        if (parent && index >= 0)
            places.push_back({move->part(), parent, index});
    }
    // Each index is a place in a list that held all the moved parts, so they all come out first
    // and go back by rising index; exchanging them one by one would shift parts that never moved.
    for (const auto& p : places)
        p.part->deleteSelf();
    // Rising order makes each index exact: parts from places 1 and 3 of a five-part list leave
    // three, adding at 1 makes four, and 3 is then the right place. Adding at 3 first would append
    // the part, and the later insert at 1 would push it to 4.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.index < b.index; });
    // The clamp turns an index past the end of the list into an append.
    for (const auto& p : places)
        p.parent->add(std::min(p.index, p.parent->children()->count()), p.part);
}

void MarqueeMoveOperation::midUndo()
{
    // The base must run first: its steps move the parts themselves and would disturb positions
    // that were already restored.
    CompositeOperationNew::midUndo();
    restorePositions(true);
}

void MarqueeMoveOperation::midRedo()
{
    CompositeOperationNew::midRedo();
    restorePositions(false);
}

void MarqueeMoveOperation::repaintFX_PRE()
{
    marquee_->repaint(bookPanel());
}

void MarqueeMoveOperation::repaintFX_POST()
{
    marquee_->repaint(bookPanel());
}

} // namespace varnel
