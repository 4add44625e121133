#pragma once

#include "ops/OperationKinds.h"

#include <memory>

namespace varnel {

class Tool;
class Tooltip;

// One switch of a view's current tool state, recorded between the document edits so that undo
// and redo step through tool switches too. It never makes the package need saving.
//
// The command owns both states: undo re-enters the very object it left, with whatever that
// object holds by then, and redo the very object it entered; no copy of a selection is kept.
// Both runs go through the tool of the state left (its tool link, else its parent's).
class ChangeTipOperation final : public ViewOperation {
public:
    // newTip may be none: the run then only leaves tip.
    ChangeTipOperation(std::shared_ptr<Tooltip> tip, std::shared_ptr<Tooltip> newTip);

    const std::shared_ptr<Tooltip>& leftTip() const { return left_; }
    const std::shared_ptr<Tooltip>& newTip() const { return new_; }

    // The left state's marks are queued in the book panel.
    void repaintFX_PRE() override;
    // The entered state's marks are queued.
    void repaintFX_POST() override;
    // The tool pops, then pushes the entered state.
    void midExec() override;
    // The tool pops, pushes the left state back, and that state repaints.
    void midUndo() override;

    // Both states, three columns further in.
    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("ChangeTipOperation"); }

private:
    Tool* runningTool() const;

    std::shared_ptr<Tooltip> left_;
    std::shared_ptr<Tooltip> new_;
};

} // namespace varnel
