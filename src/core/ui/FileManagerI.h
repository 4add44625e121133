#pragma once

namespace varnel {

class AbsAppPackagePanel;
class VarnelSettings;

// The file commands of the main window as the facade and the commands start them: the chooser
// for Open, Save As and Add Pages From, the save of a package in place and the two exports of
// the active book. One per main window; the window owns it. Each call returns as soon as the
// chooser shows (it is not modal); its OK carries the command on.
class FileManagerI {
public:
    virtual ~FileManagerI() = default;

    // Open becomes the chooser's purpose, then the chooser shows.
    virtual void openVnlFile() = 0;
    // The panel the next saveFileAction saves; held weakly (none: Save does nothing).
    virtual void packagePanelToSave(AbsAppPackagePanel* panel) = 0;
    // Saves the package panel the caller made the save target; a never-saved package goes to
    // the Save As chooser instead.
    virtual void saveFileAction() = 0;
    // Save As becomes the chooser's purpose, then the chooser shows; its OK writes the package
    // active now.
    virtual void saveAsFileActionVNL() = 0;
    // Add Pages From becomes the chooser's purpose, then the chooser shows.
    virtual void addPagesFromBook() = 0;
    // The active book as an EPUB 3 (KF8) file next to the package file.
    virtual void saveBookAsEPUB3() = 0;
    virtual void saveBookAsKF8() = 0;
    // The chooser's present position and size into settings, for the exit path.
    virtual void updateVarnelSettings(VarnelSettings& settings) = 0;
};

} // namespace varnel
