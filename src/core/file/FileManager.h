#pragma once

#include "base/VarnelSettings.h"
#include "base/VnlObj.h"
#include "epub/BookExport.h"
#include "file/FileChooserPurposes.h"
#include "file/FileSelectionModel.h"
#include "ui/FileChooserDialogI.h"
#include "ui/FileManagerI.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace varnel {

class AbsAppMainWindow;
class AbsAppPackagePanel;
class AbsVnlFile;
class UserActions;
class VnlFile;

// The controller of the program's own file chooser, and the place where the file commands meet
// the package builder: one per main window, made by it and living as long as it. It owns the
// chooser's window (made once through the window's factory, then shown and hidden), the
// selection model, the three purposes and a settings object of its own, read afresh at every
// showing and written after an Open or a Save As through the chooser.
//
// The chooser is not modal: while it shows, packages may be switched or closed. Save As
// therefore writes the package panel it was shown for (held weakly), and nothing once that
// panel has closed.
class FileManager final : public VnlObj, public FileManagerI {
public:
    // Makes the chooser's window for this file manager at the stored position and size.
    using DialogFactory = std::function<std::unique_ptr<FileChooserDialogI>(FileManager&, const WindowGeometry&)>;

    // Defaults of the chooser's geometry, for stored values that are not finite or not above 0.
    static constexpr int defaultX = 500;
    static constexpr int defaultY = 500;
    static constexpr int defaultWidth = 800;
    static constexpr int defaultHeight = 790;

    FileManager(AbsAppMainWindow& owner, UserActions& actions, const DialogFactory& makeDialog);
    ~FileManager() override;
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;

    // --- the file commands ---
    void openVnlFile() override;
    void packagePanelToSave(AbsAppPackagePanel* panel) override;
    void saveFileAction() override;
    void saveAsFileActionVNL() override;
    void addPagesFromBook() override;
    void saveBookAsEPUB3() override;
    void saveBookAsKF8() override;
    void updateVarnelSettings(VarnelSettings& settings) override;
    // Reads a fresh settings object, enters the first recent folder (else the documents folder, the
    // home folder or "/"), state 11, refreshes and shows the chooser.
    void show();

    // --- answers to the chooser's controls ---
    // The entry a name of the file list stands for: inside the current folder, or at the drives
    // the root path itself. None without a current folder.
    std::shared_ptr<VnlFile> fileListEntry(const QString& name) const;
    void fileListClicked(const std::shared_ptr<VnlFile>& f);
    void fileListDoubleClicked(const std::shared_ptr<VnlFile>& f);
    void recentFileListClicked(const std::shared_ptr<VnlFile>& f);
    void recentFileListDoubleClicked(const std::shared_ptr<VnlFile>& f);
    void recentDirListDoubleClicked(const std::shared_ptr<VnlFile>& d);
    // The current folder's folders and the files whose names end with the purpose's filter,
    // sorted by UTF-16 code unit; one read of the folder.
    QStringList fileList() const;
    void upFolder();
    // The OK button (and a double click on a file): when the purpose asks, a chosen file that
    // existed before OK (the package's own or another) is written only after the overwrite
    // question's Yes, and the file of another open package not at all (E042); otherwise the
    // purpose's OK action. Nothing while OK is disabled.
    void okPressed();
    void okAction();
    void okActionOverwrite();
    void cancelAction() { setDialogVisible(false); }
    void setDialogVisible(bool visible);
    // The name field's text after a key or an edit: the typed name, state 13, refresh.
    void nameFieldTyped(const QString& text);
    // The auto-open box: flips the settings' flag (which reaches the file only with the next
    // Open or Save As through the chooser), refresh.
    void autoOpenClicked();

    // --- what the chooser shows ---
    ChooserView view() const;
    bool okEnabled() const;
    QString okText() const { return currentPurpose().okLabel(); }
    bool isTextSelectedEnabled() const { return currentPurpose().isFileNameEditEnabled(); }
    const std::shared_ptr<AbsVnlFile>& currentDir() const { return model_.currentFolder(); }
    const std::shared_ptr<VnlFile>& existingFile() const { return model_.selectedFile(); }
    const QString& typedInFileName() const { return model_.typedName(); }
    std::optional<QString> existingOrTypedInFile() const { return model_.existingOrTypedInFile(); }
    // The text before the last "." of the name; the whole name without one.
    static QString getBaseName(const QString& name);

    // --- for the purposes ---
    FileSelectionModel& model() { return model_; }
    UserActions& userActions() { return actions_; }
    VarnelSettings& settings() { return *settings_; }
    AbsFileChooserDialogCustomizer& currentPurpose() const { return *current_; }
    // The package panel Save As writes while it is still open; none otherwise.
    AbsAppPackagePanel* saveTarget() const;
    // The file OK chose (asked once per OK, since asking creates a typed file), or a fresh one.
    std::optional<FileSelectionModel::Choice> takeChoice();
    // A choice nothing was written into: the empty file it created goes again.
    static void dropChoice(const FileSelectionModel::Choice& choice);
    // After a Save As: a regular file goes to the front of the recent files; the settings file
    // is written.
    void rememberSavedFile(const QString& path);
    // The settings file from this object (E015 logged when that fails).
    void writeSettings();
    // Set by the window: an Open then writes no settings file.
    bool settingsSaveSuppressed() const { return suppressSettingsSave_; }
    void suppressSettingsSave(bool on) { suppressSettingsSave_ = on; }
    // Where the exports get their writers; the export writers unless a test gives others.
    void exportWriters(ExportWriterFactory writers) { exportWriters_ = std::move(writers); }

    // The chooser's window, made at the first call: it is never needed before the first frame.
    FileChooserDialogI& dialog();
    // The chooser's window if it has been made; none before.
    FileChooserDialogI* madeDialog() const { return dialog_.get(); }
    QString shortName() const override { return QStringLiteral("FileManager"); }

private:
    void showFor(AbsFileChooserDialogCustomizer& purpose);
    void refresh();
    // State 11 and no typed name: a click that chose no file.
    void browseWithoutName();
    void exportActive(ExportFlavour flavour);
    // Whether path names the package's own file.
    static bool isOwnFile(const AbsAppPackagePanel& panel, const QString& path);
    // Whether a save into path would replace a file (links followed).
    static bool replacesAFile(const QString& path);
    // Whether path is the file of a saved package open beside the target.
    bool isFileOfAnotherOpenPackage(const AbsAppPackagePanel& target, const QString& path) const;
    // The panel while the root panel still holds it.
    AbsAppPackagePanel* live(const std::weak_ptr<AbsAppPackagePanel>& panel) const;

    AbsAppMainWindow& owner_;
    UserActions& actions_;
    std::unique_ptr<VarnelSettings> settings_; // replaced by a fresh one at every showing
    DialogFactory makeDialog_;
    WindowGeometry madeAt_; // where the chooser opens first: the stored geometry
    std::unique_ptr<FileChooserDialogI> dialog_;
    OpenFileChooserDialogCustomizer open_ { *this };
    SaveAsFileChooserDialogCusomizer saveAs_ { *this };
    AddPagesFromBookFileChooserDialogCuosomizer addPages_ { *this };
    AbsFileChooserDialogCustomizer* current_ = &open_;
    FileSelectionModel model_;
    std::weak_ptr<AbsAppPackagePanel> packagePanelToSave_;
    std::weak_ptr<AbsAppPackagePanel> saveTarget_;
    std::optional<FileSelectionModel::Choice> choice_;
    ExportWriterFactory exportWriters_ = exportWriterFactory();
    bool suppressSettingsSave_ = false;
};

} // namespace varnel
