#include "window/FX_VarnelFX.h"

#include "controls/StoredGeometry.h"
#include "dialogs/FX_AboutVarneldocDialog.h"
#include "files/FX_FileChooserDialog.h"

#include "file/FileManager.h"
#include "ui/UserActions.h"

#include "base/VarnelSettings.h"

#include <QMainWindow>
#include <QMenuBar>

namespace varnel {

std::shared_ptr<FX_VarnelFX> FX_VarnelFX::NewVarnelFX()
{
    VarnelSettings settings;
    settings.read();
    return std::make_shared<FX_VarnelFX>(
        settings.mainWindowX, settings.mainWindowY, settings.mainWindowWidth, settings.mainWindowHeight);
}

FX_VarnelFX::FX_VarnelFX(double x, double y, double width, double height)
{
    const StoredPlacement place = placeStoredWindow(x, y, width, height,
        QRect(defaultX, defaultY, defaultWidth, defaultHeight), QSize(frameAllowanceW, frameAllowanceH),
        stage()->minimumSizeHint().expandedTo(QSize(0, 0)), availableScreenAreas());
    stage()->resize(place.size);
    initKeyboardHanlers();
    stage()->move(place.position);
}

FX_VarnelFX::~FX_VarnelFX() = default;

void FX_VarnelFX::buildUI()
{
    buildBookArea();
    if (!windowMenu_) {
        // A child element, so every refresh lists the open packages anew.
        windowMenu_ = std::make_shared<FX_WindowMenu>();
        add(windowMenu_);
        stage()->menuBar()->addMenu(windowMenu_->menu());
    }
    fileManager_ = std::make_unique<FileManager>(*this, ua(), [this](FileManager& files, const WindowGeometry& at) {
        return std::make_unique<FX_FileChooserDialog>(this, files, int(at.x), int(at.y), int(at.w), int(at.h));
    });
    fileManager_->suppressSettingsSave(suppressSettingsSave_);
}

void FX_VarnelFX::suppressSettingsSave(bool on)
{
    suppressSettingsSave_ = on;
    if (fileManager_)
        fileManager_->suppressSettingsSave(on);
}

FileManagerI* FX_VarnelFX::fileManager() const
{
    return fileManager_.get();
}

void FX_VarnelFX::updateVarnelSettings(VarnelSettings& settings) const
{
    FX_AppMainWindow::updateVarnelSettings(settings);
    if (fileManager_)
        fileManager_->updateVarnelSettings(settings);
}

std::shared_ptr<FX_AbsAppDialog> FX_VarnelFX::newAboutDialog()
{
    return std::make_shared<FX_AboutVarneldocDialog>(this);
}

} // namespace varnel
