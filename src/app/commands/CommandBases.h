#pragma once

#include "controls/FX_AbsAction.h"

#include <cstdint>

namespace varnel {

class AbsAppMainWindow;
class FX_AppMainWindow;
class UserActions;

// When a command of the main window is enabled. Each rule asks the facade term by term and stops
// at the first false; every rule that needs the active tool state asks "a package is open" first,
// so no tool state is asked while none is open.
enum class CommandRule {
    always,
    open,
    openNeedSave,         // Save
    openCanCut,
    openCanCopy,
    openCanPaste,
    openCanDelete,        // Delete
    openUndoable,         // Undo, Macro Undo: not opManIsEmpty
    openRedoable,         // Redo, Macro Redo: not opManAtTop
    openCanDeleteBook,    // Delete Book, Cut Book
    openCanInputBook,     // Paste Book
    rootFilledOpen,       // Page Setup: not isRootPanelEmpty, then open
    openCanFitSelection,
    openPathToolCanFinish, // Path Close
    openCanPathFinish,     // Path Open
    openCanChain,
    openCanUnchain,
};

// Whether the rule holds now, asked in the rule's order.
bool ruleHolds(CommandRule rule, const AbsAppMainWindow& window, const UserActions& ua);

// Whether the active book may be deleted (Delete Book) or cut (Cut Book): the one place the two
// book commands ask. A facade that answers canDeleteBook (the active package keeps a book) is
// asked that; otherwise the tool state's canDelete.
template <class UA>
bool deleteBookAllowed(const UA& ua)
{
    if constexpr (requires { ua.canDeleteBook(); })
        return ua.canDeleteBook();
    else
        return ua.canDelete();
}

// The fixed texts of a command: its name, the label of its menu item (none: the command has no
// menu item; empty: the name), its tooltip, its icon file (none: no picture) and its id.
struct CommandText {
    const char* name;
    const char* menuLabel;
    const char* tooltip;
    const char* icon;
    int32_t id;
};

// A command of the main window: a button (placed or not) and, where its text gives one, a menu
// item; both run the one entry point, whose body calls the facade. The refresh applies the
// command's rule to both.
//
// The owner window outlives its commands, which link it plainly.
class FX_WindowCommand : public FX_AbsButtonAction {
public:
    CommandRule rule() const { return rule_; }
    // The rule applied to the button and the menu item (Qt writes nothing when the state stays).
    void updateUI() override;

    FX_AppMainWindow* window() const { return window_; }
    // The window's facade; none without a window.
    UserActions* facade() const;

    QString shortName() const override { return QStringLiteral("FX_WindowCommand"); }

protected:
    FX_WindowCommand(FX_AppMainWindow* owner, const CommandText& text, CommandRule rule);

private:
    FX_AppMainWindow* window_;
    CommandRule rule_;
};

// Groupings of the commands (the page commands' is beside the page navigation). Only the book
// commands add something: their rule is "a package is open" unless they name another.
class FX_AbsFileAction : public FX_WindowCommand {
protected:
    FX_AbsFileAction(FX_AppMainWindow* owner, const CommandText& text, CommandRule rule)
        : FX_WindowCommand(owner, text, rule)
    {
    }
};

class FX_AbsBookAction : public FX_WindowCommand {
protected:
    FX_AbsBookAction(FX_AppMainWindow* owner, const CommandText& text, CommandRule rule = CommandRule::open)
        : FX_WindowCommand(owner, text, rule)
    {
    }
};

class FX_AbsPathAction : public FX_WindowCommand {
protected:
    FX_AbsPathAction(FX_AppMainWindow* owner, const CommandText& text, CommandRule rule)
        : FX_WindowCommand(owner, text, rule)
    {
    }
};

// The registry's picture of an icon file; the empty picture for none or without a registry.
std::shared_ptr<FX_ImageView> commandIcon(const char* file);

} // namespace varnel
