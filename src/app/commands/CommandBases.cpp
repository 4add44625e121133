/*
 * Decides when a window command is enabled and builds the button and menu item it is reached by.
 * The constructor stores the window and a rule; updateUI later puts the rule to ruleHolds with the
 * window's facade and applies the answer. Without a window nothing is refreshed and facade returns
 * null, which the command bodies must test for.
 */
#include "commands/CommandBases.h"

#include "controls/FX_AppMainWindow.h"
#include "controls/FX_Icons.h"

#include "ui/UserActions.h"

namespace varnel {

bool ruleHolds(CommandRule rule, const AbsAppMainWindow& window, const UserActions& ua)
{
    // Rules that can be answered with no package open are settled here, before the gate below.
    switch (rule) {
    case CommandRule::always:
        return true;
    case CommandRule::rootFilledOpen:
        return !ua.isRootPanelEmpty() && window.bookOpen();
    default:
        break;
    }
    // With no package open, openCanCut for example ends here as false and canCut is not called.
    if (!window.bookOpen())
        return false;
    switch (rule) {
    case CommandRule::open:
        return true;
    case CommandRule::openNeedSave:
        return ua.needSave();
    case CommandRule::openCanCut:
        return ua.canCut();
    case CommandRule::openCanCopy:
        return ua.canCopy();
    case CommandRule::openCanPaste:
        return ua.canPaste();
    case CommandRule::openCanDelete:
        return ua.canDelete();
    case CommandRule::openUndoable:
        return !ua.opManIsEmpty();
    case CommandRule::openRedoable:
        return !ua.opManAtTop();
    case CommandRule::openCanDeleteBook:
        return deleteBookAllowed(ua);
    case CommandRule::openCanInputBook:
        return ua.canInputBook();
    case CommandRule::openCanFitSelection:
        return ua.canFitSelection();
    case CommandRule::openPathToolCanFinish:
        return ua.isPathTool() && ua.canPathFinish();
    case CommandRule::openCanPathFinish:
        return ua.canPathFinish();
    case CommandRule::openCanChain:
        return ua.canChain();
    case CommandRule::openCanUnchain:
        return ua.canUnchain();
    // Both have already returned above; naming them instead of adding a default lets a compiler
    // warn when a new rule is left out.
    case CommandRule::always:
    case CommandRule::rootFilledOpen:
        break;
    }
    return false;
}

std::shared_ptr<FX_ImageView> commandIcon(const char* file)
{
    return file ? FX_Icons::iconOrEmpty(QString::fromLatin1(file)) : FX_ImageView::empty();
}

FX_WindowCommand::FX_WindowCommand(FX_AppMainWindow* owner, const CommandText& text, CommandRule rule)
    : FX_AbsButtonAction(owner, QString::fromUtf8(text.name), commandIcon(text.icon), text.id,
        QString::fromUtf8(text.tooltip))
    , window_(owner)
    , rule_(rule)
{
    // With the name Cut, a label of "" gives an item Cut, while a null label gives no item.
    if (text.menuLabel)
        makeMenuItem(QString::fromUtf8(*text.menuLabel ? text.menuLabel : text.name));
}

void FX_WindowCommand::updateUI()
{
    if (window_)
        setEnabled(ruleHolds(rule_, *window_, window_->ua()));
}

UserActions* FX_WindowCommand::facade() const
{
    return window_ ? &window_->ua() : nullptr;
}

} // namespace varnel
