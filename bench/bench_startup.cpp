// Start-up, from spawning the process to its first painted frame: the program with its settings
// auto-opening a one-page file, beside the floor (a bare application and main window of the same
// size), spawned alternately under the offscreen platform, each in a fresh home folder.

#include "../tests/common/FakeFontManager.h"

#include "base/FileDesc.h"
#include "base/VarnelSettings.h"
#include "base/VnlFileSystem.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "file/PackageBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace varnel {
namespace {

// The one-page file and the settings that open it, made once; the file stays for the whole run.
struct Prepared {
    Prepared()
    {
        auto package = CorePackage::newPackage(std::make_shared<testing::FakePlatformFactory>());
        file = dir.filePath(QStringLiteral("one-page.vnl"));
        PackageBuilder builder(package, FileDesc::newDesc(file), true);
        builder.saveToFileZip(FileDesc::newDesc(file));

        // The settings file as the program writes it, made in a home folder of its own.
        const QByteArray home = qgetenv("HOME");
        QTemporaryDir settingsHome;
        qputenv("HOME", settingsHome.path().toLocal8Bit());
        VnlFileSystem::resetForTesting();
        QDir().mkpath(VnlFileSystem::appDir());
        {
            VarnelSettings s;
            s.autoOpen = true;
            s.recentFiles = QStringList{ file };
            s.writer().writeToFile();
        }
        QFile written(VnlFileSystem::settingsFile());
        if (written.open(QIODevice::ReadOnly))
            settings = written.readAll();
        qputenv("HOME", home);
        VnlFileSystem::resetForTesting();
    }

    QTemporaryDir dir;
    QString file;
    QByteArray settings;
};

Prepared& prepared()
{
    static Prepared p;
    return p;
}

// Seconds from the spawn to the program's "first frame" line; negative when it never came.
double secondsToFirstFrame(const char* program, const QByteArray& settings)
{
    QTemporaryDir home;
    if (!settings.isEmpty()) {
        QDir(home.path()).mkpath(QStringLiteral("varnel"));
        QFile file(home.filePath(QStringLiteral("varnel/varneldoc.xml")));
        if (file.open(QIODevice::WriteOnly))
            file.write(settings);
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const auto set = [&](const char* name) { return entry.rfind(name, 0) == 0; };
        if (!set("HOME=") && !set("QT_QPA_PLATFORM=") && !set("VARNEL_QUIT_AFTER_FIRST_FRAME="))
            env.push_back(entry);
    }
    env.push_back("HOME=" + home.path().toStdString());
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    env.emplace_back("VARNEL_QUIT_AFTER_FIRST_FRAME=1");
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path(program);
    char* argv[] = { path.data(), nullptr };

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    bool seen = false;
    char c = 0;
    while (spawned == 0 && read(fds[0], &c, 1) == 1)
        if (c == '\n') {
            seen = true;
            break;
        }
    const auto end = std::chrono::steady_clock::now();
    close(fds[0]);
    if (spawned == 0)
        waitpid(pid, nullptr, 0);
    return seen ? std::chrono::duration<double>(end - start).count() : -1.0;
}

// Each iteration spawns both, in turn first: the timed figure is ours, the counters carry both
// and their ratio, whose median over the repetitions is the comparison.
void BM_StartupToFirstFrame(benchmark::State& state)
{
    const QByteArray& settings = prepared().settings;
    bool oursFirst = false;
    for (auto _ : state) {
        double ours = 0;
        double floor = 0;
        if (oursFirst) {
            ours = secondsToFirstFrame(VARNEL_PROGRAM, settings);
            floor = secondsToFirstFrame(VARNEL_FLOOR, {});
        } else {
            floor = secondsToFirstFrame(VARNEL_FLOOR, {});
            ours = secondsToFirstFrame(VARNEL_PROGRAM, settings);
        }
        oursFirst = !oursFirst;
        if (ours < 0 || floor < 0) {
            state.SkipWithError("a program ended without its first frame");
            break;
        }
        state.SetIterationTime(ours);
        state.counters["ours_ms"] = ours * 1000;
        state.counters["floor_ms"] = floor * 1000;
        state.counters["ratio"] = ours / floor;
    }
}

BENCHMARK(BM_StartupToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace varnel
