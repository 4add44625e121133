#pragma once

#include "controls/FX_AbsAppDialog.h"
#include "controls/FxBoundaries.h"
#include "controls/StoredGeometry.h"

#include "ui/AbsAppComposite.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/UserActions.h"

#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QGridLayout;
class QMainWindow;
class QVBoxLayout;
class QWidget;

namespace varnel {

class FX_AppRootPanel;
class FxFilledWidget;
class FxKeyFilter;
class ToolFactory;
class VarnelSettings;

// The main window of the interface: the root of the element tree, the top-level Qt window (the
// stage) with its content grid, and the book area in the grid's growing cell, whose centre shows
// the active package. It also holds what the start-up and the exit run: the key handler, the
// opening of the most recent file, the window settings and the window's part of the exit.
//
// Ownership: the window owns the stage (and through it every widget of the grid) and its element
// children, the root panel first. Teardown runs in this order: the ticker is stopped and joined,
// the package panels are closed (each drops its undo list first), the element children go, then
// the widgets.
class FX_AppMainWindow : public AbsAppMainWindow, public AbsAppComposite, public FxNodeOwner, public FX_WindowHostI {
public:
    static constexpr int frameAllowanceW = frameAllowance.width();
    static constexpr int frameAllowanceH = frameAllowance.height();

    ~FX_AppMainWindow() override;

    // --- the window as the core asks it ---
    bool bookOpen() const override;
    // For now the title (the active package's, from the facade) and the refresh of the element
    // tree (the tabs), under the window's lock.
    void updateUI() override;
    UserActionsI* userActions() override { return ua_.get(); }
    bool showing() const override;
    BookAdapter* activeAdapter() const override;
    AbsAppRootPanel* rootPanel() const override;
    std::shared_ptr<AbsPlatformFactory> newPlatformFactory() const override;
    void layoutCentreNow() override;
    WindowGeometry windowGeometry() const override;
    WindowGeometry rootGeometry() const override;
    QList<QPair<QString, double>> fieldsForRecordedTests() const override;
    // The settings stored, the stage hidden, the ticker stopped, then the event loop ends with 0.
    void exitApp() override;

    // --- the element tree ---
    AbsAppMainWindow* win() const override { return const_cast<FX_AppMainWindow*>(this); }
    // The window has no node of its own in the element tree (the stage stands apart).
    QWidget* fxNode() const override { return nullptr; }
    FX_AppRootPanel* appRootPanel() const { return rootPanel_.get(); }

    // --- widgets ---
    QMainWindow* stage() const { return stage_.get(); }
    // The stage: the window dialogs and tool bars belong to.
    QWidget* mainWindowWidget() const override;
    FxFilledWidget* rootGrid() const { return rootGrid_; }
    QGridLayout* rootGridLayout() const { return rootGridLayout_; }
    QWidget* bookArea() const { return bookArea_; }
    // The book area's size; 0 × 0 until it is laid out and shown.
    QSize centreSize() const;
    // Shows the pane in the centre of the book area (none empties it). The pane that was there is
    // taken out, hidden and unparented, for its element to hold; the new one is laid out at once.
    void setCenterPane(QWidget* pane);
    QWidget* centerPane() const { return centre_; }

    // The window's one facade: every key, pointer event, tab change and command goes through it.
    UserActions& ua() const { return *ua_; }
    // The tools of every book panel: the book selection as the default state.
    const std::shared_ptr<ToolFactory>& toolFactory() const { return toolFactory_; }

    // --- start-up and exit steps ---
    // Every key pressed anywhere in the stage goes to the facade (Tab too: no focus moves), as a
    // core key record; none reaches a widget.
    void initKeyboardHanlers();
    // With AutoOpen set and a recent file listed, opens the most recent one; a failure the reader
    // reports is its own coded entry, anything thrown is E089.
    void loadRecentFileIfAuto();
    // Reads the settings afresh, puts the window's parts in, writes them.
    void updateVarnelSettings();
    // The stage's frame position and its client size plus the frame allowance: the size the
    // start-up makes the client again after taking the allowance off.
    virtual void updateVarnelSettings(VarnelSettings& settings) const;

    QString tinyName() const override { return QStringLiteral("FX_AppMainWindow"); }
    QString shortName() const override { return QStringLiteral("FX_AppMainWindow"); }

protected:
    // The stage with its content grid (columns and rows as the window lays them out, the middle
    // ones growing); the book area and the root panel follow in buildBookArea.
    FX_AppMainWindow();
    // The book area in the grid's growing cell and the root panel, the first child.
    void buildBookArea();
    // Runs when the user asks the stage to close (the close box); the stage stays open.
    virtual void closeRequested() { exitApp(); }

private:
    // Closes every package, then lets go of the element children.
    void closeEverything();

    std::unique_ptr<QMainWindow> stage_;
    FxFilledWidget* rootGrid_ = nullptr;
    QGridLayout* rootGridLayout_ = nullptr;
    QWidget* bookArea_ = nullptr;
    QVBoxLayout* bookAreaLayout_ = nullptr;
    QPointer<QWidget> centre_;
    std::shared_ptr<FX_AppRootPanel> rootPanel_;
    std::shared_ptr<ToolFactory> toolFactory_;
    std::unique_ptr<UserActions> ua_;
    std::unique_ptr<FxKeyFilter> keyFilter_;
};

} // namespace varnel
