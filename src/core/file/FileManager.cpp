/*
 * Drives the file chooser: clicks and typing change the selection model, a refresh then pushes a
 * new view to the window, and OK runs the current purpose. The purpose is picked before the window
 * is shown. For a Save As, okPressed fixes the choice once, settles the question of overwriting,
 * and leaves the choice in a member for the purpose to take. Package panels are held weakly and
 * looked up again when they are needed, so a package closed while the chooser shows is not
 * written.
 */
#include "file/FileManager.h"

#include "base/FileDesc.h"
#include "base/LogCodes.h"
#include "base/Loggers.h"
#include "base/Numeric.h"
#include "base/VnlFileSystem.h"
#include "doc/CoreBook.h"
#include "file/AbsVnlFile.h"
#include "file/PackageBuilder.h"
#include "ops/OperationsManager.h"
#include "ui/AbsAppPackagePanel.h"
#include "ui/QuestionBoxI.h"
#include "ui/UserActions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {

namespace {

// A window that shows nothing, for a factory that makes none.
class NoDialog final : public FileChooserDialogI, public QuestionBoxI {
public:
    void updateUI(const ChooserView&) override { }
    void setVisible(bool visible) override { visible_ = visible; }
    bool isVisible() const override { return visible_; }
    WindowGeometry geometry() const override { return {}; }
    QuestionBoxI& questionBox() override { return *this; }
    // Anything but a Yes makes okPressed drop the choice, so without a window no overwrite is ever
    // agreed to.
    Answer ask(const QString&) override { return Answer::Cancel; }

private:
    bool visible_ = false;
};

// A stored coordinate: finite and above 0, cut to whole pixels (saturating), else the default.
int storedOr(double value, int fallback)
{
    // A stored 640.7 becomes 640, while 0, -20 and NaN give the fallback. Infinity is above 0, so
    // it takes the finite test to catch it.
    return std::isfinite(value) && value > 0 ? saturatingToInt(value) : fallback;
}

bool isFolder(const QString& path)
{
    struct stat st { };
    // stat follows links, so a link to a folder counts as one; a failure of any kind, such as a
    // folder deleted since, gives false.
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

FileManager::FileManager(AbsAppMainWindow& owner, UserActions& actions, const DialogFactory& makeDialog)
    : owner_(owner)
    , actions_(actions)
    , settings_(std::make_unique<VarnelSettings>())
{
    settings_->read();
    // The opening geometry is fixed here although the window is made later: show() replaces the
    // settings object but leaves this copy alone.
    madeAt_ = { double(storedOr(settings_->chooserX, defaultX)), double(storedOr(settings_->chooserY, defaultY)),
        double(storedOr(settings_->chooserWidth, defaultWidth)),
        double(storedOr(settings_->chooserHeight, defaultHeight)) };
    makeDialog_ = makeDialog;
}

FileManager::~FileManager() = default;

FileChooserDialogI& FileManager::dialog()
{
    if (!dialog_) {
        // Calling an empty std::function throws, hence the test. An empty factory and one that
        // returns null both end in the NoDialog, so the reference returned below always has an
        // object behind it.
        if (makeDialog_)
            dialog_ = makeDialog_(*this, madeAt_);
        if (!dialog_)
            dialog_ = std::make_unique<NoDialog>();
    }
    return *dialog_;
}

// --- showing ---

void FileManager::openVnlFile()
{
    showFor(open_);
}

void FileManager::saveAsFileActionVNL()
{
    // The active panel is noted now, since a different one may be active by the time OK is
    // pressed.
    saveTarget_ = heldAs<AbsAppPackagePanel>(actions_.activePackPanel());
    showFor(saveAs_);
}

void FileManager::addPagesFromBook()
{
    showFor(addPages_);
}

void FileManager::showFor(AbsFileChooserDialogCustomizer& purpose)
{
    // Must come before show(), whose refresh builds the title, the file list and the OK state from
    // the current purpose.
    current_ = &purpose;
    show();
}

void FileManager::show()
{
    // Afresh, so that what no OK wrote (an auto-open tick before a Cancel) is gone.
    settings_ = std::make_unique<VarnelSettings>();
    settings_->read();
    const QString recent = settings_->recentDirectories.isEmpty() ? QString() : settings_->recentDirectories.first();
    // Without a recent folder: the documents folder, else home, else the top.
    QString folder = QStringLiteral("/");
    // The first candidate that is a folder at this moment wins, so a recent folder that has since
    // been removed falls through to the next one.
    for (const QString& candidate : { recent, VnlFileSystem::documentsDir(), VnlFileSystem::userHome() }) {
        if (isFolder(candidate)) {
            folder = candidate;
            break;
        }
    }
    model_.currentFolder(std::make_shared<VnlFile>(folder));
    model_.state(FileSelectionModel::browsing);
    // Before the window becomes visible, so that it does not appear with the contents of the
    // previous showing.
    refresh();
    dialog().setVisible(true);
}

void FileManager::setDialogVisible(bool visible)
{
    dialog().setVisible(visible);
}

void FileManager::refresh()
{
    dialog().updateUI(view());
}

// --- the commands on packages ---

void FileManager::packagePanelToSave(AbsAppPackagePanel* panel)
{
    packagePanelToSave_ = heldAs<AbsAppPackagePanel>(panel);
}

void FileManager::saveFileAction()
{
    AbsAppPackagePanel* panel = live(packagePanelToSave_);
    PackageBuilder* builder = panel ? panel->builder().get() : nullptr;
    if (!builder)
        return;
    if (builder->neverSaved()) {
        // Written, and marked saved, when the Save As OK completes; a Cancel leaves it unsaved.
        saveTarget_ = packagePanelToSave_;
        showFor(saveAs_);
        return;
    }
    // A failed write skips markSaved, so the operations manager is not told of a save that did not
    // happen.
    if (builder->saveCurrentToFileZip() && panel->opMan())
        panel->opMan()->markSaved();
}

void FileManager::saveBookAsEPUB3()
{
    exportActive(ExportFlavour::Epub3);
}

void FileManager::saveBookAsKF8()
{
    exportActive(ExportFlavour::Kf8);
}

void FileManager::exportActive(ExportFlavour flavour)
{
    CoreBook* book = actions_.activeBook();
    PackageBuilder* builder = actions_.packBuilder();
    if (!book || !builder)
        return;
    if (flavour == ExportFlavour::Epub3)
        PackageBuilder::saveCurrentBookAsEpub(*book, *builder, false, 0.0f, exportWriters_);
    else
        PackageBuilder::saveCurrentBookAsMobi(*book, *builder, false, 0.0f, exportWriters_);
}

void FileManager::updateVarnelSettings(VarnelSettings& settings)
{
    // dialog() makes the window if it was never shown, so the numbers come from a window in every
    // case and not from madeAt_.
    const WindowGeometry g = dialog().geometry();
    settings.chooserX = g.x;
    settings.chooserY = g.y;
    settings.chooserWidth = g.w;
    settings.chooserHeight = g.h;
}

AbsAppPackagePanel* FileManager::live(const std::weak_ptr<AbsAppPackagePanel>& panel) const
{
    const std::shared_ptr<AbsAppPackagePanel> held = panel.lock();
    const AbsAppRootPanel* root = owner_.rootPanel();
    // A successful lock is not enough: something else may keep a closed panel alive, so the root
    // panel must still list it.
    if (!held || !root || !root->packagePanels().contains(held))
        return nullptr;
    // The local shared pointer ends here; the caller's raw pointer relies on the root panel's list
    // and must not be kept beyond the panel's removal.
    return held.get();
}

AbsAppPackagePanel* FileManager::saveTarget() const
{
    // Checked down to the package, so that the Save As actions can use the builder of a non-null
    // target without tests of their own.
    AbsAppPackagePanel* panel = live(saveTarget_);
    return panel && panel->builder() && panel->builder()->package() ? panel : nullptr;
}

// --- the chooser's lists ---

std::shared_ptr<VnlFile> FileManager::fileListEntry(const QString& name) const
{
    const std::shared_ptr<AbsVnlFile>& folder = model_.currentFolder();
    return folder ? std::make_shared<VnlFile>(*folder, name) : nullptr;
}

void FileManager::fileListClicked(const std::shared_ptr<VnlFile>& f)
{
    if (!f)
        return;
    // A single click on a folder does not enter it; it returns to browsing, which turns OK off.
    if (f->isFile())
        model_.setExistingFile(f);
    else
        browseWithoutName();
    refresh();
}

void FileManager::fileListDoubleClicked(const std::shared_ptr<VnlFile>& f)
{
    if (!f)
        return;
    if (f->isDirectory()) {
        model_.currentFolder(f);
        model_.state(FileSelectionModel::browsing);
    } else if (f->isFile()) {
        model_.setExistingFile(f);
        // Takes the same way as the button, overwrite question included. The file is set first
        // because okPressed reads the selection from the model.
        okPressed();
    } else {
        browseWithoutName(); // it vanished
    }
    refresh();
}

void FileManager::browseWithoutName()
{
    model_.state(FileSelectionModel::browsing);
    model_.typedName(QString());
}

void FileManager::recentFileListClicked(const std::shared_ptr<VnlFile>& f)
{
    if (!f)
        return;
    model_.setExistingFile(f);
    refresh();
}

void FileManager::recentFileListDoubleClicked(const std::shared_ptr<VnlFile>& f)
{
    // The recent list can outlive its files, so one that has vanished is ignored here.
    if (!f || !f->exists())
        return;
    model_.setExistingFile(f);
    okPressed();
    refresh();
}

void FileManager::recentDirListDoubleClicked(const std::shared_ptr<VnlFile>& d)
{
    if (!d)
        return;
    model_.currentFolder(d);
    model_.state(FileSelectionModel::browsing);
    refresh();
}

QStringList FileManager::fileList() const
{
    const std::shared_ptr<AbsVnlFile>& folder = model_.currentFolder();
    if (!folder)
        return {};
    const QString filter = currentPurpose().fileExtensionFilter();
    QStringList names;
    for (FolderEntry& entry : folder->listEntries()) {
        // Folders pass whatever they are called. The ending is compared with case and without a
        // dot: for a filter "abc", "x.abc" and "xabc" pass and "x.ABC" does not.
        if (entry.kind == FolderEntry::Kind::Folder || entry.name.endsWith(filter))
            names.append(std::move(entry.name));
    }
    std::sort(names.begin(), names.end()); // QString's order: UTF-16 code units, case counts
    return names;
}

void FileManager::upFolder()
{
    // A copy, not a reference, so that the folder stays alive while the model replaces its own
    // pointer.
    const std::shared_ptr<AbsVnlFile> folder = model_.currentFolder();
    if (!folder || !folder->exists())
        return;
    model_.upFolder(folder->getParentFile());
    refresh();
}

void FileManager::nameFieldTyped(const QString& text)
{
    model_.typedName(text);
    model_.state(FileSelectionModel::nameTyped);
    refresh();
}

void FileManager::autoOpenClicked()
{
    settings_->autoOpen = !settings_->autoOpen;
    refresh();
}

// --- OK ---

bool FileManager::okEnabled() const
{
    // Browsing falls to the default, so OK stays off until a file is selected or a name typed. A
    // typed name counts only for a purpose that lets the field be edited.
    switch (model_.state()) {
    case FileSelectionModel::existingFile:
        return model_.selectedFile() != nullptr;
    case FileSelectionModel::nameTyped:
        return currentPurpose().isFileNameEditEnabled() && model_.typedNameAccepted();
    default:
        return false;
    }
}

void FileManager::okPressed()
{
    // Double clicks arrive here without passing the button, so its enabled state has to be tested
    // again.
    if (!okEnabled())
        return;
    AbsFileChooserDialogCustomizer& purpose = currentPurpose();
    if (purpose.warnIfSelectedIsSameAsBuilderName()) {
        AbsAppPackagePanel* target = saveTarget();
        // Asked only with a live target, so that no file is created on behalf of a closed package.
        // The result stays in choice_ until the purpose calls takeChoice.
        choice_ = target ? model_.chooseFile() : std::nullopt;
        if (!choice_) { // nothing to write, or nowhere to write it
            setDialogVisible(false);
            return;
        }
        // A file this OK has just created holds nothing to overwrite; one that was there is
        // replaced only after a Yes, whosever it is. Another open package's file is never
        // replaced: that package would go on showing, and later saving, what the file no
        // longer holds.
        if (!choice_->created) {
            const bool own = isOwnFile(*target, choice_->path);
            if (!own && isFileOfAnotherOpenPackage(*target, choice_->path)) {
                AbsLogger::logUserAndFile(codes::E042);
                choice_.reset();
                setDialogVisible(false);
                return;
            }
            // A path that is not the package's own and leads to no regular file, such as a FIFO,
            // gets no question and falls through to okAction below.
            if (own || replacesAFile(choice_->path)) {
                const QString text = QStringLiteral("File: ") + FileDesc::newDesc(choice_->path)->fullPath()
                    + QStringLiteral(" exists, Overwrite?");
                // The target pointer is not used after the question; the purpose looks the panel
                // up afresh, so a package closed in the meantime is not written.
                if (dialog().questionBox().ask(text) == QuestionBoxI::Answer::Yes) {
                    if (own)
                        okActionOverwrite();
                    else
                        okAction();
                } else {
                    choice_.reset();
                    setDialogVisible(false);
                }
                return;
            }
        }
    }
    okAction();
}

void FileManager::okAction()
{
    currentPurpose().okAction();
    // Clears a choice the purpose did not take, so that it cannot reach a later OK.
    choice_.reset();
}

void FileManager::okActionOverwrite()
{
    currentPurpose().okActionOverWrite();
    choice_.reset();
}

std::optional<FileSelectionModel::Choice> FileManager::takeChoice()
{
    // Without a stored choice, as when okAction is called directly, the model is asked now.
    std::optional<FileSelectionModel::Choice> choice = choice_ ? std::move(choice_) : model_.chooseFile();
    // Moving from an optional leaves it engaged with a moved-from value; without the reset the
    // next call would return that.
    choice_.reset();
    return choice;
}

void FileManager::dropChoice(const FileSelectionModel::Choice& choice)
{
    if (!choice.created)
        return;
    const QByteArray path = QFile::encodeName(choice.path);
    struct stat st { };
    // lstat looks at the name itself, so a link put in the file's place is not removed. The size
    // test spares a file that has received any bytes.
    if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
        ::unlink(path.constData());
}

void FileManager::rememberSavedFile(const QString& path)
{
    // A folder or a FIFO of that name was never written, and is no recent file.
    if (VnlFile(path).isFile())
        settings_->addFile(path);
    writeSettings();
}

void FileManager::writeSettings()
{
    settings_->writer().writeToFile();
}

bool FileManager::replacesAFile(const QString& path)
{
    // The links are already followed here, so lstat sees the file at their end. A path that cannot
    // be resolved counts as replacing nothing.
    const std::optional<QString> resolved = PackageBuilder::resolvedPath(path);
    struct stat st { };
    return resolved && ::lstat(QFile::encodeName(*resolved).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileManager::isFileOfAnotherOpenPackage(const AbsAppPackagePanel& target, const QString& path) const
{
    const AbsAppRootPanel* root = owner_.rootPanel();
    if (!root)
        return false;
    for (const auto& panel : root->packagePanels()) {
        // A package never saved has no file of its own yet, whatever its descriptor names.
        const PackageBuilder* builder = panel ? panel->builder().get() : nullptr;
        if (panel.get() != &target && builder && !builder->neverSaved() && isOwnFile(*panel, path))
            return true;
    }
    return false;
}

bool FileManager::isOwnFile(const AbsAppPackagePanel& panel, const QString& path)
{
    // With nullptr as one arm the conditional yields a temporary shared pointer; binding it to a
    // const reference keeps it alive to the end of the method.
    const std::shared_ptr<FileDesc>& own = panel.builder() ? panel.builder()->fileDesc() : nullptr;
    if (!own)
        return false;
    const std::optional<QString> a = PackageBuilder::resolvedPath(own->fullPath());
    const std::optional<QString> b = PackageBuilder::resolvedPath(path);
    if (!a || !b)
        return false;
    struct stat sa { };
    struct stat sb { };
    // Device and inode identify the file itself, so two hard links to it match although their
    // paths differ.
    if (::stat(QFile::encodeName(*a).constData(), &sa) == 0 && ::stat(QFile::encodeName(*b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // Reached when either file cannot be examined, for instance because it does not exist; then
    // the cleaned texts decide, and "/a/./b" equals "/a/b".
    return QDir::cleanPath(*a) == QDir::cleanPath(*b);
}

// --- what the chooser shows ---

QString FileManager::getBaseName(const QString& name)
{
    // "book.v2.abc" gives "book.v2", and ".abc" gives an empty string, since its only dot is at
    // position 0.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

ChooserView FileManager::view() const
{
    const AbsFileChooserDialogCustomizer& purpose = currentPurpose();
    ChooserView v;
    v.title = purpose.dialogTitle();
    const std::shared_ptr<AbsVnlFile>& folder = model_.currentFolder();
    if (folder) {
        v.folderText = folder->exists() ? folder->getAbsolutePath().value_or(QString()) : folder->getName();
        v.upEnabled = folder->getParentFile() != nullptr;
    }
    v.files = fileList();
    const std::shared_ptr<VnlFile>& selected = model_.selectedFile();
    // The selection is marked only when it lies directly in the folder shown and is listed there.
    // With "/a" shown, choosing "/b/x" from the recent files must not mark an "x" that happens to
    // be in "/a".
    if (selected && folder && folder->getAbsolutePath()
        && QDir::cleanPath(QFileInfo(*selected->getAbsolutePath()).absolutePath()) == *folder->getAbsolutePath()
        && v.files.contains(selected->getName()))
        v.selectedName = selected->getName();
    v.fieldEditable = purpose.isFileNameEditEnabled();
    // While a name is being typed neither branch runs, so the view does not carry the typed text
    // back to the field it came from.
    if (model_.state() == FileSelectionModel::existingFile)
        v.fieldText = selected ? getBaseName(selected->getName()) : QString();
    else if (model_.state() == FileSelectionModel::browsing)
        v.fieldText = QString();
    v.okLabel = purpose.okLabel();
    v.okEnabled = okEnabled();
    v.recentDirectories = settings_->recentDirectories;
    v.recentFiles = settings_->recentFiles;
    v.autoOpenShown = purpose.autoOpenAvailable();
    // Read from the manager's own settings object, so a tick shows at once although the settings
    // file does not have it yet.
    v.autoOpenChecked = settings_->autoOpen;
    return v;
}

} // namespace varnel
