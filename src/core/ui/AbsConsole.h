#pragma once

#include "ui/AbsAppMainWindow.h"

namespace varnel {

class ExpToken;

// The console window's editor slots as the selection states drive them: the first slot holds the
// relative-move, name and expression editors, the second the absolute point editor. The
// interface layer carries it out; core tests use recording fakes.
class AbsConsole {
public:
    virtual ~AbsConsole() = default;

    // Shows the relative-move editor in the first slot, hiding its other editors.
    virtual void loadRelativeMoveEditor() = 0;
    // Shows the absolute point editor (x and y of the current point) in the second slot.
    virtual void loadAbsolutePointEditor2() = 0;
    // Shows the expression editor of the token in the first slot, hiding its other editors. A
    // console without one shows nothing.
    virtual void loadExpEditor(ExpToken&) {}
    // Hides every editor of the first slot, respectively of the second.
    virtual void unloadEditor() = 0;
    virtual void unloadEditor2() = 0;

    // What a handle state shows: the move editor, then the point editor.
    void loadPointEditors()
    {
        loadRelativeMoveEditor();
        loadAbsolutePointEditor2();
    }
    // Both slots emptied, the first slot first.
    void unloadEditors()
    {
        unloadEditor();
        unloadEditor2();
    }
};

// A main window that has a console answers it through this.
class ConsoleHostI {
public:
    virtual ~ConsoleHostI() = default;
    // None while the window has no console.
    virtual AbsConsole* console() const = 0;
};

// The console of the window; none without a window or a console.
inline AbsConsole* consoleOf(const AbsAppMainWindow* window)
{
    const auto* host = dynamic_cast<const ConsoleHostI*>(window);
    return host ? host->console() : nullptr;
}

} // namespace varnel
