/*
 * Turns pages, jumps to a page and switches view modes on the view behind a command's tip. Two
 * helpers walk from the tip to its adapter and on to the panel or view; a missing link makes a
 * read give 0 and a jump do nothing. A paging step notes the page at construction and again once
 * it has run, so undo and redo are plain jumps between two numbers. The mode switch keeps the
 * panel found at construction and runs one routine with the old or the new type.
 */
#include "ops/PagingOperations.h"

#include "ops/ViewAccess.h"
#include "ui/AbsAppBookPanel.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

namespace varnel {

namespace {

int32_t currentPageOf(const TooltipI* tip)
{
    const BookAdapter* adapter = ViewAccess::adapterOf(tip);
    const AbsAppBookPanel* panel = adapter ? adapter->bookPanel() : nullptr;
    return panel ? panel->currentPage() : 0;
}

void goTo(const TooltipI* tip, int32_t page)
{
    if (AbsBookView* view = ViewAccess::viewOf(tip))
        view->pageGoTo(page);
}

} // namespace

// --- paging steps ---

AbsPageScrollOperation::AbsPageScrollOperation(std::shared_ptr<TooltipI> tip)
    : BookViewOperation(std::move(tip))
    , savedPage_(currentPageOf(this->tip().get()))
    , targetPage_(savedPage_)
{
}

// The page reached is read back from the panel, not calculated, because the view decides how far a
// step goes. If a step leads from page 4 to 6, undo jumps to 4 and redo to 6.
void AbsPageScrollOperation::step(void (AbsBookView::*paging)())
{
    if (AbsBookView* view = ViewAccess::viewOf(tip().get()))
        (view->*paging)();
    targetPage_ = currentPageOf(tip().get());
}

void AbsPageScrollOperation::midUndo()
{
    goTo(tip().get(), savedPage_);
}

void AbsPageScrollOperation::midRedo()
{
    goTo(tip().get(), targetPage_);
}

void AbsPageScrollOperation::repaintFX_POST()
{
    ViewAccess::repaintAdapterArea(ViewAccess::adapterOf(tip().get()), bookPanel());
}

#define VARNEL_PAGING_STEP(Name, paging)                                                       \
    void Name::midExec() { step(&AbsBookView::paging); }

VARNEL_PAGING_STEP(PageFirstOperation, pageFirst)
VARNEL_PAGING_STEP(PageLastOperation, pageLast)
VARNEL_PAGING_STEP(PageLeftOperation, pageLeft)
VARNEL_PAGING_STEP(PageRightOperation, pageRight)
VARNEL_PAGING_STEP(PageMinLeftOperation, pageLeftMin)
VARNEL_PAGING_STEP(PageMinRightOperation, pageRightMin)

#undef VARNEL_PAGING_STEP

// --- go to a page ---

PageGoToOperation::PageGoToOperation(std::shared_ptr<TooltipI> tip, int32_t target)
    : BookViewOperation(std::move(tip))
    , oldPage_(currentPageOf(this->tip().get()))
    , target_(target)
{
}

void PageGoToOperation::midExec()
{
    // The screen start is worked out at run time by the current view, so target_ stays the page
    // asked for and can differ from the page shown.
    if (AbsBookView* view = ViewAccess::viewOf(tip().get()))
        view->pageGoTo(view->startPageNumForMaj(target_));
}

void PageGoToOperation::midUndo()
{
    goTo(tip().get(), oldPage_);
}

void PageGoToOperation::repaintFX_POST()
{
    ViewAccess::repaintAdapterArea(ViewAccess::adapterOf(tip().get()), bookPanel());
}

// --- view mode ---

PageModeOperation::PageModeOperation(std::shared_ptr<TooltipI> tip, int32_t viewType)
    : BookViewOperation(std::move(tip))
    , panel_(nullptr)
    , newType_(viewType)
{
    if (BookAdapter* adapter = ViewAccess::adapterOf(this->tip().get())) {
        panel_ = adapter->bookPanel();
        if (const AbsBookView* view = adapter->view())
            oldType_ = view->viewType();
    }
}

void PageModeOperation::setUpView(int32_t viewType)
{
    if (!panel_)
        return;
    // Focus leaves before setView, which can change the active adapter; the adapter to reload and
    // focus is therefore asked for afterwards.
    panel_->loseFocus22();
    panel_->setView(viewType);
    BookAdapter* active = panel_->activeAdapter();
    if (!active)
        return;
    ViewAccess::reloadAndRefit(*active);
    active->takeFocus22();
}

void PageModeOperation::repaintFX_PRE()
{
    ViewAccess::repaintAdapterArea(ViewAccess::adapterOf(tip().get()), bookPanel());
}

void PageModeOperation::repaintFX_POST()
{
    if (AbsAppBookPanel* panel = bookPanel())
        panel->repaint();
}

} // namespace varnel
