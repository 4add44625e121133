#pragma once

#include "ops/Operation.h"

#include <QList>

#include <memory>

namespace varnel {

class DocElement;

// Several commands run as one step; its children are never recorded on their own. The builder
// adds the children (each add raises count by one), sets the undo order and, for the move of one
// part, the selections the composite repaints itself. Once run, the list does not change.
//
// Exec and undo run only the children's mid hooks, so the composite paints and refreshes once;
// redo runs each child's whole redo sequence with the panel's paints held, then the composite's
// own steps, whose paint shows every area the children marked. Without
// selections the composite marks nothing itself: its repaint children do.
class CompositeOperation final : public AbsTipOperation {
public:
    explicit CompositeOperation(std::shared_ptr<TooltipI> tip);

    // Appends the child and raises count by one; a null child is ignored.
    void add(std::shared_ptr<Operation> child);
    const QList<std::shared_ptr<Operation>>& children() const { return children_; }
    int32_t count() const { return count_; }
    // Undo runs the children first to last when set, last to first (the default) when not.
    bool forwardUndo() const { return forwardUndo_; }
    void forwardUndo(bool forward) { forwardUndo_ = forward; }
    // Selections repainted into the book panel, in this order, by repaintFX_PRE and by
    // repaintFX_POST; each may be none.
    void preSelections(std::shared_ptr<DocElement> first, std::shared_ptr<DocElement> second);
    void postSelections(std::shared_ptr<DocElement> first, std::shared_ptr<DocElement> second);

    void midExec() override;
    void midRedo() override;
    void midUndo() override;
    void repaintFX_PRE() override;
    void repaintFX_POST() override;

    // Two levels deeper, the children that run.
    void printChildren(TabbedStream& stream) const override;
    // "CompositeOperation F" with forward undo, "CompositeOperation R" without.
    QString shortName() const override;

private:
    void repaintInto(const std::shared_ptr<DocElement>& first, const std::shared_ptr<DocElement>& second) const;

    QList<std::shared_ptr<Operation>> children_;
    std::shared_ptr<DocElement> preSelection1_;
    std::shared_ptr<DocElement> preSelection2_;
    std::shared_ptr<DocElement> postSelection1_;
    std::shared_ptr<DocElement> postSelection2_;
    int32_t count_ = 0;
    bool forwardUndo_ = false;
};

// A command built around one inner composite (moves of several parts, arrangement, grouping,
// style changes): each mid hook is a whole run of its own, the subclass's repaint hooks around
// the inner composite, then a paint and a refresh. Run through exec, undo or redo it therefore
// repaints, paints and refreshes twice; nested in a composite, it still paints once. The inner
// composite has no tip and is built right after this command, so its id and serial follow
// this command's; the subclass adds the steps to it.
class CompositeOperationNew : public AbsTipOperation {
public:
    void midExec() override;
    void midRedo() override;
    void midUndo() override;

    CompositeOperation& inner() { return *inner_; }
    const CompositeOperation& inner() const { return *inner_; }

protected:
    explicit CompositeOperationNew(std::shared_ptr<TooltipI> tip);

private:
    std::shared_ptr<CompositeOperation> inner_ = std::make_shared<CompositeOperation>(nullptr);
};

} // namespace varnel
