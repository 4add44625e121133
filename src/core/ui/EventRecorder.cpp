/*
 * Writes user input and window state to the event log as one line of text per event. Each print
 * method first asks whether logging is on, then builds a Record field by field and hands it to the
 * logger. Fields are mostly known by their position, so their order and number are the format, and
 * an empty value still takes its place. Action and List records share one builder and one filter,
 * which also leaves out two commands. Command ids are turned into names through a fixed table.
 */
#include "ui/EventRecorder.h"

#include "base/Loggers.h"
#include "base/NumberText.h"
#include "base/Numeric.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/CoreInputEvent.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace varnel {

namespace {

// The flag is read afresh for every event, so switching the log on or off takes effect at the next
// one. Callers ask before they format anything, which keeps input cheap while the log is off.
bool recording()
{
    return AbsLogger::eventLogOn;
}

// One record under construction: fields each followed by ",".
class Record {
public:
    // The kind is an ordinary first field, so every record starts with it and a comma.
    explicit Record(const char* kind)
    {
        // Only a starting capacity; a longer record makes the string grow.
        text_.reserve(80);
        field(QLatin1String(kind));
    }
    // The other overloads end up here, so the separator is added in one place. Returning the
    // record itself allows the calls to be chained.
    Record& field(const QString& v)
    {
        text_ += v;
        text_ += QLatin1Char(',');
        return *this;
    }
    // The explicit QString selects the overload above; passing v on as it is would call this
    // function again.
    Record& field(QLatin1String v) { return field(QString(v)); }
    Record& field(const char* v) { return field(QLatin1String(v)); }
    Record& field(int64_t v) { return field(QString::number(v)); }
    Record& field(int32_t v) { return field(QString::number(v)); }
    Record& field(double v) { return field(NumberText::shortest(v)); }
    // A double cut to a 32-bit integer.
    Record& cut(double v) { return field(static_cast<int32_t>(saturatingToInt(v))); }
    // Adds text without the comma, for a last part that must stand directly before the ";".
    Record& raw(const char* v)
    {
        text_ += QLatin1String(v);
        return *this;
    }
    // The record ends with ";", written whole.
    void write()
    {
        // After a normal field the line therefore ends in ",;". Call this once and last, since the
        // text is not cleared and a second call would log it again with another ";".
        text_ += QLatin1Char(';');
        AbsLogger::eventLogger().logln(text_);
    }

private:
    QString text_;
};

struct CommandName {
    int32_t id;
    const char* name;
};

// The names go into the log exactly as spelled here, so changing one changes the records written
// from then on. The lookup takes the first match, so a second entry with the same id would never
// be found.
constexpr CommandName commandNames[] = {
        { 11, "Button:NEW_PACKAGE" },
        { 12, "Button:OPEN_PACKAGE" },
        { 13, "Button:IMPORT_PDF" },
        { 14, "Button:SAVE" },
        { 15, "Button:SAVE_AS" },
        { 16, "Button:CLOSE_PACKAGE" },
        { 17, "Button:PRINT" },
        { 18, "Button:EXIT" },
        { 31, "Button:UNDO" },
        { 32, "Button:REDO" },
        { 35, "Button:CUT" },
        { 36, "Button:COPY" },
        { 37, "Button:PASTE" },
        { 38, "Button:DELETE" },
        { 39, "Button:EXP" },
        { 51, "Button:GROUP" },
        { 52, "Button:UNGROUP" },
        { 53, "Button:BRINGTOFRONT" },
        { 54, "Button:SENDTOBACK" },
        { 55, "Button:RADIO" },
        { 71, "Button:MARQUEE" },
        { 72, "Button:TEXT" },
        { 75, "Button:RECTANGLE" },
        { 76, "Button:ELLIPSE" },
        { 79, "Button:EYEHELPER" },
        { 81, "Button:PATH_CLOSE" },
        { 82, "Button:PATH_OPEN" },
        { 83, "Button:BEZIER" },
        { 84, "Button:PATH_LINE" },
        { 85, "Button:CUBIC" },
        { 98, "Button:CHAIN" },
        { 99, "Button:UNCHAIN" },
        { 110, "COMBO:LINECOLOR" },
        { 111, "COMBO:LINETHICKNESS" },
        { 112, "COMBO:FILLCOLOR" },
        { 113, "COMBO:LINECOLORDIALOG_OK" },
        { 114, "COMBO:LINECOLORDIALOG_CANCEL" },
        { 115, "COMBO:FILLCOLORDIALOG_OK" },
        { 116, "COMBO:FILLCOLORDIALOG_CANCEL" },
        { 117, "COMBO:OPACITY" },
        { 119, "COMBO:FILLPAGECOLOR" },
        { 120, "COMBO:OPACITYPAGE_ACTION" },
        { 121, "COMBO:FILLCOLORPAGEDIALOG_OK" },
        { 122, "COMBO:FILLCOLORPAGEDIALOG_CANCEL" },
        { 131, "Button:ALIGNGRAPHLEFT" },
        { 132, "Button:ALIGNHORZCENTER" },
        { 133, "Button:ALIGNGRAPHRIGHT" },
        { 134, "Button:ALIGNTOP" },
        { 135, "Button:ALIGNVERTCENTER" },
        { 136, "Button:ALIGNBOTTOM" },
        { 137, "Button:CINCH_Y2" },
        { 138, "Button:CINCH_X2" },
        { 140, "COMBO:ROTATE" },
        { 141, "Button:CINCH_X" },
        { 142, "Button:EQUAL_WIDTH" },
        { 143, "Button:EQUAL_HEIGHT" },
        { 144, "Button:STACK_LEFT" },
        { 145, "Button:STACK_TOP" },
        { 146, "Button:STACK_BOTTOM" },
        { 147, "Button:STACK_RIGHT" },
        { 148, "Button:PRESERVE_DIMENSION" },
        { 149, "Button:CINCH_Y" },
        { 150, "Button:ADDPAGE" },
        { 151, "Button:DELETEPAGE" },
        { 152, "Button:VERTICALBOOKSTYLE" },
        { 153, "Button:HORAZONTALBOOKSTYLE" },
        { 154, "Button:GRIDBOOKSTYLE" },
        { 155, "SPINNER:NumOfRowsSpinner" },
        { 170, "Button:PAGE_SCROLL_DIRECTION" },
        { 171, "Button:ZOOMIN" },
        { 172, "Button:ZOOMOUT" },
        { 173, "Button:FITSELECTION" },
        { 174, "Button:FITONEPAGE" },
        { 175, "Button:FITTWOPAGES" },
        { 176, "Button:FITFOURPAGES" },
        { 177, "Button:FITView" },
        { 178, "COMBO:ZOOM" },
        { 179, "Button:OUTLINE" },
        { 180, "Button:TOSTRING" },
        { 181, "Button:MODEPAGE" },
        { 182, "Button:MODETWOPAGE" },
        { 183, "Button:MODEBOOK" },
        { 184, "Button:PAGELEFT" },
        { 185, "Button:PAGERIGHT" },
        { 186, "Button:PAGEFIRST" },
        { 187, "Button:PAGELAST" },
        { 188, "Button:MODEFOURPAGE" },
        { 189, "Button:MODEEIGHTPAGE" },
        { 190, "????:NEWWINDOW" },
        { 191, "MENU:ACTIVATEPACKAGE" },
        { 200, "Button:ADDBOOK" },
        { 201, "Button:DELETEBOOK" },
        { 202, "Button:CUTBOOK" },
        { 203, "Button:COPYBOOK" },
        { 204, "Button:PASTEBOOK" },
        { 205, "Button:ADD_PAGES_FROM_BOOK" },
        { 240, "Button:PAGEMINLEFT" },
        { 241, "Button:PAGEMINRIGHT" },
        { 244, "Button:PAINT_CHAIN" },
        { 245, "Button:PART_GUIDE" },
        { 247, "Button:Assert" },
        { 248, "Button:Logger" },
        { 249, "Button:PARAG_MARKER" },
        { 260, "Button:CHAIN_HORZ" },
        { 261, "Button:CHAIN_VERT" },
        { 280, "MENU:PAGESETUP" },
        { 281, "Button:PAGESETUP_OKAY" },
        { 282, "Button:PAGESETUP_CANCEL" },
        { 283, "RADIO:PAGESETUP_STANDARDRADIO" },
        { 284, "RADIO:PAGESETUP_CUSTOMDRADIO" },
        { 285, "COMBO:PAGESETUP_SIZECOMBO" },
        { 286, "RADIO:PAGESETUP_PORTRAITRADIO" },
        { 287, "RADIO:PAGESETUP_LANDSCAPERADIO" },
        { 288, "TEXT:PAGESETUP_CUSTOM_WIDTHTEXT" },
        { 289, "TEXT:PAGESETUP_CUSTOM_HEIGHTTEXT" },
        { 290, "CHECK:PASTEBOOK" },
        { 291, "TEXT:PAGESETUP_CUSTOM_WIDTHTEXT_CUSTOM" },
        { 292, "TEXT:PAGESETUP_CUSTOM_HEIGHTTEXT_CUSTOM" },
        { 340, "TEXT:POINTEDITOR_X" },
        { 341, "TEXT:POINTEDITOR_Y" },
        { 342, "TEXT:NAMEEDITOR_NAME" },
        { 349, "TEXT:RELATIVEMOVEEDITOR_X" },
        { 350, "TEXT:RELATIVEMOVEEDITOR_Y" },
        { 351, "Button:RELATIVEMOVEEDITOR_APPLY" },
        { 353, "Button:NAMEEDITOR_APPLY" },
        { 354, "Button:APPLY_ABSOLUTE_POINT_MOVE" },
        { 394, "COMBO:FITView" },
        { 396, "Button:FONTNAME" },
        { 397, "COMBO:FONTSIZE" },
        { 400, "COMBO:ALIGNLEFT" },
        { 404, "Button:FONTCOLORDIALOG_OK" },
        { 405, "Button:FONTCOLORDIALOG_CANCEL" },
        { 406, "COMBO:ALIGNTEXTVERTTOP" },
        { 409, "COMBO:LineSpace" },
        { 410, "COMBO:WORDSPACE" },
        { 411, "COMBO:CHARSPACE" },
        { 500, "ACTION:FONT_DIALOG_FONT_SELECT_ACTION" },
        { 501, "LIST:FONT_DIALOG_VARNEL_PACKAGED_FONT_LIST" },
        { 502, "LIST:FONT_DIALOG_NATIVE_OS_FONT_LIST" },
        { 503, "LIST:FONT_DIALOG_EMBEDDED_FONT_LIST" },
        { 504, "LIST:FONT_DIALOG_USER_SUPPLIED_FONT_LIST" },
        { 505, "ACTION:FONT_DIALOG_OK" },
        { 506, "ACTION:FONT_DIALOG_CANCEL" },
        { 507, "TEXT:FONT_DIALOG_CURRENT_FONT" },
        { 508, "TEXT:FONT_DIALOG_CURRENT_FONT_SOURCE" },
        { 600, "LIST:FX_FileChooser_FileListBox" },
        { 601, "LIST:FileChooser_RecentDirectoryList" },
        { 602, "LIST:FileChooser_RecentFileList" },
        { 603, "ACTION:FileChooser_Okay" },
        { 604, "ACTION:FileChooser_Cancel" },
        { 605, "CHECK:FileChooser_AutoOpen" },
        { 606, "ACTION:FileChooser_UpFolder" },
};

} // namespace

QString VnlKeyEvent::getKeyModifiersText(int32_t modifiers)
{
    // The order of this list, not the value of the bits, decides the order of the names: 11 is 8 +
    // 2 + 1 and gives "Ctrl+Alt+Shift". A bit that is not listed adds nothing.
    static constexpr std::array<std::pair<int32_t, const char*>, 6> names { {
        { 4, "Meta" },
        { 2, "Ctrl" },
        { 8, "Alt" },
        { 1, "Shift" },
        { 32, "Alt Graph" },
        { 16, "Button1" },
    } };
    QString text;
    for (const auto& [bit, name] : names) {
        if (modifiers & bit) {
            text += QLatin1String(name);
            text += QLatin1Char('+');
        }
    }
    // Drops the last "+". With no modifier the text is empty and chop() leaves it so.
    text.chop(1);
    return text;
}

EventRecorder& EventRecorder::instance()
{
    // Created on the first call and shared by all later ones; the language makes this first
    // creation happen once even with several threads.
    static EventRecorder recorder;
    return recorder;
}

QString EventRecorder::commandName(int32_t commandId)
{
    const auto* end = std::end(commandNames);
    // A plain search from the start, so the table need not stay sorted by id.
    const auto* found = std::find_if(
        std::begin(commandNames), end, [commandId](const CommandName& c) { return c.id == commandId; });
    // An id without an entry still gets a text, so its record keeps the same number of fields: 14
    // gives "Button:SAVE", 19 gives "XXXX:YYYY".
    return found != end ? QLatin1String(found->name) : QStringLiteral("XXXX:YYYY");
}

void EventRecorder::printMouseData(const CoreMouseEvent& event)
{
    if (!recording())
        return;
    // The modifiers are written twice, as names and as the number; the number also keeps bits that
    // have no name. Pressing with Shift and Ctrl held gives "Mouse,501,", the time, then
    // "Ctrl+Shift,3," and the position.
    Record("Mouse")
        .field(event.id)
        .field(event.when)
        .field(VnlKeyEvent::getKeyModifiersText(event.modifiers))
        .field(event.modifiers)
        .field(event.x)
        .field(event.y)
        .field(recorderNumber)
        .write();
}

void EventRecorder::printKeyData(int32_t kind, int64_t time, const QString& text, int32_t modifiers,
    int32_t keyCode, char16_t keyChar, int32_t commandId)
{
    if (!recording())
        return;
    // These two keys are written as words, chosen by key code whatever keyChar holds. Any other
    // key is written as the character itself.
    const QString key = keyCode == 10 ? QStringLiteral("CR")
        : keyCode == 27             ? QStringLiteral("ESC")
                                    : QString(QChar(keyChar));
    // The command id is the last parameter but the third value in the record, straight after the
    // time. Unlike in the mouse record, the text comes from the caller and is not worked out from
    // the modifiers.
    Record("Key")
        .field(kind)
        .field(time)
        .field(commandId)
        .field(text)
        .field(modifiers)
        .field(keyCode)
        .field(key)
        .field(recorderNumber)
        .write();
}

void EventRecorder::printScrollData(int32_t commandId, int32_t type, int32_t value, int32_t extra)
{
    if (!recording())
        return;
    Record("Scroll").field(commandId).field(type).field(value).field(extra).field(recorderNumber).write();
}

void EventRecorder::printTabData(int32_t index)
{
    if (!recording())
        return;
    // "Index" is a fixed label in the record, so tab 3 starts as "Tab,Index,3,".
    Record("Tab").field("Index").field(index).field(recorderNumber).write();
}

void EventRecorder::printWinData(int32_t identifier, const AbsAppMainWindow& window, const QString& name)
{
    if (!recording())
        return;
    // Both geometries are read once, so the four numbers of each group come from the same reading.
    const WindowGeometry w = window.windowGeometry();
    const WindowGeometry r = window.rootGeometry();
    Record record("Header");
    record.field("ID").field(identifier).field("book").field(name);
    // Here each number follows its own label, and the labels of the root geometry start with R to
    // tell the two groups apart.
    record.field("X").cut(w.x).field("Y").cut(w.y).field("W").cut(w.w).field("H").cut(w.h);
    record.field("RX").cut(r.x).field("RY").cut(r.y).field("RW").cut(r.w).field("RH").cut(r.h);
    // The window's own label and value pairs follow the fixed ones in the order the window returns
    // them, cut to integers in the same way.
    for (const auto& [fieldName, value] : window.fieldsForRecordedTests())
        record.field(fieldName).cut(value);
    // raw() adds no comma, so this record ends in "FX;" and not in ",;".
    record.raw("FX").write();
}

namespace {

// What the Action and List records share: x, y, the command's id and name, the text, the
// recorder number and the level.
Record commandRecord(const char* kind, int32_t x, int64_t y, int32_t commandId, const QString& text, int32_t level)
{
    // Command 14 with an empty text, x 1, y 900 and level 1 gives "Action,1,900,14,Button:SAVE,,",
    // then the recorder number and "1,". The caller adds any further fields and must call write(),
    // as nothing is logged before that.
    Record record(kind);
    record.field(x)
        .field(y)
        .field(commandId)
        .field(EventRecorder::commandName(commandId))
        .field(text)
        .field(EventRecorder::recorderNumber)
        .field(level);
    return record;
}

// Undo and Redo are never recorded.
bool recordsCommand(int32_t commandId)
{
    // Ids 31 and 32 are UNDO and REDO in the table above. Only the Action and List records pass
    // through this test; printKeyData asks recording() alone, so a key record carrying either id
    // is still written.
    return recording() && commandId != 31 && commandId != 32;
}

} // namespace

void EventRecorder::printActionData(int32_t x, int64_t y, int32_t commandId, const QString& text, int32_t level)
{
    if (recordsCommand(commandId))
        commandRecord("Action", x, y, commandId, text, level).write();
}

void EventRecorder::printListboxData(
    int32_t x, int64_t y, int32_t commandId, const QString& text, int32_t level, int32_t clickCount)
{
    // The click count comes after the shared fields with its own label, so the places before it
    // match those of an Action record.
    if (recordsCommand(commandId))
        commandRecord("List", x, y, commandId, text, level).field("clickCount").field(clickCount).write();
}

} // namespace varnel
