/*
 * Wires the chooser window's controls to a FileManager and paints what that manager decides.
 * Clicks and typed text go out as calls on dialog_.fileManager(), and the resulting state comes
 * back through updateUI as a ChooserView holding texts, lists and enabled flags. The lists and the
 * name field are both written by updateUI and read by the handlers, so a refresh must not look
 * like user input and must not disturb what the user is doing. The overwrite question and the
 * window's geometry are served from here as well.
 */
#include "files/FX_FileChooserDialog.h"

#include "controls/FX_Icons.h"
#include "controls/StoredGeometry.h"
#include "file/FileManager.h"
#include "file/AbsVnlFile.h"
#include "file/FileSelectionModel.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace varnel {

namespace {

// Gives null when FX_Icons has no instance, so a button can be built without the icon store.
std::shared_ptr<FX_ImageView> iconOf(const QString& fileName)
{
    const FX_Icons* icons = FX_Icons::instance();
    return icons ? icons->entry(fileName) : nullptr;
}

// Reads the field once per key press, after the line edit has taken it, and once per release.
// The edit a press makes is part of that press's reading.
class FxAfterKey final : public QObject {
public:
    explicit FxAfterKey(std::function<void()> typed)
        : typed_(std::move(typed))
    {
    }
    bool inKey() const { return inKey_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter runs before the line edit sees the event, so the press is delivered by hand
        // here and typed_ then reads the changed text. Returning true stops Qt from delivering the
        // same key again, which would insert the character twice.
        if (event->type() == QEvent::KeyPress) {
            inKey_ = true;
            watched->event(event);
            inKey_ = false;
            typed_();
            return true;
        }
        // A release goes on to the line edit as usual, since the filter returns false for it.
        if (event->type() == QEvent::KeyRelease)
            typed_();
        return false;
    }

private:
    std::function<void()> typed_;
    bool inKey_ = false;
};

} // namespace

// --- buttons ---

FX_AbsFileChooserAction::FX_AbsFileChooserAction(FX_FileChooserDialog& dialog, const QString& name,
    std::shared_ptr<FX_ImageView> icon, int32_t code, std::optional<QString> tooltipText, Kind kind)
    : FX_AbsButtonAction(dialog.win(), name, std::move(icon), code, std::move(tooltipText), kind)
    , dialog_(dialog)
{
}

FX_UpFolderAction::FX_UpFolderAction(FX_FileChooserDialog& dialog)
    : FX_AbsFileChooserAction(dialog, QStringLiteral("Folder UP"), iconOf(QStringLiteral("UpFolder_RightTab_17_2.gif")),
          606, QStringLiteral("Up Folder"))
{
}

void FX_UpFolderAction::myActionPerformed(const FxActionEvent&)
{
    dialog_.fileManager().upFolder();
}

FX_OkayAction::FX_OkayAction(FX_FileChooserDialog& dialog)
    : FX_AbsFileChooserAction(dialog, QStringLiteral("OK"), nullptr, 603, QStringLiteral("OK"))
{
    // This text stands until the first updateUI, which replaces it with view.okLabel.
    button()->setText(QStringLiteral("OK"));
    button()->setMinimumWidth(100);
}

void FX_OkayAction::myActionPerformed(const FxActionEvent&)
{
    dialog_.fileManager().okPressed();
}

bool FX_OkayAction::isValidName(const QString& name)
{
    return FileSelectionModel::isValidName(name);
}

FX_CancelAction::FX_CancelAction(FX_FileChooserDialog& dialog)
    : FX_AbsFileChooserAction(dialog, QStringLiteral("Cancel"), nullptr, 604, QStringLiteral("Cancel"))
{
    button()->setText(QStringLiteral("Cancel"));
    button()->setMinimumWidth(100);
}

void FX_CancelAction::myActionPerformed(const FxActionEvent&)
{
    dialog_.fileManager().cancelAction();
}

FX_AutoOpenRecentCheckboxAction::FX_AutoOpenRecentCheckboxAction(FX_FileChooserDialog& dialog)
    : FX_AbsFileChooserAction(dialog, QStringLiteral("Auto open recent file"), nullptr, 605, std::nullopt, Kind::check)
{
}

void FX_AutoOpenRecentCheckboxAction::actionPerformed(const FxActionEvent&)
{
    dialog_.fileManager().autoOpenClicked();
}

// --- lists ---

FX_AbsFileChooserDialogList::FX_AbsFileChooserDialogList(FX_FileChooserDialog& dialog, int32_t code)
    : FX_AbsListBox(dialog.win(), code)
    , dialog_(dialog)
{
}

// The comparison includes order, so the same names in another order rebuild the list. A rebuild
// drops the selection and an early return keeps it, which is why updateUI sets the selected row
// only after this call.
void FX_AbsFileChooserDialogList::showNames(const QStringList& names)
{
    if (names == names_)
        return;
    names_ = names;
    listView()->clear();
    listView()->addItems(names);
}

std::optional<QString> FX_AbsFileChooserDialogList::selectedRow() const
{
    const QList<QListWidgetItem*> rows = listView()->selectedItems();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first()->text();
}

FX_FileListBox::FX_FileListBox(FX_FileChooserDialog& dialog)
    : FX_AbsFileChooserDialogList(dialog, 600)
{
    // Preferred only: a minimum would hold the window wider than a stored or dragged size.
    listView()->preferredWidth(300);
}

void FX_FileListBox::myActionPerformed(const FxActionEvent& event)
{
    // The clicked row, or the selected file the last refresh marked; else the previous click's.
    std::optional<QString> name = selectedRow();
    // updateUI clears the selection when the view names no listed file, so an event can arrive
    // with no row selected. If "a" was clicked before and nothing is selected now, the event
    // counts for "a"; before any click there is nothing to act on.
    if (!name)
        name = lastClicked_;
    if (!name)
        return;
    // The name is a copy of the row's text, so it stays valid even if the rows are rebuilt while
    // the manager handles the click.
    lastClicked_ = name;
    clickCount(event.clickCount);
    selectedText(name);
    FileManager& files = dialog_.fileManager();
    const auto entry = files.fileListEntry(*name);
    // A count other than 1 or 2 is recorded above but calls nothing.
    if (event.clickCount == 1)
        files.fileListClicked(entry);
    else if (event.clickCount == 2)
        files.fileListDoubleClicked(entry);
}

FX_RecentFileList::FX_RecentFileList(FX_FileChooserDialog& dialog)
    : FX_AbsFileChooserDialogList(dialog, 602)
{
}

void FX_RecentFileList::myActionPerformed(const FxActionEvent& event)
{
    // The row's text is itself the path, so the file is built from it without the lookup
    // FX_FileListBox needs. There is no fallback to an earlier click either.
    const std::optional<QString> path = selectedRow();
    if (!path)
        return;
    clickCount(event.clickCount);
    selectedText(path);
    FileManager& files = dialog_.fileManager();
    if (event.clickCount == 1)
        files.recentFileListClicked(std::make_shared<VnlFile>(*path));
    else if (event.clickCount == 2)
        files.recentFileListDoubleClicked(std::make_shared<VnlFile>(*path));
}

FX_RecentDirectoryList::FX_RecentDirectoryList(FX_FileChooserDialog& dialog)
    : FX_AbsFileChooserDialogList(dialog, 601)
{
}

void FX_RecentDirectoryList::myActionPerformed(const FxActionEvent& event)
{
    const std::optional<QString> path = selectedRow();
    if (!path)
        return;
    // A count of 2 is recorded too, but only a count of 1 reaches the manager.
    clickCount(event.clickCount);
    selectedText(path);
    // One click enters the folder.
    if (event.clickCount == 1)
        dialog_.fileManager().recentDirListDoubleClicked(std::make_shared<VnlFile>(*path));
}

// --- fields ---

FX_CurrentFolderTextField::FX_CurrentFolderTextField(AbsAppMainWindow* owner)
    : FX_ReadOnlyTextField(owner, QString(), -99, std::nullopt)
{
}

FX_SelectedFileTextField::FX_SelectedFileTextField(FX_FileChooserDialog& dialog)
    : FX_ReadOnlyTextField(dialog.win(), QString(), -99, std::nullopt)
    , dialog_(dialog)
{
    QLineEdit* edit = textField();
    // Clicked into, never tabbed to; keys count also while it cannot be edited.
    edit->setFocusPolicy(Qt::ClickFocus);
    // The filter is a child of events(), which deletes it. The same object is the context of the
    // connection below, so that slot ends with it too.
    auto* keys = new FxAfterKey([this] { typed(); });
    keys->setParent(events());
    edit->installEventFilter(keys);
    // A paste or a drop, which no key reading covers.
    QObject::connect(edit, &QLineEdit::textEdited, events(), [this, keys] {
        // textEdited also fires while a key press is being delivered. The filter reports that
        // press itself afterwards, so reporting here as well would send the same text twice.
        if (!keys->inKey())
            typed();
    });
}

void FX_SelectedFileTextField::show(bool editable, const std::optional<QString>& text)
{
    // While this is set, typed() does nothing, so a refresh cannot come back to the manager as
    // user input.
    writing_ = true;
    textField()->setReadOnly(!editable);
    // No text leaves the field as it is. Equal text is not written again because setText moves the
    // cursor to the end: typing x inside "ab" gives "axb", and a refresh with "axb" must leave the
    // cursor after the x.
    if (text && textField()->text() != *text)
        textField()->setText(*text);
    writing_ = false;
}

// Sends the whole text, not the key, so a press and its release normally report the same text one
// after the other.
void FX_SelectedFileTextField::typed()
{
    if (!writing_)
        dialog_.fileManager().nameFieldTyped(textField()->text());
}

// --- the question ---

QuestionBoxI::Answer FxQuestionBox::ask(const QString& text)
{
    // exec() blocks the caller in its own event loop until the box is answered, so the box can
    // live on the stack.
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        over_);
    box.setEscapeButton(QMessageBox::Cancel);
    placeOver(box, over_);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

// --- the dialog ---

FX_FileChooserDialog::FX_FileChooserDialog(
    AbsAppMainWindow* owner, FileManager& fileManager, int x, int y, int width, int height)
    : FX_AbsAppDialog(owner, x, y, width, height, QStringLiteral("FileChooserDialog"))
    , fileManager_(fileManager)
    , question_(window())
{
    // The layout belongs to the window, and addWidget makes the window the parent of what it
    // places. The labels are therefore created without a parent and need no delete.
    auto* grid = new QGridLayout(window());
    grid->setSpacing(4);
    grid->setContentsMargins(0, 0, 0, 0);
    // Fixed columns and rows hold their size; the growing ones share what is left.
    const int columns[] = { 20, 30, 60, -1, 40, 20, -1, 0, 20 };
    // A positive entry is a minimum width, -1 means no minimum but stretch 1, and 0 leaves the
    // width to the contents. Columns 3 and 6 thus split the spare width, while the fixed minimums
    // add up to 190.
    for (int c = 0; c < 9; ++c) {
        grid->setColumnMinimumWidth(c, columns[c] > 0 ? columns[c] : 0);
        grid->setColumnStretch(c, columns[c] < 0 ? 1 : 0);
    }
    // Only row 1 stretches, so extra height goes to the lists.
    const int rows[] = { 40, -1, 30, 0, 0, 40, 30, 10 };
    for (int r = 0; r < 8; ++r) {
        grid->setRowMinimumHeight(r, rows[r] > 0 ? rows[r] : 0);
        grid->setRowStretch(r, rows[r] < 0 ? 1 : 0);
    }

    // Takes the column before the row, the reverse of addWidget: label(text, 1, 5, 2) lands in row
    // 5, column 1.
    const auto label = [&](const QString& text, int column, int row, int columnSpan) {
        auto* l = new QLabel(text);
        grid->addWidget(l, row, column, 1, columnSpan);
        return l;
    };
    label(QStringLiteral("Files in Folder: "), 1, 0, 2);
    folderField_ = std::make_shared<FX_CurrentFolderTextField>(owner);
    grid->addWidget(folderField_->textField(), 0, 3);
    upFolder_ = std::make_shared<FX_UpFolderAction>(*this);
    grid->addWidget(upFolder_->button(), 0, 4, Qt::AlignRight);
    label(QStringLiteral("Recent Files:"), 6, 0, 1);
    fileList_ = std::make_shared<FX_FileListBox>(*this);
    // Spans rows 1 to 3, matching the height of the recent files, their second heading and the
    // recent directories stacked beside it.
    grid->addWidget(fileList_->listView(), 1, 1, 3, 4);
    recentFiles_ = std::make_shared<FX_RecentFileList>(*this);
    grid->addWidget(recentFiles_->listView(), 1, 6, 1, 2);
    label(QStringLiteral("Recent Directories:"), 6, 2, 2);
    recentDirectories_ = std::make_shared<FX_RecentDirectoryList>(*this);
    grid->addWidget(recentDirectories_->listView(), 3, 6, 1, 2);
    label(QStringLiteral("Selected File: "), 1, 5, 2);
    selectedFile_ = std::make_shared<FX_SelectedFileTextField>(*this);
    grid->addWidget(selectedFile_->textField(), 5, 3, 1, 2);
    autoOpen_ = std::make_shared<FX_AutoOpenRecentCheckboxAction>(*this);
    grid->addWidget(autoOpen_->button(), 6, 1);
    autoOpenLabel_ = label(QStringLiteral("Auto open recent file"), 2, 6, 2);
    okay_ = std::make_shared<FX_OkayAction>(*this);
    // OK and Cancel span rows 5 to 7, whose minimum heights of 40, 30 and 10 add up to 80 before
    // spacing.
    grid->addWidget(okay_->button(), 5, 6, 3, 1);
    cancel_ = std::make_shared<FX_CancelAction>(*this);
    grid->addWidget(cancel_->button(), 5, 7, 3, 1);

    // The stored place and size by the rule of every stored window: cut to the screens, never
    // below what the controls need, wholly on a screen where it fits. Showing places it again.
    const StoredPlacement place = placeStoredWindow(x, y, width, height,
        QRect(FileManager::defaultX, FileManager::defaultY, FileManager::defaultWidth, FileManager::defaultHeight),
        StoredSize::client, window()->minimumSizeHint().expandedTo(QSize(0, 0)), availableScreenAreas());
    // The placement is computed after the grid is filled because minimumSizeHint counts the
    // controls. expandedTo keeps a hint without a valid size from passing on negative numbers.
    window()->resize(place.size);
    window()->move(place.position);
}

FX_FileChooserDialog::~FX_FileChooserDialog() = default;

void FX_FileChooserDialog::updateUI(const ChooserView& view)
{
    window()->setWindowTitle(view.title);
    folderField_->setText(view.folderText);
    upFolder_->setEnabled(view.upEnabled);
    fileList_->showNames(view.files);
    QListWidget* list = fileList_->listView();
    // The row is -1 when no name is selected or the name is not listed; a duplicate name gives its
    // first row. With files "a" and "b", selecting "b" gives 1 and "c" gives -1.
    const int row = view.selectedName ? int(view.files.indexOf(*view.selectedName)) : -1;
    if (row >= 0) {
        // Both tests are needed because clearSelection leaves the current row in place: row 1 can
        // still be current but unselected, and must then be selected again.
        if (list->currentRow() != row || !list->item(row)->isSelected())
            list->setCurrentRow(row);
    } else if (!list->selectedItems().isEmpty()) {
        list->clearSelection();
    }
    selectedFile_->show(view.fieldEditable, view.fieldText);
    okay_->button()->setText(view.okLabel);
    okay_->setEnabled(view.okEnabled);
    recentDirectories_->showNames(view.recentDirectories);
    recentFiles_->showNames(view.recentFiles);
    // The box and its label are separate widgets, so they are shown and hidden together.
    autoOpen_->button()->setVisible(view.autoOpenShown);
    autoOpenLabel_->setVisible(view.autoOpenShown);
    autoOpen_->button()->setChecked(view.autoOpenChecked);
}

bool FX_FileChooserDialog::isVisible() const
{
    return stage()->isVisible();
}

WindowGeometry FX_FileChooserDialog::geometry() const
{
    // As the constructor took them: the frame's position, the client's size.
    const QPoint at = stage()->pos();
    const QSize size = stage()->size();
    return { double(at.x()), double(at.y()), double(size.width()), double(size.height()) };
}

} // namespace varnel
