#pragma once

#include "base/VnlObj.h"

#include <QList>

#include <cstdint>
#include <memory>

namespace varnel {

class AbsAppMainWindow;
class Operation;

// The linear undo and redo list of one open package, owned by its package panel (which drops it
// before its book panels). Commands 0 to topIndex() are in effect; those after it, up to
// topMost(), were undone (the later ones first) and can be redone. Recording over undone
// commands drops them, so recording always leaves topIndex() == topMost(). There is no length
// limit; a save empties the list.
//
// Undo at topIndex() -1 and redo at topIndex() == topMost() change nothing; the Undo and Redo
// commands are disabled there anyway.
class OperationsManager final : public CoreComponent {
public:
    // Records the command, then runs its exec: it is already recorded while it runs.
    void exec(std::shared_ptr<Operation> op);
    // Records a command whose change a drag already made, without calling any of its hooks, and
    // refreshes win once (when given).
    void push(std::shared_ptr<Operation> op, AbsAppMainWindow* win);
    // Drops the undone commands, then appends op as the new last command in effect.
    void pushPrivate(std::shared_ptr<Operation> op);
    // Drops the undone commands, the last one first.
    void topAll();
    // The command at topIndex(); none when none is in effect.
    std::shared_ptr<Operation> top() const;
    void undo();
    void redo();
    // Whether a command in effect changes what the file keeps.
    bool isModified() const;
    // After a save: every command is dropped.
    void markSaved();

    int32_t topIndex() const { return top_; }
    int32_t topMost() const { return topMost_; }
    const QList<std::shared_ptr<Operation>>& operations() const { return operations_; }

    // "OperationManager Top = t  TopMost = m  SaveIndex = ", the indices with two decimals.
    void printMid(TabbedStream& stream) const override;
    // A line of 74 '-', then every command, "**" before the one at topIndex().
    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("OperationsManager"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    QList<std::shared_ptr<Operation>> operations_;
    int32_t top_ = -1;
    int32_t topMost_ = -1;
};

} // namespace varnel
