#include "ops/BookStyleOperations.h"

#include "doc/CoreBook.h"
#include "doc/CorePage.h"
#include "doc/Part.h"
#include "geom/Boundary.h"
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
    columns_ = before->storedNumberOfColumns();
}

// --- scroll direction ---

void PageScrollDirectionOperation::changeStyle()
{
    if (!book())
        return;
    const auto now = book()->bookStyle() ? book()->bookStyle() : BookStyle::defaultBookStyle();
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
    fit(false);
    book()->pageSizeStyle(newPageSizeStyle_);
    if (addSpaceLeftTop_ && oldPageSizeStyle_ && newPageSizeStyle_) {
        const double dx = newPageSizeStyle_->pWidth() - oldPageSizeStyle_->pWidth();
        const double dy = newPageSizeStyle_->pHeight() - oldPageSizeStyle_->pHeight();
        for (const auto& page : book()->pages())
            for (const auto& child : page->children()->iterator()) {
                auto part = std::dynamic_pointer_cast<Part>(child);
                if (!part)
                    continue;
                auto move = std::make_shared<MovePartOperation>(tip(), part);
                if (part->boundary())
                    part->boundary()->moveBy(dx, dy);
                move->midExec();
                partMoves_->add(std::move(move));
            }
    }
    fit(true);
}

void PageSizeStyleOperation::midUndo()
{
    if (!book())
        return;
    book()->pageSizeStyle(oldPageSizeStyle_);
    partMoves_->midUndo();
    fit(true);
}

void PageSizeStyleOperation::midRedo()
{
    if (!book())
        return;
    book()->pageSizeStyle(newPageSizeStyle_);
    // The moves' snapshots alone, as undo replays them: a whole redo of each would repaint the
    // canvas once a part, where the re-fit below repaints it once.
    for (int32_t i = 0; i < partMoves_->count(); ++i)
        partMoves_->children()[i]->midRedo();
    fit(true);
}

} // namespace varnel
