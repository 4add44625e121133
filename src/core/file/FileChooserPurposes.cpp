/*
 * Carries out OK for the three uses of the chooser. Open hands the selected path to the user
 * actions, Save As writes the save target's builder into the chosen file, and Add Pages passes on
 * a file descriptor. Save As takes its choice from the manager rather than from the model, because
 * the manager may already have asked for it. All of the actions end by hiding the chooser, whether
 * or not their work succeeded.
 */
#include "file/FileChooserPurposes.h"

#include "base/FileDesc.h"
#include "base/VnlFileSystem.h"
#include "file/AbsVnlFile.h"
#include "file/FileManager.h"
#include "file/PackageBuilder.h"
#include "ops/OperationsManager.h"
#include "ops/PackageOperations.h"
#include "ui/AbsAppPackagePanel.h"
#include "ui/UserActions.h"

namespace varnel {

namespace {

// After a write that succeeded: nothing before it can be undone, and the package counts as
// unmodified.
void markSaved(AbsAppPackagePanel& panel)
{
    if (OperationsManager* opMan = panel.opMan())
        opMan->markSaved();
}

} // namespace

QString OpenFileChooserDialogCustomizer::fileExtensionFilter() const
{
    return VnlFileSystem::vnlExtension();
}

QString SaveAsFileChooserDialogCusomizer::fileExtensionFilter() const
{
    return VnlFileSystem::vnlExtension();
}

QString AddPagesFromBookFileChooserDialogCuosomizer::fileExtensionFilter() const
{
    return VnlFileSystem::vnlExtension();
}

void OpenFileChooserDialogCustomizer::okAction()
{
    if (const std::shared_ptr<VnlFile>& file = fileManager_.model().selectedFile()) {
        const auto op = fileManager_.userActions().openFileAction(file->path());
        // Only an operation whose builder holds a package counts as opened; otherwise no recent
        // file is added here and no settings are written.
        if (op && op->builder() && op->builder()->package()) {
            fileManager_.settings().addFile(file->path());
            if (!fileManager_.settingsSaveSuppressed())
                fileManager_.writeSettings();
        }
    }
    fileManager_.setDialogVisible(false); // also when the read failed (logged)
}

void SaveAsFileChooserDialogCusomizer::okAction()
{
    AbsAppPackagePanel* target = fileManager_.saveTarget();
    // Taken even when the target is gone, so that a file created for the typed name can still be
    // dropped below.
    const std::optional<FileSelectionModel::Choice> choice = fileManager_.takeChoice();
    if (target && choice) {
        if (target->builder()->saveToFileZip(FileDesc::newDesc(choice->path)))
            markSaved(*target);
        else
            FileManager::dropChoice(*choice); // the typed file holds nothing: it goes again
        fileManager_.rememberSavedFile(choice->path);
    } else if (choice) {
        FileManager::dropChoice(*choice);
    }
    fileManager_.setDialogVisible(false);
}

void SaveAsFileChooserDialogCusomizer::okActionOverWrite()
{
    AbsAppPackagePanel* target = fileManager_.saveTarget();
    const std::optional<FileSelectionModel::Choice> choice = fileManager_.takeChoice();
    if (target) {
        // The chosen path is not handed over: okPressed has already found it to be the package's
        // own file.
        if (target->builder()->saveCurrentToFileZip())
            markSaved(*target);
        if (choice)
            fileManager_.rememberSavedFile(choice->path);
    }
    fileManager_.setDialogVisible(false);
}

void AddPagesFromBookFileChooserDialogCuosomizer::okAction()
{
    UserActions& actions = fileManager_.userActions();
    if (actions.activePackPanel()) {
        const std::shared_ptr<VnlFile>& file = fileManager_.model().selectedFile();
        // okPressed lets this purpose through only with a selected file, so the null is for an
        // okAction called directly.
        actions.addPagesFromBookAction(file ? FileDesc::newDesc(file->path()) : nullptr);
    }
    fileManager_.setDialogVisible(false);
}

} // namespace varnel
