#pragma once

#include "ui/InputRecorder.h"

#include <QString>

#include <cstdint>

namespace varnel {

class AbsAppMainWindow;
struct CoreMouseEvent;

// The modifier names of the recorder, fixed English (never the platform's localised ones).
struct VnlKeyEvent {
    // For each bit set, in the order Meta 4, Ctrl 2, Alt 8, Shift 1, Alt Graph 32, Button1 16,
    // its name and "+", the last "+" dropped; "" for none.
    static QString getKeyModifiersText(int32_t modifiers);
};

// The user-event recorder: one text record per user event, written whole to the event logger
// (standard output, no file) while its process-wide switch (AbsLogger::eventLogOn) is on. The
// switch starts off and only tests turn it on, so in normal use no record is even built and
// typed keys are never written. Each field is followed by ","; a record ends with ";" and the
// logger's CR LF. Doubles are written in the shortest form that reads back; doubles cut to
// integers saturate.
class EventRecorder final : public MouseDataRecorder {
public:
    // The one recorder, the process's pointer recorder unless a test installs another.
    static EventRecorder& instance();

    // "Mouse", kind, time, modifier text, modifiers, x, y, recorder number.
    void printMouseData(const CoreMouseEvent& event) override;
    // "Key", kind, time, command id, text, modifiers, key code, key ("CR" for 10, "ESC" for 27,
    // else the character), recorder number.
    static void printKeyData(int32_t kind, int64_t time, const QString& text, int32_t modifiers, int32_t keyCode,
        char16_t keyChar, int32_t commandId);
    // "Scroll", the adjustment's three integers, the extra one, recorder number.
    static void printScrollData(int32_t commandId, int32_t type, int32_t value, int32_t extra);
    // "Tab", "Index", index, recorder number.
    static void printTabData(int32_t index);
    // "Header", "ID", identifier, "book", name, the window's and the root panel's geometry, the
    // window's layout fields, then "FX;" (no recorder number).
    static void printWinData(int32_t identifier, const AbsAppMainWindow& window, const QString& name);
    // "Action", x, y, command id, command name, text, recorder number, level; nothing for Undo
    // and Redo (31, 32).
    static void printActionData(int32_t x, int64_t y, int32_t commandId, const QString& text, int32_t level);
    // "List", x, y, command id, command name, text, recorder number, level, "clickCount", count;
    // nothing for Undo and Redo.
    static void printListboxData(
        int32_t x, int64_t y, int32_t commandId, const QString& text, int32_t level, int32_t clickCount);

    // The name of a command id; "XXXX:YYYY" for an id without one.
    static QString commandName(int32_t commandId);

    static constexpr int32_t recorderNumber = 1;

private:
    EventRecorder() = default;
};

} // namespace varnel
