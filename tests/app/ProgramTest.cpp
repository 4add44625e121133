/*
 * Starts the built program as a child process in a prepared environment and checks its exit code
 * and what it prints. Both tests go through runProgram, which drops the inherited display
 * variables, lets the caller's function put back what its case needs and returns the result as a
 * ProgramRun.
 */
#include <functional>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

struct ProgramRun {
    // Stays -1 when the program did not start or finish in time; a crash gives -2, so neither
    // passes for the 0 or 1 the tests expect.
    int exitCode = -1;
    QString out;
    QString err;
};

// The program run as a user would, in a fresh home folder.
ProgramRun runProgram(const std::function<void(QProcessEnvironment&)>& setUp)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Comes after the removals, so what the caller inserts here is kept.
    setUp(env);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VARNEL_PROGRAM), {});
    ProgramRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// A display number no server listens on here.
QString silentDisplay()
{
    // With a socket or lock file for 99 present and none for 100, the result is ":100".
    int n = 99;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
        ++n;
    return QStringLiteral(":%1").arg(n);
}

TEST(Program, WithoutADisplaySaysWhatItNeedsAndEndsWithOne)
{
    for (const QString& display : { QString(), silentDisplay() }) {
        const ProgramRun run = runProgram([&](QProcessEnvironment& env) {
            // The empty first round leaves DISPLAY unset, so a missing and an unreachable display
            // must end alike.
            if (!display.isEmpty())
                env.insert(QStringLiteral("DISPLAY"), display);
        });
        EXPECT_EQ(run.exitCode, 1) << display.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("graphical session"))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("xvfb-run -a ./run.sh"))) << run.err.toStdString();
    }
}

TEST(Program, OffscreenPaintsItsFirstFrameAndEndsWithZero)
{
    const ProgramRun run = runProgram([](QProcessEnvironment& env) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VARNEL_QUIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    });
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("first frame\n"));
}

} // namespace
} // namespace varnel::testing
