#pragma once

#include "controls/FxBoundaries.h"
#include "controls/FxOwnedWidget.h"

#include "ui/AbsAppPackagePanel.h"

#include <QTabWidget>

#include <memory>

namespace varnel {

class AdapterToolFactory;
class FX_AppBookPanel;
class FX_AppMainWindow;
class FX_Tab;

// What a tab shows of a book's name: control characters (line breaks too) as blanks and "&"
// doubled, so the name is one line and no mnemonic. The name itself is unchanged.
QString tabTextFor(const QString& bookName);

// The tab pane of a package: one tab per book panel in insertion order, each page a book panel's
// grid. Tabs are at most maxTabWidth wide and elide their text at the right; the tab bar hides
// while the package has one book, so the single book shows as its bare grid.
class FxTabPane final : public QTabWidget {
public:
    static constexpr int maxTabWidth = 240;
    explicit FxTabPane(QWidget* parent = nullptr);

    // Shown, its pages first get the place its own layout gives them: Qt lays a tab widget out
    // only after its pages have shown, so a new page's canvas would be sized (and its view
    // fitted, with a refresh of the window) once at a small default and again at its size.
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The panel of an open package in the window: its tab pane is the window's centre while the
// package is the active one. Choosing another tab activates that book through the window's
// navigation (one recorded step), refreshes the window and writes a tab record.
//
// Ownership: the panel owns the tab pane (FxOwnedWidget) and, through the core, its book panels;
// it drops its undo list before anything else.
class FX_AppPackagePanel final : public AbsAppPackagePanel, public FxNodeOwner {
public:
    // A panel for the builder's package with one book panel per book, in book order; the caller
    // adds it to the root panel.
    static std::shared_ptr<FX_AppPackagePanel> newPackagePanel(std::shared_ptr<PackageBuilder> builder,
        FX_AppMainWindow& window);
    explicit FX_AppPackagePanel(std::shared_ptr<AdapterToolFactory> tools);
    ~FX_AppPackagePanel() override;

    FxTabPane* tabPane() const { return tabPane_.get(); }
    QWidget* fxNode() const override { return tabPane_.get(); }

    void insertBookPanel(std::shared_ptr<AbsAppBookPanel> panel, int index) override;
    void removeBookPanel(AbsAppBookPanel& panel) override;
    // Also shows the panel's tab.
    void activateBookPanel(AbsAppBookPanel& panel) override;
    void selectBookPanelTab(AbsAppBookPanel& panel) override;
    // The tab pane becomes the window's centre (a single book shows as its bare grid).
    void hookToMainWinGridPane(AbsAppMainWindow* window) override;
    // Posted: the book panel active when it runs is repainted whole and painted; nothing once the
    // panel is gone.
    void forcePaintTab() override;
    // An empty book panel with the window's tools, for a book added or pasted.
    std::shared_ptr<AbsAppBookPanel> makeBookPanel() override;

    // The tab's position in the tab pane; -99 when it is not there.
    int getTabIndex(const FX_Tab& tab) const;
    // The tab pane's text of the panel's tab from the tab record.
    void showTabText(const FX_AppBookPanel& panel);
    // The tab pane's selection changed (by the user or by the code).
    void stateChanged(int index);

    QString shortName() const override;
    QString tinyName() const override { return QStringLiteral("FX_AppPackagePanel"); }

private:
    FX_AppBookPanel* bookPanelAtTab(int index) const;

    std::shared_ptr<AdapterToolFactory> tools_;
    FxOwnedWidget<FxTabPane> tabPane_;
};

} // namespace varnel
