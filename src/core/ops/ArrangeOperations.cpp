#include "ops/ArrangeOperations.h"

#include "doc/Part.h"
#include "ops/LeafOperations.h"
#include "ops/PartOperations.h"
#include "ops/ToolInterfaces.h"

namespace varnel {

namespace {

// The marquee as its owner holds it: every marquee is a component held by shared_ptr.
std::shared_ptr<MultiPartSelectionI> heldMarquee(const PartSelectionI* selection)
{
    auto* marquee = selection ? selection->marquee() : nullptr;
    auto* component = dynamic_cast<CoreComponent*>(marquee);
    return component ? std::dynamic_pointer_cast<MultiPartSelectionI>(component->weak_from_this().lock()) : nullptr;
}

} // namespace

// --- the typed point move ---

PointAbsoluteMoveFormOperation::PointAbsoluteMoveFormOperation(std::shared_ptr<PointSelectionI> handle, bool reflow)
    : CompositeOperationNew(handle)
    , selection_(handle ? handle->partSelection() : nullptr)
    , marquee_(heldMarquee(selection_.get()))
{
    const auto part = selection_ ? selection_->selectedPart() : nullptr;
    inner().add(std::make_shared<MovePartOperation>(handle, part));
    if (reflow)
        inner().add(std::make_shared<ShiftOperation>(selection_, part));
    inner().add(std::make_shared<CacheOperation>(selection_, part));
    inner().forwardUndo(true);
}

void PointAbsoluteMoveFormOperation::repaintMarquee() const
{
    if (marquee_)
        marquee_->repaint(bookPanel());
}

void PointAbsoluteMoveFormOperation::repaintFX_PRE()
{
    repaintMarquee();
}

void PointAbsoluteMoveFormOperation::repaintFX_POST()
{
    repaintMarquee();
}

} // namespace varnel
