#pragma once

#include "controls/FX_AbsAction.h"
#include "controls/FX_AbsAppDialog.h"
#include "controls/FX_TextControls.h"
#include "controls/FX_ValueControls.h"
#include "ui/FileChooserDialogI.h"
#include "ui/QuestionBoxI.h"

#include <QStringList>

#include <memory>
#include <optional>

class QLabel;
class QListWidget;

namespace varnel {

class FileManager;
class FX_FileChooserDialog;

// The chooser's buttons and its auto-open box: button actions that keep the dialog.
class FX_AbsFileChooserAction : public FX_AbsButtonAction {
public:
    QString shortName() const override { return QStringLiteral("FX_AbsFileChooserAction"); }

protected:
    FX_AbsFileChooserAction(FX_FileChooserDialog& dialog, const QString& name, std::shared_ptr<FX_ImageView> icon,
        int32_t code, std::optional<QString> tooltipText, Kind kind = Kind::push);
    FX_FileChooserDialog& dialog_;
};

class FX_UpFolderAction final : public FX_AbsFileChooserAction {
public:
    explicit FX_UpFolderAction(FX_FileChooserDialog& dialog);
    void myActionPerformed(const FxActionEvent&) override;
    QString shortName() const override { return QStringLiteral("FX_UpFolderAction"); }
};

class FX_OkayAction final : public FX_AbsFileChooserAction {
public:
    explicit FX_OkayAction(FX_FileChooserDialog& dialog);
    void myActionPerformed(const FxActionEvent&) override;
    static bool isValidName(const QString& name);
    QString shortName() const override { return QStringLiteral("FX_OkayAction"); }
};

class FX_CancelAction final : public FX_AbsFileChooserAction {
public:
    explicit FX_CancelAction(FX_FileChooserDialog& dialog);
    void myActionPerformed(const FxActionEvent&) override;
    QString shortName() const override { return QStringLiteral("FX_CancelAction"); }
};

// A check box without text (its label stands beside it). A click flips the flag at once, without
// the guarded entry point: nothing of the main window changes.
class FX_AutoOpenRecentCheckboxAction final : public FX_AbsFileChooserAction {
public:
    explicit FX_AutoOpenRecentCheckboxAction(FX_FileChooserDialog& dialog);
    void actionPerformed(const FxActionEvent&) override;
    QString shortName() const override { return QStringLiteral("FX_AutoOpenRecentCheckboxAction"); }
};

// The chooser's lists; each click writes a list-box record with the entry and the click count.
class FX_AbsFileChooserDialogList : public FX_AbsListBox {
public:
    // Sets the rows only when they differ from those shown: every key in the name field refreshes.
    void showNames(const QStringList& names);
    const QStringList& names() const { return names_; }
    QString shortName() const override { return QStringLiteral("FX_AbsFileChooserDialogList"); }

protected:
    FX_AbsFileChooserDialogList(FX_FileChooserDialog& dialog, int32_t code);
    // The selected row's text; none without one.
    std::optional<QString> selectedRow() const;
    FX_FileChooserDialog& dialog_;

private:
    QStringList names_;
};

class FX_FileListBox final : public FX_AbsFileChooserDialogList {
public:
    explicit FX_FileListBox(FX_FileChooserDialog& dialog);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_FileListBox"); }

private:
    std::optional<QString> lastClicked_;
};

class FX_RecentFileList final : public FX_AbsFileChooserDialogList {
public:
    explicit FX_RecentFileList(FX_FileChooserDialog& dialog);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_RecentFileList"); }
};

class FX_RecentDirectoryList final : public FX_AbsFileChooserDialogList {
public:
    explicit FX_RecentDirectoryList(FX_FileChooserDialog& dialog);
    void myActionPerformed(const FxActionEvent& event) override;
    QString shortName() const override { return QStringLiteral("FX_RecentDirectoryList"); }
};

class FX_CurrentFolderTextField final : public FX_ReadOnlyTextField {
public:
    explicit FX_CurrentFolderTextField(AbsAppMainWindow* owner);
    QString shortName() const override { return QStringLiteral("FX_CurrentFolderTextField"); }
};

// The name field. It reads its text after the line edit has taken a key (press and release) and
// on every edit (paste, drag), so OK acts on the name the field shows. A key also counts while
// the field is not editable: the file chosen is then no longer the one shown.
class FX_SelectedFileTextField final : public FX_ReadOnlyTextField {
public:
    explicit FX_SelectedFileTextField(FX_FileChooserDialog& dialog);
    // Writes the shown state without calling back.
    void show(bool editable, const std::optional<QString>& text);
    QString shortName() const override { return QStringLiteral("FX_SelectedFileTextField"); }

private:
    void typed();
    FX_FileChooserDialog& dialog_;
    bool writing_ = false;
};

// The overwrite question: a warning message box over the chooser; Escape and the close box
// answer Cancel.
class FxQuestionBox final : public QuestionBoxI {
public:
    explicit FxQuestionBox(QWidget* over)
        : over_(over)
    {
    }
    Answer ask(const QString& text) override;

private:
    QWidget* over_;
};

// The program's own file chooser: a non-modal window the file manager makes once and shows and
// hides. It holds no choice of its own; its controls call the file manager and show what the
// file manager's view says.
class FX_FileChooserDialog final : public FX_AbsAppDialog, public FileChooserDialogI {
public:
    FX_FileChooserDialog(AbsAppMainWindow* owner, FileManager& fileManager, int x, int y, int width, int height);
    ~FX_FileChooserDialog() override;

    using FX_AbsAppDialog::updateUI;
    void updateUI(const ChooserView& view) override;
    void setVisible(bool visible) override { FX_AbsAppDialog::setVisible(visible); }
    bool isVisible() const override;
    WindowGeometry geometry() const override;
    QuestionBoxI& questionBox() override { return question_; }

    FileManager& fileManager() const { return fileManager_; }
    QWidget* windowWidget() const { return stage(); }
    FX_CurrentFolderTextField& folderField() const { return *folderField_; }
    FX_UpFolderAction& upFolder() const { return *upFolder_; }
    FX_FileListBox& fileList() const { return *fileList_; }
    FX_RecentFileList& recentFiles() const { return *recentFiles_; }
    FX_RecentDirectoryList& recentDirectories() const { return *recentDirectories_; }
    FX_SelectedFileTextField& selectedFileField() const { return *selectedFile_; }
    FX_AutoOpenRecentCheckboxAction& autoOpen() const { return *autoOpen_; }
    QLabel* autoOpenLabel() const { return autoOpenLabel_; }
    FX_OkayAction& okay() const { return *okay_; }
    FX_CancelAction& cancel() const { return *cancel_; }

    QString shortName() const override { return QStringLiteral("FX_FileChooserDialog"); }

private:
    FileManager& fileManager_;
    std::shared_ptr<FX_CurrentFolderTextField> folderField_;
    std::shared_ptr<FX_UpFolderAction> upFolder_;
    std::shared_ptr<FX_FileListBox> fileList_;
    std::shared_ptr<FX_RecentFileList> recentFiles_;
    std::shared_ptr<FX_RecentDirectoryList> recentDirectories_;
    std::shared_ptr<FX_SelectedFileTextField> selectedFile_;
    QLabel* autoOpenLabel_ = nullptr;
    std::shared_ptr<FX_AutoOpenRecentCheckboxAction> autoOpen_;
    std::shared_ptr<FX_OkayAction> okay_;
    std::shared_ptr<FX_CancelAction> cancel_;
    FxQuestionBox question_;
};

} // namespace varnel
