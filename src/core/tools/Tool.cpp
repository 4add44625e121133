/*
 * Keeps one state in a slot, switches it, and steps the package's undo list on the view's behalf.
 * An unrecorded switch runs through pop and push, which call the states' hooks and change the slot
 * through setCurrent; a recorded one is handed to the operations manager as a command. The list,
 * window and clipboard are reached through the adapter's book panel on each call, and a null link
 * on the way makes the call do nothing or return null.
 */
#include "tools/Tool.h"

#include "ops/ChangeTipOperation.h"
#include "ops/OperationsManager.h"
#include "select/Tooltip.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppPackagePanel.h"
#include "view/BookAdapter.h"

#include <stdexcept>

namespace varnel {

Tool::Tool() = default;
Tool::~Tool() = default;

std::shared_ptr<Tool> Tool::make(BookAdapter* adapter, ToolStateFactory& states)
{
    // The tool exists and has its adapter before the factory runs, since newStates receives a
    // reference to it.
    auto tool = std::make_shared<Tool>();
    tool->adapter_ = adapter;
    tool->states_ = states.newStates(*tool);
    if (!tool->states_.defaultTip)
        throw std::invalid_argument("a tool needs a default state");
    for (const auto* s : { &tool->states_.defaultTip, &tool->states_.textBoxTool, &tool->states_.rectangleTool,
                           &tool->states_.lineTool, &tool->states_.ellipseTool, &tool->states_.eyeHelperTool,
                           &tool->states_.pathTool }) {
        if (*s)
            (*s)->setTool(tool.get());
    }
    tool->setCurrent(tool->states_.defaultTip);
    return tool;
}

void Tool::setCurrent(std::shared_ptr<Tooltip> state)
{
    // After the move the parameter is empty, so the root is asked of current_. For a state that is
    // its own root, both members share one object.
    current_ = std::move(state);
    Tooltip* root = current_ ? current_->rootTip() : nullptr;
    currentRoot_ = root ? root->sharedTip() : nullptr;
}

void Tool::push(std::shared_ptr<Tooltip> state)
{
    if (!state)
        return;
    // The slot is filled by copy before any hook runs, so a hook that asks the tool for its
    // current state already gets the new one.
    setCurrent(state);
    state->setTool(this);
    state->takeFocus();
    current_->activate();
    current_->repaint();
}

void Tool::pop()
{
    // The leaving state may have no other owner; it lives until its hooks have run.
    std::shared_ptr<Tooltip> leaving = current_;
    // setCurrent lets go of currentRoot_, yet the leaving state may still reach its root by plain
    // pointer.
    std::shared_ptr<Tooltip> leavingRoot = currentRoot_;
    if (leaving) {
        leaving->repaint();
        leaving->loseFocus();
        leaving->deactivate();
    }
    setCurrent(states_.defaultTip);
}

void Tool::replaceWith(std::shared_ptr<TooltipI> tip)
{
    std::shared_ptr<Tooltip> state = std::dynamic_pointer_cast<Tooltip>(std::move(tip));
    if (!state || state == current_)
        return;
    // The comparison with current_ has to come before this call, which changes the slot. When the
    // new state is the default one, pop already lands on it, and push then gives it the hooks that
    // pop leaves out.
    pop();
    push(std::move(state));
}

void Tool::record(std::shared_ptr<Tooltip> from, std::shared_ptr<Tooltip> to)
{
    OperationsManager* manager = opMan();
    if (manager && from)
        manager->exec(std::make_shared<ChangeTipOperation>(std::move(from), std::move(to)));
}

void Tool::execChangeTipOperation(std::shared_ptr<Tooltip> state)
{
    record(current_, std::move(state));
}

void Tool::changeTipDefaultTipOp(std::shared_ptr<Tooltip> state)
{
    record(std::move(state), states_.defaultTip);
}

void Tool::undoAction()
{
    OperationsManager* manager = opMan();
    if (manager && manager->topIndex() != -1)
        manager->undo();
}

void Tool::redoAction()
{
    OperationsManager* manager = opMan();
    if (manager && !opManAtTop())
        manager->redo();
}

namespace {

// Steps the package panel's undo list while more(list) holds, with every paint held, then paints
// the package's shown book panel once (also when a step changed which one is shown), as the last
// step left it. A step that moves nothing ends the run rather than spin. The steps read the
// package panel's undo list, not the tool's: a step may take this tool's book panel out of its
// package (a new book undone), and the rest of the run still belongs to the package.
template <class More, class Step>
void stepPaintedOnce(AbsAppBookPanel* panel, More more, Step step)
{
    AbsAppPackagePanel* pack = panel ? panel->packPanel() : nullptr;
    if (!pack)
        return;
    // Holds the package panel through the steps. If no shared owner exists, the steps still run
    // but the closing paint is skipped.
    const auto keep = pack->weak_from_this().lock();
    bool changed = false;
    {
        // The inner block ends this hold before the repaint below, which would otherwise be held
        // too.
        const AbsAppBookPanel::PaintHoldAll hold;
        OperationsManager* manager = pack->opMan();
        while (manager && more(*manager)) {
            const int32_t before = manager->topIndex();
            step(*manager);
            changed = true;
            // Fetched again because a step may change which list the package has. If topIndex was
            // 4 and is still 4, the run stops; at 3 it goes on.
            manager = pack->opMan();
            if (manager && manager->topIndex() == before)
                break;
        }
    }
    if (AbsAppBookPanel* shown = keep && changed ? pack->activeBookPanel() : nullptr) {
        shown->repaint();
        shown->paintCanvas_FX();
    }
}

} // namespace

void Tool::undoAllAction()
{
    stepPaintedOnce(
        bookPanel(), [](const OperationsManager& m) { return m.topIndex() != -1; },
        [](OperationsManager& m) { m.undo(); });
}

void Tool::redoAllAction()
{
    stepPaintedOnce(
        bookPanel(), [](const OperationsManager& m) { return m.topMost() != -1 && m.topMost() != m.topIndex(); },
        [](OperationsManager& m) { m.redo(); });
}

bool Tool::needSave() const
{
    const OperationsManager* manager = opMan();
    return manager && manager->isModified();
}

bool Tool::opManAtTop() const
{
    // With topMost 2, a topIndex of 2 leaves nothing to redo, while -1, everything undone, gives
    // false.
    const OperationsManager* manager = opMan();
    return !manager || manager->topMost() == -1 || manager->topMost() == manager->topIndex();
}

AbsAppBookPanel* Tool::bookPanel() const
{
    return adapter_ ? adapter_->bookPanel() : nullptr;
}

OperationsManager* Tool::opMan() const
{
    AbsAppBookPanel* panel = bookPanel();
    AbsAppPackagePanel* pack = panel ? panel->packPanel() : nullptr;
    return pack ? pack->opMan() : nullptr;
}

AbsAppMainWindow* Tool::win() const
{
    AbsAppBookPanel* panel = bookPanel();
    return panel ? panel->win() : nullptr;
}

AbsClipboard* Tool::clipboard() const
{
    AbsAppBookPanel* panel = bookPanel();
    AbsAppRootPanel* root = panel ? panel->rootPanel() : nullptr;
    return root ? root->clipboard() : nullptr;
}

AdapterTipI* Tool::currentTip() const
{
    return current_.get();
}

void Tool::paint(AbsGraphicContext& gc, const RectDouble& damaged)
{
    if (Tooltip* root = current_ ? current_->rootTip() : nullptr)
        root->paint(gc, damaged);
}

ToolFactory::ToolFactory(std::shared_ptr<ToolStateFactory> states)
    : states_(std::move(states))
{
}

std::shared_ptr<AdapterToolI> ToolFactory::newTool(BookAdapter& adapter)
{
    return states_ ? Tool::make(&adapter, *states_) : nullptr;
}

std::shared_ptr<TooltipI> Tool::currentState() const
{
    return current_;
}

} // namespace varnel
