/*
 * Gives every command its serial number and the fixed sequence around its change: mark areas,
 * change, mark again, paint, refresh the window. Subclasses fill in the mid hooks, while the panel
 * and window come from virtual lookups, which a tip command answers through its tip's tool.
 */
#include "ops/Operation.h"

#include "ops/ToolInterfaces.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppMainWindow.h"

namespace varnel {

std::atomic<uint32_t>& AbsOperation::serialCounter()
{
    // A function-local static is built on first use, so a command created during static
    // initialization still finds a ready counter.
    static std::atomic<uint32_t> next{0};
    return next;
}

// Runs after CoreComponent's constructor, so the id is taken before the serial. Computed in
// uint32_t: past 2^31 commands the serial wraps instead of overflowing.
AbsOperation::AbsOperation()
    : serial_(static_cast<int32_t>(serialCounter().fetch_add(1, std::memory_order_relaxed)))
{
}

int32_t AbsOperation::peekNextSerial()
{
    return static_cast<int32_t>(serialCounter().load(std::memory_order_relaxed));
}

void AbsOperation::printPre(TabbedStream& stream) const
{
    // Padding never cuts: 7 becomes two blanks and 7, while 1234 keeps its four digits.
    stream.write(QString::number(serial_).rightJustified(3, QLatin1Char(' ')));
    stream.write("  ");
}

void Operation::exec()
{
    repaintFX_PRE();
    midExec();
    repaintFX_POST();
    drawFX();
    updateUiFX();
}

void Operation::redo()
{
    repaintFX_PRE();
    midRedo();
    repaintFX_POST();
    drawFX();
    updateUiFX();
}

void Operation::undo()
{
    // The after area is marked while that state still stands; midUndo then brings back the state
    // that repaintFX_PRE marks.
    repaintFX_POST();
    midUndo();
    repaintFX_PRE();
    drawFX();
    updateUiFX();
}

void Operation::drawFX()
{
    // A panel that is holding its paint is skipped, so this step paints nothing during the hold.
    if (AbsAppBookPanel* panel = bookPanel(); panel && !panel->paintHeld())
        panel->paintCanvas_FX();
}

void Operation::updateUiFX()
{
    if (AbsAppMainWindow* w = win())
        w->updateUI();
}

AbsTipOperation::AbsTipOperation(std::shared_ptr<TooltipI> tip)
    : tip_(std::move(tip))
{
}

AbsAppBookPanel* AbsTipOperation::bookPanel() const
{
    if (!tip_)
        return nullptr;
    ToolI* tool = tip_->tool();
    return tool ? tool->bookPanel() : nullptr;
}

AbsAppMainWindow* AbsTipOperation::win() const
{
    AbsAppBookPanel* panel = bookPanel();
    return panel ? panel->win() : nullptr;
}

} // namespace varnel
