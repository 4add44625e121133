#pragma once

#include "select/Tooltip.h"
#include "style/StyleValuesSet.h"
#include "ui/ExecUA.h"
#include "ui/FileManagerI.h"
#include "ui/NavigationActions.h"
#include "ui/UserActionsI.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace varnel {

class AbsAppMainWindow;
class UserActions;

// The facade of a window; none for no window or a window without one.
UserActions* userActionsOf(const AbsAppMainWindow* window);
class AbsAppRootPanel;
class AbsFontManager;
class AbsPageSizeStyle;
class AddVnlPackageOperation;
class BookAdapter;
class CoreBook;
class CorePackage;
class FileDesc;
class PackageBuilder;
class Tool;

// The one object through which the user's input reaches the document: the commands, the
// console, the dialogs, the key handler, the canvas and the scroll bars all call it. It keeps no
// selection, view or package of its own: at every call it looks up the active package panel,
// its active adapter's tool and that tool's current state (the "tip") anew. It carries out the
// package, window and view commands itself and hands everything else to the tip.
//
// Forwarding: an operation below calls the tip's operation of the same name (or the one its
// line names) with its arguments unchanged and answers its result; no test, lock or refresh. With
// no package open it does nothing and answers false, none, -1.0 for point values, 0 for page
// numbers, "" for the scroll direction and an empty set for the style values. The exceptions are
// marked: the three clipboard commands ask the tip's query first.
//
// Made once by the main window, which it holds by reference and which outlives it.
class UserActions final : public UserActionsI, public SelectionQueriesI {
public:
    explicit UserActions(AbsAppMainWindow& window);

    // --- lookups, anew at every call; none (empty, false) while no package is open ---
    AbsAppRootPanel* rootPanel() const;
    AbsAppPackagePanel* activePackPanel() const;
    PackageBuilder* packBuilder() const;
    CorePackage* activePack() const;
    BookAdapter* activeAdapter() const;
    CoreBook* activeBook() const;
    Tool* tool() const;
    Tooltip* tooltip() const;
    bool isRootPanelEmpty() const;
    bool bookOpen() const;
    // None until the window has a file manager.
    FileManagerI* fileManager() const;
    // The fonts embedded in the active package's file.
    AbsFontManager* fontManager() const;
    // The first package panel, in the root panel's order, with unsaved changes.
    AbsAppPackagePanel* firstNeedToSaveBuilder() const;

    // --- packages, books and the window, never recorded but for the book by tab ---
    // The command run; its builder holds no package when the file could not be read (logged),
    // and then nothing changed.
    std::shared_ptr<AddVnlPackageOperation> openFileAction(const QString& file)
    {
        return navigation_.openFileAction(file);
    }
    std::shared_ptr<AddVnlPackageOperation> openFileAction(std::shared_ptr<FileDesc> fileDesc)
    {
        return navigation_.openFileAction(std::move(fileDesc));
    }
    void newPackageAction() { navigation_.newPackageAction(); }
    // Closes the whole active package; the caller has asked about unsaved changes.
    void closeCurrentBook() { navigation_.closeCurrentBook(); }
    void activatePackPanelAction(AbsAppPackagePanel* panel) override { navigation_.activatePackPanelAction(panel); }
    // One recorded step of that package's undo list.
    void activateBookAction(AbsAppPackagePanel* packPanel, AbsAppBookPanel* bookPanel) override
    {
        navigation_.activateBookAction(packPanel, bookPanel);
    }
    void toggleOutline() { navigation_.toggleOutline(); }
    void toggleParagMarker() { navigation_.toggleParagMarker(); }
    void togglePartGuide() { navigation_.togglePartGuide(); }
    void togglePaintChains() { navigation_.togglePaintChains(); }
    // Flips the window's keep-dimensions flag; nothing is recorded or repainted.
    void togglePreserveDimension();
    void exitApp();
    void windowResizedHeight() { navigation_.windowResizedHeight(); }
    void windowResizedWidth() { navigation_.windowResizedWidth(); }
    // "Varneldoc Rezidevuv", then " - NEW" for a package never saved, else " - " and the full
    // path of its file.
    QString windowTitle() const;

    // --- file commands, to the window's file manager; nothing without one ---
    void saveFileAction() { toFiles(&FileManagerI::saveFileAction); }
    void saveAsFileActionVNL() { toFiles(&FileManagerI::saveAsFileActionVNL); }
    void addPagesFromBook() { toFiles(&FileManagerI::addPagesFromBook); }
    void saveBookAsEPUB3() { toFiles(&FileManagerI::saveBookAsEPUB3); }
    void saveBookAsKF8() { toFiles(&FileManagerI::saveBookAsKF8); }

    // --- state queries ---
    bool atLeastOneCellSelected() const override { return ask(&Tooltip::atLeastOneCellSelected, false); }
    bool atLeastOnePageSelected() const override { return ask(&Tooltip::atLeastOnePageSelected, false); }
    bool atLeastOneParagSelected() const override { return ask(&Tooltip::atLeastOnePargSelected, false); }
    bool atLeastOnePartSelected() const override { return ask(&Tooltip::atLeastOnePartSelected, false); }
    bool atLeastOneSpanSelected() const override { return ask(&Tooltip::atLeastOneSpanSelected, false); }
    bool isSelText() const { return ask(&Tooltip::isSelText, false); }
    bool isSelectionTool() const { return ask(&Tooltip::isSelectionTool, false); }
    bool isEllipseTool() const { return ask(&Tooltip::isEllipseTool, false); }
    bool isEyeHelperTool() const { return ask(&Tooltip::isEyeHelperTool, false); }
    bool isLineTool() const { return ask(&Tooltip::isLineTool, false); }
    bool isPathBezierTool() const { return ask(&Tooltip::isPathBezierTool, false); }
    bool isPathLineTool() const { return ask(&Tooltip::isPathLineTool, false); }
    bool isPathQuadTool() const { return ask(&Tooltip::isPathQuadTool, false); }
    bool isPathTool() const { return ask(&Tooltip::isPathTool, false); }
    bool isRectTool() const { return ask(&Tooltip::isRectTool, false); }
    bool isTextTool() const { return ask(&Tooltip::isTextTool, false); }

    // --- command queries ---
    bool canBringToFront() const { return ask(&Tooltip::canBringToFront, false); }
    bool canChain() const { return ask(&Tooltip::canChain, false); }
    bool canGroup() const { return ask(&Tooltip::canGroup, false); }
    bool canPerformGeometry() const { return ask(&Tooltip::canPerformGeometry, false); }
    bool canPushToBack() const { return ask(&Tooltip::canPushToBack, false); }
    bool canRadio() const { return ask(&Tooltip::canRadio, false); }
    bool canCinchX() const { return ask(&Tooltip::canCinchX, false); }
    bool canCinchY() const { return ask(&Tooltip::canCinchY, false); }
    bool canCopy() const { return ask(&Tooltip::canCopy, false); }
    bool canCut() const { return ask(&Tooltip::canCut, false); }
    bool canDelete() const { return ask(&Tooltip::canDelete, false); }
    bool canFitSelection() const { return ask(&Tooltip::canFitSelection, false); }
    bool canPaste() const { return ask(&Tooltip::canPaste, false); }
    bool canPathFinish() const { return ask(&Tooltip::canPathFinish, false); }
    bool canUnchain() const { return ask(&Tooltip::canUnchain, false); }
    bool canUngroup() const { return ask(&Tooltip::canUngroup, false); }

    // --- commands ---
    void addPageAction() { run(&Tooltip::addPageAction); }
    void bringToFrontAction() { run(&Tooltip::bringToFrontAction); }
    void pushToBackAction() { run(&Tooltip::pushToBackAction); }
    void chainAction() { run(&Tooltip::chainAction); }
    void unchainAction() { run(&Tooltip::unchainAction); }
    void groupAction() { run(&Tooltip::groupAction); }
    void ungroupAction() { run(&Tooltip::ungroupAction); }
    // No state has a radio-group command: the tip is looked up and nothing more.
    void radioAction() { tooltip(); }
    void cinchButtonX() { run(&Tooltip::cinchButtonX); }
    void cinchButtonX2() { run(&Tooltip::cinchButtonX2); }
    void cinchButtonY() { run(&Tooltip::cinchButtonY); }
    void cinchButtonY2() { run(&Tooltip::cinchButtonY2); }
    void equalHeightButton() { run(&Tooltip::equalHeightButton); }
    void equalWidthButton() { run(&Tooltip::equalWidthButton); }
    void graphAlignBottomButton() { run(&Tooltip::graphAlignBottomButton); }
    void graphAlignLeftButton() { run(&Tooltip::graphAlignLeftButton); }
    void graphAlignRightButton() { run(&Tooltip::graphAlignRightButton); }
    void graphAlignTopButton() { run(&Tooltip::graphAlignTopButton); }
    void graphAlignXCenterButton() { run(&Tooltip::graphAlignXCenterButton); }
    void graphAlignYCenterButton() { run(&Tooltip::graphAlignYCenterButton); }
    void graphStackBottomButton() { run(&Tooltip::graphStackBottomButton); }
    void graphStackLeftButton() { run(&Tooltip::graphStackLeftButton); }
    void graphStackRightButton() { run(&Tooltip::graphStackRightButton); }
    void graphStackTopButton() { run(&Tooltip::graphStackTopButton); }
    // The clipboard commands run only when the tip's query accepts: the states trust their
    // caller (a page selection's cut would take the last page of a book).
    void copyAction() { runIf(&Tooltip::canCopy, &Tooltip::copyAction); }
    void cutAction() { runIf(&Tooltip::canCut, &Tooltip::cutAction); }
    void pasteAction() { runIf(&Tooltip::canPaste, &Tooltip::pasteAction); }
    void copyBookAction() { run(&Tooltip::copyBookAction); }
    // No state has a cut-book command: the tip is looked up and nothing more.
    void cutBookAction() { tooltip(); }
    void fitSelectionAction() { run(&Tooltip::fitSelectionAction); }
    void finishAndLeaveOpenAction() { run(&Tooltip::finishAndLeaveOpenAction); }
    void finishAndcloseAction() { run(&Tooltip::finishAndcloseAction); }

    // --- tool switches ---
    void activateBezier() { run(&Tooltip::activateBezier); }
    void activatePoly() { run(&Tooltip::activatePoly); }
    void activateQuad() { run(&Tooltip::activateQuad); }

    // --- keys: one key at a time under the window's guard, the refresh included ---
    void keyPressedUA(const CoreKeyEvent& event) override;
    // The keys without Ctrl, and with it.
    void processKeyPressed(const CoreKeyEvent& event);
    void processKeyPressedControl(const CoreKeyEvent& event);
    void deleteKey() { run(&Tooltip::deleteKey); }

    // --- pointer (display coordinates), handed on unchanged ---
    void mousePressedUA(double x, double y, const CoreMouseEvent& e) override { run(&Tooltip::mousePressed, x, y, e); }
    void mouseDraggedUA(double x, double y, const CoreMouseEvent& e) override { run(&Tooltip::mouseDragged, x, y, e); }
    void mouseReleasedUA(double x, double y, const CoreMouseEvent& e) override { run(&Tooltip::mouseReleased, x, y, e); }
    void mouseClickedSingleUA(double, double, const CoreMouseEvent&) override { tooltip(); }
    void mouseClickedDoubleUA(double x, double y, const CoreMouseEvent& e) override { run(&Tooltip::mouseClickedDouble, x, y, e); }
    void mouseClickedTripleUA(double x, double y, const CoreMouseEvent& e) override { run(&Tooltip::mouseClickedTriple, x, y, e); }
    // One recorded pan per gesture: the first change records it, the later ones move it on
    // while it is the undo list's current step.
    void scroll(int32_t value, int32_t code) override { navigation_.scroll(value, code); }
    void scrollContinue(int32_t value, int32_t code) override { navigation_.scrollContinue(value, code); }

    // --- selection editors ---
    void pointRelativeEditorApplyPressed(double dx, double dy, bool keep) override { run(&Tooltip::moveByForm, dx, dy, keep); }
    void pointAbsoluteEditorApplyPressed(double x, double y, bool keep) { run(&Tooltip::moveToForm, x, y, keep); }
    double xPointValue() const { return ask(&Tooltip::xPointValue, Tooltip::noPointValue); }
    double yPointValue() const { return ask(&Tooltip::yPointValue, Tooltip::noPointValue); }
    void nameEnterPressed(const QString& name) { run(&Tooltip::nameEnterPressed, name); }
    std::optional<QString> nameOfSelection() const { return ask(&Tooltip::nameOfSelection, std::optional<QString>()); }

    // --- tool choice, undo and the undo list ---
    void activateSelectionTool() { run(&Tooltip::activateSelectionTool); }
    void activateTextTool() { run(&Tooltip::activateTextTool); }
    void activateRectangleTool() { run(&Tooltip::activateRectangleTool); }
    void activateLineTool() { run(&Tooltip::activateLineTool); }
    void activateEllipseTool() { run(&Tooltip::activateEllipseTool); }
    void activateEyeHelperTool() { run(&Tooltip::activateEyeHelperTool); }
    void undoAction() { run(&Tooltip::undoAction); }
    void redoAction() { run(&Tooltip::redoAction); }
    void undoAllAction() { run(&Tooltip::undoAllAction); }
    void redoAllAction() { run(&Tooltip::redoAllAction); }
    bool needSave() const { return ask(&Tooltip::needSave, false); }
    bool opManAtTop() const { return ask(&Tooltip::opManAtTop, false); }
    bool opManIsEmpty() const { return ask(&Tooltip::opManIsEmpty, false); }

    // --- view modes, paging and zoom ---
    void pageModeAction() { run(&Tooltip::pageModeAction); }
    void twoPageModeAction() { run(&Tooltip::twoPageModeAction); }
    void fourPageModeAction() { run(&Tooltip::fourPageModeAction); }
    void eightPageModeAction() { run(&Tooltip::eightPageModeAction); }
    void bookModeAction() { run(&Tooltip::bookModeAction); }
    void eighteenPageModeAction() override { run(&Tooltip::eighteenPageModeAction); }
    void pageFirstAction() { run(&Tooltip::pageFirstAction); }
    void pageLastAction() { run(&Tooltip::pageLastAction); }
    void pageLeftAction() { run(&Tooltip::pageLeftAction); }
    void pageMinLeftAction() { run(&Tooltip::pageMinLeftAction); }
    void pageMinRightAction() { run(&Tooltip::pageMinRightAction); }
    void pageRightAction() { run(&Tooltip::pageRightAction); }
    bool canPageFirst() const { return ask(&Tooltip::canPageFirst, false); }
    bool canPageLast() const { return ask(&Tooltip::canPageLast, false); }
    bool canPageLeft() const { return ask(&Tooltip::canPageLeft, false); }
    bool canPageLeftMin() const { return ask(&Tooltip::canPageLeftMin, false); }
    bool canPageRight() const { return ask(&Tooltip::canPageRight, false); }
    bool isBookMode() const { return ask(&Tooltip::isBookMode, false); }
    bool isOnePageMode() const { return ask(&Tooltip::isOnePageMode, false); }
    bool isPageMode() const { return ask(&Tooltip::isPageMode, false); }
    bool isTwoPageMode() const { return ask(&Tooltip::isTwoPageMode, false); }
    bool isFourPageMode() const { return ask(&Tooltip::isFourPageMode, false); }
    // Whether the active view shows eight (eighteen) pages at a time: its view type is 4 (6).
    bool isEightPageMode() const { return activeViewType() == 4; }
    bool isEighteenPageMode() const { return activeViewType() == 6; }
    int32_t pageFrom() const { return ask(&Tooltip::pageFrom, 0); }
    int32_t pageTo() const { return ask(&Tooltip::pageTo, 0); }
    int32_t pageTotal() const { return ask(&Tooltip::pageTotal, 0); }
    void zoomAction(double zoom) { run(&Tooltip::zoomAction, zoom); }
    void zoomInAction() { run(&Tooltip::zoomInAction); }
    void zoomOutAction() { run(&Tooltip::zoomOutAction); }
    void fitBookAction() { run(&Tooltip::fitBookAction); }
    // None while no book is open, as the tip answers.
    std::shared_ptr<StyleValuesSet> zoomSet() const { return ask(&Tooltip::zoomSet, std::shared_ptr<StyleValuesSet>()); }

    // --- books, pages and the package ---
    void deleteBookAction() { run(&Tooltip::deleteBookAction); }
    // Delete Book and Cut Book: the current state's delete rule holds and the active package
    // holds another book, so the last book of a package is never taken.
    bool canDeleteBook() const { return canDelete() && ask(&Tooltip::packageHoldsAnotherBook, false); }
    void addBookAction() { run(&Tooltip::addBookAction); }
    void addPagesFromBookAction(std::shared_ptr<FileDesc> file) { run(&Tooltip::addPagesFromBookAction, std::move(file)); }
    void numOfRowsAction(int32_t n) { run(&Tooltip::numOfRowsAction, n); }
    // The active book's pages per row, as the tip answers it; 0 with no package.
    int32_t numOfRowsUI() const { return ask(&Tooltip::numOfRowsUI, 0); }
    QString pageScrollDirection() const { return ask(&Tooltip::pageScrollDirection, QString()); }
    void pageScrollDirectionAction() { run(&Tooltip::pageScrollDirectionAction); }
    void pageSetupAction(std::shared_ptr<AbsPageSizeStyle> size, bool addToLeftTop)
    {
        run(&Tooltip::pageSetupAction, std::move(size), addToLeftTop);
    }

    // --- paste ---
    bool canInputBook() const { return ask(&Tooltip::canInputBook, false); }
    void pasteBookAction() { run(&Tooltip::pasteBookOperation); }

    // --- style setters and value queries of a level (1 book, 2 part, 3 paragraph, 4 span, 5 page) ---
    void alignTextHorzAction(int32_t v, int32_t level) { run(&Tooltip::alignTextHorzAction, v, level); }
    void alignTextVertAction(int32_t v, int32_t level) { run(&Tooltip::alignTextVertAction, v, level); }
    void fontCharSpaceAction(double v, int32_t level) { run(&Tooltip::charSpaceAction, v, level); }
    void fontColorAction(const OptColor& v, int32_t level) { run(&Tooltip::fontColorAction, v, level); }
    void fontNameAction(const QString& v, int32_t level) { run(&Tooltip::fontNameAction, v, level); }
    void fontSizeAction(double v, int32_t level) { run(&Tooltip::fontSizeAction, v, level); }
    void lineSpaceAction(double v, int32_t level) { run(&Tooltip::lineSpaceAction, v, level); }
    void wordSpaceAction(double v, int32_t level) { run(&Tooltip::wordSpaceAction, v, level); }
    void fillColorPartAction(const OptColor& v, int32_t level) { run(&Tooltip::fillColorPartAction, v, level); }
    void lineColorAction(const OptColor& v, int32_t level) { run(&Tooltip::lineColorAction, v, level); }
    void lineThicknessAction(double v, int32_t level) { run(&Tooltip::lineThicknessAction, v, level); }
    void opacityPartAction(double v, int32_t level) { run(&Tooltip::opacityPartAction, v, level); }
    void fillColorPageAction(const OptColor& v, int32_t level) { run(&Tooltip::fillColorPageAction, v, level); }
    void opacityPageAction(double v, int32_t level) { run(&Tooltip::opacityPageAction, v, level); }
    StyleValuesSet textAlignHorzSet(int32_t level) const { return ask(&Tooltip::alignmentHorzSet, StyleValuesSet(), level); }
    StyleValuesSet textAlignVertSet(int32_t level) const { return ask(&Tooltip::alignmentVertSet, StyleValuesSet(), level); }
    StyleValuesSet charSpaceSet(int32_t level) const { return ask(&Tooltip::fontCharSpaceSet, StyleValuesSet(), level); }
    StyleValuesSet fontColorSet(int32_t level) const { return ask(&Tooltip::fontColorSet, StyleValuesSet(), level); }
    StyleValuesSet fontNameSet(int32_t level) const { return ask(&Tooltip::fontNameSet, StyleValuesSet(), level); }
    StyleValuesSet fontSizeSet(int32_t level) const { return ask(&Tooltip::fontSizeSet, StyleValuesSet(), level); }
    StyleValuesSet wordSpaceSet(int32_t level) const { return ask(&Tooltip::fontWordSpaceSet, StyleValuesSet(), level); }
    StyleValuesSet lineSpaceSet(int32_t level) const { return ask(&Tooltip::lineSpaceSet, StyleValuesSet(), level); }
    StyleValuesSet lineThicknessSet(int32_t level) const { return ask(&Tooltip::lineThicknessSet, StyleValuesSet(), level); }
    StyleValuesSet lineColorSet(int32_t level) const { return ask(&Tooltip::lineColorSet, StyleValuesSet(), level); }
    StyleValuesSet fillColorPartSet(int32_t level) const { return ask(&Tooltip::fillColorPartSet, StyleValuesSet(), level); }
    StyleValuesSet fillColorPageSet(int32_t level) const { return ask(&Tooltip::fillColorPageSet, StyleValuesSet(), level); }
    StyleValuesSet opacityPartSet(int32_t level) const { return ask(&Tooltip::opacityPartSet, StyleValuesSet(), level); }
    StyleValuesSet opacityPageSet(int32_t level) const { return ask(&Tooltip::opacityPageSet, StyleValuesSet(), level); }

private:
    // The tip's answer, or none without a tip.
    template <class R, class... P, class... A>
    R ask(R (Tooltip::*query)(P...) const, R none, A&&... args) const
    {
        Tooltip* tip = tooltip();
        return tip ? (tip->*query)(std::forward<A>(args)...) : std::move(none);
    }
    template <class R, class... P, class... A>
    R ask(R (Tooltip::*query)(P...), R none, A&&... args) const
    {
        Tooltip* tip = tooltip();
        return tip ? (tip->*query)(std::forward<A>(args)...) : std::move(none);
    }
    // The tip's command, nothing without a tip. The tip is kept alive across it: a command may
    // take it out of its tool.
    template <class... P, class... A>
    void run(void (Tooltip::*command)(P...), A&&... args) const
    {
        if (Tooltip* tip = tooltip()) {
            const std::shared_ptr<Tooltip> keep = tip->sharedTip();
            (tip->*command)(std::forward<A>(args)...);
        }
    }
    // The command only when the tip's query accepts it.
    void runIf(bool (Tooltip::*query)() const, void (Tooltip::*command)()) const;
    void toFiles(void (FileManagerI::*command)()) const;
    // The view type of the active adapter's view; 0 without one.
    int32_t activeViewType() const;

    AbsAppMainWindow& window_;
    NavigationActions navigation_;
};

} // namespace varnel
