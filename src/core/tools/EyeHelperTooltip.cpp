#include "tools/EyeHelperTooltip.h"

#include "draw/AbsGraphicContext.h"
#include "ops/ViewAccess.h"
#include "select/Search.h"
#include "text/AbsToken.h"
#include "text/TokenRef.h"
#include "text/VisibleLine.h"
#include "text/VisibleToken.h"
#include "view/AbsBookView.h"

namespace varnel {

EyeHelperTooltip::EyeHelperTooltip() = default;

std::shared_ptr<EyeHelperTooltip> EyeHelperTooltip::make()
{
    return std::make_shared<EyeHelperTooltip>();
}

// --- the line ---

VisibleLine* EyeHelperTooltip::line() const
{
    // Its canvas owns a line that is still laid out; one taken out of it has none.
    const auto held = line_.lock();
    return held && held->canvas() ? held.get() : nullptr;
}

void EyeHelperTooltip::setLine(VisibleLine* line)
{
    repaint();
    line_ = line ? std::weak_ptr<VisibleLine>(ownerOf(line)) : std::weak_ptr<VisibleLine>();
    repaint();
}

// Loops, not recursion: a run of empty paragraphs may be long.
VisibleLine* EyeHelperTooltip::nextVisLineNonEmpty(VisibleLine* line)
{
    while (line && line->isEmptyWithParag())
        line = line->nextVisLine();
    return line;
}

VisibleLine* EyeHelperTooltip::prevVisLineNonEmpty(VisibleLine* line)
{
    while (line && line->isEmptyWithParag())
        line = line->prevVisLine();
    return line;
}

void EyeHelperTooltip::moveTo(VisibleLine* line)
{
    if (auto me = std::dynamic_pointer_cast<EyeHelperTipI>(sharedTip()))
        execOnList(std::make_shared<EyeHelperOperation>(std::move(me), line));
}

// --- keys ---

void EyeHelperTooltip::downKey(const CoreKeyEvent&)
{
    if (VisibleLine* current = line()) {
        if (VisibleLine* next = nextVisLineNonEmpty(current->nextVisLine()))
            moveTo(next);
    }
}

void EyeHelperTooltip::upKey(const CoreKeyEvent&)
{
    if (VisibleLine* current = line()) {
        if (VisibleLine* previous = prevVisLineNonEmpty(current->prevVisLine()))
            moveTo(previous);
    }
}

// --- focus ---

void EyeHelperTooltip::takeFocus()
{
    lineCache_.restoreLoc();
}

void EyeHelperTooltip::loseFocus()
{
    lineCache_.cacheLoc();
}

// --- pointer ---

void EyeHelperTooltip::mousePressed(double x, double y, const CoreMouseEvent&)
{
    std::shared_ptr<AbsToken> token;
    double fx = 0, fy = 0;
    if (AbsBookView* view = ViewAccess::viewOf(tool())) {
        const auto stack = view->stackDispYesRotation();
        if (stack && !stack->isSingular()) {
            const Matrix& m = stack->inverse();
            fx = m.mapX(x, y);
            fy = m.mapY(x, y);
            token = Search::findTopTokenForm2(*view, fx, fy);
        }
    }
    if (!token) {
        if (line())
            moveTo(nullptr);
        return;
    }
    repaint();
    // A pad (the space right of a line's text, say) hands the place on to the token beside it.
    const auto ref = std::make_shared<TokenRef>();
    token->takeCursorAtFormat(*ref, fx, fy);
    AbsLine* at = ref->token() ? ref->token()->line() : nullptr;
    VisibleLine* pressed = at && at->isVisibleLine() ? static_cast<VisibleLine*>(at) : nullptr;
    // Recorded even when no line with text follows: the band then goes away.
    moveTo(nextVisLineNonEmpty(pressed));
    repaint();
}

// --- paint ---

void EyeHelperTooltip::prePaint(AbsGraphicContext& gc, const RectDouble&)
{
    gc.eyeHelperLine(line());
}

void EyeHelperTooltip::repaint()
{
    if (VisibleLine* current = line())
        current->repaint();
}

} // namespace varnel
