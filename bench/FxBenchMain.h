#pragma once

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <functional>

// Runs the benchmarks of one front-end program inside an application object under the
// offscreen platform (faces and pictures need QtGui running); atEnd runs while the application
// object still lives (to drop what holds pictures or faces). Benchmarks of widgets make a
// QApplication.
template <class Application = QGuiApplication>
inline int runFxBenchmarks(int argc, char** argv, const std::function<void()>& atEnd = {})
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atEnd)
        atEnd();
    return 0;
}
