#pragma once

namespace varnel {

struct CoreMouseEvent;

// Where the input surfaces write each pointer record after handing it on: the user-event
// recorder (EventRecorder), which writes nothing while its switch is off.
class MouseDataRecorder {
public:
    virtual ~MouseDataRecorder() = default;
    virtual void printMouseData(const CoreMouseEvent& event) = 0;

    // The recorder in use: the one installed, else the user-event recorder.
    static MouseDataRecorder& current();
    // Installs a recorder (not owned; it must outlive its use), or with none the user-event
    // recorder again.
    static void install(MouseDataRecorder* recorder);
};

} // namespace varnel
