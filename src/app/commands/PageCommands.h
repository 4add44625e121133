#pragma once

#include "commands/CommandBases.h"
#include "commands/NavigationCommands.h"
#include "controls/FX_AbsAppDialog.h"

#include <functional>
#include <memory>

namespace varnel {

class AbsPageSizeStyle;

// The page setup dialog as its command shows it: once made, shown again on every run with a copy
// of the active book's page-size style, which it may change freely; it applies a choice through
// the facade itself.
class PageSetupDialogI {
public:
    virtual ~PageSetupDialogI() = default;
    virtual void show(std::shared_ptr<AbsPageSizeStyle> pageSize) = 0;
};

// Appends a page to the active book.
class FX_AddPageAction final : public FX_WindowCommand {
public:
    explicit FX_AddPageAction(FX_AppMainWindow* owner);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_AddPageAction"); }
    static constexpr int32_t commandId = 150;
};

// Shows the page setup dialog, built once, when first asked for (not before the first frame), on a
// copy of the active book's page-size style, then refreshes the window with one more record.
// Without a maker the dialog is the program's own FX_PageSetupDialog.
class FX_PageSetupAction final : public FX_AbsPageAction {
public:
    using DialogMaker = std::function<std::shared_ptr<PageSetupDialogI>(FX_AppMainWindow*)>;

    FX_PageSetupAction(FX_AppMainWindow* owner, FX_AppMainWindow* dialogOwner, const DialogMaker& makeDialog = {});
    ~FX_PageSetupAction() override;

    const std::shared_ptr<PageSetupDialogI>& pageSetupDialog() const;

    void myActionPerformed(const FxActionEvent& event) override;
    void updateUI() override;
    QString shortName() const override { return QStringLiteral("FX_PageSetupAction"); }
    static constexpr int32_t commandId = 280;
    static constexpr CommandRule rule = CommandRule::rootFilledOpen;

private:
    FX_AppMainWindow* dialogOwner_;
    DialogMaker makeDialog_;
    mutable std::shared_ptr<PageSetupDialogI> dialog_;
};

} // namespace varnel
