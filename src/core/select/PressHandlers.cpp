/*
 * Turns a mouse press into a check-box click, a part selection, a rubber band or a page selection.
 * The try functions look up the view through the tool, search it at the press point and answer
 * false when they do not take the press. A check-box press only installs a handler, and the work
 * waits for the release. Part and page selections become current through the owner's
 * changeTipToOp, then receive a handler of their own whose owner is the new selection. The band
 * keeps its two corners and an active flag between press, drag and release.
 */
#include "select/PressHandlers.h"

#include "doc/CheckBox.h"
#include "doc/CorePage.h"
#include "doc/Group.h"
#include "doc/Part.h"
#include "doc/Search.h"
#include "draw/AbsGraphicContext.h"
#include "expr/Security.h"
#include "ops/CheckBoxOperations.h"
#include "ops/OperationsManager.h"
#include "ops/ViewAccess.h"
#include "select/AccessLevel.h"
#include "select/Marquee.h"
#include "select/PageSelection.h"
#include "select/PointHandler.h"
#include "select/PointSelection.h"
#include "select/Search.h"
#include "select/TransientGroup.h"
#include "ui/CoreInputEvent.h"
#include "style/VnlColor.h"
#include "tools/Tool.h"
#include "ui/AbsAppBookPanel.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

#include <algorithm>

namespace varnel {

bool tryCheckBoxPress(Selection& state, double x, double y)
{
    Tool* t = state.tool();
    AbsBookView* view = ViewAccess::viewOf(t);
    if (!view)
        return false;
    // A box without a security object counts as not clickable, just like one that denies the
    // click.
    auto box = Search::findCheckBox(*view, x, y);
    if (!box || !box->security() || !box->security()->clickable())
        return false;
    // Captures the tool rather than the view, so the release looks the view up again; if there is
    // none by then, the finder gives null, which matches no pressed box.
    auto finder = [t](double fx, double fy) -> std::shared_ptr<CheckBox> {
        AbsBookView* v = ViewAccess::viewOf(t);
        return v ? Search::findCheckBox(*v, fx, fy) : nullptr;
    };
    state.mouseHandler(std::make_shared<CheckBoxHandler>(&state, t, std::move(box), std::move(finder)));
    return true;
}

// --- the check-box click ---

CheckBoxHandler::CheckBoxHandler(Tooltip* owner, Tool* tool, std::shared_ptr<CheckBox> checkBox, Finder finder)
    : checkBox_(std::move(checkBox))
    , finder_(std::move(finder))
{
    this->owner(owner);
    this->tool(tool);
}

void CheckBoxHandler::mouseReleased(double x, double y, const CoreMouseEvent&)
{
    if (!checkBox_ || !finder_ || !owner() || finder_(x, y) != checkBox_)
        return;
    OperationsManager* list = owner()->opMan();
    if (!list)
        return;
    std::shared_ptr<Operation> op;
    // The parent decides the operation: a box directly inside a RadioGroup is recorded as a group
    // change, any other as a change of its own.
    if (dynamic_cast<RadioGroup*>(checkBox_->parent()))
        op = std::make_shared<RadioGroupOperation>(owner()->sharedTip(), checkBox_);
    else
        op = std::make_shared<CheckBoxOperation>(owner()->sharedTip(), checkBox_);
    list->exec(std::move(op));
}

namespace {

// Accepts a null tool and passes a null window on; callers dereference the result without a check,
// so they rely on accessLevelOf answering with a level even then.
std::shared_ptr<AppSecurity> levelOf(const Tool* tool)
{
    return accessLevelOf(tool ? tool->win() : nullptr);
}

} // namespace

// --- the rubber band ---

bool MarqueeHandler::trySelection(double x, double y, const CoreMouseEvent& event)
{
    if (!levelOf(tool())->selectParts())
        return false;
    // Both corners start at the press point and the flag goes up before the part is tried, because
    // a successful pick clears it again. The pick's own result is not needed: the press is taken
    // either way.
    startX_ = currentX_ = x;
    startY_ = currentY_ = y;
    bandActive_ = true;
    tryPartTouchingSelection(x, y, event);
    return true;
}

bool MarqueeHandler::tryPartTouchingSelection(double x, double y, const CoreMouseEvent& event)
{
    AbsBookView* view = ViewAccess::viewOf(tool());
    if (!view || !owner())
        return false;
    // Two outlines near the point give a list of size 2, so neither part is picked and the band
    // stays active.
    const SearchResults found = Search::findPartTouching(*view, x, y);
    if (found.list().size() != 1)
        return false;
    auto part = std::dynamic_pointer_cast<Part>(found.first());
    auto marquee = Marquee::make(tool());
    if (!part || !marquee->addPart(part))
        return false;
    owner()->changeTipToOp(marquee);
    SelFramePoint* handle = marquee->count() == 1 ? marquee->member(0)->midCenter()
                                                  : marquee->groupSelection()->midCenter();
    // Owner, tool and the press flag must be set before the press is forwarded, since the handler
    // has them only from here.
    auto drag = std::make_shared<PointHandler>(handle);
    drag->owner(marquee.get());
    drag->tool(tool());
    drag->selectedOnPress(true);
    marquee->mouseHandler(drag);
    drag->mousePressed(x, y, event);
    // The rest of this press belongs to the new selection: no band is left to draw.
    bandActive_ = false;
    return true;
}

void MarqueeHandler::mouseDragged(double x, double y, const CoreMouseEvent&)
{
    AbsAppBookPanel* panel = tool() ? tool()->bookPanel() : nullptr;
    // The old area is marked before the corner moves, otherwise a shrinking band would leave its
    // former outline on the canvas; the new area is marked after.
    repaint();
    if (panel)
        panel->repaint(band());
    currentX_ = x;
    currentY_ = y;
    repaint();
    if (panel) {
        panel->repaint(band());
        panel->paintCanvas_FX();
    }
}

void MarqueeHandler::mouseReleased(double, double, const CoreMouseEvent&)
{
    // Cleared first so that the repaint draws no band. The release position is ignored: the
    // selection uses the corner from the last drag, or an empty band at the press point if there
    // was none.
    bandActive_ = false;
    repaint();
    tryPartsIntersectingSelection();
    // The band's area is drawn anew at once, also where the band caught nothing: no change of
    // state repaints it then.
    if (AbsAppBookPanel* panel = tool() ? tool()->bookPanel() : nullptr)
        panel->paintCanvas_FX();
}

bool MarqueeHandler::tryPartsIntersectingSelection()
{
    AbsBookView* view = ViewAccess::viewOf(tool());
    if (!view || !owner())
        return false;
    const SearchResults found = Search::findPartsIntersecting(*view, band());
    if (found.list().isEmpty())
        return false;
    auto marquee = Marquee::make(tool());
    for (const auto& e : found.list())
        if (auto part = std::dynamic_pointer_cast<Part>(e))
            marquee->addPart(part);
    // Found items that are not parts are skipped and addPart may refuse others; if nothing was
    // accepted, the current state stays and no switch is made.
    if (!marquee->holdsPartSelection())
        return false;
    owner()->changeTipToOp(marquee);
    return true;
}

RectDouble MarqueeHandler::band() const
{
    // Sorts the corners so a drag in any direction works: a press at (80, 60) dragged to (30, 90)
    // gives the corners (30, 60) and (80, 90).
    return RectDouble(std::min(startX_, currentX_), std::min(startY_, currentY_), std::max(startX_, currentX_),
                      std::max(startY_, currentY_));
}

void MarqueeHandler::repaint()
{
    AbsAppBookPanel* panel = tool() ? tool()->bookPanel() : nullptr;
    if (!panel)
        return;
    // Grows the band by 1 to the left and top and by 2 to the right and bottom, so (30, 60) to
    // (80, 90) marks (29, 59) to (82, 92).
    const RectDouble b = band();
    panel->repaint(RectDouble(b.x() - 1, b.y() - 1, b.x2() + 2, b.y2() + 2));
}

void MarqueeHandler::paintSelf(AbsGraphicContext& gc)
{
    if (bandActive_)
        gc.drawRectFrameDisp(2.0, band(), VnlColor(192, 240, 240, 255));
}

// --- the page step ---

bool PageHandler::trySelection(double x, double y, const CoreMouseEvent& event)
{
    // Entering here requires the right to select parts as well as the right to select pages, which
    // the next method checks; calling that method directly requires only the latter.
    if (!levelOf(tool())->selectParts())
        return false;
    return tryPageTouchingSelection(x, y, event);
}

bool PageHandler::tryPageTouchingSelection(double x, double y, const CoreMouseEvent&)
{
    if (!levelOf(tool())->selectPages())
        return false;
    AbsBookView* view = ViewAccess::viewOf(tool());
    if (!view || !owner())
        return false;
    auto page = Search::findPageTouching(*view, x, y);
    if (!page || page->placeholder())
        return false;
    auto selection = PageSelection::make(tool(), page);
    owner()->changeTipToOp(selection);
    // A fresh handler is made instead of reusing this one, whose owner is still the state being
    // left.
    auto inert = std::make_shared<PageHandler>();
    inert->owner(selection.get());
    inert->tool(tool());
    selection->mouseHandler(std::move(inert));
    return true;
}

} // namespace varnel
