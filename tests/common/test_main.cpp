#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

// Every test program runs with HOME in a fresh temporary folder, set before any
// test touches the application folders, so no test reads or writes the real
// home folder.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/varnel-test-home-XXXXXX"));
    if (home->isValid())
        qputenv("HOME", home->path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
