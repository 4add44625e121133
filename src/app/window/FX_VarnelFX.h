#pragma once

#include "controls/FX_AppMainWindow.h"
#include "controls/FX_WindowMenu.h"
#include "ui/AbsConsole.h"

#include "select/AccessLevel.h"

#include <memory>

namespace varnel {

class FileManager;
class UserActions;
class VarnelConsoleFX2;

// The program's main window: the interface's main window with the contents the program builds
// into it and the switches the start-up sets before it builds them.
class FX_VarnelFX final : public FX_AppMainWindow, public AccessLevelHostI, public ConsoleHostI {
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

    // The contents: for now the book area and the root panel, and the menu bar's Window menu.
    void buildUI();
    // None before buildUI.
    FX_WindowMenu* windowMenu() const { return windowMenu_.get(); }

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

    // The application's access level: "Full" from the start; the tool states read it afresh at
    // every press and command.
    std::shared_ptr<AppSecurity> appSecurity() const override { return level_; }
    void appSecurity(std::shared_ptr<AppSecurity> level) { level_ = std::move(level); }

    // The console window; none before buildUI.
    AbsConsole* console() const override;
    VarnelConsoleFX2* varnelConsole() const { return console_.get(); }

    QString shortName() const override { return QStringLiteral("FX_VarnelFX"); }

private:
    std::shared_ptr<VarnelConsoleFX2> console_;
    std::shared_ptr<FX_WindowMenu> windowMenu_;
    bool hideTools_ = false;
    bool suppressSettingsSave_ = false;
    std::unique_ptr<FileManager> fileManager_;
    std::shared_ptr<AppSecurity> level_ = AppSecurity::full();
};

} // namespace varnel
