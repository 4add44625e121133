#pragma once

#include "doc/DocElement.h"
#include "ops/ToolInterfaces.h"
#include "tools/Tool.h"
#include "view/AdapterTool.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace varnel {

class AbsActionAgent;
class AbsPartSelection;
class CorePage;
class AbsAppMainWindow;
class AbsClipboard;
class CoreBook;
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
// but not for all, so every command must itself do nothing where it does not apply.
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
    virtual bool canPaste() const { return false; }                // TextSelection; the clipboard test comes with the paste commands
    virtual bool canPathFinish() const { return false; }           // PathTooltip
    virtual bool canType() const { return false; }                 // TextSelection
    virtual bool canUnchain() const { return false; }              // Marquee, CellSelection
    virtual bool canUngroup() const { return false; }              // Marquee, GroupSelection
    virtual bool canLeftKey() const { return false; }              // Marquee, PageSelection, TextSelection, ParagTip, SpanTip, handles
    virtual bool canRightKey() const { return false; }             // Marquee, PageSelection, TextSelection, ParagTip, SpanTip, handles
    virtual bool canUpKey() const { return false; }                // Marquee, PageSelection, TextSelection, ParagTip, SpanTip, handles, EyeHelperTooltip
    virtual bool canDownKey() const { return false; }              // Marquee, PageSelection, TextSelection, ParagTip, SpanTip, handles, EyeHelperTooltip

    // --- commands ---
    virtual void addPageAction() {}                                // PageSelection; appending a page comes with the page commands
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
    virtual void copyBookAction() {}                               // Marquee; copying the whole book comes with the book commands
    virtual void cutAction() {}                                    // Marquee, PageSelection, TextSelection
    virtual void fitSelectionAction() {}                           // Marquee, PageSelection
    virtual void finishAndLeaveOpenAction() {}                     // PathTooltip
    virtual void finishAndcloseAction() {}                         // PathTooltip
    virtual void pasteAction() {}                                  // TextSelection; the paste dispatch comes with the paste commands
    virtual void pasteImageOperation() {}                          // PageSelection; likewise
    virtual void pastePageOperation() {}                           // PageSelection; likewise
    virtual void pastePartOperation() {}                           // PageSelection; likewise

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
    virtual std::shared_ptr<AbsActionAgent> styleAgent(int32_t) { return nullptr; } // Marquee, PageSelection, part selections, TextSelection, ParagTip, SpanTip, handles; the book agent comes with the style agents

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
    virtual void moveByForm(double, double, bool) {}               // SelFramePoint, SelPolyPoint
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
    AbsAppMainWindow* win() const;
    AbsClipboard* clipboard() const;
    // Records and runs one switch from this state to the given one.
    void changeTipToOp(std::shared_ptr<Tooltip> state);
    // Records and runs the paste of the selection's parts onto page, carried by the selection's
    // transfer marquee on this state's tool; nothing without a tool, list or carrier.
    void pastePartOperation(const std::shared_ptr<CorePage>& page, AbsPartSelection& selection);
    // Back to parentPrimaryTip as one recorded switch; nothing when it answers none.
    void escapeAction();
    // One recorded switch from the tool's current state to the named instance of the tool.
    void activateSelectionTool();
    void activateTextTool();
    void activateRectangleTool();
    void activateLineTool();
    void activateEllipseTool();
    void activateEyeHelperTool();
    void undoAction();
    void redoAction();
    void undoAllAction();
    void redoAllAction();
    bool needSave() const;
    bool opManAtTop() const;
    // True when nothing is in effect (also without a list).
    bool opManIsEmpty() const;
    // A pan of the tool's view to the offset x (y) in display units, recorded, and kept as this
    // state's last pan, which the rest of a scroll-bar gesture moves on without recording.
    void scrollX(double x);
    void scrollY(double y);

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

private:
    void switchTo(const std::shared_ptr<Tooltip>& state);
    // The path tool current, then the given sub-tool switch run on it.
    void switchToPathTool(void (Tooltip::*subTool)());

    Tool* tool_ = nullptr;
    std::weak_ptr<PanXOperation> panXOperation_;
    std::weak_ptr<PanYOperation> panYOperation_;
};

} // namespace varnel
