/*
 * Moves parts by their frame handles or points and wraps each change in a composite command. The
 * constructors collect the inner operations before anything moves, and midExec completes them
 * afterwards, so building a command after the move would lose the old state. An arrangement mode
 * computes one target point from two selections and moves one handle there.
 */
#include "ops/ArrangeOperations.h"

#include "ops/LeafOperations.h"
#include "ops/PartOperations.h"
#include "ops/ToolInterfaces.h"

namespace varnel {

namespace {

// The marquee as its owner holds it: every marquee is a component held by shared_ptr.
std::shared_ptr<MultiPartSelectionI> heldMarquee(const PartSelectionI* selection)
{
    auto* marquee = selection ? selection->marquee() : nullptr;
    return heldAs<MultiPartSelectionI>(dynamic_cast<CoreComponent*>(marquee));
}

void repaintInto(MultiPartSelectionI* marquee, AbsAppBookPanel* panel)
{
    if (marquee)
        marquee->repaint(panel);
}

} // namespace

// --- the typed point move ---

PointAbsoluteMoveFormOperation::PointAbsoluteMoveFormOperation(std::shared_ptr<PointSelectionI> handle, bool reflow)
    : CompositeOperationNew(handle)
    , selection_(handle ? handle->partSelection() : nullptr)
    , marquee_(heldMarquee(selection_.get()))
{
    // The marquee was initialised from selection_, which works because selection_ is declared
    // before it in the class.
    const auto part = selection_ ? selection_->selectedPart() : nullptr;
    inner().add(std::make_shared<MovePartOperation>(handle, part));
    if (reflow)
        inner().add(std::make_shared<ShiftOperation>(selection_, part));
    inner().add(std::make_shared<CacheOperation>(selection_, part));
    // Undo also runs the list from its front, because the reflow and the cache refresh need the
    // part already restored.
    inner().forwardUndo(true);
}

void PointAbsoluteMoveFormOperation::repaintFX_PRE()
{
    repaintInto(marquee_.get(), bookPanel());
}

void PointAbsoluteMoveFormOperation::repaintFX_POST()
{
    repaintInto(marquee_.get(), bookPanel());
}

// --- the arrangement modes ---

double MarqueeHandleExec::Frame::x(FrameHandle which) const
{
    return selection_.frameHandle(which)->xForm();
}

double MarqueeHandleExec::Frame::y(FrameHandle which) const
{
    return selection_.frameHandle(which)->yForm();
}

void MarqueeHandleExec::exec(PartSelectionI& selection, const PartSelectionI& reference) const
{
    PointSelectionI* handle = selection.frameHandle(moved());
    if (!handle)
        return;
    // The modes read only these handles; a selection without a frame has none of them.
    for (FrameHandle h : {FrameHandle::TC, FrameHandle::ML, FrameHandle::MC, FrameHandle::MR, FrameHandle::BC})
        if (!selection.frameHandle(h) || !reference.frameHandle(h))
            return;
    // Frame dereferences its handles without a test, so the checks above must stay ahead of this
    // call. For equal width, an own left edge at 10 and a reference from 50 to 90 give a target x
    // of 10 + 40 = 50.
    const Point p = target(Frame(selection), Frame(reference));
    handle->moveToFormMID(p.x, p.y, false);
}

// --- arrangement ---

AlignAndStackCompositeOperation::AlignAndStackCompositeOperation(std::shared_ptr<MultiPartSelectionI> marquee,
                                                                 std::shared_ptr<const MarqueeExec> mode,
                                                                 bool includePrimary)
    : CompositeOperationNew(marquee)
    , marquee_(std::move(marquee))
    , mode_(std::move(mode))
    , reference_(marquee_ ? marquee_->primary() : nullptr)
    , includePrimary_(includePrimary)
{
    // The reference and this test use the member, since the parameter has already been moved from.
    if (!marquee_)
        return;
    for (const auto& sel : marquee_->selections()) {
        if (sel == reference_ && !includePrimary_)
            continue;
        // Filled in step with the inner operations, so midExec changes only parts whose earlier
        // state was captured.
        treated_.append(sel);
        inner().add(partMoveOperation(sel, true));
    }
}

void AlignAndStackCompositeOperation::midExec()
{
    // Without a mode or a primary selection nothing is moved, yet the base step still runs. When
    // the primary is treated too, a mode that reads the reference would see its new position for
    // the selections after it.
    if (mode_ && reference_)
        for (const auto& sel : treated_)
            mode_->exec(*sel, *reference_);
    // Must follow the loop, or the after-snapshots would hold the parts as they were before the
    // arrangement.
    CompositeOperationNew::midExec();
}

void AlignAndStackCompositeOperation::repaintFX_PRE()
{
    repaintInto(marquee_.get(), bookPanel());
}

void AlignAndStackCompositeOperation::repaintFX_POST()
{
    repaintInto(marquee_.get(), bookPanel());
}

} // namespace varnel
