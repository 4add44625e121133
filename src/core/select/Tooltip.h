#pragma once

#include "doc/DocElement.h"
#include "ops/ToolInterfaces.h"
#include "style/StyleExec.h"
#include "tools/Tool.h"
#include "view/AdapterTool.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace varnel {

class AbsActionAgent;
class AbsAppBookPanel;
class AbsAppMainWindow;
class AbsClipboard;
class AbsPageSizeStyle;
class AbsPartSelection;
class CoreBook;
class CorePage;
class FileDesc;
class Part;
class StyleValuesSet;
class Operation;
class OperationsManager;
class PanXOperation;
class PanYOperation;
struct CoreKeyEvent;
struct CoreMouseEvent;

// Base of every tool and selection state. The current state of a view's tool receives every
// query, command, key, pointer event, focus change, caret beat and paint request of the view, so
// the facade never needs to know which state is current. The defaults refuse: a query answers
// false, a command does nothing and records nothing, a value query answers its sentinel. A state
// overrides only what it supports; the facade asks the matching query first for most commands,
// but not for all, so every command must itself do nothing where it does not apply. Every
// operation the facade hands on is virtual, also those with one body for every state below.
//
// A state is an element by type but never a child in the document tree: its parent is the state
// that owns it (a member's marquee, a handle's part selection), or none for a state that is
// current on its own. The tool link is plain (the tool owns its states); the last pan commands
// are weak (the undo list owns them, and one it has dropped is never continued).
class Tooltip : public DocElement, public virtual TooltipI, public AdapterTipI {
public:
    using DocElement::repaint;

    static constexpr double noLineThickness = -88.0; // no part line thickness
    static constexpr double noPointValue = -1.0;     // no point to edit

    // --- state queries ---
    virtual bool atLeastOneCellSelected() const { return false; }  // Marquee, TextSelection, handles
    virtual bool atLeastOnePageSelected() const { return false; }  // Marquee, PageSelection, TextSelection, handles
    virtual bool atLeastOnePargSelected() const { return false; }  // CellSelection, TextSelection
    virtual bool atLeastOnePartSelected() const { return false; }  // Marquee, TextSelection, handles
    virtual bool atLeastOneSpanSelected() const { return false; }  // CellSelection, TextSelection
    virtual bool isSelText() const { return false; }               // TextSelection
    virtual bool isSelectionTool() const { return false; }         // Selection
    virtual bool isEllipseTool() const { return false; }           // EllipseTooltip
    virtual bool isEyeHelperTool() const { return false; }         // EyeHelperTooltip
    virtual bool isLineTool() const { return false; }              // LineTooltip
    virtual bool isPathBezierTool() const { return false; }        // PathTooltip
    virtual bool isPathLineTool() const { return false; }          // PathTooltip
    virtual bool isPathQuadTool() const { return false; }          // PathTooltip
    virtual bool isPathTool() const { return false; }              // PathTooltip
    virtual bool isRectTool() const { return false; }              // RectangleTooltip
    virtual bool isTextTool() const { return false; }              // TextBoxTooltip

    // --- command queries ---
    virtual bool canBackspace() const { return canDelete(); }      // TextSelection, ParagTip, SpanTip
    virtual bool canBringToFront() const { return false; }         // Marquee
    virtual bool canChain() const { return false; }                // Marquee
    virtual bool canChainVert() const { return false; }            // Marquee
    virtual bool canGroup() const { return false; }                // Marquee
    virtual bool canPerformGeometry() const { return false; }      // Marquee
    virtual bool canPushToBack() const { return false; }           // Marquee
    virtual bool canRadio() const { return false; }                // Marquee
    virtual bool canCinchX() const { return false; }               // Marquee, CellSelection
    virtual bool canCinchY() const { return false; }               // Marquee, CellSelection
    virtual bool canCopy() const { return false; }                 // Marquee, PageSelection, TextSelection, ParagTip, SpanTip
    virtual bool canCut() const { return false; }                  // Marquee, PageSelection, ImageSelection, TextSelection, ParagTip, SpanTip
    virtual bool canDelete() const { return false; }               // Marquee, PageSelection, BookSelection, TextSelection, ParagTip, SpanTip
    virtual bool canFitSelection() const { return false; }         // Marquee, PageSelection
    virtual bool canPaste() const;                                 // TextSelection: the base asks the clipboard for a part, page, book or image
    virtual bool canPathFinish() const { return false; }           // PathTooltip
    virtual bool canType() const { return false; }                 // TextSelection
    virtual bool canUnchain() const { return false; }              // Marquee, CellSelection
    virtual bool canUngroup() const { return false; }              // Marquee, GroupSelection
    virtual bool canLeftKey() const { return false; }              // Marquee, PageSelection, TextSelection, ParagTip, SpanTip, handles
    virtual bool canRightKey() const { return false; }             // Marquee, PageSelection, TextSelection, ParagTip, SpanTip, handles
    virtual bool canUpKey() const { return false; }                // Marquee, PageSelection, TextSelection, ParagTip, SpanTip, handles, EyeHelperTooltip
    virtual bool canDownKey() const { return false; }              // Marquee, PageSelection, TextSelection, ParagTip, SpanTip, handles, EyeHelperTooltip

    // --- commands ---
    virtual void addPageAction();                                  // PageSelection: the base appends a page to the book
    virtual void bringToFrontAction() {}                           // Marquee
    virtual void pushToBackAction() {}                             // Marquee
    virtual void chainAction() {}                                  // Marquee
    virtual void unchainAction() {}                                // Marquee
    virtual void groupAction() {}                                  // Marquee
    virtual void ungroupAction() {}                                // Marquee
    virtual void unselectActiveAction() {}                         // Marquee
    virtual void cinchButtonX() {}                                 // Marquee
    virtual void cinchButtonX2() {}                                // Marquee
    virtual void cinchButtonY() {}                                 // Marquee
    virtual void cinchButtonY2() {}                                // Marquee
    virtual void equalHeightButton() {}                            // Marquee
    virtual void equalWidthButton() {}                             // Marquee
    virtual void graphAlignBottomButton() {}                       // Marquee
    virtual void graphAlignLeftButton() {}                         // Marquee
    virtual void graphAlignRightButton() {}                        // Marquee
    virtual void graphAlignTopButton() {}                          // Marquee
    virtual void graphAlignXCenterButton() {}                      // Marquee
    virtual void graphAlignYCenterButton() {}                      // Marquee
    virtual void graphStackBottomButton() {}                       // Marquee
    virtual void graphStackLeftButton() {}                         // Marquee
    virtual void graphStackRightButton() {}                        // Marquee
    virtual void graphStackTopButton() {}                          // Marquee
    virtual void copyAction() {}                                   // Marquee, PageSelection, BookSelection, part selections, CellSelection, ImageSelection, TextSelection
    virtual void copyBookAction();                                 // Marquee: the base has the default book selection copy the book
    virtual void cutAction() {}                                    // Marquee, PageSelection, TextSelection
    virtual void fitSelectionAction() {}                           // Marquee, PageSelection
    virtual void finishAndLeaveOpenAction() {}                     // PathTooltip
    virtual void finishAndcloseAction() {}                         // PathTooltip
    virtual void pasteAction();                                    // TextSelection: the base dispatches to the paste below that fits
    virtual void pasteImageOperation();                            // PageSelection: the base pastes onto the page at the view's centre
    virtual void pastePageOperation();                             // PageSelection: the base appends the page
    virtual void pastePartOperation();                             // PageSelection: the base pastes onto the page at the view's centre

    // --- tool switches, lifecycle and tree ---
    virtual void activate() {}                                     // PathTooltip
    virtual void activateBezier();                                 // PathTooltip: switch to the path tool, then its own version
    virtual void activatePoly();                                   // PathTooltip: likewise
    virtual void activateQuad();                                   // PathTooltip: likewise
    virtual void deactivate() {}                                   // PathTooltip
    void takeFocus() override {}                                   // Selection (repaints), Marquee, BookSelection, RectBasedSelection, SelFramePoint, SelPolyPoint, TextSelection, ParagTip, SpanTip, EyeHelperTooltip
    void loseFocus() override {}                                   // Marquee, BookSelection, RectBasedSelection, SelFramePoint, SelPolyPoint, TextSelection, ParagTip, SpanTip, EyeHelperTooltip
    void tick() override {}                                        // TextSelection; runs on the caret ticker's beat
    virtual std::shared_ptr<Tooltip> parentPrimaryTip() const = 0; // every concrete state: where Escape returns to, none to stay
    Tool* tool() const override { return tool_ ? tool_ : parentTip() ? parentTip()->tool() : nullptr; } // TextTip
    virtual QList<CoreBook*> books() const;                        // Marquee, PageSelection, ParagTip, SpanTip, handles: the view's one book
    virtual std::shared_ptr<AbsActionAgent> styleAgent(int32_t level); // Marquee, PageSelection, part selections, TextSelection, ParagTip, SpanTip, handles: the base answers the book agent at every level

    // --- keys ---
    virtual void backspace(const CoreKeyEvent&) {}                 // GroupSelection, TextSelection
    virtual void deleteKey() {}                                    // Marquee, PageSelection, BookSelection, TextSelection
    virtual void downKey(const CoreKeyEvent&) {}                   // Marquee, TextSelection, handles, EyeHelperTooltip
    virtual void upKey(const CoreKeyEvent&) {}                     // Marquee, TextSelection, handles, EyeHelperTooltip
    virtual void leftKey(const CoreKeyEvent&) {}                   // Marquee, TextSelection, handles
    virtual void rightKey(const CoreKeyEvent&) {}                  // Marquee, TextSelection, handles
    virtual void enter(const CoreKeyEvent&) {}                     // GroupSelection, TextSelection
    virtual void keyPressed(char16_t, const CoreKeyEvent&) {}      // GroupSelection, TextSelection
    virtual void pageDownKey(const CoreKeyEvent&) {}               // Marquee
    virtual void pageUpKey(const CoreKeyEvent&) {}                 // Marquee

    // --- pointer (display coordinates) ---
    virtual void mousePressed(double x, double y, const CoreMouseEvent& event) = 0;  // Selection, BookSelection, PageSelection, Marquee, handles, RectBasedTooltip, PathTooltip, EyeHelperTooltip
    virtual void mouseDragged(double x, double y, const CoreMouseEvent& event) = 0;  // every concrete state
    virtual void mouseReleased(double x, double y, const CoreMouseEvent& event) = 0; // every concrete state
    virtual void mouseClickedDouble(double, double, const CoreMouseEvent&) {}        // TextSelection
    virtual void mouseClickedTriple(double, double, const CoreMouseEvent&) {}        // TextSelection

    // --- selection editors ---
    virtual void moveByForm(double, double, bool) {}               // SelFramePoint, SelPolyPoint, Marquee
    virtual void moveToForm(double, double, bool) {}               // SelFramePoint, SelPolyPoint
    virtual double xPointValue() const { return noPointValue; }    // Marquee, RectBasedSelection, the nine frame handles, SelPolyPoint
    virtual double yPointValue() const { return noPointValue; }    // likewise
    virtual void nameEnterPressed(const QString&) {}               // BookSelection, TextSelection
    virtual std::optional<QString> nameOfSelection() const { return std::nullopt; } // BookSelection
    double lineThicknessPartInherited() const override { return noLineThickness; }  // Marquee, part selections

    // --- paint ---
    void prePaint(AbsGraphicContext&, const RectDouble&) override {}                            // TextSelection, ParagTip, SpanTip, EyeHelperTooltip
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override { paintSelf(gc, damaged); } // BookSelection, PageSelection, Marquee, part selections, handles
    void paintSelf(AbsGraphicContext&, const RectDouble&) override {}                           // RectBasedTooltip, PathTooltip
    void postPaint(AbsGraphicContext&) override {}                                              // TextSelection
    void repaint() override {}                                     // most states: queue their area in the book panel
    void repaint(AbsAppBookPanel*) override {}                     // Marquee, part selections, handles

    // --- element-tree queries ---
    CoreBook* book() const override;                               // BookSelection, PageSelection: the book of the tool's book panel
    // cell, page, pack, isPage, merg, shift33 and the style value sets keep the element's answers.

    // --- one body for every state ---
    // This state when it has no parent state, else the parent's root.
    Tooltip* rootTip();
    // The package's undo list, the main window and the clipboard service of the tool's view;
    // none without a tool or where the interface chain breaks.
    OperationsManager* opMan() const;
    // Runs op on that list (it becomes the next undo step); nothing without a list or an op.
    void execOnList(std::shared_ptr<Operation> op) const;
    AbsAppMainWindow* win() const;
    AbsClipboard* clipboard() const;
    // Records and runs one switch from this state to the given one.
    void changeTipToOp(std::shared_ptr<Tooltip> state);
    // Records and runs the paste of the selection's parts onto page, carried by the selection's
    // transfer marquee on this state's tool; nothing without a tool, list or carrier.
    void pastePartOperation(const std::shared_ptr<CorePage>& page, AbsPartSelection& selection);
    // Back to parentPrimaryTip as one recorded switch; nothing when it answers none.
    virtual void escapeAction();
    // One recorded switch from the tool's current state to the named instance of the tool.
    virtual void activateSelectionTool();
    virtual void activateTextTool();
    virtual void activateRectangleTool();
    virtual void activateLineTool();
    virtual void activateEllipseTool();
    virtual void activateEyeHelperTool();
    virtual void undoAction();
    virtual void redoAction();
    virtual void undoAllAction();
    virtual void redoAllAction();
    virtual bool needSave() const;
    virtual bool opManAtTop() const;
    // True when nothing is in effect (also without a list).
    virtual bool opManIsEmpty() const;
    // A pan of the tool's view to the offset x (y) in display units, recorded, and kept as this
    // state's last pan, which the rest of a scroll-bar gesture moves on without recording.
    void scrollX(double x);
    void scrollY(double y);

    // --- view modes, paging and zoom: one recorded command each, built for this state ---
    virtual void pageModeAction() { pageMode(1); }
    virtual void twoPageModeAction() { pageMode(2); }
    virtual void fourPageModeAction() { pageMode(3); }
    virtual void eightPageModeAction() { pageMode(4); }
    virtual void bookModeAction() { pageMode(5); }
    virtual void eighteenPageModeAction() { pageMode(6); }
    // No check that the view can page: the paging step decides.
    virtual void pageFirstAction();
    virtual void pageLastAction();
    virtual void pageLeftAction();
    virtual void pageMinLeftAction();
    virtual void pageMinRightAction();
    virtual void pageRightAction();
    // The current view's answers; false (0) without a view.
    virtual bool canPageFirst() const;
    virtual bool canPageLast() const;
    virtual bool canPageLeft() const;
    virtual bool canPageLeftMin() const;
    virtual bool canPageRight() const;
    virtual bool isBookMode() const;
    virtual bool isOnePageMode() const;
    virtual bool isPageMode() const;
    virtual bool isTwoPageMode() const;
    virtual bool isFourPageMode() const;
    virtual int32_t pageFrom() const;
    virtual int32_t pageTo() const;
    // The pages of the book; 0 without one.
    virtual int32_t pageTotal() const;
    virtual void zoomAction(double zoom);
    // One step of 1.25 up or down, without bounds.
    virtual void zoomInAction();
    virtual void zoomOutAction();
    virtual void fitBookAction();
    // The zoom of the window's active adapter as one number value; empty while no book is open.
    virtual std::shared_ptr<StyleValuesSet> zoomSet() const;

    // --- books, pages and the package ---
    virtual void activateBookAction(AbsAppBookPanel* target);
    // The active book, one step; nothing for the last book of its package.
    virtual void deleteBookAction();
    // Whether the state's package holds a book besides the active one.
    bool packageHoldsAnotherBook() const;
    // A new book of one page, in a panel of its own; nothing where no panel can be made.
    virtual void addBookAction();
    virtual void addPagesFromBookAction(std::shared_ptr<FileDesc> file);
    // The book style's pages per row (the whole-book view's columns); 0 without a book.
    int32_t numOfRowsUI() const;
    // Nothing recorded when the book already has n.
    virtual void numOfRowsAction(int32_t n);
    // "horz" or "vert"; empty without a book.
    virtual QString pageScrollDirection() const;
    // Switches to the other direction.
    virtual void pageScrollDirectionAction();
    // Nothing for a size whose page is not finite and at least one point each way.
    virtual void pageSetupAction(std::shared_ptr<AbsPageSizeStyle> size, bool addToLeftTop);

    // --- paste ---
    virtual bool canInputBook() const;
    // The page a part or image paste lands on: the real page at the view's centre, else the
    // first frame's, else the book's last; none for a book without pages. A placeholder page
    // is never a target: it is in no book, and the next layout of the view drops it.
    std::shared_ptr<CorePage> pasteTargetPage() const;
    // The clipboard's book as a new book of the package, in a panel of its own; nothing without
    // a clipboard book or a package panel that makes book panels.
    virtual void pasteBookOperation();

    // --- style setters and value queries of a level (1 book, 2 part, 3 paragraph, 4 span, 5 page) ---
    // Each goes through the agent of the level (styleAgent); a level without an agent sets
    // nothing and answers the empty set. The setters share one table of function object, agent
    // entry and flags (styleSetterRow).
    enum class StyleSetter {
        alignTextHorz, alignTextVert, charSpace, fontColor, fontName, fontSize, lineSpace, wordSpace,
        fillColorPart, lineColor, lineThickness, opacityPart, fillColorPage, opacityPage
    };
    enum class StyleEntry { text, partGraphic, pageGraphic };
    struct StyleSetterRow {
        std::shared_ptr<AbsDeriveExec> (*newExec)();
        StyleEntry entry;
        bool shift;
        bool cache;
    };
    static StyleSetterRow styleSetterRow(StyleSetter setter);
    virtual void styleAction(StyleSetter setter, const ExecValue& value, int32_t level);
    void alignTextHorzAction(int32_t v, int32_t level) { styleAction(StyleSetter::alignTextHorz, v, level); }
    void alignTextVertAction(int32_t v, int32_t level) { styleAction(StyleSetter::alignTextVert, v, level); }
    void charSpaceAction(double v, int32_t level) { styleAction(StyleSetter::charSpace, v, level); }
    void fontColorAction(const OptColor& v, int32_t level) { styleAction(StyleSetter::fontColor, v, level); }
    void fontNameAction(const QString& v, int32_t level) { styleAction(StyleSetter::fontName, v, level); }
    void fontSizeAction(double v, int32_t level) { styleAction(StyleSetter::fontSize, v, level); }
    void lineSpaceAction(double v, int32_t level) { styleAction(StyleSetter::lineSpace, v, level); }
    void wordSpaceAction(double v, int32_t level) { styleAction(StyleSetter::wordSpace, v, level); }
    void fillColorPartAction(const OptColor& v, int32_t level) { styleAction(StyleSetter::fillColorPart, v, level); }
    void lineColorAction(const OptColor& v, int32_t level) { styleAction(StyleSetter::lineColor, v, level); }
    void lineThicknessAction(double v, int32_t level) { styleAction(StyleSetter::lineThickness, v, level); }
    void opacityPartAction(double v, int32_t level) { styleAction(StyleSetter::opacityPart, v, level); }
    void fillColorPageAction(const OptColor& v, int32_t level) { styleAction(StyleSetter::fillColorPage, v, level); }
    void opacityPageAction(double v, int32_t level) { styleAction(StyleSetter::opacityPage, v, level); }

    // The agent's styleSet with a new reader of the property.
    virtual StyleValuesSet styleValues(int32_t level, const AbsStyleBasicExec& reader);
    using DocElement::alignmentHorzSet;
    using DocElement::alignmentVertSet;
    using DocElement::fontColorSet;
    using DocElement::fontNameSet;
    using DocElement::fontSizeSet;
    using DocElement::lineSpaceSet;
    StyleValuesSet alignmentHorzSet(int32_t level) { return styleValues(level, AlignmentHorzBasicExec()); }
    StyleValuesSet alignmentVertSet(int32_t level) { return styleValues(level, AlignmentVertBasicExec()); }
    StyleValuesSet fontCharSpaceSet(int32_t level) { return styleValues(level, CharSpaceBasicExec()); }
    StyleValuesSet fontColorSet(int32_t level) { return styleValues(level, FontColorBasicExec()); }
    StyleValuesSet fontNameSet(int32_t level) { return styleValues(level, FontNameBasicExec()); }
    StyleValuesSet fontSizeSet(int32_t level) { return styleValues(level, FontSizeBasicExec()); }
    StyleValuesSet fontWordSpaceSet(int32_t level) { return styleValues(level, WordSpaceBasicExec()); }
    StyleValuesSet lineSpaceSet(int32_t level) { return styleValues(level, LineSpaceBasicExec()); }
    StyleValuesSet lineThicknessSet(int32_t level) { return styleValues(level, LineThicknessBasicExec()); }
    StyleValuesSet lineColorSet(int32_t level) { return styleValues(level, LineColorBasicExec()); }
    StyleValuesSet fillColorPartSet(int32_t level) { return styleValues(level, FillColorPartBasicExec()); }
    StyleValuesSet fillColorPageSet(int32_t level) { return styleValues(level, FillColorPageBasicExec()); }
    StyleValuesSet opacityPartSet(int32_t level) { return styleValues(level, OpacityPartBasicExec()); }
    StyleValuesSet opacityPageSet(int32_t level) { return styleValues(level, OpacityPageBasicExec()); }

    // --- fields ---
    // The own tool link, without the walk up to the parent.
    Tool* ownTool() const { return tool_; }
    void setTool(Tool* tool) { tool_ = tool; }
    const std::weak_ptr<PanXOperation>& panXOperation() const { return panXOperation_; }
    void panXOperation(std::weak_ptr<PanXOperation> op) { panXOperation_ = std::move(op); }
    const std::weak_ptr<PanYOperation>& panYOperation() const { return panYOperation_; }
    void panYOperation(std::weak_ptr<PanYOperation> op) { panYOperation_ = std::move(op); }
    // This state as a shared owner; none while nothing owns it by shared_ptr.
    std::shared_ptr<Tooltip> sharedTip();

protected:
    Tooltip() = default;
    // The parent when it is a state; none otherwise.
    Tooltip* parentTip() const;
    // The selection that carries the clipboard's parts, primary kept; none for no parts.
    std::shared_ptr<AbsPartSelection> carrierFor(const std::vector<std::shared_ptr<Part>>& parts, int primary);

private:
    void pageMode(int32_t viewType);
    void switchTo(const std::shared_ptr<Tooltip>& state);
    // The path tool current, then the given sub-tool switch run on it.
    void switchToPathTool(void (Tooltip::*subTool)());

    Tool* tool_ = nullptr;
    std::weak_ptr<PanXOperation> panXOperation_;
    std::weak_ptr<PanYOperation> panYOperation_;
};

} // namespace varnel
