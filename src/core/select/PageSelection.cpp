/*
 * Turns the commands on a selected page into clipboard transfers and operations on the command
 * list, and paints the page with a border. Book, position and frame are all reached through page_,
 * which an operation may replace through selectPage, so nothing derived from it is stored here.
 * Pasted parts and images are first wrapped in a selection, which then goes to the paste of the
 * base state.
 */
#include "select/PageSelection.h"

#include "doc/CoreBook.h"
#include "doc/CoreImage.h"
#include "doc/CorePage.h"
#include "draw/AbsClipboard.h"
#include "draw/AbsGraphicContext.h"
#include "geom/FrameBoundary.h"
#include "ops/ViewAccess.h"
#include "ops/ZoomOperations.h"
#include "select/Marquee.h"
#include "select/PressHandlers.h"
#include "style/VnlColor.h"
#include "tools/Tool.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"
#include "view/PageFrame.h"

namespace varnel {

namespace {

// A missing book counts as zero pages, so canCopy and canCut need no null check of their own.
int pageCount(const CoreBook* book)
{
    return book ? static_cast<int>(book->pages().size()) : 0;
}

} // namespace

// The constructor is private, so std::make_shared cannot reach it and the object is created with
// new.
std::shared_ptr<PageSelection> PageSelection::make(Tool* tool, std::shared_ptr<CorePage> page)
{
    auto sel = std::shared_ptr<PageSelection>(new PageSelection());
    sel->setTool(tool);
    sel->page_ = std::move(page);
    return sel;
}

CoreBook* PageSelection::book() const
{
    return page_ ? page_->book() : nullptr;
}

// The position handed to the new-page and paste-page operations; 0 without a page.
int32_t PageSelection::pageIndex() const
{
    return page_ ? static_cast<int32_t>(page_->pageNumber()) : 0;
}

bool PageSelection::canCopyOrDeleteAllParts() const
{
    return page_ && canDeleteCellsWith(parts());
}

bool PageSelection::canCopy() const
{
    return pageCount(book()) >= 1 && canCopyOrDeleteAllParts();
}

// Cutting needs a second page, so that the book keeps at least one: with a single page canCopy can
// hold while canCut and canDelete are false.
bool PageSelection::canCut() const
{
    return pageCount(book()) >= 2 && canCopyOrDeleteAllParts();
}

bool PageSelection::canDelete() const
{
    return canCut();
}

void PageSelection::fitSelectionAction()
{
    if (!page_)
        return;
    if (auto zoom = ZoomOperation::zoomFitPageAction(sharedTip(), *page_))
        execOnList(std::move(zoom));
}

void PageSelection::addPageAction()
{
    CoreBook* b = book();
    if (!b)
        return;
    // The operation gets a shared owner of the book, as book() gives only a plain pointer.
    execOnList(std::make_shared<NewPageOperation>(sharedTip(), heldAs<CoreBook>(b), pageIndex()));
}

void PageSelection::copyAction()
{
    if (AbsClipboard* board = clipboard(); board && page_)
        board->putPageData(*page_);
}

// The copy comes first because the deletion moves page_ on to the page that takes this one's
// place; copied afterwards, the clipboard would get the wrong page.
void PageSelection::cutAction()
{
    if (AbsClipboard* board = clipboard(); board && page_)
        board->putPageData(*page_);
    deleteKey();
}

void PageSelection::deleteKey()
{
    if (!page_)
        return;
    execOnList(std::make_shared<DeletePageOperation>(std::dynamic_pointer_cast<PageSelection>(sharedTip())));
}

void PageSelection::pastePageOperation()
{
    AbsClipboard* board = clipboard();
    CoreBook* b = book();
    auto pasted = board ? board->getPageInput() : nullptr;
    if (!pasted || !b)
        return;
    execOnList(std::make_shared<PastePageOperation>(sharedTip(), heldAs<CoreBook>(b), std::move(pasted), pageIndex()));
}

void PageSelection::pastePartOperation()
{
    AbsClipboard* board = clipboard();
    // Without a clipboard or a page the transfer stays empty, and a transfer with no parts is
    // treated the same way.
    auto transfer = board && page_ ? board->getPartInput() : std::nullopt;
    if (!transfer || transfer->parts.empty())
        return;
    auto carrier = carrierFor(transfer->parts, transfer->primary);
    if (!carrier)
        return;
    Tooltip::pastePartOperation(page_, *carrier);
}

void PageSelection::pasteImageOperation()
{
    AbsClipboard* board = clipboard();
    auto image = board && page_ ? board->getRawImageInput(*page_) : nullptr;
    // selectionFor answers null for a part it has no selection kind for, and then nothing is
    // pasted.
    if (auto sel = image ? AbsPartSelection::selectionFor(image) : nullptr)
        Tooltip::pastePartOperation(page_, *sel);
}

void PageSelection::mousePressed(double x, double y, const CoreMouseEvent& event)
{
    if (page_ && page_->containsDisp(x, y)) {
        auto inert = std::make_shared<PageHandler>();
        // The handler's links are set before it is installed, so it is complete when the first
        // drag or release reaches it.
        inert->owner(this);
        inert->tool(tool());
        mouseHandler(std::move(inert));
        return;
    }
    AbsPartSelection::mousePressed(x, y, event);
}

void PageSelection::paint(AbsGraphicContext& gc, const RectDouble& damaged)
{
    // page -> its frame in the current view -> the view -> its adapter; a page shown in no frame
    // of the current view (paged away, or moved to by a delete) paints nothing.
    auto* frame = page_ ? dynamic_cast<PageFrame*>(page_->parent()) : nullptr;
    BookAdapter* adapter = ViewAccess::adapterOf(tool());
    AbsBookView* view = ViewAccess::viewOf(tool());
    if (!frame || !view || frame->parent() != view)
        return;
    // Transforms are entered from the outside in (adapter, view, frame) and reset in the reverse
    // order. The border is drawn before the frame's own transform is entered, as the frame's
    // boundary is given in the view's coordinates. A boundary of another kind draws no border, but
    // the page is still painted.
    gc.setTransformChild(*adapter);
    gc.setTransformChild(*view);
    if (const auto* border = dynamic_cast<const FrameBoundary*>(frame->boundary().get()))
        border->paintSelf(gc, damaged, VnlColor(192, 240, 240, 255));
    gc.setTransformChild(*frame);
    page_->paint(gc, damaged);
    gc.resetTransformChild(*frame);
    gc.resetTransformChild(*view);
    gc.resetTransformChild(*adapter);
}

void PageSelection::repaint()
{
    if (!page_)
        return;
    if (auto* frame = dynamic_cast<PageFrame*>(page_->parent()))
        frame->repaint();
    page_->repaint();
}

std::shared_ptr<Tooltip> PageSelection::parentPrimaryTip() const
{
    Tool* t = tool();
    return t ? t->defaultTip() : nullptr;
}

// The new selection starts without a page or a tool; this method copies nothing into it.
std::shared_ptr<CoreComponent> PageSelection::newClone() const
{
    return std::shared_ptr<PageSelection>(new PageSelection());
}

void PageSelection::preSerlialize()
{
    if (page_)
        page_->preSerlialize();
}

void PageSelection::postSerialize()
{
    AbsPartSelection::postSerialize();
    if (page_)
        page_->postSerialize();
}

} // namespace varnel
