#pragma once

#include "file/ArchiveReading.h"
#include "file/FileBytes.h"
#include "ops/OpsFixtures.h"
#include "ops/PackageFixtures.h"

#include "base/FileDesc.h"
#include "base/LogCodes.h"
#include "base/VnlFileSystem.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "epub/AbsEPUB3Writer.h"
#include "file/AbsVnlFile.h"
#include "file/FileManager.h"
#include "file/PackageBuilder.h"
#include "ui/QuestionBoxI.h"
#include "ui/UserActions.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace varnel::testing {

// The test's HOME with a fresh application folder: the documents folder and no settings file.
inline void freshAppFolder()
{
    VnlFileSystem::resetForTesting();
    QDir(VnlFileSystem::appDir()).removeRecursively();
    VnlFileSystem::buildVnlFileStructure();
}

inline QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A folder nothing can be written into while the guard lives: permission bits, or for the
// superuser, whom they do not stop, the immutable attribute. made() is false where neither works.
class ReadOnlyFolder final {
public:
    explicit ReadOnlyFolder(QString folder)
        : folder_(std::move(folder))
        , root_(::geteuid() == 0)
    {
        made_ = root_ ? run(QStringLiteral("chattr +i ") + quoted(folder_)).status == 0
                      : ::chmod(QFile::encodeName(folder_).constData(), 0555) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (root_)
            run(QStringLiteral("chattr -i ") + quoted(folder_));
        else
            ::chmod(QFile::encodeName(folder_).constData(), 0755);
    }
    bool made() const { return made_; }

private:
    QString folder_;
    bool root_;
    bool made_ = false;
};

// The chooser's window: every view it was given, its visibility, and the overwrite question's
// scripted answers (Cancel once they run out), with each question asked.
class FakeChooser final : public FileChooserDialogI, public QuestionBoxI {
public:
    void updateUI(const ChooserView& view) override { views.append(view); }
    void setVisible(bool on) override { visible = on; }
    bool isVisible() const override { return visible; }
    WindowGeometry geometry() const override { return at; }
    QuestionBoxI& questionBox() override { return *this; }
    Answer ask(const QString& text) override
    {
        questions.append(text);
        return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
    }

    const ChooserView& shown() const { return views.back(); }

    QList<ChooserView> views;
    bool visible = false;
    WindowGeometry at; // given by the file manager; answered as the present geometry
    QList<Answer> answers;
    QStringList questions;
};

// A main window with the facade, a root panel of real package panels and the real file
// manager over a fake chooser.
class ChooserWindow final : public AbsAppMainWindow {
public:
    explicit ChooserWindow(Journal& journal)
        : root(std::make_shared<NoteRoot>(journal, this))
        , ua(*this)
        , files(*this, ua, [this](FileManager&, const WindowGeometry& at) {
            auto dialog = std::make_unique<FakeChooser>();
            dialog->at = at;
            chooser = dialog.get();
            return dialog;
        })
    {
        (void)files.dialog(); // made at first use; the tests read the fake from the start
    }
    ~ChooserWindow() override { stopTicker(); }
    bool bookOpen() const override { return root->count() > 0; }
    void updateUI() override { }
    AbsAppRootPanel* rootPanel() const override { return root.get(); }
    BookAdapter* activeAdapter() const override { return root->activeAdapter(); }
    FileManagerI* fileManager() const override { return &files; }
    std::shared_ptr<AbsPlatformFactory> newPlatformFactory() const override
    {
        return std::make_shared<FakePlatformFactory>();
    }

    std::shared_ptr<NoteRoot> root;
    UserActions ua;
    FakeChooser* chooser = nullptr; // before files, which sets it
    mutable FileManager files;
};

// A fresh application folder, a work folder and the window.
struct ChooserRig {
    struct Fresh {
        Fresh() { freshAppFolder(); }
    } fresh;
    QTemporaryDir dir;
    Journal journal;
    ChooserWindow window { journal };

    FileManager& files() { return window.files; }
    FakeChooser& chooser() { return *window.chooser; }
    const ChooserView& shown() { return chooser().shown(); }
    UserActions& ua() { return window.ua; }
    AbsAppPackagePanel* active() const { return window.root->activePackagePanel(); }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    std::shared_ptr<VnlFile> entry(const QString& name) const { return std::make_shared<VnlFile>(path(name)); }

    // A package file at path(name) whose one book is named bookName.
    QString packageFile(const QString& name, const QString& bookName = QStringLiteral("Saved")) const
    {
        auto pack = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
        pack->books().first()->name(bookName);
        const QString file = path(name);
        PackageBuilder builder(pack, FileDesc::newDesc(file), true);
        return builder.saveToFileZip(FileDesc::newDesc(file)) ? file : QString();
    }
    // A new package with a change, the active one and the save target.
    AbsAppPackagePanel* newChangedPackage()
    {
        ua().newPackageAction();
        change(*active());
        files().packagePanelToSave(active());
        return active();
    }
    // The chooser enters the work folder.
    void enterWorkFolder() { files().recentDirListDoubleClicked(std::make_shared<VnlFile>(dir.path())); }
    // Opens the file as the active package.
    AbsAppPackagePanel* open(const QString& file)
    {
        ua().openFileAction(file);
        return active();
    }
    // A change in the panel's undo list: the package counts as modified.
    void change(AbsAppPackagePanel& panel)
    {
        panel.opMan()->pushPrivate(std::make_shared<RecordingOperation>(journal, QStringLiteral("edit")));
    }
    // The name of the first book in the file; "" when it does not read.
    static QString bookNameIn(const QString& file)
    {
        PackageBuilder builder(nullptr, FileDesc::newDesc(file), false);
        if (!builder.buildPackageFromVNL(std::make_shared<FakePlatformFactory>()))
            return QString();
        return builder.package()->books().first()->name();
    }
};

// An export writer that notes the book's calls and writes them as the one entry "calls.txt";
// with failing set its fonts step fails (E044), as a real writer's failing step would.
class RecordingExportWriter final : public AbsVnlWriter {
public:
    RecordingExportWriter(PackageBuilder& builder, std::shared_ptr<const FileDesc> outputFile, bool failing)
        : AbsVnlWriter(builder, nullptr, false, 0.0f, std::move(outputFile))
        , failing_(failing)
    {
    }

    void saveFontsToZipFile() override
    {
        if (failing_)
            fail(codes::E044);
        else
            addEntry(QStringLiteral("calls.txt"), calls.join(QLatin1Char('\n')).toUtf8());
    }
    void addToManifestFont(const QString&) override { }
    double imageScale(bool) override { return 1.0; }

    void endGroup() override { }
    void writeBook(CoreBook& book) override { calls << QStringLiteral("book ") + book.name(); }
    void writeBookEnd(CoreBook&) override { calls << QStringLiteral("bookEnd"); }
    void writeBookStart(CoreBook&) override { calls << QStringLiteral("bookStart"); }
    void writeCell(Cell&) override { }
    void writeCheckBox(CheckBox&) override { }
    void writeCloseSegment(const CloseSegment&) override { }
    void writeCubicSegment(const CubicSegment&) override { }
    void writeEllipse(EllipsePart&) override { }
    void writeGroup(AbsGroup&, const QString&) override { }
    void writeImage(CoreImage&) override { }
    void writeLine(LinePart&) override { }
    void writeLineSegment(const LineSegment&) override { }
    void writeMoveSegment(const MoveSegment&) override { }
    void writePage(CorePage&) override { calls << QStringLiteral("page"); }
    void writePageEnd(CorePage&) override { }
    void writePath(Path&) override { }
    void writeQuadSegment(const QuadSegment&) override { }
    void writeRectPart(RectPart&) override { }
    void writeTextCanvas(TextCanvas&) override { }

    QStringList calls;

private:
    bool failing_;
};

// The export writers of a test: each request noted as "<flavour> jpeg=<flag> q=<quality> out=<folder>
// pkg=<package file>", answered by a recording writer, a failing one, or none.
struct RecordingExports {
    enum class Answer { recording, failing, none };

    Answer answer = Answer::recording;
    QStringList requests;

    ExportWriterFactory factory()
    {
        return [this](ExportFlavour flavour, CoreBook&, PackageBuilder& builder, bool jpeg, float quality,
                   std::shared_ptr<const FileDesc> out, std::shared_ptr<const FileDesc> pkg)
                   -> std::unique_ptr<AbsVnlWriter> {
            requests << QStringLiteral("%1 jpeg=%2 q=%3 out=%4 pkg=%5")
                            .arg(flavour == ExportFlavour::Epub3 ? QStringLiteral("EPUB3") : QStringLiteral("KF8"))
                            .arg(jpeg)
                            .arg(quality)
                            .arg(out->dir(), pkg ? pkg->fullPath() : QString());
            if (answer == Answer::none)
                return nullptr;
            return std::make_unique<RecordingExportWriter>(builder, std::move(out), answer == Answer::failing);
        };
    }
};

} // namespace varnel::testing
