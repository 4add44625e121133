#include "ops/MarqueeMoveOperation.h"

#include "doc/CompPart.h"
#include "doc/DocElement.h"
#include "doc/Part.h"
#include "ops/LeafOperations.h"
#include "ops/PartOperations.h"
#include "ops/ToolInterfaces.h"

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
    const auto& steps = inner().children();
    for (int i = 1; i < inner().count() - 1; ++i) {
        const auto* composite = dynamic_cast<const CompositeOperation*>(steps[i].get());
        const auto* move = composite && composite->count() > 1
            ? dynamic_cast<const MovePartOperation*>(composite->children()[1].get())
            : nullptr;
        if (!move || !move->part())
            continue;
        const auto& parent = before ? move->parentBefore() : move->parentAfter();
        if (parent)
            parent->children()->moveTo(before ? move->indexBefore() : move->indexAfter(), move->part().get());
    }
}

void MarqueeMoveOperation::midUndo()
{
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
