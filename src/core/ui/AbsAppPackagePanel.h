#pragma once

#include "ui/AbsAppComposite.h"

#include <QList>

#include <memory>

namespace varnel {

class AbsAppBookPanel;
class AbsAppMainWindow;
class AbsClipboard;
class BookAdapter;
class CoreBook;
class CorePackage;
class OperationsManager;
class PackageBuilder;

// The panel of one open package: it holds the package's undo list, which every command run in
// one of its book panels is recorded in, and the book panels of its books in tab order with the
// active one. The list is made with the panel and lives as long as it; the panel drops the list
// before its book panels (a command may hold a book panel's tool state, never the other way
// round).
//
// The core keeps the list of panels, their parent links (this panel) and the active one; the
// interface layer adds the tabs and the window centre by overriding the hooks and calling the
// base first.
class AbsAppPackagePanel : public AbsAppComposite {
public:
    AbsAppPackagePanel();
    ~AbsAppPackagePanel() override;

    OperationsManager* opMan() const { return opMan_.get(); }

    // The package the panel shows; shared with whatever opened or made it.
    void package(std::shared_ptr<CorePackage> p) { package_ = std::move(p); }
    CorePackage* pack() const override;
    // The file side of the package (its descriptor and save flags); setting it also sets the
    // package to the builder's.
    const std::shared_ptr<PackageBuilder>& builder() const { return builder_; }
    void builder(std::shared_ptr<PackageBuilder> b);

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
    // Makes a held panel the active one, which from then on counts as shown; nothing for another.
    virtual void activateBookPanel(AbsAppBookPanel& panel);
    // A new book panel with no book yet, its tools' factory set, for a book added or pasted into
    // this package; the interface layer makes its own kind. None where no layer makes one.
    virtual std::shared_ptr<AbsAppBookPanel> makeBookPanel() { return nullptr; }
    // Puts the package into the window's centre: with fewer than two books the active book
    // panel's own grid, else the tab pane. The core has no centre to fill.
    virtual void hookToMainWinGridPane(AbsAppMainWindow*) {}
    // Selects the panel's tab; the core has no tabs.
    virtual void selectBookPanelTab(AbsAppBookPanel&) {}
    // The active book panel repainted whole and painted. The interface layer posts it to the UI
    // thread; the core, which has no event loop of its own, does it at once.
    virtual void forcePaintTab();
    // The current state of the active book panel's active adapter takes (loses) the keyboard focus.
    void takeFocus22();
    void loseFocus22();

    // --- the element tree: the book panels are the children ---
    AbsAppPackagePanel* packPanel() const override { return const_cast<AbsAppPackagePanel*>(this); }
    // A book panel is taken out as removeBookPanel does; any other element as a plain child.
    void remove(AbsAppElement& child) override;
    // Every book panel's refresh, in tab order.
    void updateUI() override;

    QString shortName() const override { return QStringLiteral("FX_PackagePanel"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

protected:
    // For a panel that must drop the list before its other parts.
    void dropOpMan() { opMan_.reset(); }

private:
    std::shared_ptr<OperationsManager> opMan_;
    std::shared_ptr<CorePackage> package_;
    std::shared_ptr<PackageBuilder> builder_;
    QList<std::shared_ptr<AbsAppBookPanel>> bookPanels_;
    AbsAppBookPanel* active_ = nullptr;
};

// The root of the interface tree under the main window: it holds the package panels, one of them
// active, and the application's clipboard service. The list's first place is the most recently
// activated panel: activating one swaps it with the panel at the first place.
//
// Ownership: the root panel owns its package panels (shared_ptr) and is their parent; a panel it
// removes loses that link. The interface layer builds the package panels (newPackagePanel) and
// clears the window's centre; the core keeps the list.
class AbsAppRootPanel : public AbsAppComposite {
public:
    ~AbsAppRootPanel() override;

    // None while the interface layer has given none.
    virtual AbsClipboard* clipboard() const { return nullptr; }

    // --- the package panels ---
    const QList<std::shared_ptr<AbsAppPackagePanel>>& packagePanels() const { return packagePanels_; }
    int count() const { return static_cast<int>(packagePanels_.size()); }
    // None past the end.
    AbsAppPackagePanel* packagePanelAt(int index) const;
    // None while no package is open.
    AbsAppPackagePanel* activePackagePanel() const { return active_; }
    // The first panel in the list whose undo list holds an unsaved change; none when none does.
    AbsAppPackagePanel* firstNeedToSaveBuilder() const;
    // A new package panel for the builder's package (its own empty undo list, one book panel per
    // book with its six adapters), not yet added; none where the interface layer makes none.
    virtual std::shared_ptr<AbsAppPackagePanel> newPackagePanel(std::shared_ptr<PackageBuilder> builder);
    // Appends the panel and becomes its parent; a panel already held stays where it is.
    virtual void add(std::shared_ptr<AbsAppPackagePanel> panel);
    // The held panel becomes the active one and takes the first place; the panel that was there
    // takes its place. Nothing for a panel not held.
    virtual void activatePackage(AbsAppPackagePanel& panel);
    // Takes the panel out (the first remaining one becomes active when it was the active one) and
    // clears the window's centre. Nothing for a panel not held.
    virtual void remove(AbsAppPackagePanel& panel);
    // Empties the main window's centre; the core has none.
    virtual void clearMainWinCentre() {}
    // The package panels in list order, as a new list.
    QList<AbsAppPackagePanel*> packPanelList() const;

    // --- what the active package shows; none without one ---
    AbsAppBookPanel* activeBookPanel() const;
    BookAdapter* activeAdapter() const;
    CoreBook* activeBook() const;

    // --- the element tree: the package panels are the children ---
    AbsAppRootPanel* rootPanel() const override { return const_cast<AbsAppRootPanel*>(this); }
    // A package panel is taken out as remove(panel) does; any other element as a plain child.
    void remove(AbsAppElement& child) override;
    // Every package panel's refresh, in list order.
    void updateUI() override;

    QString shortName() const override { return QStringLiteral("FX_RootPanel"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    int indexOf(const AbsAppPackagePanel* panel) const;

    QList<std::shared_ptr<AbsAppPackagePanel>> packagePanels_;
    AbsAppPackagePanel* active_ = nullptr;
};

} // namespace varnel
