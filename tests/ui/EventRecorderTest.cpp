/*
 * Compares the recorder's output with fixed text, character for character, as collected by an
 * EventCapture. A record starts with its kind, separates its fields with commas and ends with a
 * semicolon, carriage return and line feed. The flag given to the capture switches recording on or
 * off, so the capture is made before anything is printed; the name lookups in the last test need
 * none.
 */
#include "base/Loggers.h"
#include "common/EventCapture.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/CoreInputEvent.h"
#include "ui/EventRecorder.h"
#include "ui/InputRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace varnel {
namespace {

class GeometryWindow final : public AbsAppMainWindow {
public:
    bool bookOpen() const override { return true; }
    void updateUI() override {}
    // The numbers exercise the conversion to int: 150.9 and -150.9 are cut toward zero to 150 and
    // -150, 1e12 stops at 2147483647, and the NaN in the next method becomes 0.
    WindowGeometry windowGeometry() const override { return { 150.9, -150.9, 1200, 1e12 }; }
    WindowGeometry rootGeometry() const override { return { 0, 52, 1184.5, std::nan("") }; }
    QList<QPair<QString, double>> fieldsForRecordedTests() const override
    {
        auto fields = AbsAppMainWindow::fieldsForRecordedTests();
        // The first field is printed as CW, where 987.6 is cut to 987; the others keep the values
        // of the base class.
        fields[0].second = 987.6;
        return fields;
    }
};

CoreMouseEvent press(int32_t modifiers, double x, double y)
{
    CoreMouseEvent e;
    e.id = CoreMouseEvent::pressed;
    // A fixed time keeps the expected record the same on every run.
    e.when = 1234567890123;
    e.modifiers = modifiers;
    e.x = x;
    e.y = y;
    return e;
}

TEST(EventRecorder, RecordsEachKindInItsFixedForm)
{
    testing::EventCapture capture(true);
    MouseDataRecorder::current().printMouseData(press(CoreInputEvent::ctrlMask | CoreInputEvent::shiftMask, 10.0, 20.5));
    // A line feed is written as CR and escape as ESC, while a printable character stands for
    // itself; a raw line feed would split the record in two.
    EventRecorder::printKeyData(401, 77, QStringLiteral("XXXX"), 0, 10, u'\n', 342);
    EventRecorder::printKeyData(401, 78, QStringLiteral("XXXX"), 1, 27, u'\x1b', 342);
    EventRecorder::printKeyData(401, 79, QStringLiteral("XXXX"), 1, 65, u'A', 342);
    // Commands 31 and 32 leave no record: the first action line expected below is that of 35.
    // Command 19 has no name and gets the placeholder.
    EventRecorder::printActionData(99999, 99999, 31, QString(), 1);
    EventRecorder::printActionData(99999, 99999, 32, QString(), 1);
    EventRecorder::printActionData(99999, 99999, 35, QString(), 1);
    EventRecorder::printActionData(99999, 99999, 19, QStringLiteral("t"), 2);
    EventRecorder::printListboxData(5555, 5555, 600, QStringLiteral("a.vnl"), 1, 2);
    EventRecorder::printScrollData(77, 5, 120, 3);
    EventRecorder::printTabData(2);
    EXPECT_EQ(capture.text(),
        "Mouse,501,1234567890123,Ctrl+Shift,3,10.0,20.5,1,;\r\n"
        "Key,401,77,342,XXXX,0,10,CR,1,;\r\n"
        "Key,401,78,342,XXXX,1,27,ESC,1,;\r\n"
        "Key,401,79,342,XXXX,1,65,A,1,;\r\n"
        "Action,99999,99999,35,Button:CUT,,1,1,;\r\n"
        "Action,99999,99999,19,XXXX:YYYY,t,1,2,;\r\n"
        "List,5555,5555,600,LIST:FX_FileChooser_FileListBox,a.vnl,1,1,clickCount,2,;\r\n"
        "Scroll,77,5,120,3,1,;\r\n"
        "Tab,Index,2,1,;\r\n");
}

TEST(EventRecorder, TheWindowRecordCutsItsNumbersAndEndsWithFX)
{
    testing::EventCapture capture(true);
    GeometryWindow window;
    EventRecorder::printWinData(1, window, QStringLiteral("three books.vnl"));
    EXPECT_EQ(capture.text(),
        "Header,ID,1,book,three books.vnl,X,150,Y,-150,W,1200,H,2147483647,RX,0,RY,52,RW,1184,RH,0,"
        "CW,987,CH,0,tab_W,0,tab_H,0,bookPanel_W,0,bookPanel_H,0,xBar_W,0,xBar_H,0,yBar_W,0,yBar_H,0,FX;\r\n");
}

TEST(EventRecorder, WritesNothingWhileOff)
{
    testing::EventCapture capture(false);
    GeometryWindow window;
    MouseDataRecorder::current().printMouseData(press(0, 1, 2));
    EventRecorder::printKeyData(401, 1, QString(), 0, 10, u'\n', 342);
    EventRecorder::printActionData(99999, 99999, 35, QString(), 1);
    EventRecorder::printWinData(1, window, QStringLiteral("a"));
    EventRecorder::printTabData(0);
    EXPECT_EQ(capture.text(), "");
}

TEST(EventRecorder, ModifierNamesComeInTheirFixedOrder)
{
    EXPECT_EQ(VnlKeyEvent::getKeyModifiersText(0), QString());
    EXPECT_EQ(VnlKeyEvent::getKeyModifiersText(1), QStringLiteral("Shift"));
    EXPECT_EQ(VnlKeyEvent::getKeyModifiersText(3), QStringLiteral("Ctrl+Shift"));
    // 63 sets the six lowest bits. The names do not follow the bits: Shift is bit 1 yet comes
    // after Meta, Ctrl and Alt.
    EXPECT_EQ(VnlKeyEvent::getKeyModifiersText(63), QStringLiteral("Meta+Ctrl+Alt+Shift+Alt Graph+Button1"));
    EXPECT_EQ(EventRecorder::commandName(606), QStringLiteral("ACTION:FileChooser_UpFolder"));
    EXPECT_EQ(EventRecorder::commandName(11), QStringLiteral("Button:NEW_PACKAGE"));
    EXPECT_EQ(EventRecorder::commandName(0), QStringLiteral("XXXX:YYYY"));
}

} // namespace
} // namespace varnel
