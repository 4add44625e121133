#include "common/TestEnvironment.h"

#include "controls/FxInterfaceFont.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The program's tests start the real window: one QApplication under the offscreen platform, whose
// one screen is made large enough for the window's default size (the platform's own is smaller).
int main(int argc, char** argv)
{
    QTemporaryDir platformDir;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && platformDir.isValid()) {
        const QString config = platformDir.filePath(QStringLiteral("screens.json"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 2560, "height": 1600,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            file.close();
            qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
        }
    }
    const auto home = varnel::testing::prepareTestEnvironment();
    QApplication app(argc, argv);
    // The program's face from the first test on, whether or not a test starts the program.
    varnel::FxInterfaceFont::useForApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
