#include "window/VarnelFX.h"

#include "console/VarnelConsoleFX2.h"
#include "window/FX_VarnelFX.h"
#include "window/FirstFrame.h"

#include "FX_FontManager.h"
#include "controls/FX_Icons.h"
#include "controls/FxInterfaceFont.h"
#include "controls/FxStyle.h"

#include "base/Loggers.h"
#include "base/VnlFileSystem.h"

#include <QFontDatabase>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMainWindow>
#include <QTimer>

#include <exception>
#include <iostream>

namespace varnel {

VarnelFX::VarnelFX() = default;

VarnelFX::~VarnelFX()
{
    firstFrame_.reset();
    window_.reset();
    icons_.reset();
}

void VarnelFX::start()
{
    // 1. The launch and resources folders, written to the log with the system's parameters.
    VnlFileSystem::setLaunchDir(false);
    VnlFileSystem::logFileOsParameters();
    // The platform's style, with the overflow arrows of menu bars read when first drawn.
    FxStyle::install();
    // 2. The icons, read once: the window and the commands take their pictures from them. A
    // missing or damaged icons folder leaves the pictures empty.
    icons_ = std::make_unique<FX_Icons>();
    icons_->init();
    // 3. The main window at its stored geometry, the logo its icon.
    window_ = FX_VarnelFX::NewVarnelFX();
    // Only Exit ends the program: the last window hidden (the exit hides the stage first) or a
    // dialog closed ends nothing by itself.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (!icons_->logo().isNull())
        window_->stage()->setWindowIcon(QIcon(icons_->logo()));
    // 4. Its switches, before anything reads them.
    window_->hideTools(true);
    window_->suppressSettingsSave(false);
    // 5. No user-event records.
    AbsLogger::eventLogOn = false;
    // 6. The fonts: packaged, the system's table, the user's; then the toolkit's own list and the
    // controls' face, before the contents are built.
    FX_FontManager::loadVarnelPackagedFonts();
    FX_FontManager::validateAndLoadFontSpecList();
    FX_FontManager::loadUserFonts();
    (void)QFontDatabase::families();
    FxInterfaceFont::useForApplication();
    // 7. The application folders, after the user fonts were looked for.
    VnlFileSystem::buildVnlFileStructure();
    // 8. The contents.
    window_->buildUI();
    // 9. Shown, and the most recent file opened, under the window's lock.
    {
        const std::lock_guard guard(window_->uiGuard());
        window_->stage()->show();
        if (VarnelConsoleFX2* console = window_->varnelConsole())
            console->show();
        window_->loadRecentFileIfAuto();
    }
    // 10. The caret ticker.
    window_->realizeJOM();
    // 11. The first refresh.
    window_->updateUI();
    if (FirstFrameQuit::requested())
        firstFrame_ = std::make_unique<FirstFrameQuit>();
}

int runVarnelFX(const std::function<void(VarnelFX&)>& whenStarted)
{
    try {
        VarnelFX program;
        program.start();
        if (whenStarted)
            QTimer::singleShot(0, [&] { whenStarted(program); });
        return QApplication::exec();
    } catch (const std::exception& e) {
        std::cerr << "VarnelDoc: " << e.what() << '\n';
        return 1;
    }
}

} // namespace varnel
