#pragma once

#include <QGuiApplication>

#include <benchmark/benchmark.h>

// Runs the benchmarks of one front-end program inside an application object under the
// offscreen platform (faces and pictures need QtGui running).
inline int runFxBenchmarks(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
