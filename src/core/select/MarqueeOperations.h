#pragma once

#include "ops/GroupOperations.h"

#include <cstdint>
#include <memory>

namespace varnel {

class TooltipI;

// Moves the primary role to the neighbouring member, wrapping at both ends: +1 the next, -1 the
// previous. Undo moves it back by the opposite step.
class CyclePartOperation final : public MarqueeOperation {
public:
    CyclePartOperation(std::shared_ptr<MultiPartSelectionI> marquee, int32_t step);

    void midExec() override { cycle(step_); }
    void midRedo() override { cycle(step_); }
    void midUndo() override { cycle(-step_); }
    void repaintFX_PRE() override;
    QString shortName() const override { return QStringLiteral("CyclePartOperation"); }
    using MarqueeOperation::toString;
    void toString(TabbedStream& stream) const override { stream.write(shortName()); }

private:
    void cycle(int32_t d) const;

    int32_t step_;
};

// Drops the primary member from the selection. The run records the member, the primary after it
// and the state current afterwards (the tool leaves an emptied marquee); undo and redo put back
// those very objects, undo adding the member at the end of the list as the primary again.
class UnselectActivePartOperation final : public MarqueeOperation {
public:
    explicit UnselectActivePartOperation(std::shared_ptr<MultiPartSelectionI> marquee);

    void midExec() override;
    void midRedo() override;
    void midUndo() override;
    void repaintFX_PRE() override { repaintMarquee(); }
    void repaintFX_POST() override { repaintMarquee(); }
    QString shortName() const override { return QStringLiteral("UnselectActivePartOperation"); }
    using MarqueeOperation::toString;
    void toString(TabbedStream& stream) const override { stream.write(shortName()); }

    const std::shared_ptr<PartSelectionI>& removedSelection() const { return removedSelection_; }
    const std::shared_ptr<TooltipI>& resultState() const { return resultState_; }

private:
    void repaintMarquee() const;

    std::shared_ptr<PartSelectionI> removedSelection_, newPrimary_;
    std::shared_ptr<TooltipI> resultState_;
};

} // namespace varnel
