#include "window/FX_VarnelFX.h"

#include "controls/StoredGeometry.h"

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

void FX_VarnelFX::buildUI()
{
    buildBookArea();
    if (!windowMenu_) {
        // A child element, so every refresh lists the open packages anew.
        windowMenu_ = std::make_shared<FX_WindowMenu>();
        add(windowMenu_);
        stage()->menuBar()->addMenu(windowMenu_->menu());
    }
}

} // namespace varnel
