/*
 * Turns a Qt key press into the core's key record in two parts that can disagree. The key code
 * comes from fixed US-keyboard tables, while the character comes from the event's own text where
 * that is usable and from the tables otherwise. Everything here is stateless, and each call
 * depends only on its arguments, apart from the time stamped on the record.
 */
#include "FX_CoreEvent_From_FXEvent.h"

#include <QKeyEvent>

namespace varnel {

namespace {

// Rows are found by the unshifted Qt key, so a symbol such as Key_Less needs an entry in
// shiftedSymbols, not a row here.
struct KeyRow {
    int qtKey;
    int32_t keyCode;
    char16_t plain;
    char16_t shifted;
};

// Keys other than letters and digits; character 0: the key types nothing.
constexpr KeyRow keyTable[] = {
    { Qt::Key_Return, 10, 0, 0 },
    { Qt::Key_Enter, 10, 0, 0 },
    { Qt::Key_Backspace, 8, 0, 0 },
    { Qt::Key_Shift, 16, 0, 0 },
    { Qt::Key_Control, 17, 0, 0 },
    { Qt::Key_Alt, 18, 0, 0 },
    { Qt::Key_CapsLock, 20, 0, 0 },
    { Qt::Key_Escape, 27, 0, 0 },
    { Qt::Key_Space, 32, u' ', u' ' },
    { Qt::Key_PageUp, 33, 0, 0 },
    { Qt::Key_PageDown, 34, 0, 0 },
    { Qt::Key_Left, 37, 0, 0 },
    { Qt::Key_Up, 38, 0, 0 },
    { Qt::Key_Right, 39, 0, 0 },
    { Qt::Key_Down, 40, 0, 0 },
    { Qt::Key_Comma, -1, u',', u'<' },
    { Qt::Key_Minus, -1, u'-', u'_' },
    { Qt::Key_Period, 46, u'.', u'>' },
    { Qt::Key_Slash, 47, u'/', u'?' },
    { Qt::Key_Semicolon, 59, u';', u':' },
    { Qt::Key_Equal, 61, u'=', u'+' },
    { Qt::Key_BracketLeft, 91, u'[', u'{' },
    { Qt::Key_Backslash, 92, u'\\', u'|' },
    { Qt::Key_BracketRight, 93, u']', u'}' },
    { Qt::Key_Delete, 127, 0, 0 },
    { Qt::Key_F1, 112, 0, 0 },
    { Qt::Key_F6, 117, 0, 0 },
    { Qt::Key_F7, 118, 0, 0 },
    { Qt::Key_F8, 119, 0, 0 },
    { Qt::Key_F9, 120, 0, 0 },
    { Qt::Key_F12, 123, 0, 0 },
    { Qt::Key_QuoteLeft, 192, u'`', u'~' },
    { Qt::Key_Apostrophe, 222, u'\'', u'"' },
    { Qt::Key_Cut, 0xFFD1, 0, 0 },
    { Qt::Key_Copy, 0xFFCD, 0, 0 },
    { Qt::Key_Paste, 0xFFCF, 0, 0 },
};

// The symbols Shift makes of the US keys, and the key each comes from.
constexpr int shiftedSymbols[][2] = {
    { Qt::Key_ParenRight, Qt::Key_0 }, { Qt::Key_Exclam, Qt::Key_1 }, { Qt::Key_At, Qt::Key_2 },
    { Qt::Key_NumberSign, Qt::Key_3 }, { Qt::Key_Dollar, Qt::Key_4 }, { Qt::Key_Percent, Qt::Key_5 },
    { Qt::Key_AsciiCircum, Qt::Key_6 }, { Qt::Key_Ampersand, Qt::Key_7 }, { Qt::Key_Asterisk, Qt::Key_8 },
    { Qt::Key_ParenLeft, Qt::Key_9 }, { Qt::Key_Less, Qt::Key_Comma }, { Qt::Key_Underscore, Qt::Key_Minus },
    { Qt::Key_Greater, Qt::Key_Period }, { Qt::Key_Question, Qt::Key_Slash }, { Qt::Key_Colon, Qt::Key_Semicolon },
    { Qt::Key_Plus, Qt::Key_Equal }, { Qt::Key_BraceLeft, Qt::Key_BracketLeft }, { Qt::Key_Bar, Qt::Key_Backslash },
    { Qt::Key_BraceRight, Qt::Key_BracketRight }, { Qt::Key_AsciiTilde, Qt::Key_QuoteLeft },
    { Qt::Key_QuoteDbl, Qt::Key_Apostrophe },
};

// The key the exclamation mark has of its own (the US keyboard has none; some layouts do).
constexpr int32_t exclamationMarkKey = 517;

// Call this only with Shift held. A key that is no shifted symbol comes back unchanged, so
// letters, digits and named keys pass through.
int baseKey(int qtKey)
{
    for (const auto& s : shiftedSymbols)
        if (s[0] == qtKey)
            return s[1];
    return qtKey;
}

} // namespace

// The bits combine: Alt with Shift gives 8 | 1 = 9. Other Qt modifiers, such as Meta and Keypad,
// are dropped.
int32_t FX_CoreEvent_From_FXEvent::coreModifiers(Qt::KeyboardModifiers modifiers)
{
    int32_t bits = modifiers.testFlag(Qt::AltModifier) ? CoreInputEvent::altMask : 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        bits |= CoreInputEvent::shiftMask;
    if (modifiers.testFlag(Qt::ControlModifier))
        bits |= CoreInputEvent::ctrlMask;
    return bits;
}

CoreKey FX_CoreEvent_From_FXEvent::coreKeyFor(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Must come first: keypad digits share Key_0 to Key_9 with the main row and would otherwise
    // get its codes.
    if (modifiers.testFlag(Qt::KeypadModifier))
        return {};
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // With Shift held, Key_Exclam is the US 1 key and baseKey handles it. Without Shift it has no
    // table row, so it would end up unmapped.
    if (!shift && qtKey == Qt::Key_Exclam)
        return { exclamationMarkKey, 0 };
    const int key = shift ? baseKey(qtKey) : qtKey;
    // Qt gives one key value for both cases of a letter. Unshifted Key_B is 66 - 65 + 97 = 98,
    // 'b'; the key code stays 66.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return { key, static_cast<char16_t>(shift ? key : key - Qt::Key_A + u'a') };
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Indexed by digit, starting at 0: Shift+2 arrives as Key_At, becomes Key_2 and picks
        // index 2, '@'.
        static constexpr char16_t shiftedDigits[] = u")!@#$%^&*(";
        return { key, shift ? shiftedDigits[key - Qt::Key_0] : static_cast<char16_t>(key) };
    }
    for (const auto& row : keyTable)
        if (row.qtKey == key)
            return { row.keyCode, shift ? row.shifted : row.plain };
    // A key without a row, such as F2, gets the defaults: unmapped and no character.
    return {};
}

char16_t FX_CoreEvent_From_FXEvent::typedChar(const QString& text, Qt::KeyboardModifiers modifiers, char16_t tableChar)
{
    // Ctrl+C can carry the control character U+0003 as text, and Return a carriage return; the
    // table gives 'c' and 0 instead. Text outside the basic plane takes two units and so fails the
    // size test.
    if (modifiers.testFlag(Qt::ControlModifier) || text.size() != 1 || !text.front().isPrint())
        return tableChar;
    return text.front().unicode();
}

CoreKeyEvent FX_CoreEvent_From_FXEvent::fxKeyEventToCoreInputEvent(const QKeyEvent& event)
{
    CoreKeyEvent record;
    record.modifiers = coreModifiers(event.modifiers());
    record.when = CoreInputEvent::now();
    const CoreKey key = coreKeyFor(event.key(), event.modifiers());
    record.keyCode = key.keyCode;
    // A keypad 5 keeps the unmapped code but still types '5' from its text.
    record.keyChar = typedChar(event.text(), event.modifiers(), key.keyChar);
    return record;
}

} // namespace varnel
