#pragma once

#include "ops/BookOperations.h"

#include <cstdint>
#include <memory>

namespace varnel {

class AbsPageSizeStyle;
class CompositeOperation;
class CoreBook;

// The commands that change how a whole book is laid out: the pages per row, the page scroll
// direction and the page size. Book and page-size styles are interned values, so each command
// installs another style on the book and keeps what it needs to put the old one back; the view
// of the tip's tool re-fits after each run. All three change what the file keeps, so the package
// asks to be saved after them. The whole view area is marked before and after the change.
class BookStyleOperation : public BookOperation {
public:
    void midExec() override { toggleState(); }
    void midUndo() override { toggleState(); }
    void repaintFX_PRE() override { BookOperation::repaintFX_POST(); }

    const std::shared_ptr<CoreBook>& book() const { return book_; }

protected:
    BookStyleOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CoreBook> book);

    // Installs the other style and lets the view lay out its pages again.
    virtual void changeStyle() {}
    // changeStyle, then the viewport re-fitted.
    void toggleState();

private:
    std::shared_ptr<CoreBook> book_;
};

// Pages per row of the whole-book view. After each run columns holds the count it replaced.
class BookStyleColumnsOperation final : public BookStyleOperation {
public:
    BookStyleColumnsOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CoreBook> book, int32_t columns);

    int32_t columns() const { return columns_; }
    QString shortName() const override { return QStringLiteral("BookStyleColumnOperation"); }

protected:
    void changeStyle() override;

private:
    int32_t columns_;
};

// Flips the book's page scroll direction as it is at the moment of each run.
class PageScrollDirectionOperation final : public BookStyleOperation {
public:
    PageScrollDirectionOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CoreBook> book)
        : BookStyleOperation(std::move(tip), std::move(book))
    {
    }

    QString shortName() const override { return QStringLiteral("PageScrollDirectionOperation"); }

protected:
    void changeStyle() override;
};

// A new page size for the book. With addSpaceLeftTop every part held directly by a page moves by
// the change of width and height, so the space added or taken away is on the left and top; the
// first run records the move of all of them as one MovePagePartsOperation in partMoves (its tip
// the command's), which undo and redo replay: undo puts every part back exactly, redo moves them
// to exactly where the first run did.
class PageSizeStyleOperation final : public BookStyleOperation {
public:
    PageSizeStyleOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CoreBook> book,
                           std::shared_ptr<AbsPageSizeStyle> newPageSizeStyle, bool addSpaceLeftTop);

    void midExec() override;
    void midRedo() override;
    void midUndo() override;
    QString shortName() const override { return QStringLiteral("PageSizeStyleOperation"); }

    const CompositeOperation& partMoves() const { return *partMoves_; }
    const std::shared_ptr<AbsPageSizeStyle>& oldPageSizeStyle() const { return oldPageSizeStyle_; }

private:
    void fit(bool scrollBars) const;

    std::shared_ptr<AbsPageSizeStyle> oldPageSizeStyle_;
    std::shared_ptr<AbsPageSizeStyle> newPageSizeStyle_;
    std::shared_ptr<CompositeOperation> partMoves_;
    bool addSpaceLeftTop_;
};

} // namespace varnel
