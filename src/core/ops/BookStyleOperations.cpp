/*
 * Replaces a book's style or page size and re-fits the view to it. The column and direction
 * commands run the same code for exec and undo, because each run leaves what the next one needs:
 * the replaced count, or the direction now on the book. The page size command keeps both sizes and
 * a record of the part moves, so its exec, undo and redo differ.
 */
#include "ops/BookStyleOperations.h"

#include "doc/CoreBook.h"
#include "ops/CompositeOperation.h"
#include "ops/PartOperations.h"
#include "style/BookStyle.h"
#include "style/PageSizeStyle.h"
#include "ui/ViewAdapterI.h"

namespace varnel {

BookStyleOperation::BookStyleOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CoreBook> book)
    : BookOperation(std::move(tip))
    , book_(std::move(book))
{
}

void BookStyleOperation::toggleState()
{
    // The style changes first, so the re-fit works on the pages as newly laid out.
    changeStyle();
    if (ViewAdapterI* adapter = tipAdapter())
        adapter->setView_XY_WH_Value();
}

// --- columns ---

BookStyleColumnsOperation::BookStyleColumnsOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CoreBook> book,
                                                     int32_t columns)
    : BookStyleOperation(std::move(tip), std::move(book))
    , columns_(columns)
{
}

void BookStyleColumnsOperation::changeStyle()
{
    if (!book())
        return;
    const auto before = book()->bookStyle() ? book()->bookStyle() : BookStyle::defaultBookStyle();
    book()->bookStyle(BookStyle::newBookStyle(columns_, before->pageScrollDirection(), before->pageGap(),
                                              before->preferredView()));
    if (ViewAdapterI* adapter = tipAdapter())
        adapter->loadPages();
    // Stored last, since the new style above still needs the requested count. On a book with 2
    // columns, a command for 3 installs 3 and keeps 2; undo installs 2 and keeps 3.
    columns_ = before->storedNumberOfColumns();
}

// --- scroll direction ---

void PageScrollDirectionOperation::changeStyle()
{
    if (!book())
        return;
    const auto now = book()->bookStyle() ? book()->bookStyle() : BookStyle::defaultBookStyle();
    // A style with no other direction stays on the book as it is.
    if (const auto other = now->otherPageScrollDirection())
        book()->bookStyle(
            BookStyle::newBookStyle(now->storedNumberOfColumns(), *other, now->pageGap(), now->preferredView()));
    if (ViewAdapterI* adapter = tipAdapter())
        adapter->loadPages();
}

// --- page size ---

PageSizeStyleOperation::PageSizeStyleOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CoreBook> book,
                                               std::shared_ptr<AbsPageSizeStyle> newPageSizeStyle,
                                               bool addSpaceLeftTop)
    : BookStyleOperation(tip, std::move(book))
    , oldPageSizeStyle_(this->book() ? this->book()->pageSizeStyle() : nullptr)
    , newPageSizeStyle_(std::move(newPageSizeStyle))
    , partMoves_(std::make_shared<CompositeOperation>(tip))
    , addSpaceLeftTop_(addSpaceLeftTop)
{
    partMoves_->forwardUndo(false);
}

void PageSizeStyleOperation::fit(bool scrollBars) const
{
    if (ViewAdapterI* adapter = tipAdapter()) {
        adapter->setView_XY_WH_Value();
        if (scrollBars)
            adapter->updateScrollBars();
    }
}

void PageSizeStyleOperation::midExec()
{
    if (!book())
        return;
    // Fits the view while the old size is in place; the scroll bars wait for the fit after the
    // parts have moved.
    fit(false);
    book()->pageSizeStyle(newPageSizeStyle_);
    if (addSpaceLeftTop_ && oldPageSizeStyle_ && newPageSizeStyle_) {
        // Going from 600 by 800 to 700 by 850 gives dx 100 and dy 50; a smaller page gives
        // negative values, and the parts move the other way.
        const double dx = newPageSizeStyle_->pWidth() - oldPageSizeStyle_->pWidth();
        const double dy = newPageSizeStyle_->pHeight() - oldPageSizeStyle_->pHeight();
        // One record for every part of every page: the step's undo and redo then cost a pass
        // over the parts, not a command per part.
        auto moves = std::make_shared<MovePagePartsOperation>(tip(), *book(), dx, dy);
        // Run directly, then added as a record. Each midExec adds one, so a redo must go through
        // midRedo, or the parts would have two moves recorded.
        moves->midExec();
        partMoves_->add(std::move(moves));
    }
    fit(true);
}

void PageSizeStyleOperation::midUndo()
{
    if (!book())
        return;
    // This is the size read when the command was built, not when it first ran.
    book()->pageSizeStyle(oldPageSizeStyle_);
    partMoves_->midUndo();
    fit(true);
}

void PageSizeStyleOperation::midRedo()
{
    if (!book())
        return;
    // The distances are in the recorded move and are not computed again; with no move recorded the
    // loop below does nothing.
    book()->pageSizeStyle(newPageSizeStyle_);
    // The moves' mid hooks alone, as undo runs them: the re-fit below repaints the whole view once.
    for (int32_t i = 0; i < partMoves_->count(); ++i)
        partMoves_->children()[i]->midRedo();
    fit(true);
}

} // namespace varnel
