#pragma once

#include "ops/CompositeOperation.h"

#include <memory>

namespace varnel {

class MultiPartSelectionI;
class PartSelectionI;
class PointSelectionI;

// The move of one handle of a part (a frame handle or a path point) to typed page coordinates
// or by a typed offset, as one step. Its builder, the handle, builds it (the before-snapshot),
// calls repaintFX_PRE, moves itself, runs midExec (the after-snapshot, the reflow when asked,
// the layout refresh) and records it with OperationsManager.push. Undo puts the part back
// before it reflows and refreshes it.
class PointAbsoluteMoveFormOperation final : public CompositeOperationNew {
public:
    PointAbsoluteMoveFormOperation(std::shared_ptr<PointSelectionI> handle, bool reflow);

    // The marquee that holds the handle's part selection repaints itself into the panel.
    void repaintFX_PRE() override;
    void repaintFX_POST() override;
    QString shortName() const override { return QStringLiteral("PointAbsoluteMoveFormOperation"); }

private:
    void repaintMarquee() const;

    // Held, so that undo still repaints through them after the tool has let them go.
    std::shared_ptr<PartSelectionI> selection_;
    std::shared_ptr<MultiPartSelectionI> marquee_;
};

} // namespace varnel
