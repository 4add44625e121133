#pragma once

#include "controls/FX_AppMainWindow.h"
#include "controls/FX_FrameworkCommands.h"
#include "controls/FX_WindowMenu.h"

#include <memory>

namespace varnel {

class FileManager;
class UserActions;

// The program's main window: the interface's main window with the contents the program builds
// into it and the switches the start-up sets before it builds them.
class FX_VarnelFX final : public FX_AppMainWindow, public FX_AboutDialogMakerI {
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
    // The program's About box, for the About command built on this window.
    std::shared_ptr<FX_AbsAppDialog> newAboutDialog() override;

    QString shortName() const override { return QStringLiteral("FX_VarnelFX"); }

private:
    std::shared_ptr<FX_WindowMenu> windowMenu_;
    bool hideTools_ = false;
    bool suppressSettingsSave_ = false;
    std::unique_ptr<FileManager> fileManager_;
};

} // namespace varnel
