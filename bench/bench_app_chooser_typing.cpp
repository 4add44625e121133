// One key typed into the name field of the program's real chooser window while it shows a folder
// of 10,000 entries (a press and a release, each a refresh of the whole window), side by side with
// one listing of that folder: the window must not refill its list for a key.

#include "BigFolder.h"
#include "FxBenchMain.h"

#include "files/FX_FileChooserDialog.h"
#include "window/FX_VarnelFX.h"
#include "window/VarnelFX.h"

#include "base/VarnelSettings.h"
#include "file/FileManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <memory>

namespace varnel {
namespace {

// The program started in the big folder's home, its Save As chooser showing that folder.
struct RealChooser {
    RealChooser()
    {
        const BigFolder& big = folder();
        QDir().mkpath(VnlFileSystem::appDir());
        VarnelSettings settings;
        settings.recentDirectories = QStringList{ big.dir.path() };
        settings.writer().writeToFile();
        program.start();
        files().saveAsFileActionVNL();
    }
    FileManager& files() const { return *program.mainWindow()->files(); }
    FX_FileChooserDialog& chooser() const { return dynamic_cast<FX_FileChooserDialog&>(files().dialog()); }

    VarnelFX program;
};

RealChooser& chooser()
{
    return fxScene<RealChooser>();
}

void BM_RealFileList(benchmark::State& state)
{
    FileManager& files = chooser().files();
    for (auto _ : state)
        benchmark::DoNotOptimize(files.fileList());
}
BENCHMARK(BM_RealFileList)->Unit(benchmark::kMicrosecond);

// Alternately "a" and Backspace, so the name stays short and valid.
void BM_RealTypingKey(benchmark::State& state)
{
    QLineEdit* field = chooser().chooser().selectedFileField().textField();
    bool letter = true;
    for (auto _ : state) {
        const int key = letter ? Qt::Key_A : Qt::Key_Backspace;
        const QString text = letter ? QStringLiteral("a") : QString();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(field, &press);
        QCoreApplication::sendEvent(field, &release);
        letter = !letter;
    }
    state.counters["names"] = double(chooser().chooser().fileList().names().size());
}
BENCHMARK(BM_RealTypingKey)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace varnel

int main(int argc, char** argv)
{
    return runFxBenchmarks<QApplication>(argc, argv, [] { dropFxScene<varnel::RealChooser>(); });
}
