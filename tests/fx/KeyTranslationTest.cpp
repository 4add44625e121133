/*
 * Feeds hand-made Qt key events through the conversion to the core's key record and checks the
 * code, character and modifiers that come out. The first table gives every event a text too long
 * to be a character, so the result depends on the key and modifiers alone. The second varies the
 * text and shows when it replaces the table's character. A key may have a character without a
 * code, or a code without a character, so the two are checked separately.
 */
#include "FX_CoreEvent_From_FXEvent.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <ostream>

namespace varnel {
namespace {

// One key press and the record expected from it. A keyCode of -1 means the key has no code, and a
// keyChar of 0 that it gives no character.
struct KeyCase {
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    int32_t keyCode;
    char16_t keyChar;
    // A sum of bits: the rows give 1 for Shift, 2 for Ctrl and 11 for Alt, Shift and Ctrl
    // together, which leaves 8 for Alt.
    int32_t coreModifiers;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;

// Over a text of more than one character, which leaves the character to the table.
class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, GivesTheCoreCodeCharacterAndModifiers)
{
    const auto& c = GetParam();
    QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, QStringLiteral("ignored text"));
    // Read before the conversion and again after it, to bracket the record's time. The bounds are
    // inclusive because both readings may fall on the same tick.
    const std::int64_t before = CoreInputEvent::now();
    const CoreKeyEvent record = FX_CoreEvent_From_FXEvent::fxKeyEventToCoreInputEvent(event);
    EXPECT_EQ(record.id, 7777);
    EXPECT_EQ(record.keyCode, c.keyCode);
    // Compared as int, so a failure shows plain numbers.
    EXPECT_EQ(int(record.keyChar), int(c.keyChar));
    EXPECT_EQ(record.modifiers, c.coreModifiers);
    EXPECT_GE(record.when, before);
    EXPECT_LE(record.when, CoreInputEvent::now());
}

// The modifiers take part in the lookup. Key_Exclam with Shift is the 1 key, code 49 with '!', but
// without Shift it is a key of its own, code 517 with no character. Key_5 with the keypad modifier
// likewise loses both the code and the character. The tests are named by index because GoogleTest
// allows no spaces or signs such as '+' in a test name.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, ::testing::Values(
    KeyCase{"A", Qt::Key_A, none, 65, u'a', 0},
    KeyCase{"Shift+A", Qt::Key_A, shift, 65, u'A', 1},
    KeyCase{"Z", Qt::Key_Z, none, 90, u'z', 0},
    KeyCase{"Ctrl+C", Qt::Key_C, Qt::ControlModifier, 67, u'c', 2},
    KeyCase{"Alt+Shift+Ctrl", Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier, 81, u'Q', 11},
    KeyCase{"Meta is not reported", Qt::Key_Q, Qt::MetaModifier, 81, u'q', 0},
    KeyCase{"1", Qt::Key_1, none, 49, u'1', 0},
    KeyCase{"Shift+1 as Qt reports it", Qt::Key_Exclam, shift, 49, u'!', 1},
    KeyCase{"Shift+2", Qt::Key_At, shift, 50, u'@', 1},
    KeyCase{"Shift+0", Qt::Key_ParenRight, shift, 48, u')', 1},
    KeyCase{"Shift+9", Qt::Key_ParenLeft, shift, 57, u'(', 1},
    KeyCase{"Exclamation mark key", Qt::Key_Exclam, none, 517, 0, 0},
    KeyCase{"Space", Qt::Key_Space, none, 32, u' ', 0},
    KeyCase{"Shift+Space", Qt::Key_Space, shift, 32, u' ', 1},
    KeyCase{"Comma", Qt::Key_Comma, none, -1, u',', 0},
    KeyCase{"Shift+Comma", Qt::Key_Less, shift, -1, u'<', 1},
    KeyCase{"Shift+Minus", Qt::Key_Underscore, shift, -1, u'_', 1},
    KeyCase{"Period", Qt::Key_Period, none, 46, u'.', 0},
    KeyCase{"Shift+Slash", Qt::Key_Question, shift, 47, u'?', 1},
    KeyCase{"Shift+Semicolon", Qt::Key_Colon, shift, 59, u':', 1},
    KeyCase{"Shift+Equals", Qt::Key_Plus, shift, 61, u'+', 1},
    KeyCase{"Shift+Back Slash", Qt::Key_Bar, shift, 92, u'|', 1},
    KeyCase{"Shift+Back Quote", Qt::Key_AsciiTilde, shift, 192, u'~', 1},
    KeyCase{"Quote", Qt::Key_Apostrophe, none, 222, u'\'', 0},
    KeyCase{"Shift+Quote", Qt::Key_QuoteDbl, shift, 222, u'"', 1},
    KeyCase{"Enter", Qt::Key_Return, none, 10, 0, 0},
    KeyCase{"Backspace", Qt::Key_Backspace, none, 8, 0, 0},
    KeyCase{"Delete", Qt::Key_Delete, none, 127, 0, 0},
    KeyCase{"Esc", Qt::Key_Escape, none, 27, 0, 0},
    KeyCase{"Left", Qt::Key_Left, none, 37, 0, 0},
    KeyCase{"Page Down", Qt::Key_PageDown, none, 34, 0, 0},
    KeyCase{"Shift (Qt counts its own press as held)", Qt::Key_Shift, none, 16, 0, 1},
    KeyCase{"F1", Qt::Key_F1, none, 112, 0, 0},
    KeyCase{"F12", Qt::Key_F12, none, 123, 0, 0},
    KeyCase{"F2", Qt::Key_F2, none, -1, 0, 0},
    KeyCase{"Tab", Qt::Key_Tab, none, -1, 0, 0},
    KeyCase{"Home", Qt::Key_Home, none, -1, 0, 0},
    KeyCase{"End", Qt::Key_End, none, -1, 0, 0},
    KeyCase{"Keypad 5", Qt::Key_5, Qt::KeypadModifier, -1, 0, 0},
    KeyCase{"Keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, -1, 0, 0},
    KeyCase{"Copy key", Qt::Key_Copy, none, 0xFFCD, 0, 0},
    KeyCase{"Paste key", Qt::Key_Paste, none, 0xFFCF, 0, 0},
    KeyCase{"Cut key", Qt::Key_Cut, none, 0xFFD1, 0, 0},
    KeyCase{"A shifted symbol without Shift", Qt::Key_Plus, none, -1, 0, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::to_string(info.index); });

// The character comes from the text the keyboard layout gave when that is one printable
// character of the basic plane and Ctrl is not held; the key code always from the table.
struct TextCase {
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    // A string rather than one character, since a key may give no text, one UTF-16 unit or a
    // surrogate pair.
    QString text;
    int32_t keyCode;
    // Holds a single UTF-16 unit, so a character outside the basic plane cannot be stored here and
    // the table's is expected instead.
    char16_t keyChar;
};

TEST(KeyText, TheLayoutsTextGivesTheCharacterAndTheTableTheCode)
{
    // Keypad 5 shows the split: its code stays -1, but the text now supplies '5', where the first
    // table expected no character. Ctrl+Alt+Q keeps 'q' although the layout typed '@', because
    // Ctrl rules the text out even with Alt held. Return and Tab fall back from a control
    // character to a table entry that has none, hence 0.
    const TextCase cases[] = {
        { "A", Qt::Key_A, none, QStringLiteral("a"), 65, u'a' },
        { "A under Caps Lock", Qt::Key_A, none, QStringLiteral("A"), 65, u'A' },
        { "Shift+7 on a German layout", Qt::Key_Slash, shift, QStringLiteral("/"), 47, u'/' },
        { "a-umlaut", Qt::Key_Adiaeresis, none, QString(QChar(0xE4)), -1, u'\u00e4' },
        { "Ctrl+A", Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"), 65, u'a' },
        { "Ctrl+Alt+Q typing @", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@"), 81, u'q' },
        { "outside the basic plane", Qt::Key_A, none, QString::fromUcs4(U"\U0001F600"), 65, u'a' },
        { "a lone surrogate", Qt::Key_A, none, QString(QChar(0xD83D)), 65, u'a' },
        { "no text", Qt::Key_Comma, shift, QString(), -1, u'<' },
        { "Enter's control character", Qt::Key_Return, none, QStringLiteral("\r"), 10, 0 },
        { "Tab's control character", Qt::Key_Tab, none, QStringLiteral("\t"), -1, 0 },
        { "keypad 5", Qt::Key_5, Qt::KeypadModifier, QStringLiteral("5"), -1, u'5' },
    };
    for (const auto& c : cases) {
        // Names the row in any failure below, as the loop runs all rows inside one test.
        SCOPED_TRACE(c.name);
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, c.text);
        const CoreKeyEvent record = FX_CoreEvent_From_FXEvent::fxKeyEventToCoreInputEvent(event);
        EXPECT_EQ(record.keyCode, c.keyCode);
        EXPECT_EQ(int(record.keyChar), int(c.keyChar));
    }
}

} // namespace
} // namespace varnel
