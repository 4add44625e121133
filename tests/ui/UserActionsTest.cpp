/*
 * Drives the UserActions facade and checks what comes out: the notes a recording tip writes to a
 * journal, the value the caller gets back, and the refreshes the window counts. One table lists
 * forwarding operations and runs twice, with a package open and with none; a second table does the
 * same for keys. The other tests cover file commands, lookups, the title, closing, scrolling with
 * undo, and the guard and holds around a refresh. Several tests clear the journal after their
 * setup, so that only the measured call is left in it.
 */
#include "ui/FacadeFixtures.h"

#include "common/QtPrinters.h"
#include "common/RecordCodes.h"

#include "doc/CorePackage.h"
#include "ops/PackageOperations.h"
#include "select/PageSelection.h"
#include "style/PageSizeStyle.h"

#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace varnel {
namespace {

using namespace testing;

// The overloads turn the facade's different return types into text, so one table can compare them
// all as strings. A bare string literal would pick this bool overload, because pointer to bool is
// a standard conversion and wins over one to QString; wrap such text in a QString first.
QString show(bool v)
{
    return RecordingTip::text(v);
}
QString show(int32_t v)
{
    return RecordingTip::text(v);
}
QString show(double v)
{
    return RecordingTip::text(v);
}
QString show(const QString& v)
{
    return RecordingTip::text(v);
}
// The bare word none marks an absent value. A present text is printed in quotes, as in the
// nameOfSelection row, so a selection that is really called none still reads differently.
QString show(const std::optional<QString>& v)
{
    return v ? show(*v) : QStringLiteral("none");
}
QString show(const StyleValuesSet& set)
{
    QStringList values;
    for (const auto& v : set.values())
        values.append(QString::number(v->number()));
    // Sorting makes the text independent of the order in which the set hands out its values. It
    // sorts as text, so 10 comes before 9, and an expected string with several values has to
    // follow that.
    values.sort();
    return QLatin1Char('{') + values.join(QLatin1Char(',')) + QLatin1Char('}');
}
// A null pointer gives none and an empty set gives {}. The rows need both: without a package
// zoomSet answers no set at all, while the sets of a level answer an empty one.
QString show(const std::shared_ptr<StyleValuesSet>& set)
{
    return set ? show(*set) : QStringLiteral("none");
}

// The event carries the same 3.5 and 4.5 that the rows pass as separate arguments. A note such as
// "mousePressed 3.5 4.5 501 3.5 4.5" therefore shows the arguments, the event's id, and then the
// event's own position.
CoreMouseEvent pointer(int32_t kind)
{
    CoreMouseEvent e;
    e.id = kind;
    e.x = 3.5;
    e.y = 4.5;
    return e;
}

// One forwarding operation: what the tip notes ("; " between entries), what the call answers
// with the recording tip, and what it answers with no package open.
struct Row {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; a
    // lambda with a capture would not convert to it.
    QString (*call)(UserActions&);
    const char* notes;
    const char* result;
    // The default differs by operation: -1 for a point value, 0 for a page number, false for a
    // query. Rows without a return value give an empty text here, so for them only the untouched
    // journal tells that nothing ran.
    const char* none;
};

// The tip's name is passed apart from the facade's because the two can differ:
// atLeastOneParagSelected is noted as atLeastOnePargSelected. Using ASKV before its definition
// works, since a macro is expanded where it is used.
#define ASK(op, tipOp) ASKV(op, tipOp, "true", "false")
#define ASKV(op, tipOp, result, none) Row{ #op, [](UserActions& u) { return show(u.op()); }, tipOp, result, none }
// The call's own result is dropped and an empty text returned, so such a row is judged by its
// notes alone.
#define RUN(op, tipOp) Row{ #op, [](UserActions& u) { u.op(); return QString(); }, tipOp, "", "" }
// The reader and level are turned into text by the macro. SET(fontSizeSet, FontSizeBasicExec, 3)
// expects the note "values FontSizeBasicExec 3" and the answer {3}, so a set read through the
// wrong reader or with the wrong level shows up.
#define SET(op, reader, level) \
    Row{ #op, [](UserActions& u) { return show(u.op(level)); }, "values " #reader " " #level, "{" #level "}", "{}" }

// Empty notes are an expectation too: radioAction, cutBookAction and mouseClickedSingleUA must
// leave the journal empty. Copy, cut and paste note their query first and the command second,
// while the other commands go straight through. In the style rows the value and the level differ,
// as in "style alignTextHorz 2 3", so swapped arguments would change the note. The colours work
// the same way: 255, 0, 16 has to come out as #ff0010, which fails if two channels trade places. A
// new operation needs a row here to be covered by both table tests.
const Row rows[] = {
    // --- state queries ---
    ASK(atLeastOneCellSelected, "atLeastOneCellSelected"),
    ASK(atLeastOnePageSelected, "atLeastOnePageSelected"),
    ASK(atLeastOneParagSelected, "atLeastOnePargSelected"),
    ASK(atLeastOnePartSelected, "atLeastOnePartSelected"),
    ASK(atLeastOneSpanSelected, "atLeastOneSpanSelected"),
    ASK(isSelText, "isSelText"),
    ASK(isSelectionTool, "isSelectionTool"),
    ASK(isEllipseTool, "isEllipseTool"),
    ASK(isEyeHelperTool, "isEyeHelperTool"),
    ASK(isLineTool, "isLineTool"),
    ASK(isPathBezierTool, "isPathBezierTool"),
    ASK(isPathLineTool, "isPathLineTool"),
    ASK(isPathQuadTool, "isPathQuadTool"),
    ASK(isPathTool, "isPathTool"),
    ASK(isRectTool, "isRectTool"),
    ASK(isTextTool, "isTextTool"),
    // --- command queries ---
    ASK(canBringToFront, "canBringToFront"),
    ASK(canChain, "canChain"),
    ASK(canGroup, "canGroup"),
    ASK(canPerformGeometry, "canPerformGeometry"),
    ASK(canPushToBack, "canPushToBack"),
    ASK(canRadio, "canRadio"),
    ASK(canCinchX, "canCinchX"),
    ASK(canCinchY, "canCinchY"),
    ASK(canCopy, "canCopy"),
    ASK(canCut, "canCut"),
    ASK(canDelete, "canDelete"),
    ASK(canFitSelection, "canFitSelection"),
    ASK(canPaste, "canPaste"),
    ASK(canPathFinish, "canPathFinish"),
    ASK(canUnchain, "canUnchain"),
    ASK(canUngroup, "canUngroup"),
    // --- commands ---
    RUN(addPageAction, "addPageAction"),
    RUN(bringToFrontAction, "bringToFrontAction"),
    RUN(pushToBackAction, "pushToBackAction"),
    RUN(chainAction, "chainAction"),
    RUN(unchainAction, "unchainAction"),
    RUN(groupAction, "groupAction"),
    RUN(ungroupAction, "ungroupAction"),
    RUN(radioAction, ""),
    RUN(cinchButtonX, "cinchButtonX"),
    RUN(cinchButtonX2, "cinchButtonX2"),
    RUN(cinchButtonY, "cinchButtonY"),
    RUN(cinchButtonY2, "cinchButtonY2"),
    RUN(equalHeightButton, "equalHeightButton"),
    RUN(equalWidthButton, "equalWidthButton"),
    RUN(graphAlignBottomButton, "graphAlignBottomButton"),
    RUN(graphAlignLeftButton, "graphAlignLeftButton"),
    RUN(graphAlignRightButton, "graphAlignRightButton"),
    RUN(graphAlignTopButton, "graphAlignTopButton"),
    RUN(graphAlignXCenterButton, "graphAlignXCenterButton"),
    RUN(graphAlignYCenterButton, "graphAlignYCenterButton"),
    RUN(graphStackBottomButton, "graphStackBottomButton"),
    RUN(graphStackLeftButton, "graphStackLeftButton"),
    RUN(graphStackRightButton, "graphStackRightButton"),
    RUN(graphStackTopButton, "graphStackTopButton"),
    RUN(copyAction, "canCopy; copyAction"),
    RUN(cutAction, "canCut; cutAction"),
    RUN(pasteAction, "canPaste; pasteAction"),
    RUN(copyBookAction, "copyBookAction"),
    RUN(cutBookAction, ""),
    RUN(deleteKey, "deleteKey"),
    RUN(fitSelectionAction, "fitSelectionAction"),
    RUN(finishAndLeaveOpenAction, "finishAndLeaveOpenAction"),
    RUN(finishAndcloseAction, "finishAndcloseAction"),
    RUN(activateBezier, "activateBezier"),
    RUN(activatePoly, "activatePoly"),
    RUN(activateQuad, "activateQuad"),
    // --- pointer ---
    Row{ "mousePressedUA", [](UserActions& u) { u.mousePressedUA(3.5, 4.5, pointer(501)); return QString(); },
        "mousePressed 3.5 4.5 501 3.5 4.5", "", "" },
    Row{ "mouseDraggedUA", [](UserActions& u) { u.mouseDraggedUA(3.5, 4.5, pointer(506)); return QString(); },
        "mouseDragged 3.5 4.5 506 3.5 4.5", "", "" },
    Row{ "mouseReleasedUA", [](UserActions& u) { u.mouseReleasedUA(3.5, 4.5, pointer(502)); return QString(); },
        "mouseReleased 3.5 4.5 502 3.5 4.5", "", "" },
    Row{ "mouseClickedSingleUA", [](UserActions& u) { u.mouseClickedSingleUA(3.5, 4.5, pointer(500)); return QString(); },
        "", "", "" },
    Row{ "mouseClickedDoubleUA", [](UserActions& u) { u.mouseClickedDoubleUA(3.5, 4.5, pointer(500)); return QString(); },
        "mouseClickedDouble 3.5 4.5 500 3.5 4.5", "", "" },
    Row{ "mouseClickedTripleUA", [](UserActions& u) { u.mouseClickedTripleUA(3.5, 4.5, pointer(500)); return QString(); },
        "mouseClickedTriple 3.5 4.5 500 3.5 4.5", "", "" },
    // --- selection editors ---
    Row{ "pointRelativeEditorApplyPressed",
        [](UserActions& u) { u.pointRelativeEditorApplyPressed(-2.5, 3, true); return QString(); },
        "moveByForm -2.5 3 true", "", "" },
    Row{ "pointAbsoluteEditorApplyPressed",
        [](UserActions& u) { u.pointAbsoluteEditorApplyPressed(40, 60.5, false); return QString(); },
        "moveToForm 40 60.5 false", "", "" },
    ASKV(xPointValue, "xPointValue", "12.5", "-1"),
    ASKV(yPointValue, "yPointValue", "7.25", "-1"),
    Row{ "nameEnterPressed", [](UserActions& u) { u.nameEnterPressed(QStringLiteral("Chapter")); return QString(); },
        "nameEnterPressed \"Chapter\"", "", "" },
    ASKV(nameOfSelection, "nameOfSelection", "\"chosen\"", "none"),
    // --- tool choice, undo and the undo list ---
    RUN(activateSelectionTool, "activateSelectionTool"),
    RUN(activateTextTool, "activateTextTool"),
    RUN(activateRectangleTool, "activateRectangleTool"),
    RUN(activateLineTool, "activateLineTool"),
    RUN(activateEllipseTool, "activateEllipseTool"),
    RUN(activateEyeHelperTool, "activateEyeHelperTool"),
    RUN(undoAction, "undoAction"),
    RUN(redoAction, "redoAction"),
    RUN(undoAllAction, "undoAllAction"),
    RUN(redoAllAction, "redoAllAction"),
    ASK(needSave, "needSave"),
    ASK(opManAtTop, "opManAtTop"),
    ASK(opManIsEmpty, "opManIsEmpty"),
    // --- view modes, paging and zoom ---
    RUN(pageModeAction, "pageModeAction"),
    RUN(twoPageModeAction, "twoPageModeAction"),
    RUN(fourPageModeAction, "fourPageModeAction"),
    RUN(eightPageModeAction, "eightPageModeAction"),
    RUN(bookModeAction, "bookModeAction"),
    RUN(eighteenPageModeAction, "eighteenPageModeAction"),
    RUN(pageFirstAction, "pageFirstAction"),
    RUN(pageLastAction, "pageLastAction"),
    RUN(pageLeftAction, "pageLeftAction"),
    RUN(pageMinLeftAction, "pageMinLeftAction"),
    RUN(pageMinRightAction, "pageMinRightAction"),
    RUN(pageRightAction, "pageRightAction"),
    ASK(canPageFirst, "canPageFirst"),
    ASK(canPageLast, "canPageLast"),
    ASK(canPageLeft, "canPageLeft"),
    ASK(canPageLeftMin, "canPageLeftMin"),
    ASK(canPageRight, "canPageRight"),
    ASK(isBookMode, "isBookMode"),
    ASK(isOnePageMode, "isOnePageMode"),
    ASK(isPageMode, "isPageMode"),
    ASK(isTwoPageMode, "isTwoPageMode"),
    ASK(isFourPageMode, "isFourPageMode"),
    ASKV(pageFrom, "pageFrom", "3", "0"),
    ASKV(pageTo, "pageTo", "4", "0"),
    ASKV(pageTotal, "pageTotal", "9", "0"),
    Row{ "zoomAction", [](UserActions& u) { u.zoomAction(2.25); return QString(); }, "zoomAction 2.25", "", "" },
    RUN(zoomInAction, "zoomInAction"),
    RUN(zoomOutAction, "zoomOutAction"),
    RUN(fitBookAction, "fitBookAction"),
    ASKV(zoomSet, "zoomSet", "{1.5}", "none"),
    // --- books, pages and the package ---
    RUN(deleteBookAction, "deleteBookAction"),
    RUN(addBookAction, "addBookAction"),
    Row{ "addPagesFromBookAction",
        [](UserActions& u) { u.addPagesFromBookAction(FileDesc::newDesc(QStringLiteral("/tmp/more.vnl"))); return QString(); },
        "addPagesFromBookAction \"more\"", "", "" },
    Row{ "numOfRowsAction", [](UserActions& u) { u.numOfRowsAction(7); return QString(); }, "numOfRowsAction 7", "", "" },
    ASKV(pageScrollDirection, "pageScrollDirection", "\"vert\"", "\"\""),
    RUN(pageScrollDirectionAction, "pageScrollDirectionAction"),
    Row{ "pageSetupAction",
        [](UserActions& u) {
            // The note prints the style's name and the flag, so the width of 420 and height of 595
            // are passed but not compared.
            u.pageSetupAction(AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("A5"), std::nullopt,
                                  AbsPageSizeStyle::notApplicable, 420, 595),
                true);
            return QString();
        },
        "pageSetupAction \"A5\" true", "", "" },
    // --- paste ---
    ASK(canInputBook, "canInputBook"),
    RUN(pasteBookAction, "pasteBookOperation"),
    // --- style setters: value, then level ---
    Row{ "alignTextHorzAction", [](UserActions& u) { u.alignTextHorzAction(2, 3); return QString(); }, "style alignTextHorz 2 3", "", "" },
    Row{ "alignTextVertAction", [](UserActions& u) { u.alignTextVertAction(1, 2); return QString(); }, "style alignTextVert 1 2", "", "" },
    Row{ "fontCharSpaceAction", [](UserActions& u) { u.fontCharSpaceAction(0.5, 4); return QString(); }, "style charSpace 0.5 4", "", "" },
    Row{ "fontColorAction", [](UserActions& u) { u.fontColorAction(VnlColor(1, 2, 3, 255), 4); return QString(); },
        "style fontColor #010203 4", "", "" },
    Row{ "fontNameAction", [](UserActions& u) { u.fontNameAction(QStringLiteral("Tinos"), 1); return QString(); },
        "style fontName \"Tinos\" 1", "", "" },
    Row{ "fontSizeAction", [](UserActions& u) { u.fontSizeAction(13.5, 3); return QString(); }, "style fontSize 13.5 3", "", "" },
    Row{ "lineSpaceAction", [](UserActions& u) { u.lineSpaceAction(1.25, 3); return QString(); }, "style lineSpace 1.25 3", "", "" },
    Row{ "wordSpaceAction", [](UserActions& u) { u.wordSpaceAction(2.5, 4); return QString(); }, "style wordSpace 2.5 4", "", "" },
    Row{ "fillColorPartAction", [](UserActions& u) { u.fillColorPartAction(std::nullopt, 2); return QString(); },
        "style fillColorPart none 2", "", "" },
    Row{ "lineColorAction", [](UserActions& u) { u.lineColorAction(VnlColor(255, 0, 16, 255), 2); return QString(); },
        "style lineColor #ff0010 2", "", "" },
    Row{ "lineThicknessAction", [](UserActions& u) { u.lineThicknessAction(0.75, 2); return QString(); }, "style lineThickness 0.75 2", "", "" },
    Row{ "opacityPartAction", [](UserActions& u) { u.opacityPartAction(0.4, 2); return QString(); }, "style opacityPart 0.4 2", "", "" },
    Row{ "fillColorPageAction", [](UserActions& u) { u.fillColorPageAction(VnlColor(0, 0, 0, 255), 5); return QString(); },
        "style fillColorPage #000000 5", "", "" },
    Row{ "opacityPageAction", [](UserActions& u) { u.opacityPageAction(0.9, 5); return QString(); }, "style opacityPage 0.9 5", "", "" },
    // --- style value sets of a level: the tip's reader tells which set it answered ---
    SET(textAlignHorzSet, AlignmentHorzBasicExec, 3),
    SET(textAlignVertSet, AlignmentVertBasicExec, 4),
    SET(charSpaceSet, CharSpaceBasicExec, 4),
    SET(fontColorSet, FontColorBasicExec, 2),
    SET(fontNameSet, FontNameBasicExec, 1),
    SET(fontSizeSet, FontSizeBasicExec, 3),
    SET(wordSpaceSet, WordSpaceBasicExec, 3),
    SET(lineSpaceSet, LineSpaceBasicExec, 3),
    SET(lineThicknessSet, LineThicknessBasicExec, 2),
    SET(lineColorSet, LineColorBasicExec, 2),
    SET(fillColorPartSet, FillColorPartBasicExec, 2),
    SET(fillColorPageSet, FillColorPageBasicExec, 5),
    SET(opacityPartSet, OpacityPartBasicExec, 2),
    SET(opacityPageSet, OpacityPageBasicExec, 5),
};

#undef ASK
#undef ASKV
#undef RUN
#undef SET

// Splitting an empty string yields a list with one empty entry, which would not equal an empty
// journal, hence the separate case. "canCopy; copyAction" becomes two entries.
QStringList expectedNotes(const Row& row)
{
    const QString notes = QString::fromLatin1(row.notes);
    return notes.isEmpty() ? QStringList() : notes.split(QStringLiteral("; "));
}

// --- forwarding ---

TEST(Forwarding, EveryRowReachesItsTipOperationOnceWithItsArgumentsAndAnswersItsResult)
{
    FacadeRig rig;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One rig serves the whole table, so the notes of the row before must go first. The
        // comparison takes the entire list, in order, so a doubled or extra call fails as well as
        // a missing one.
        rig.journal.clear();
        EXPECT_EQ(row.call(rig.ua()), QString::fromLatin1(row.result));
        EXPECT_EQ(rig.journal.entries, expectedNotes(row));
    }
    // The counter is not reset between rows, so this one check covers the whole table.
    EXPECT_EQ(rig.window.refreshes, 0) << "forwarding asks for no refresh";
}

TEST(Forwarding, WithNoPackageEveryRowAnswersItsDefaultAndReachesNoTip)
{
    FacadeRig rig;
    rig.window.root->remove(*rig.pack); // the tip lives on in the rig, out of the window
    // Cleared once and not per row: a note left by any row stays in the list and is printed by the
    // check after the loop.
    rig.journal.clear();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.call(rig.ua()), QString::fromLatin1(row.none));
    }
    EXPECT_TRUE(rig.journal.entries.isEmpty());
}

TEST(Forwarding, TheClipboardCommandsRunOnlyWhenTheTipsQueryAccepts)
{
    FacadeRig rig;
    // A refused query still leaves its note. The three entries therefore show that each query was
    // asked, and the missing action notes show that the command stopped there. Nothing is cleared
    // first, so the check also relies on a new rig starting with an empty journal.
    rig.tip().refused = QStringList{ "canCopy", "canCut", "canPaste" };
    rig.ua().copyAction();
    rig.ua().cutAction();
    rig.ua().pasteAction();
    EXPECT_EQ(rig.journal.entries, QStringList({ "canCopy", "canCut", "canPaste" }));
}

TEST(Forwarding, CuttingTheOnlyPageOfABookDeletesNothing)
{
    // Each round cuts twice, once by command and once by Ctrl+X. With one page both are refused:
    // the count stays 1 and no operation is recorded. With two pages the first cut leaves one
    // page, and the key must then leave that one alone.
    for (int pages : { 1, 2 }) {
        SCOPED_TRACE(pages);
        BookShape shape;
        shape.pages = pages;
        FacadeRig rig(shape, FacadeRig::States::standIns);
        // The page is put straight into the tool's selection, so that the cut has something to
        // work on.
        const auto sel = PageSelection::make(&rig.tool(), rig.panel->book()->pages().front());
        rig.tool().replaceWith(sel);
        rig.ua().cutAction();
        CoreKeyEvent ctrlX;
        ctrlX.modifiers = CoreInputEvent::ctrlMask;
        ctrlX.keyCode = 88;
        rig.ua().keyPressedUA(ctrlX);
        if (pages == 1) {
            EXPECT_EQ(rig.panel->book()->pageCount(), 1);
            EXPECT_EQ(rig.pack->opMan()->topIndex(), -1);
            EXPECT_EQ(rig.window.refreshes, 0) << "a refused Ctrl key refreshes nothing";
        } else {
            EXPECT_EQ(rig.panel->book()->pageCount(), 1) << "the cut of a page of two runs once, Ctrl+X then refused";
            // The index starts at -1 with nothing recorded, so 0 means exactly one operation; a
            // second cut would have moved it to 1.
            EXPECT_EQ(rig.pack->opMan()->topIndex(), 0);
        }
    }
}

TEST(Forwarding, TheEightAndEighteenPageQueriesReadTheActiveViewsType)
{
    FacadeRig rig;
    // Type 4 is the eight page view and type 6 the eighteen page view. Types 1 and 5 are there to
    // show that both queries answer no for other views.
    const std::pair<int, std::pair<bool, bool>> cases[] = {
        { 1, { false, false } }, { 4, { true, false } }, { 5, { false, false } }, { 6, { false, true } }
    };
    for (const auto& [type, answers] : cases) {
        SCOPED_TRACE(type);
        rig.panel->setView(type);
        EXPECT_EQ(rig.ua().isEightPageMode(), answers.first);
        EXPECT_EQ(rig.ua().isEighteenPageMode(), answers.second);
    }
    rig.window.root->remove(*rig.pack);
    EXPECT_FALSE(rig.ua().isEightPageMode());
}

TEST(Forwarding, AChangeOfBookByTabGoesToTheGivenPackagesOwnTip)
{
    FacadeRig rig;
    // Keeping a second journal makes the place of a note tell which package's tip was reached.
    Journal otherNotes;
    auto other = std::make_shared<AbsAppPackagePanel>();
    auto panel = std::make_shared<SizedBookPanel>();
    panel->toolFactory(std::make_shared<ToolFactory>(std::make_shared<RecordingStates>(otherNotes)));
    AbsAppBookPanel::newBookPanelFor(*panel, makeViewBook({}));
    other->insertBookPanel(panel, -1);
    other->activateBookPanel(*panel);
    rig.window.root->add(other); // open, but not the active package
    // This panel is put into neither package panel; what the note shows of it is its name.
    auto target = std::make_shared<SizedBookPanel>();
    target->name(QStringLiteral("second"));
    // Drops whatever building and activating the panel has noted, so the change of tab must be the
    // single entry.
    otherNotes.clear();

    rig.ua().activateBookAction(other.get(), target.get());
    EXPECT_EQ(otherNotes.entries, QStringList({ "activateBookAction \"second\"" }));
    EXPECT_TRUE(rig.journal.entries.isEmpty()) << "not the active package's tip";
}

// --- the facade's own commands ---

TEST(FacadeCommands, TheFileCommandsGoToTheWindowsFileManagerAndDoNothingWithoutOne)
{
    FacadeRig rig;
    UserActions& ua = rig.ua();
    ua.saveFileAction();
    ua.saveAsFileActionVNL();
    ua.addPagesFromBook();
    ua.saveBookAsEPUB3();
    ua.saveBookAsKF8();
    EXPECT_EQ(rig.window.files.calls, QStringList({ "save", "saveAs", "addPagesFrom", "epub3", "kf8" }));

    // From here on the window offers no file manager. The two further commands must come back
    // quietly, and the list staying at five calls shows that neither got through.
    rig.window.withFiles = false;
    ua.saveFileAction();
    ua.saveBookAsKF8();
    EXPECT_EQ(rig.window.files.calls.size(), 5);
    EXPECT_TRUE(rig.journal.entries.isEmpty()) << "no file command reaches the tip";
}

TEST(FacadeCommands, PreserveDimensionFlipsTheWindowsFlagAndExitGoesToTheWindow)
{
    FacadeRig rig;
    rig.ua().togglePreserveDimension();
    EXPECT_TRUE(rig.window.preserveAspect());
    rig.ua().togglePreserveDimension();
    EXPECT_FALSE(rig.window.preserveAspect());
    // The flag is flipped outside the operation manager: after two toggles there is still nothing
    // to undo.
    EXPECT_EQ(rig.pack->opMan()->topIndex(), -1);
    rig.ua().exitApp();
    EXPECT_EQ(rig.window.exits, 1);
}

TEST(FacadeCommands, TheLookupsFollowTheActivePackageAndAnswerNoneWithoutOne)
{
    FacadeRig rig;
    UserActions& ua = rig.ua();
    // Gives the package panel its own builder, through which the lookups below reach the package
    // and its font manager.
    rig.pack->builder(PackageBuilder::newPackageBuilder(true, std::make_shared<FakePlatformFactory>()));
    EXPECT_EQ(ua.activePackPanel(), rig.pack.get());
    EXPECT_EQ(ua.packBuilder(), rig.pack->builder().get());
    EXPECT_EQ(ua.activePack(), rig.pack->builder()->package().get());
    EXPECT_EQ(ua.fontManager(), rig.pack->builder()->package()->fontManager());
    EXPECT_EQ(ua.activeAdapter(), rig.panel->activeAdapter());
    EXPECT_EQ(ua.activeBook(), rig.panel->book());
    EXPECT_EQ(ua.tool(), &rig.tool());
    EXPECT_EQ(ua.tooltip(), &rig.tip());
    EXPECT_FALSE(ua.isRootPanelEmpty());
    EXPECT_TRUE(ua.bookOpen());
    EXPECT_EQ(ua.rootPanel(), rig.window.root.get());
    EXPECT_EQ(ua.fileManager(), &rig.window.files);

    // The rig still owns the package panel after this, so the null answers come from the window
    // having no active package and not from the object being gone.
    rig.window.root->remove(*rig.pack);
    EXPECT_EQ(ua.activePackPanel(), nullptr);
    EXPECT_EQ(ua.packBuilder(), nullptr);
    EXPECT_EQ(ua.activePack(), nullptr);
    EXPECT_EQ(ua.fontManager(), nullptr);
    EXPECT_EQ(ua.activeAdapter(), nullptr);
    EXPECT_EQ(ua.activeBook(), nullptr);
    EXPECT_EQ(ua.tool(), nullptr);
    EXPECT_EQ(ua.tooltip(), nullptr);
    EXPECT_EQ(ua.firstNeedToSaveBuilder(), nullptr);
    EXPECT_TRUE(ua.isRootPanelEmpty());
    EXPECT_FALSE(ua.bookOpen());
    EXPECT_EQ(ua.windowTitle(), QStringLiteral("Varneldoc Rezidevuv"));
}

TEST(FacadeCommands, TheFirstPackageToSaveIsTheFirstModifiedOneInTheRootPanelsOrder)
{
    Journal journal;
    FacadeWindow window(journal);
    UserActions& ua = window.ua;
    ua.newPackageAction();
    ua.newPackageAction(); // now first in the list
    AbsAppPackagePanel* newer = window.root->packagePanelAt(0);
    AbsAppPackagePanel* older = window.root->packagePanelAt(1);
    EXPECT_EQ(ua.firstNeedToSaveBuilder(), nullptr) << "nothing changed yet";

    // The newer package is first in the list but gets an operation that does not modify. The
    // search must pass over it and find the older one, whose operation does, so having run
    // something is not enough to need saving.
    auto viewOnly = std::make_shared<RecordingOperation>(journal, QStringLiteral("view"));
    viewOnly->modifies = false;
    newer->opMan()->exec(viewOnly);
    older->opMan()->exec(std::make_shared<RecordingOperation>(journal, QStringLiteral("edit")));
    EXPECT_EQ(ua.firstNeedToSaveBuilder(), older);
    // Now both are modified. The newer one is answered although it was edited last, because the
    // position in the list decides and not the time of the edit.
    newer->opMan()->exec(std::make_shared<RecordingOperation>(journal, QStringLiteral("edit")));
    EXPECT_EQ(ua.firstNeedToSaveBuilder(), newer);
}

// --- packages and the title ---

TEST(FacadeCommands, TheTitleNamesTheActivePackagesFileOrNewAndAnUnreadableFileChangesNothing)
{
    const QString plain = QStringLiteral("Varneldoc Rezidevuv");
    SavedFile file({ 1 });
    ASSERT_TRUE(file.save());
    Journal journal;
    FacadeWindow window(journal);
    UserActions& ua = window.ua;
    EXPECT_EQ(ua.windowTitle(), plain);

    ASSERT_TRUE(ua.openFileAction(file.path)->builder()->package());
    AbsAppPackagePanel* opened = ua.activePackPanel();
    EXPECT_FALSE(ua.packBuilder()->neverSaved()) << "a package read from a file was saved there";
    EXPECT_EQ(ua.windowTitle(), plain + QStringLiteral(" - ") + FileDesc::newDesc(file.path)->fullPath());

    ua.newPackageAction();
    EXPECT_EQ(ua.windowTitle(), plain + QStringLiteral(" - NEW"));
    // Brings the opened file's package back to the front of the title, so that the failed open
    // further down has a known state it must leave untouched.
    ua.activatePackPanelAction(opened);
    EXPECT_EQ(ua.windowTitle(), plain + QStringLiteral(" - ") + FileDesc::newDesc(file.path)->fullPath());

    const QString bad = file.dir.path() + QStringLiteral("/bad.vnl");
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not a zip");
    // Closing writes out the buffered bytes, so the facade reads the complete file when it tries
    // to open it.
    out.close();
    const QString before = ua.windowTitle();
    // Made just before the failing call, so that codes from the successful steps above stay out of
    // the comparison.
    RecordCodes log;
    const auto op = ua.openFileAction(bad);
    EXPECT_EQ(log.codes(), QStringList({ "E004" }));
    ASSERT_NE(op, nullptr);
    // A failed read still returns an operation, with a builder that has no package. Callers
    // therefore have to test the package, as the check of the first open does; testing the
    // operation for null would miss the failure.
    EXPECT_EQ(op->builder()->package(), nullptr);
    EXPECT_FALSE(op->builder()->neverSaved()) << "also after a failed read";
    EXPECT_EQ(window.root->count(), 2);
    EXPECT_EQ(ua.activePackPanel(), opened);
    EXPECT_EQ(ua.windowTitle(), before);
}

TEST(FacadeCommands, ClosingTheActiveOfThreePackagesActivatesTheFirstLeftInTheRootPanelsList)
{
    Journal journal;
    FacadeWindow window(journal);
    UserActions& ua = window.ua;
    for (int i = 0; i < 3; ++i)
        ua.newPackageAction();
    // Activating moves a panel to the front, which the positions below depend on. If the packages
    // are 1, 2 and 3 in order of creation, the list reads 3, 2, 1; activating index 2 gives 1, 3,
    // 2. Package 3 is then at index 1, and closing package 1 leaves 3, 2 with 3 active.
    ua.activatePackPanelAction(window.root->packagePanelAt(2));
    // Used after the close for comparing addresses only; it must not be dereferenced there, as the
    // panel may be gone.
    AbsAppPackagePanel* closed = ua.activePackPanel();
    AbsAppPackagePanel* next = window.root->packagePanelAt(1);
    ua.closeCurrentBook();
    EXPECT_EQ(window.root->count(), 2);
    EXPECT_NE(window.root->packagePanelAt(1), closed);
    EXPECT_EQ(ua.activePackPanel(), next);
    EXPECT_EQ(window.root->packagePanelAt(0), next);
}

// --- scroll ---

TEST(Scroll, AGestureIsOnePanMovedOnAndAnyCodeBut77PansVertically)
{
    // Code 77 pans along x. 88 and the arbitrary 5 both have to pan along y, which shows that the
    // vertical case is the fallback.
    for (int32_t code : { 77, 88, 5 }) {
        SCOPED_TRACE(code);
        FacadeRig rig({}, FacadeRig::States::standIns);
        rig.panel->setView(1);
        const auto offset = [&] {
            const auto& b = rig.panel->activeAdapter()->adapterBoundary();
            return code == 77 ? b.viewX : b.viewY;
        };
        // The numbers are positions, not distances: 300, 340 and 380 end at 380, where adding them
        // up would give 1020. The two continuations change the operation begun here, so the
        // manager holds a single entry.
        rig.ua().scroll(300, code);
        rig.ua().scrollContinue(340, code);
        rig.ua().scrollContinue(380, code);
        EXPECT_EQ(recordedNames(*rig.pack->opMan()),
            QStringList({ code == 77 ? "PanXOperation" : "PanYOperation" }));
        EXPECT_EQ(offset(), 380);
        // Undo goes back to where the whole gesture began, 0, and not to the step before at 340.
        // Redo returns straight to the last position.
        rig.ua().undoAction();
        EXPECT_EQ(offset(), 0);
        rig.ua().redoAction();
        EXPECT_EQ(offset(), 380);
    }
}

// --- keys ---

constexpr int32_t shift = CoreInputEvent::shiftMask;
constexpr int32_t ctrl = CoreInputEvent::ctrlMask;
constexpr int32_t alt = CoreInputEvent::altMask;

// A key record as the key handler hands it on, the queries the tip refuses ("*": every one),
// what the tip then does (its notes but the queries, "; " between) and the refreshes.
struct KeyCase {
    const char* name;
    int32_t modifiers;
    int32_t code;
    // Zero stands for a key that types no character, such as an arrow or Escape.
    char16_t character;
    // Names of queries, separated by spaces. A row with the star and an action proves that its key
    // does not depend on these queries: Enter still acts while all ten are refused. A row with one
    // name shows which query can stop the key.
    const char* refused;
    const char* acts;
    int refreshes;
};

// A typed key notes its character as a number and then its key code: A with the character a gives
// "keyPressed 97 65", and Shift+5 gives 37 for the percent sign and 53. Shift and Alt do not stop
// typing, whereas Ctrl leads to commands. Space and the keys with code -1 reach the tip even when
// canType is refused. A key that is refused or has no binding refreshes nothing, and F12 acts
// without a refresh.
const KeyCase keyCases[] = {
    { "Ctrl+Z", ctrl, 90, u'z', "", "", 0 },
    { "Ctrl+Y", ctrl, 89, u'y', "", "", 0 },
    { "Ctrl+S", ctrl, 83, u's', "", "", 0 },
    { "Ctrl+A", ctrl, 65, u'a', "", "", 0 },
    { "Ctrl+C", ctrl, 67, u'c', "", "copyAction", 1 },
    { "Ctrl+Shift+C", ctrl | shift, 67, u'C', "", "copyAction", 1 },
    { "Ctrl+C refused", ctrl, 67, u'c', "canCopy", "", 0 },
    { "Ctrl+X", ctrl, 88, u'x', "", "cutAction", 1 },
    { "Ctrl+X refused", ctrl, 88, u'x', "canCut", "", 0 },
    { "Ctrl+V", ctrl, 86, u'v', "", "pasteAction", 1 },
    { "Ctrl+V refused", ctrl, 86, u'v', "canPaste", "", 0 },
    { "Ctrl+U", ctrl, 85, u'u', "*", "unselectActiveAction", 1 },
    { "A", 0, 65, u'a', "", "keyPressed 97 65", 1 },
    { "Alt+A", alt, 65, u'a', "", "keyPressed 97 65", 1 },
    { "A refused", 0, 65, u'a', "canType", "", 0 },
    { "Shift+5", shift, 53, u'%', "", "keyPressed 37 53", 1 },
    { "exclamation mark key", 0, 517, u'!', "", "keyPressed 33 517", 1 },
    { "Space", 0, 32, u' ', "*", "keyPressed 32 32", 1 },
    { "Comma", 0, -1, u',', "*", "keyPressed 44 -1", 1 },
    { "Shift+Comma", shift, -1, u'<', "*", "keyPressed 60 -1", 1 },
    { "Minus", 0, -1, u'-', "*", "keyPressed 45 -1", 1 },
    { "Shift+Minus", shift, -1, u'_', "*", "keyPressed 95 -1", 1 },
    { "Home, End, Tab, F2-F5, F10, F11", 0, -1, 0, "*", "keyPressed 0 -1", 1 },
    { "Enter", 0, 10, 0, "*", "enter 10", 1 },
    { "Left", 0, 37, 0, "", "leftKey 37", 1 },
    { "Up", 0, 38, 0, "", "upKey 38", 1 },
    { "Right", 0, 39, 0, "", "rightKey 39", 1 },
    { "Down", 0, 40, 0, "", "downKey 40", 1 },
    { "Left refused", 0, 37, 0, "canLeftKey", "", 0 },
    { "Up refused", 0, 38, 0, "canUpKey", "", 0 },
    { "Right refused", 0, 39, 0, "canRightKey", "", 0 },
    { "Down refused", 0, 40, 0, "canDownKey", "", 0 },
    { "Delete", 0, 127, 0, "", "deleteKey", 1 },
    { "Delete refused", 0, 127, 0, "canDelete", "", 0 },
    { "Backspace", 0, 8, 0, "", "backspace 8", 1 },
    { "Backspace refused", 0, 8, 0, "canBackspace", "", 0 },
    { "Page Up", 0, 33, 0, "*", "pageUpKey 33", 1 },
    { "Page Down", 0, 34, 0, "*", "pageDownKey 34", 1 },
    { "Escape", 0, 27, 0, "*", "escapeAction", 1 },
    { "Copy key", 0, 65485, 0, "", "copyAction", 1 },
    { "Copy key refused", 0, 65485, 0, "canCopy", "", 0 },
    { "Cut key", 0, 65489, 0, "", "cutAction", 1 },
    { "Cut key refused", 0, 65489, 0, "canCut", "", 0 },
    { "Paste key", 0, 65487, 0, "", "pasteAction", 1 },
    { "Paste key refused", 0, 65487, 0, "canPaste", "", 0 },
    { "F12", 0, 123, 0, "", "dump", 0 },
    { "F1", 0, 112, 0, "", "", 0 },
    { "F9", 0, 120, 0, "", "", 0 },
    { "Shift", shift, 16, 0, "", "", 0 },
    { "Control", ctrl, 17, 0, "", "", 0 },
    { "Alt", alt, 18, 0, "", "", 0 },
    { "Caps Lock", 0, 20, 0, "", "", 0 },
    { "F6", 0, 117, 0, "", "", 0 },
    { "F7", 0, 118, 0, "", "", 0 },
    { "F8", 0, 119, 0, "", "", 0 },
};

CoreKeyEvent keyRecord(int32_t modifiers, int32_t code, char16_t character)
{
    CoreKeyEvent e;
    e.modifiers = modifiers;
    e.keyCode = code;
    e.keyChar = character;
    return e;
}

QStringList refusals(const char* refused)
{
    if (QLatin1String(refused) == QLatin1String("*"))
        return { "canType", "canLeftKey", "canUpKey", "canRightKey", "canDownKey", "canDelete", "canBackspace",
            "canCopy", "canCut", "canPaste" };
    // Skipping empty parts makes an empty field give an empty list instead of one nameless query.
    return QString::fromLatin1(refused).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TEST(Keys, EachKeyReachesItsTipOperationAndRefreshesAsItsBindingSays)
{
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case keeps the refusals and the refresh count of one key from
        // reaching the next.
        FacadeRig rig;
        rig.tip().refused = refusals(c.refused);
        rig.ua().keyPressedUA(keyRecord(c.modifiers, c.code, c.character));
        const QString acts = QString::fromLatin1(c.acts);
        // The queries are left out of this comparison, so Ctrl+C expects copyAction alone, where
        // the forwarding table expects canCopy in front of it.
        EXPECT_EQ(rig.acts(), acts.isEmpty() ? QStringList() : acts.split(QStringLiteral("; ")));
        EXPECT_EQ(rig.window.refreshes, c.refreshes);
    }
}

TEST(Keys, WithNoPackageNoKeyDoesAnything)
{
    FacadeRig rig;
    rig.window.root->remove(*rig.pack);
    rig.journal.clear();
    for (const KeyCase& c : keyCases)
        rig.ua().keyPressedUA(keyRecord(c.modifiers, c.code, c.character));
    // This looks at the raw journal, queries included: without a package a key may not even ask
    // whether it is allowed.
    EXPECT_TRUE(rig.journal.entries.isEmpty());
    EXPECT_EQ(rig.window.refreshes, 0);
}

TEST(Keys, APrintableKeyWithCtrlTypesNothingWhenTheTableWithoutCtrlIsCalledDirectly)
{
    FacadeRig rig;
    // Calling this table directly skips the Ctrl branch that keyPressedUA would take. The
    // character a is printable, so the table itself has to look at the modifier or it would type
    // 97.
    rig.ua().processKeyPressed(keyRecord(ctrl, 65, u'a'));
    EXPECT_TRUE(rig.acts().isEmpty());
    EXPECT_EQ(rig.window.refreshes, 0);
}

TEST(Keys, TheDispatchAndItsRefreshHoldTheWindowsGuard)
{
    FacadeRig rig;
    std::atomic<bool> heldElsewhere = false;
    rig.window.onRefresh = [&] {
        // The same thread locks the guard a second time here, which needs a guard that its owner
        // may re-enter; a plain mutex would hang.
        const std::lock_guard again(rig.window.uiGuard()); // the refresh re-enters it
        // The probe needs its own thread, because a re-entrant guard would simply admit its owner
        // again. If it does get the lock, it must release it on that same thread. The join keeps
        // the captured references valid and finishes the write before the flag is read.
        std::thread([&] {
            heldElsewhere = !rig.window.uiGuard().try_lock();
            if (!heldElsewhere)
                rig.window.uiGuard().unlock();
        }).join();
    };
    // Code 10 is Enter, which asks no query and refreshes once.
    rig.ua().keyPressedUA(keyRecord(0, 10, 0));
    EXPECT_EQ(rig.window.refreshes, 1);
    EXPECT_TRUE(heldElsewhere);
    EXPECT_TRUE(rig.window.uiGuard().try_lock()) << "released after the key";
    // Gives back the lock that the check above has just taken.
    rig.window.uiGuard().unlock();
}

TEST(Keys, RefreshesAskedUnderAHoldComeToOneWhenTheLastHoldEnds)
{
    FacadeRig rig;
    FacadeWindow& w = rig.window;
    w.honoursHolds = true;
    {
        const AbsAppMainWindow::RefreshHold outer(w);
        w.updateUI();
        {
            const AbsAppMainWindow::RefreshHold inner(w);
            w.updateUI();
        }
        // The inner hold has ended by now, but the outer one is still open, so both requests keep
        // waiting. They become one refresh when the outer hold ends.
        EXPECT_EQ(w.refreshes, 0);
    }
    EXPECT_EQ(w.refreshes, 1);
    { const AbsAppMainWindow::RefreshHold unasked(w); }
    EXPECT_EQ(w.refreshes, 1) << "a hold nothing asked of refreshes nothing";
    // The hold is left by unwinding this time. Its pending request is dropped, so no window update
    // runs while an exception is on its way out.
    try {
        const AbsAppMainWindow::RefreshHold left(w);
        w.updateUI();
        throw std::runtime_error("left");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(w.refreshes, 1) << "an exception leaving the hold takes its refresh with it";
    // If the unwound hold were still counted, this request would wait for an end that never comes
    // and the count would stay at 1.
    w.updateUI();
    EXPECT_EQ(w.refreshes, 2) << "and leaves no hold behind";

    // A typed key whose edit asks for a refresh of its own is refreshed once, after the edit.
    QStringList seen;
    // Notes what the tip had done at the moment of each refresh. One entry means one refresh, and
    // its text shows that the key had already reached the tip by then.
    w.onRefresh = [&] { seen << rig.acts().join(QStringLiteral("; ")); };
    rig.journal.clear();
    // Asks for a refresh from inside the tip's handling of the key, in addition to the one the key
    // dispatch asks for.
    rig.tip().onKey = [&w] { w.updateUI(); };
    rig.ua().keyPressedUA(keyRecord(0, 65, u'a'));
    // Two refreshes came from the steps above, so 3 means that the edit's request and the key's
    // own were merged into one.
    EXPECT_EQ(w.refreshes, 3);
    EXPECT_EQ(seen, QStringList({ "keyPressed 97 65" }));
}

} // namespace
} // namespace varnel
