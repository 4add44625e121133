#pragma once

#include "ops/Operation.h"

#include <memory>

namespace varnel {

class DocElement;
class MarqueeI;
class TextStepTargetI;

// The small steps composites are built from. Each acts alike on exec, undo and redo (but the
// marquee step, whose undo makes the marquee current again), keeps the empty repaint hooks and
// counts as a document change. A step holds its target: the element lives as long as the step.

// The three steps that call one hook of their target, alike on exec, undo and redo.
class AbsTargetStep : public AbsTipOperation {
public:
    // Public, so that the steps that inherit it can be made with make_shared.
    AbsTargetStep(std::shared_ptr<TooltipI> tip, std::shared_ptr<DocElement> target);
    // A text selection or text sub-state as the target (repaint and reflow only).
    AbsTargetStep(std::shared_ptr<TooltipI> tip, std::shared_ptr<TextStepTargetI> target);

    void midUndo() override { midExec(); }

protected:
    DocElement* target() const { return target_.get(); }
    TextStepTargetI* textTarget() const { return textTarget_.get(); }

private:
    std::shared_ptr<DocElement> target_;
    std::shared_ptr<TextStepTargetI> textTarget_;
};

// Adds the target's display area to its book panel's pending area.
class RepaintOperation final : public AbsTargetStep {
public:
    using AbsTargetStep::AbsTargetStep;
    void midExec() override;
    QString shortName() const override { return QStringLiteral("RepaintOperation"); }
};

// Refreshes the cached layout data of the target and its children.
class CacheOperation final : public AbsTargetStep {
public:
    using AbsTargetStep::AbsTargetStep;
    void midExec() override;
    QString shortName() const override { return QStringLiteral("CacheOperation"); }
};

// Reflows the target's text, keeping the tip in step when the tip is a text selection.
class ShiftOperation final : public AbsTargetStep {
public:
    using AbsTargetStep::AbsTargetStep;
    void midExec() override;
    QString shortName() const override { return QStringLiteral("ShiftOperation"); }
};

// The last step of deleting the parts of a multi-part selection: once no part selection is
// left, the tool leaves the marquee; undo makes the marquee current again (nothing when it
// still is).
class PopMarqueeIfNecessaryOperation final : public AbsTipOperation {
public:
    explicit PopMarqueeIfNecessaryOperation(std::shared_ptr<MarqueeI> marquee);

    void midExec() override;
    void midUndo() override;
    QString shortName() const override { return QStringLiteral("PopMarqueeIfNecessaryOperation"); }

private:
    std::shared_ptr<MarqueeI> marquee_;
};

} // namespace varnel
