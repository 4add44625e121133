#pragma once

#include "ops/CompositeOperation.h"

#include <memory>

namespace varnel {

class MovePartOperation;
class MultiPartSelectionI;

// A drag of a multi-part selection: the marquee repainted, every selected part's one-part move
// composite (all before-snapshots taken at the press), the marquee repainted. Its press handler
// moves the parts live and then completes it (midExec, then OperationsManager.push) or reverts
// it (midUndo). Undo and redo also give every part its exact list position back, so a part
// that changed parent returns to its place, not only to its z-order place.
class MarqueeMoveOperation final : public CompositeOperationNew {
public:
    MarqueeMoveOperation(std::shared_ptr<MultiPartSelectionI> marquee, bool shiftRequired);

    void midRedo() override;
    void midUndo() override;
    // The marquee repaints itself and its handles into the command's panel.
    void repaintFX_PRE() override;
    void repaintFX_POST() override;
    QString shortName() const override { return QStringLiteral("MarqueeMoveOperation"); }

    bool shiftRequired() const { return shiftRequired_; }

private:
    // Every moved part back at the list position of its move step (each one-part composite's
    // step 1) in the parent it had before or after the drag.
    void restorePositions(bool before);

    std::shared_ptr<MultiPartSelectionI> marquee_;
    bool shiftRequired_;
};

} // namespace varnel
