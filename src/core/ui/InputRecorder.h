#pragma once

namespace varnel {

struct CoreMouseEvent;

// Where the input surfaces write each pointer record after handing it on: the user-event
// recorder. Until that recorder exists the process-wide one records nothing.
class MouseDataRecorder {
public:
    virtual ~MouseDataRecorder() = default;
    virtual void printMouseData(const CoreMouseEvent& event) = 0;

    // The recorder in use: the one installed, else one that does nothing.
    static MouseDataRecorder& current();
    // Installs a recorder (not owned; it must outlive its use), or with none the silent one again.
    static void install(MouseDataRecorder* recorder);
};

} // namespace varnel
