#pragma once

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// Runs the benchmarks of one front-end program inside an application object under the
// offscreen platform (faces and pictures need QtGui running; the program's window needs a
// QApplication); atEnd runs while the application object still lives (to drop what holds
// pictures, faces or windows).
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

// The one scene of a kind a benchmark program works on (a window, a page, a chooser): made at its
// first use, kept for every benchmark after, dropped by dropFxScene, which atEnd calls while the
// application object still lives.
template <class Scene>
std::unique_ptr<Scene>& fxSceneSlot()
{
    static std::unique_ptr<Scene> held;
    return held;
}

template <class Scene>
Scene& fxScene()
{
    std::unique_ptr<Scene>& held = fxSceneSlot<Scene>();
    if (!held)
        held = std::make_unique<Scene>();
    return *held;
}

template <class Scene>
void dropFxScene()
{
    fxSceneSlot<Scene>().reset();
}
