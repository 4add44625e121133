#pragma once

#include <chrono>
#include <cstdint>

namespace varnel {

// What the core sees of pointer and key input: plain records the drawing surface and the main
// window's key handler fill from the toolkit's events and hand to the user-action facade.
// Fields the translators do not fill stay zero.
struct CoreInputEvent {
    // --- modifier bits; no other bit is ever set (Meta and the mouse buttons are not reported) ---
    static constexpr int32_t shiftMask = 1;
    static constexpr int32_t ctrlMask = 2;
    static constexpr int32_t altMask = 8;

    int32_t id = 0;        // the kind of event
    int32_t modifiers = 0; // the keys held, as the bits above
    int64_t when = 0;      // nanoseconds of the monotonic clock at translation

    // The monotonic clock the records are stamped with, in nanoseconds.
    static int64_t now()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    bool operator==(const CoreInputEvent&) const = default;
};

struct CoreMouseEvent : CoreInputEvent {
    static constexpr int32_t clicked = 500;
    static constexpr int32_t pressed = 501;
    static constexpr int32_t released = 502;
    static constexpr int32_t dragged = 506;

    double x = 0.0; // pointer position in the surface's own (display) coordinates
    double y = 0.0;

    bool operator==(const CoreMouseEvent&) const = default;
};

struct CoreKeyEvent : CoreInputEvent {
    static constexpr int32_t keyEventId = 7777;
    static constexpr int32_t unmapped = -1;

    CoreKeyEvent() { id = keyEventId; }

    int32_t keyCode = unmapped; // the core key code; -1 for a key the table does not map
    char16_t keyChar = 0;       // what the key types on a US layout by the Shift state; 0 for none

    bool operator==(const CoreKeyEvent&) const = default;
};

} // namespace varnel
