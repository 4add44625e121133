/*
 * Gives tool and selection states their route to the services around them and runs the commands
 * they share. Lookups start at tool(), which may come from a parent state, and go on to the panel,
 * undo list, window or clipboard; a missing link ends in null or a neutral answer. Tool switches
 * are handed to the tool, while Escape, pans and part pastes are built here as operations and run
 * by the undo list. Escape and pans also need this state to be owned by a shared_ptr, because
 * their operations hold on to it.
 */
#include "select/Tooltip.h"

#include "ops/ChangeTipOperation.h"
#include "ops/OperationsManager.h"
#include "ops/PartOperations.h"
#include "ops/ZoomOperations.h"
#include "select/PartSelection.h"
#include "ui/AbsAppBookPanel.h"

namespace varnel {

Tooltip* Tooltip::parentTip() const
{
    return dynamic_cast<Tooltip*>(parent());
}

std::shared_ptr<Tooltip> Tooltip::sharedTip()
{
    // Locking the weak pointer gives null for a state without an owner, where shared_from_this
    // would throw.
    return std::dynamic_pointer_cast<Tooltip>(weak_from_this().lock());
}

Tooltip* Tooltip::rootTip()
{
    Tooltip* root = this;
    // The walk ends at the first parent that is not a state, so it does not climb into other kinds
    // of element.
    while (Tooltip* up = root->parentTip())
        root = up;
    return root;
}

CoreBook* Tooltip::book() const
{
    const Tool* t = tool();
    AbsAppBookPanel* panel = t ? t->bookPanel() : nullptr;
    return panel ? panel->book() : nullptr;
}

QList<CoreBook*> Tooltip::books() const
{
    QList<CoreBook*> list;
    // The list never holds a null entry; without a book it is empty.
    if (CoreBook* b = book())
        list.append(b);
    return list;
}

OperationsManager* Tooltip::opMan() const
{
    const Tool* t = tool();
    return t ? t->opMan() : nullptr;
}

void Tooltip::execOnList(std::shared_ptr<Operation> op) const
{
    if (OperationsManager* manager = opMan(); manager && op)
        manager->exec(std::move(op));
}

AbsAppMainWindow* Tooltip::win() const
{
    const Tool* t = tool();
    return t ? t->win() : nullptr;
}

AbsClipboard* Tooltip::clipboard() const
{
    const Tool* t = tool();
    return t ? t->clipboard() : nullptr;
}

void Tooltip::changeTipToOp(std::shared_ptr<Tooltip> state)
{
    OperationsManager* manager = opMan();
    std::shared_ptr<Tooltip> self = sharedTip();
    // A state nothing owns could not be re-entered on undo: no step is recorded for it.
    if (!manager || !self)
        return;
    manager->exec(std::make_shared<ChangeTipOperation>(std::move(self), std::move(state)));
}

void Tooltip::escapeAction()
{
    if (std::shared_ptr<Tooltip> back = parentPrimaryTip())
        changeTipToOp(std::move(back));
}

// Unlike changeTipToOp, this leaves the starting state to the tool, so it needs no shared owner of
// this state. A null target is ignored.
void Tooltip::switchTo(const std::shared_ptr<Tooltip>& state)
{
    Tool* t = tool();
    if (t && state)
        t->execChangeTipOperation(state);
}

void Tooltip::activateSelectionTool()
{
    if (Tool* t = tool())
        switchTo(t->defaultTip());
}

void Tooltip::activateTextTool()
{
    if (Tool* t = tool())
        switchTo(t->textBoxTool());
}

void Tooltip::activateRectangleTool()
{
    if (Tool* t = tool())
        switchTo(t->rectangleTool());
}

void Tooltip::activateLineTool()
{
    if (Tool* t = tool())
        switchTo(t->lineTool());
}

void Tooltip::activateEllipseTool()
{
    if (Tool* t = tool())
        switchTo(t->ellipseTool());
}

void Tooltip::activateEyeHelperTool()
{
    if (Tool* t = tool())
        switchTo(t->eyeHelperTool());
}

void Tooltip::switchToPathTool(void (Tooltip::*subTool)())
{
    Tool* t = tool();
    if (!t || !t->pathTool())
        return;
    // The local copy keeps the path tool alive through the switch and the call that follows it.
    std::shared_ptr<Tooltip> path = t->pathTool();
    t->execChangeTipOperation(path);
    // Only the path tool's own version may follow: were the switch not made, or were this the
    // path tool itself without a version of its own, the base version would run again without end.
    if (t->current() == path.get() && path.get() != this)
        (path.get()->*subTool)();
}

void Tooltip::activateBezier()
{
    // A pointer to a virtual member still dispatches virtually, so the call on the path tool
    // reaches its own override rather than this body.
    switchToPathTool(&Tooltip::activateBezier);
}

void Tooltip::activatePoly()
{
    switchToPathTool(&Tooltip::activatePoly);
}

void Tooltip::activateQuad()
{
    switchToPathTool(&Tooltip::activateQuad);
}

void Tooltip::undoAction()
{
    if (Tool* t = tool())
        t->undoAction();
}

void Tooltip::redoAction()
{
    if (Tool* t = tool())
        t->redoAction();
}

void Tooltip::undoAllAction()
{
    if (Tool* t = tool())
        t->undoAllAction();
}

void Tooltip::redoAllAction()
{
    if (Tool* t = tool())
        t->redoAllAction();
}

bool Tooltip::needSave() const
{
    const Tool* t = tool();
    return t && t->needSave();
}

bool Tooltip::opManAtTop() const
{
    const Tool* t = tool();
    // Without a tool there is nothing to redo, which counts as being at the top.
    return !t || t->opManAtTop();
}

bool Tooltip::opManIsEmpty() const
{
    const OperationsManager* manager = opMan();
    // An index of -1 means no operation is in effect; 0 already means one is.
    return !manager || manager->topIndex() == -1;
}

void Tooltip::scrollX(double x)
{
    OperationsManager* manager = opMan();
    std::shared_ptr<Tooltip> self = sharedTip();
    if (!manager || !self)
        return;
    auto pan = PanXOperation::xPan(std::move(self), x);
    // The weak link must be set before the next line moves pan away, since the moved-from pointer
    // is empty. From then on the undo list's ownership decides how long the link stays valid.
    panXOperation_ = pan;
    manager->exec(std::move(pan));
}

void Tooltip::scrollY(double y)
{
    OperationsManager* manager = opMan();
    std::shared_ptr<Tooltip> self = sharedTip();
    if (!manager || !self)
        return;
    auto pan = PanYOperation::yPan(std::move(self), y);
    // Same order as in scrollX: remember first, then hand over. The two directions are kept apart,
    // so a vertical pan leaves the last horizontal one in place.
    panYOperation_ = pan;
    manager->exec(std::move(pan));
}

void Tooltip::pastePartOperation(const std::shared_ptr<CorePage>& page, AbsPartSelection& selection)
{
    Tool* t = tool();
    OperationsManager* manager = opMan();
    if (!t || !manager || !page)
        return;
    // The carrier is made before anything is recorded, so a selection that yields none leaves no
    // empty step in the undo list.
    if (auto carrier = selection.marqueeForTransfer(*t))
        manager->exec(std::make_shared<PastePartOperation>(sharedTip(), page, std::move(carrier)));
}

} // namespace varnel
