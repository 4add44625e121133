#pragma once

#include "ui/AbsAppElement.h"

#include <QList>

#include <memory>

namespace varnel {

class AbsAppBookPanel;
class AbsAppMainWindow;
class AbsClipboard;
class CorePackage;
class OperationsManager;

// The panel of one open package: it holds the package's undo list, which every command run in
// one of its book panels is recorded in, and the book panels of its books in tab order with the
// active one. The list is made with the panel and lives as long as it; the panel drops the list
// before its book panels (a command may hold a book panel's tool state, never the other way
// round).
//
// The core keeps the list of panels, their parent links (this panel) and the active one; the
// interface layer adds the tabs and the window centre by overriding the hooks and calling the
// base first.
class AbsAppPackagePanel : public AbsAppElement {
public:
    AbsAppPackagePanel();
    ~AbsAppPackagePanel() override;

    OperationsManager* opMan() const { return opMan_.get(); }

    // The package the panel shows; shared with whatever opened or made it.
    const std::shared_ptr<CorePackage>& sharedPackage() const { return package_; }
    void package(std::shared_ptr<CorePackage> p) { package_ = std::move(p); }
    CorePackage* pack() const override;

    // --- book panels, in tab order ---
    const QList<std::shared_ptr<AbsAppBookPanel>>& bookPanels() const { return bookPanels_; }
    // The position of the panel among the book panels; -1 when it is not one of them.
    int indexOfBookPanel(const AbsAppBookPanel* panel) const;
    // None before one is activated or after the active one was removed.
    AbsAppBookPanel* activeBookPanel() const { return active_; }
    // Adds the panel with its tab at index (past the end, or negative, appends) and makes this
    // package panel its parent. A panel already held is moved to the index.
    virtual void insertBookPanel(std::shared_ptr<AbsAppBookPanel> panel, int index);
    // Takes the panel and its tab out and clears its parent link; the active panel removed leaves
    // none active. Nothing when it is not one of them.
    virtual void removeBookPanel(AbsAppBookPanel& panel);
    // Makes a held panel the active one; nothing for another.
    virtual void activateBookPanel(AbsAppBookPanel& panel);
    // Puts the package into the window's centre: with fewer than two books the active book
    // panel's own grid, else the tab pane. The core has no centre to fill.
    virtual void hookToMainWinGridPane(AbsAppMainWindow*) {}
    // Selects the panel's tab; the core has no tabs.
    virtual void selectBookPanelTab(AbsAppBookPanel&) {}
    // The active book panel repainted whole and painted. The interface layer posts it to the UI
    // thread; the core, which has no event loop of its own, does it at once.
    virtual void forcePaintTab();

    QString shortName() const override { return QStringLiteral("FX_PackagePanel"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

protected:
    // For a panel that must drop the list before its other parts.
    void dropOpMan() { opMan_.reset(); }

private:
    std::shared_ptr<OperationsManager> opMan_;
    std::shared_ptr<CorePackage> package_;
    QList<std::shared_ptr<AbsAppBookPanel>> bookPanels_;
    AbsAppBookPanel* active_ = nullptr;
};

// The root of the interface tree under the main window: it holds the package panels and the
// application's clipboard service.
class AbsAppRootPanel : public AbsAppElement {
public:
    // None while the interface layer has given none.
    virtual AbsClipboard* clipboard() const { return nullptr; }

    QString shortName() const override { return QStringLiteral("FX_RootPanel"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }
};

} // namespace varnel
