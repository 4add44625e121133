#pragma once

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace varnel::testing {

// What every test program does before its first test: the offscreen platform unless one is
// set (test discovery runs the programs without the test's environment), and HOME in a fresh
// temporary folder, so no test reads or writes the real home folder. The folder lives as long
// as the answer.
inline std::unique_ptr<QTemporaryDir> prepareTestEnvironment()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/varnel-test-home-XXXXXX"));
    if (home->isValid())
        qputenv("HOME", home->path().toLocal8Bit());
    return home;
}

} // namespace varnel::testing
