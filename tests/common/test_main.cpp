/*
 * Prepares the test environment, then hands the command line to GoogleTest and returns its result.
 */
#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const auto home = varnel::testing::prepareTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
