#pragma once

#include "ui/CoreInputEvent.h"

#include <Qt>

class QKeyEvent;

namespace varnel {

// What the core sees of a key: its core key code and the character it types on a US layout,
// chosen by the Shift state alone (Caps Lock, Ctrl and Alt change nothing; the event's text is
// never read). The key bindings and the text tools work on these, so this table is the contract
// between Qt and every key-driven behaviour.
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
    // id 7777, the modifiers, the time of translation, the key code and character.
    static CoreKeyEvent fxKeyEventToCoreInputEvent(const QKeyEvent& event);
};

} // namespace varnel
