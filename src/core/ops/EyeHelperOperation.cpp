/*
 * Moves a highlight to another line and scrolls that line into view, then replays the move from
 * remembered positions. The constructor notes where the guide stood; the first run sets the new
 * line, notes its position and builds the page turn and pans it finds necessary. Undo and redo
 * place the guide by counting lines from the top of the canvas, then send the same nested commands
 * through their own undo or redo.
 */
#include "ops/EyeHelperOperation.h"

#include "doc/CorePage.h"
#include "geom/RectDouble.h"
#include "ops/PagingOperations.h"
#include "ops/ViewAccess.h"
#include "ops/ZoomOperations.h"
#include "text/AbsLine.h"
#include "text/BottomLine.h"
#include "text/TextCanvas.h"
#include "text/VisibleLine.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

namespace varnel {

namespace {

// The canvas's first visible line; none when it holds none.
AbsLine* firstLineOf(const TextCanvas& canvas)
{
    // The top and bottom lines only bound the list, so a top line leading straight to the bottom
    // line means an empty canvas.
    AbsLine* first = canvas.topLine() ? canvas.topLine()->nextLine() : nullptr;
    return first && first != canvas.bottomLine() ? first : nullptr;
}

std::weak_ptr<VisibleLine> weakLine(VisibleLine* line)
{
    return line ? ownerOf(line) : std::weak_ptr<VisibleLine>();
}

} // namespace

// --- LineRefCache ---

void LineRefCache::cacheLoc()
{
    VisibleLine* line = tip_ ? tip_->line() : nullptr;
    TextCanvas* canvas = line ? line->canvas() : nullptr;
    // Cleared before the search, so a failed one leaves no canvas and a later restore takes the
    // highlight away.
    canvas_.reset();
    if (!canvas)
        return;
    int32_t steps = 0;
    for (AbsLine* l = firstLineOf(*canvas); l && l != canvas->bottomLine(); l = l->nextLine(), ++steps) {
        if (l == line) {
            canvas_ = ownerOf(canvas);
            index_ = steps;
            return;
        }
    }
}

void LineRefCache::restoreLoc()
{
    if (!tip_)
        return;
    const auto canvas = canvas_.lock();
    if (!canvas) {
        tip_->setLine(nullptr);
        return;
    }
    AbsLine* line = firstLineOf(*canvas);
    // The walk stops at the bottom line: with index 4 and three lines left, the third step reaches
    // it and the guide gets no line.
    for (int32_t i = 0; i < index_ && line && line != canvas->bottomLine(); ++i)
        line = line->nextLine();
    const bool inCanvas = line && line != canvas->bottomLine() && line->isVisibleLine();
    tip_->setLine(inCanvas ? static_cast<VisibleLine*>(line) : nullptr);
}

// --- EyeHelperOperation ---

EyeHelperOperation::EyeHelperOperation(std::shared_ptr<EyeHelperTipI> tip, VisibleLine* newLine)
    : AdapterOperation(tip)
    , guide_(tip.get())
    , newLine_(weakLine(newLine))
    , oldPosition_(tip.get())
    , newPosition_(tip.get())
{
    oldPosition_.cacheLoc();
}

void EyeHelperOperation::midExec()
{
    if (!guide_)
        return;
    const auto line = newLine_.lock();
    guide_->setLine(line.get());
    // Taken after setLine, because the position is read from the guide's current line.
    newPosition_.cacheLoc();
    BookAdapter* adapter = ViewAccess::adapterOf(tip().get());
    if (!line || !adapter)
        return;

    const CorePage* page = line->page();
    AbsBookView* view = adapter->view();
    if (page && view && !view->isPageInView(page->pageNumber())) {
        pageTurn_ = std::make_shared<PageGoToOperation>(tip(), static_cast<int32_t>(page->pageNumber()));
        pageTurn_->exec();
    }

    const auto R = line->rectMidderDisp();
    if (!R)
        return;
    // The line's edges are relative to the viewport, so the offset is added: with viewX 100, a
    // left edge at -20 gives target 80, and a right edge at 850 in a width of 800 gives 150. A
    // left or top edge out of sight takes precedence.
    const double X = adapter->adapterBoundary().viewX;
    const double Y = adapter->adapterBoundary().viewY;
    if (R->x() < 0)
        xScroll_ = PanXOperation::xPan(tip(), X + R->x());
    else if (R->x2() > adapter->viewportWidth())
        xScroll_ = PanXOperation::xPan(tip(), X + (R->x2() - adapter->viewportWidth()));
    if (xScroll_)
        xScroll_->exec();
    if (R->y() < 0)
        yScroll_ = PanYOperation::yPan(tip(), Y + R->y());
    else if (R->y2() > adapter->viewportHeight())
        yScroll_ = PanYOperation::yPan(tip(), Y + (R->y2() - adapter->viewportHeight()));
    if (yScroll_)
        yScroll_->exec();
}

void EyeHelperOperation::replay(LineRefCache& position, void (Operation::*run)())
{
    position.restoreLoc();
    for (Operation* nested : { static_cast<Operation*>(pageTurn_.get()), static_cast<Operation*>(xScroll_.get()),
             static_cast<Operation*>(yScroll_.get()) }) {
        if (nested)
            (nested->*run)();
    }
}

void EyeHelperOperation::midUndo()
{
    replay(oldPosition_, &Operation::undo);
}

void EyeHelperOperation::midRedo()
{
    replay(newPosition_, &Operation::redo);
}

} // namespace varnel
