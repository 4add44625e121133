#pragma once

#include "controls/FX_AppMainWindow.h"
#include "controls/FX_FrameworkCommands.h"
#include "controls/FX_WindowMenu.h"
#include "ui/AbsConsole.h"

#include "select/AccessLevel.h"

#include <memory>
#include <vector>

class QMenu;
class QMenuBar;

namespace varnel {

class FX_ZoomComboAction;

class FX_AbsButtonAction;
class FX_AbsPageAction;
class FX_AppToolBar;
class FX_CloseAction;
class FX_ExitAction;
class FX_FourPageViewAction;
class FX_NumOfRowsSpinner;
class FX_PageFromText;
class FX_PageScrollDirectionAction;
class FX_PageToText;
class FX_TotalPagesText;
class FileManager;
class FontDialogI;
class FX_FontDialogGrid;
class GeometryFile;
class UserActions;
class VarnelConsoleFX2;

// The program's main window: the interface's main window with the contents the program builds
// into it and the switches the start-up sets before it builds them.
class FX_VarnelFX final : public FX_AppMainWindow, public AccessLevelHostI, public ConsoleHostI,
                          public FX_AboutDialogMakerI {
public:
    ~FX_VarnelFX() override;
    static constexpr int defaultX = 150;
    static constexpr int defaultY = 150;
    static constexpr int defaultWidth = 1200;
    static constexpr int defaultHeight = 1000;

    // Reads the settings and answers the new window at the stored geometry (placeStoredWindow:
    // each unusable value its default, the frame allowance taken off the size).
    static std::shared_ptr<FX_VarnelFX> NewVarnelFX();
    // The stored position and outer size, as the settings file has them.
    FX_VarnelFX(double x, double y, double width, double height);

    // The contents, once: the book area, the menu bar with its eight menus, the root panel, the
    // five tool bars with every command, and the file manager.
    void buildUI();
    // The whole-window refresh, under the window's guard: the title, the book tabs, the five bars
    // (top, left, right, bottom, corner), the commands that sit only in a menu, the console, the
    // Window menu. Each control writes its state only where it changes: every key pays for this.
    void updateUI() override;
    // The stage's title: the facade's window title.
    void setWindowTitle();

    // --- what buildUI made; none (empty) before it ---
    FX_WindowMenu* windowMenu() const { return windowMenu_.get(); }
    QMenuBar* menuBar() const { return menuBar_; }
    // The menu of that title; none for a title the bar has not.
    QMenu* menu(const QString& title) const;
    FX_AppToolBar* topBar() const { return topBar_.get(); }
    FX_AppToolBar* bottomBar() const { return bottomBar_.get(); }
    FX_AppToolBar* rightBar() const { return rightBar_.get(); }
    FX_AppToolBar* leftBar() const { return leftBar_.get(); }
    FX_AppToolBar* cornerBar() const { return cornerBar_.get(); }
    // The font replacement dialog the console's font-name buttons open.
    FontDialogI* fontDialog() const;
    // The commands that sit only in a menu, in the order the refresh runs them.
    const std::vector<std::shared_ptr<FX_AbsButtonAction>>& menuOnlyCommands() const { return menuOnly_; }
    // Made and held, placed in no bar or menu, never refreshed.
    FX_FourPageViewAction* fourPageView() const { return fourPageView_.get(); }
    // The least size of the stage (buildUI makes it its minimum): every tool of the left bar, the
    // whole top bar and the bottom bar's paging buttons inside; none before buildUI.
    QSize leastSize() const;
    // The zoom combo's box in the bottom bar.
    QWidget* zoomComboPlace() const;
    FX_ZoomComboAction* zoomCombo() const { return zoomCombo_.get(); }
    FX_ExitAction* exitAction() const { return exit_.get(); }
    FX_CloseAction* closeAction() const { return close_.get(); }
    // The paging set of an orientation: 0 the bottom bar's row, 1 the right bar's column.
    const std::vector<std::shared_ptr<FX_AbsPageAction>>& pageNavigation(int orientation) const
    {
        return orientation == 0 ? row_ : column_;
    }
    FX_PageScrollDirectionAction* scrollDirection() const { return scrollDirection_.get(); }
    FX_PageFromText* pageFromField() const { return pageFrom_.get(); }
    FX_PageToText* pageToField() const { return pageTo_.get(); }
    FX_TotalPagesText* totalPagesField() const { return totalPages_.get(); }
    FX_NumOfRowsSpinner* columnsSpinner() const { return columns_.get(); }

    // Set: the tools still being built stay out of the window.
    bool hideTools() const { return hideTools_; }
    void hideTools(bool on) { hideTools_ = on; }
    // Clear: an Open through the chooser writes the settings file.
    bool suppressSettingsSave() const { return suppressSettingsSave_; }
    void suppressSettingsSave(bool on);
    // The file commands and the program's own file chooser; none before buildUI.
    FileManagerI* fileManager() const override;
    FileManager* files() const { return fileManager_.get(); }
    // The window's parts, then the chooser's position and size.
    void updateVarnelSettings(VarnelSettings& settings) const override;
    using FX_AppMainWindow::updateVarnelSettings;
    // The program's About box, for the About command built on this window.
    std::shared_ptr<FX_AbsAppDialog> newAboutDialog() override;

    // The application's access level: "Full" from the start; the tool states read it afresh at
    // every press and command.
    std::shared_ptr<AppSecurity> appSecurity() const override { return level_; }
    void appSecurity(std::shared_ptr<AppSecurity> level) { level_ = std::move(level); }

    // The file of the controls' places on the screen, kept while the environment names one; none
    // otherwise (and before buildUI).
    GeometryFile* geometryFile() const { return geometryFile_.get(); }

    // The console window; none before buildUI.
    AbsConsole* console() const override;
    VarnelConsoleFX2* varnelConsole() const { return console_.get(); }

    QString shortName() const override { return QStringLiteral("FX_VarnelFX"); }

protected:
    // The close box runs Exit's own body: its questions, then the end; no guard, record or refresh.
    void closeRequested() override;

private:
    std::shared_ptr<VarnelConsoleFX2> console_;
    void buildMenus();
    void buildBottomBar();
    void buildRightBar();
    void buildLeftBar();
    void buildCornerBar();
    // A bar child element placed in the grid (the corner bar is placed but no child).
    std::shared_ptr<FX_AppToolBar> newBar(const QString& name, Qt::Orientation orientation, int row, int column,
        bool child);

    QMenuBar* menuBar_ = nullptr;
    std::shared_ptr<FX_AppToolBar> topBar_;
    std::shared_ptr<FX_AppToolBar> bottomBar_;
    std::shared_ptr<FX_AppToolBar> rightBar_;
    std::shared_ptr<FX_AppToolBar> leftBar_;
    std::shared_ptr<FX_AppToolBar> cornerBar_;
    std::vector<std::shared_ptr<FX_AbsButtonAction>> menuOnly_;
    std::shared_ptr<FX_FourPageViewAction> fourPageView_;
    std::shared_ptr<FX_ZoomComboAction> zoomCombo_;
    std::shared_ptr<FX_ExitAction> exit_;
    std::shared_ptr<FX_CloseAction> close_;
    std::vector<std::shared_ptr<FX_AbsPageAction>> row_;
    std::vector<std::shared_ptr<FX_AbsPageAction>> column_;
    std::shared_ptr<FX_PageScrollDirectionAction> scrollDirection_;
    std::shared_ptr<FX_PageFromText> pageFrom_;
    std::shared_ptr<FX_PageToText> pageTo_;
    std::shared_ptr<FX_TotalPagesText> totalPages_;
    std::shared_ptr<FX_NumOfRowsSpinner> columns_;
    std::shared_ptr<FX_WindowMenu> windowMenu_;
    bool hideTools_ = false;
    bool suppressSettingsSave_ = false;
    std::unique_ptr<FileManager> fileManager_;
    std::shared_ptr<AppSecurity> level_ = AppSecurity::full();
    std::shared_ptr<FX_FontDialogGrid> fontDialog_;
    // Last: it goes first, before the windows whose hiding it watches.
    std::unique_ptr<GeometryFile> geometryFile_;
};

} // namespace varnel
