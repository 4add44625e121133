#pragma once

#include "ui/CoreInputEvent.h"

#include <QString>
#include <Qt>

class QKeyEvent;

namespace varnel {

// What the core sees of a key by the table: its core key code and the character it types on a
// US layout, chosen by the Shift state alone (Caps Lock, Ctrl and Alt change nothing). The key
// bindings work on the code, so this table is the contract between Qt and every key binding.
struct CoreKey {
    int32_t keyCode = CoreKeyEvent::unmapped;
    char16_t keyChar = 0;
    bool operator==(const CoreKey&) const = default;
};

// Translation of Qt's key events into the core's key records.
class FX_CoreEvent_From_FXEvent final {
public:
    // The modifier bits of the core: Alt 8, Shift 1, Ctrl 2; nothing else.
    static int32_t coreModifiers(Qt::KeyboardModifiers modifiers);
    // The table, without Qt objects alive. Qt reports a shifted key as its symbol (Shift+1 is
    // Key_Exclam, Shift+Comma Key_Less): with Shift held the US shifted symbols map back to
    // their key. Every keypad key gives -1 and 0.
    static CoreKey coreKeyFor(int qtKey, Qt::KeyboardModifiers modifiers);
    // The character a key event types: its text when that is one printable character of the
    // basic plane and Ctrl is not held (so the user's own layout, Shift and Caps Lock decide),
    // else the table's character.
    static char16_t typedChar(const QString& text, Qt::KeyboardModifiers modifiers, char16_t tableChar);
    // id 7777, the modifiers, the time of translation, the table's key code and the typed
    // character.
    static CoreKeyEvent fxKeyEventToCoreInputEvent(const QKeyEvent& event);
};

} // namespace varnel
