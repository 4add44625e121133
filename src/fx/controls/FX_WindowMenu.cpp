#include "controls/FX_WindowMenu.h"

#include "base/FileDesc.h"
#include "file/PackageBuilder.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/AbsAppPackagePanel.h"
#include "ui/UserActionsI.h"

#include <algorithm>

namespace varnel {
namespace {

QString pathOf(const AbsAppPackagePanel& panel)
{
    const auto& builder = panel.builder();
    return builder && builder->fileDesc() ? builder->fileDesc()->fullPath() : QString();
}

} // namespace

// --- one entry ---

FX_ActivatePackageManuAction::FX_ActivatePackageManuAction(
    AbsAppMainWindow* owner, const std::shared_ptr<AbsAppPackagePanel>& panel, int32_t level)
    : FX_AbsButtonAction(
        owner, panel ? pathOf(*panel) : QString(), nullptr, commandId, std::nullopt, Kind::none)
    , panel_(panel)
{
    this->level(level);
    makeMenuItem(menuText(name()), true);
}

QString FX_ActivatePackageManuAction::menuText(const QString& path)
{
    QString text;
    text.reserve(path.size());
    for (const QChar c : path) {
        if (c == QLatin1Char('&'))
            text += QStringLiteral("&&");
        // A tab would start the shortcut column, a line end a second line.
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            text += QLatin1Char(' ');
        else
            text += c;
    }
    return text;
}

void FX_ActivatePackageManuAction::updateUI()
{
    const auto panel = panel_.lock();
    const AbsAppRootPanel* root = owner() ? owner()->rootPanel() : nullptr;
    const AbsAppPackagePanel* active = root ? root->activePackagePanel() : nullptr;
    // The facade's active builder is the active package panel's.
    menuItem()->setChecked(panel && active && panel->builder() == active->builder());
}

void FX_ActivatePackageManuAction::myActionPerformed(const FxActionEvent&)
{
    const auto panel = panel_.lock();
    const AbsAppRootPanel* root = owner() ? owner()->rootPanel() : nullptr;
    if (!panel || !root || panel.get() == root->activePackagePanel())
        return;
    if (UserActionsI* actions = owner()->userActions())
        actions->activatePackPanelAction(panel.get());
}

// --- the menu ---

FX_WindowMenu::FX_WindowMenu()
    : menu_(new QMenu(QStringLiteral("Window")))
{
    name(QStringLiteral("Window"));
}

FX_WindowMenu::~FX_WindowMenu() = default;

void FX_WindowMenu::updateUI()
{
    AbsAppMainWindow* window = win();
    const AbsAppRootPanel* root = window ? window->rootPanel() : nullptr;
    // The same packages under the same paths keep their entries, which only refresh their
    // check marks: a refresh runs after every key.
    std::vector<Listed> listed;
    if (root)
        for (const auto& panel : root->packagePanels())
            listed.push_back({ panel, panel ? pathOf(*panel) : QString() });
    const auto same = [](const Listed& a, const Listed& b) {
        return a.path == b.path && !a.panel.expired() && a.panel.lock() == b.panel.lock();
    };
    if (root && std::equal(listed.begin(), listed.end(), listed_.begin(), listed_.end(), same)) {
        for (const auto& entry : children())
            entry->updateUI();
        return;
    }
    // Taken out of the menu now; the actions themselves go with their entries, later.
    menu_->clear();
    removeAll();
    listed_ = std::move(listed);
    if (!root)
        return;
    int32_t level = 10;
    for (const auto& panel : root->packagePanels()) {
        auto entry = std::make_shared<FX_ActivatePackageManuAction>(window, panel, level++);
        add(entry);
        entry->updateUI();
        menu_->addAction(entry->menuItem());
    }
}

} // namespace varnel
