/*
 * Keeps the commands in one list with two indices: top_ is the last command in effect and topMost_
 * the last one that can be redone. Recording cuts the list back to top_ before appending, undo and
 * redo only move top_, and a save resets both indices to -1 with an empty list.
 */
#include "ops/OperationsManager.h"

#include "ops/Operation.h"
#include "ui/AbsAppMainWindow.h"

namespace varnel {

void OperationsManager::exec(std::shared_ptr<Operation> op)
{
    if (!op)
        return;
    // The list takes a copy of the pointer, so op is still valid for the call to exec.
    pushPrivate(op);
    op->exec();
}

void OperationsManager::push(std::shared_ptr<Operation> op, AbsAppMainWindow* win)
{
    if (!op)
        return;
    pushPrivate(std::move(op));
    if (win)
        win->updateUI();
}

void OperationsManager::pushPrivate(std::shared_ptr<Operation> op)
{
    if (!op)
        return;
    // With top_ 1 and topMost_ 4, commands 4, 3 and 2 are dropped, the new one lands at 2 and both
    // indices become 2.
    topAll();
    operations_.append(std::move(op));
    ++top_;
    topMost_ = top_;
}

// One at a time from the end, so each dropped command (and what it held) goes before the one
// below it, as they were undone.
void OperationsManager::topAll()
{
    while (topMost_ > top_) {
        operations_.removeLast();
        --topMost_;
    }
}

std::shared_ptr<Operation> OperationsManager::top() const
{
    return top_ >= 0 ? operations_[top_] : nullptr;
}

// The command is held locally while it runs.
void OperationsManager::undo()
{
    if (top_ < 0)
        return;
    const std::shared_ptr<Operation> op = operations_[top_];
    // The index drops only after the undo has run, so top() still returns this command meanwhile;
    // redo raises it beforehand, with the same effect.
    op->undo();
    --top_;
}

void OperationsManager::redo()
{
    if (top_ >= topMost_)
        return;
    ++top_;
    const std::shared_ptr<Operation> op = operations_[top_];
    op->redo();
}

bool OperationsManager::isModified() const
{
    // Undone commands lie above top_ and do not count, so undoing every document change makes the
    // package unmodified again.
    for (int32_t i = 0; i <= top_; ++i) {
        if (operations_[i]->modifiesDocument())
            return true;
    }
    return false;
}

void OperationsManager::markSaved()
{
    operations_.clear();
    top_ = -1;
    topMost_ = -1;
}

void OperationsManager::printMid(TabbedStream& stream) const
{
    stream.write("OperationManager ");
    stream.write("Top = ");
    stream.write(static_cast<double>(top_));
    stream.write("  TopMost = ");
    stream.write(static_cast<double>(topMost_));
    stream.write("  SaveIndex = ");
}

void OperationsManager::printChildren(TabbedStream& stream) const
{
    stream.writeCR(QString(74, QLatin1Char('-')));
    for (qsizetype i = 0; i < operations_.size(); ++i) {
        if (i == top_)
            stream.write("**");
        operations_[i]->print(stream);
    }
}

} // namespace varnel
