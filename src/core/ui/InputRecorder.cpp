/*
 * Keeps one process-wide recorder pointer; while it is null, the user-event recorder serves.
 */
#include "ui/InputRecorder.h"

#include "ui/EventRecorder.h"

namespace varnel {

namespace {

// Returned by reference so that install can assign through it.
MouseDataRecorder*& installed()
{
    static MouseDataRecorder* recorder = nullptr;
    return recorder;
}

} // namespace

MouseDataRecorder& MouseDataRecorder::current()
{
    MouseDataRecorder* r = installed();
    return r ? *r : EventRecorder::instance();
}

void MouseDataRecorder::install(MouseDataRecorder* recorder)
{
    installed() = recorder;
}

} // namespace varnel
