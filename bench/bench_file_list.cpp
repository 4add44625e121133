// The chooser's file list over a folder of 10,000 entries (9,000 VNL files, 500 other files, 450
// folders, 50 links, 10 of them broken), side by side with the floor, a bare readdir loop
// collecting the names, and the naive path of one QFileInfo look-up per entry. Beside them one
// key typed in the name field while the chooser shows that folder: a press and a release, each
// a refresh of the chooser, whose window refills its list only when the names changed.

#include "BigFolder.h"

#include "file/FileManager.h"
#include "file/AbsVnlFile.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/QuestionBoxI.h"
#include "ui/UserActions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <dirent.h>

#include <algorithm>

namespace varnel {
namespace {

class BenchWindow final : public AbsAppMainWindow {
public:
    bool bookOpen() const override { return false; }
    void updateUI() override { }
};

// The chooser's window as the real one behaves: its list refilled only when the names changed.
class ComparingDialog final : public FileChooserDialogI, public QuestionBoxI {
public:
    void updateUI(const ChooserView& view) override
    {
        if (view.files != shown_) {
            shown_ = view.files;
            ++refills;
        }
    }
    void setVisible(bool) override { }
    bool isVisible() const override { return true; }
    WindowGeometry geometry() const override { return {}; }
    QuestionBoxI& questionBox() override { return *this; }
    Answer ask(const QString&) override { return Answer::Cancel; }

    int refills = 0;

private:
    QStringList shown_;
};

struct Chooser {
    BenchWindow window;
    UserActions ua { window };
    ComparingDialog* dialog = nullptr;
    FileManager files { window, ua, [this](FileManager&, const WindowGeometry&) {
                           auto d = std::make_unique<ComparingDialog>();
                           dialog = d.get();
                           return d;
                       } };

    Chooser()
    {
        files.saveAsFileActionVNL();
        files.recentDirListDoubleClicked(std::make_shared<VnlFile>(folder().dir.path()));
    }
};

void BM_BareReaddir(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(folder().dir.path());
    for (auto _ : state) {
        QStringList names;
        DIR* dir = ::opendir(path.constData());
        while (const dirent* e = ::readdir(dir)) {
            if (e->d_name[0] == '.' && (e->d_name[1] == '\0' || (e->d_name[1] == '.' && e->d_name[2] == '\0')))
                continue;
            names.append(QFile::decodeName(e->d_name));
        }
        ::closedir(dir);
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_BareReaddir)->Unit(benchmark::kMicrosecond);

void BM_FileList(benchmark::State& state)
{
    Chooser chooser;
    for (auto _ : state)
        benchmark::DoNotOptimize(chooser.files.fileList());
    state.counters["names"] = double(chooser.files.fileList().size());
}
BENCHMARK(BM_FileList)->Unit(benchmark::kMicrosecond);

void BM_NaiveQFileInfo(benchmark::State& state)
{
    const QString path = folder().dir.path();
    for (auto _ : state) {
        QStringList names;
        const QDir dir(path);
        for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted)) {
            const QFileInfo info(path + QLatin1Char('/') + name);
            if (info.exists() && (info.isDir() || name.endsWith(QLatin1String("vnl"))))
                names.append(name);
        }
        std::sort(names.begin(), names.end());
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_NaiveQFileInfo)->Unit(benchmark::kMicrosecond);

// One key: the press and the release each set the typed name and refresh the chooser.
void BM_TypingKey(benchmark::State& state)
{
    Chooser chooser;
    int n = 0;
    for (auto _ : state) {
        const QString text = QStringLiteral("name%1").arg(n++);
        chooser.files.nameFieldTyped(text);
        chooser.files.nameFieldTyped(text);
    }
    state.counters["refills"] = double(chooser.dialog->refills);
}
BENCHMARK(BM_TypingKey)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace varnel
