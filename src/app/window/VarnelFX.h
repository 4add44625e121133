#pragma once

#include <functional>
#include <memory>

class QObject;

namespace varnel {

class FX_Icons;
class FX_VarnelFX;

// The program: start() builds and shows the whole window in a fixed order on the UI thread and
// returns; the event loop does the rest. The main program, the tests and the start-up benchmark
// all start it this way.
//
// Ownership: the program owns the icon registry and the main window; its death is the window's
// teardown, then the registry's.
class VarnelFX final {
public:
    VarnelFX();
    ~VarnelFX();
    VarnelFX(const VarnelFX&) = delete;
    VarnelFX& operator=(const VarnelFX&) = delete;

    // Folders and log, the icons, the window at its stored geometry, its switches, the recorder off, the
    // fonts, the documents folders, the contents, the window shown with the most recent file
    // opened when the settings ask for it, the caret ticker, the first refresh.
    void start();

    FX_VarnelFX* mainWindow() const { return window_.get(); }
    FX_Icons* icons() const { return icons_.get(); }

private:
    // Made after the application object, gone after the window.
    std::unique_ptr<FX_Icons> icons_;
    std::shared_ptr<FX_VarnelFX> window_;
    std::unique_ptr<QObject> firstFrame_;
};

// The program's life once the application object stands: started, the event loop run until Exit
// ends it, torn down. `whenStarted` runs first inside the loop (the session test drives the
// window from there). Returns the loop's code, or 1 when the start failed, having said why.
int runVarnelFX(const std::function<void(VarnelFX&)>& whenStarted = {});

} // namespace varnel
