// Coded entries reported through logUserAndFile while the console shows them, beside the log
// file's logger alone: the console adds one line to a pending buffer per entry and one append per
// burst, so it must cost little beside the file's open, write and close per line. The view keeps
// the newest 10,000 rows: appending at that cap (the oldest rows dropped) must cost about what
// appending into a growing view does.

#include "FxBenchMain.h"

#include "console/VarnelConsoleFX2.h"

#include "base/LogCodes.h"
#include "base/Loggers.h"
#include "base/VnlFileSystem.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace varnel {
namespace {

constexpr int entries = 20000;
constexpr int burst = 100; // entries between two passes of the event loop

// A home of its own for the log file, and a console with its view, both made on first use and
// dropped in main while the application object still lives.
struct Bench {
    Bench()
    {
        qputenv("HOME", home.path().toLocal8Bit());
        VnlFileSystem::resetForTesting();
        QDir().mkpath(VnlFileSystem::appDir());
    }
    void clearLog()
    {
        QFile::remove(VnlFileSystem::logFile());
        if (console)
            console->logView().textArea()->clear();
    }
    QTemporaryDir home;
    std::shared_ptr<VarnelConsoleFX2> console;
};

Bench& bench(bool withConsole)
{
    Bench& b = fxScene<Bench>();
    if (withConsole && !b.console)
        b.console = std::make_shared<VarnelConsoleFX2>(nullptr, 0, 0, 1075, 769, true);
    if (!withConsole && b.console)
        b.console.reset(); // the file logger is the user logger again
    return b;
}

// The floor: each entry written to the log file once, nothing else.
void BM_FileLoggerAlone(benchmark::State& state)
{
    Bench& b = bench(false);
    const LogEntry entry(codes::E037);
    for (auto _ : state) {
        state.PauseTiming();
        b.clearLog();
        state.ResumeTiming();
        for (int i = 0; i < entries; ++i)
            AbsLogger::fileLogger().logEntry(entry);
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_FileLoggerAlone)->Unit(benchmark::kMillisecond);

// The same entries through logUserAndFile with the console: the file, the pending buffer, and
// the posted appends, one per burst.
void BM_ConsoleAndFile(benchmark::State& state)
{
    Bench& b = bench(true);
    const LogEntry entry(codes::E037);
    for (auto _ : state) {
        state.PauseTiming();
        b.clearLog();
        state.ResumeTiming();
        for (int i = 0; i < entries; ++i) {
            AbsLogger::logUserAndFile(entry);
            if ((i + 1) % burst == 0)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = b.console->logView().textArea()->blockCount();
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_ConsoleAndFile)->Unit(benchmark::kMillisecond);


// 10,000 entries in bursts into an empty view (0: it grows to the cap) or into a full one (1:
// every row appended drops the oldest).
void BM_ConsoleRowsAtCap(benchmark::State& state)
{
    Bench& b = bench(true);
    const bool full = state.range(0) != 0;
    const LogEntry entry(codes::E037);
    for (auto _ : state) {
        state.PauseTiming();
        b.clearLog();
        if (full) {
            for (int i = 0; i < ConsoleLoggerFX::maxRows; ++i)
                AbsLogger::logUserAndFile(entry);
            QCoreApplication::processEvents();
        }
        state.ResumeTiming();
        for (int i = 0; i < ConsoleLoggerFX::maxRows; ++i) {
            AbsLogger::logUserAndFile(entry);
            if ((i + 1) % burst == 0)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = b.console->logView().textArea()->blockCount();
}
BENCHMARK(BM_ConsoleRowsAtCap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace varnel

int main(int argc, char** argv)
{
    return runFxBenchmarks<QApplication>(argc, argv, [] { dropFxScene<varnel::Bench>(); });
}
