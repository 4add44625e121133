#include "common/TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

// The front end's tests need one application object (faces and pictures need QtGui running).
int main(int argc, char** argv)
{
    const auto home = varnel::testing::prepareTestEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
