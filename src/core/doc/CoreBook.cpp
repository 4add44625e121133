/*
 * Keeps a book's page list, the links and numbers of its pages, and the shared styles that answer
 * when a page, part or cell asks for an inherited value. Both add overloads go through the list
 * container and set the book link; the page operations build on them, set the parent link where
 * needed and end in paginate, so numbers follow list order. Cloning uses the same add and then
 * links the text chains. Style queries read one of the style pointers and give an empty or zero
 * answer while it is unset.
 */
#include "doc/CoreBook.h"

#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "doc/XMLWriterI.h"

#include <cmath>

namespace varnel {

CoreBook::CoreBook()
    : name_(QStringLiteral("New Book"))
{
    setChildren(std::make_shared<ManyComposite>());
}

std::shared_ptr<CoreBook> CoreBook::brandNew()
{
    auto book = std::make_shared<CoreBook>();
    book->pageSizeStyle_ = AbsPageSizeStyle::defaultPageSizeStyle();
    book->bookStyle_ = BookStyle::defaultBookStyle();
    book->cellStyle_ = CellStyle::defaultCellStyle();
    // Part and page styles come from two separate calls and are held in separate fields, so
    // replacing one later leaves the other as it is.
    book->partGraphStyle_ = GraphStyle::newBookGraphStyle();
    book->pageGraphStyle_ = GraphStyle::newBookGraphStyle();
    return book;
}

// Children that are not pages are left out, so a position in this list can be lower than the
// position in the container, which pageCount and pageFrameAt use.
QList<std::shared_ptr<CorePage>> CoreBook::pages() const
{
    QList<std::shared_ptr<CorePage>> list;
    for (const auto& child : children()->iterator())
        if (auto page = std::dynamic_pointer_cast<CorePage>(child))
            list.append(page);
    return list;
}

void CoreBook::add(std::shared_ptr<DocComposite> page)
{
    if (!page)
        return;
    // The raw pointer is taken before the move empties the shared one. It is used again only once
    // the container is known to hold the page, which also keeps it alive.
    auto* p = dynamic_cast<CorePage*>(page.get());
    children()->add(std::move(page));
    if (p && children()->holds(p))
        p->book(this);
}

void CoreBook::add(int i, std::shared_ptr<DocComposite> page)
{
    if (!page)
        return;
    auto* p = dynamic_cast<CorePage*>(page.get());
    children()->add(i, std::move(page));
    if (p && children()->holds(p))
        p->book(this);
}

std::shared_ptr<CorePage> CoreBook::addNewPage()
{
    auto page = CorePage::brandNew();
    // The count before the append is the new page's position: with three pages numbered 0 to 2 it
    // gets 3.
    page->pageNumber(pageCount());
    add(page);
    paginate();
    return page;
}

std::shared_ptr<CorePage> CoreBook::addNewPageAt(int index)
{
    auto page = CorePage::brandNew();
    page->pageNumber(index);
    // The number given above is provisional. Inserting at 1 among three pages moves the old pages
    // 1 and 2 to 2 and 3, which paginate then writes into them.
    add(index, page);
    if (children()->holds(page.get()))
        page->parent(this);
    paginate();
    return page;
}

void CoreBook::addPage(int index, std::shared_ptr<CorePage> page)
{
    if (!page)
        return;
    add(index, page);
    // The parent link is set only when the container took the page, so a page that was not
    // inserted does not point at this book.
    if (children()->holds(page.get()))
        page->parent(this);
    paginate();
}

void CoreBook::removePage(CorePage* page)
{
    if (!page || !children()->holds(page))
        return;
    // The list may hold the last owner of the page.
    const auto keep = page->weak_from_this().lock();
    children()->remove(page);
    page->book(nullptr);
    // A parent other than this book belongs to whoever set it and stays.
    if (page->parent() == this)
        page->parent(nullptr);
    paginate();
}

void CoreBook::paginate()
{
    int64_t number = 0;
    for (const auto& page : pages())
        page->pageNumber(number++);
}

std::shared_ptr<CorePage> CoreBook::pageFrameAt(int index) const
{
    // An empty position or a child of another kind gives null as well.
    return std::dynamic_pointer_cast<CorePage>(children()->get(index));
}

int CoreBook::numOfRows() const
{
    const int columns = bookStyle_ ? bookStyle_->numberOfColumns() : 1;
    // Dividing as doubles keeps the fraction for ceil: 5 pages in 2 columns give 2.5, so 3 rows.
    // An empty book has 0 rows.
    return static_cast<int>(std::ceil(static_cast<double>(pageCount()) / static_cast<double>(columns)));
}

// --- styles ---

StyleValuesSet CoreBook::fillColorPageSet() const
{
    return pageGraphStyle_ ? pageGraphStyle_->fillColorSet() : StyleValuesSet();
}

StyleValuesSet CoreBook::fillColorPartSet() const
{
    return partGraphStyle_ ? partGraphStyle_->fillColorSet() : StyleValuesSet();
}

StyleValuesSet CoreBook::lineColorPartSet() const
{
    return partGraphStyle_ ? partGraphStyle_->lineColorSet() : StyleValuesSet();
}

StyleValuesSet CoreBook::lineThicknessPartSet() const
{
    return partGraphStyle_ ? partGraphStyle_->lineThicknessSet() : StyleValuesSet();
}

StyleValuesSet CoreBook::opacityPageSet() const
{
    return pageGraphStyle_ ? pageGraphStyle_->opacitySet() : StyleValuesSet();
}

StyleValuesSet CoreBook::opacityPartSet() const
{
    return partGraphStyle_ ? partGraphStyle_->opacitySet() : StyleValuesSet();
}

double CoreBook::charSpaceInherited() const
{
    return cellStyle_ ? cellStyle_->charSpace() : 0.0;
}

OptColor CoreBook::fontColorInherited() const
{
    return cellStyle_ ? cellStyle_->fontColor() : OptColor();
}

QString CoreBook::fontNameInherited() const
{
    return cellStyle_ ? cellStyle_->fontName() : QString();
}

double CoreBook::fontSizeInherited() const
{
    return cellStyle_ ? cellStyle_->fontSize() : 0.0;
}

double CoreBook::wordSpaceInherited() const
{
    return cellStyle_ ? cellStyle_->wordSpace() : 0.0;
}

void CoreBook::textStyle33(std::shared_ptr<TextStyle> style)
{
    // Null or a text style of another kind leaves the current cell style in place.
    if (auto cell = std::dynamic_pointer_cast<CellStyle>(std::move(style)))
        cellStyle_ = std::move(cell);
}

StyleValuesSet CoreBook::alignmentHorzSet() const
{
    return cellStyle_ ? cellStyle_->alignmentHorzSet() : StyleValuesSet();
}

StyleValuesSet CoreBook::alignmentVertSet() const
{
    return cellStyle_ ? cellStyle_->alignmentVertSet() : StyleValuesSet();
}

StyleValuesSet CoreBook::charSpaceSet() const
{
    return cellStyle_ ? cellStyle_->charSpaceSet() : StyleValuesSet();
}

StyleValuesSet CoreBook::fontColorSet() const
{
    return cellStyle_ ? cellStyle_->fontColorSet() : StyleValuesSet();
}

StyleValuesSet CoreBook::fontNameSet() const
{
    return cellStyle_ ? cellStyle_->fontNameSet() : StyleValuesSet();
}

StyleValuesSet CoreBook::fontSizeSet() const
{
    return cellStyle_ ? cellStyle_->fontSizeSet() : StyleValuesSet();
}

StyleValuesSet CoreBook::lineSpaceSet() const
{
    return cellStyle_ ? cellStyle_->lineSpaceSet() : StyleValuesSet();
}

StyleValuesSet CoreBook::wordSpaceSet() const
{
    return cellStyle_ ? cellStyle_->wordSpaceSet() : StyleValuesSet();
}

double CoreBook::lineThicknessPartInherited() const
{
    return partGraphStyle_ ? partGraphStyle_->lineThickness() : 0.0;
}

// --- element operations ---

void CoreBook::printChildren(TabbedStream& stream) const
{
    children()->printChildren(stream);
}

CorePackage* CoreBook::pack() const
{
    return dynamic_cast<CorePackage*>(parent());
}

void CoreBook::postSerialize()
{
    // The null checks below matter because existingStyleOf is handed a dereferenced style.
    Logical::postSerialize();
    if (bookStyle_)
        bookStyle_ = existingStyleOf(*bookStyle_);
    if (cellStyle_)
        cellStyle_ = existingStyleOf(*cellStyle_);
    if (partGraphStyle_)
        partGraphStyle_ = existingStyleOf(*partGraphStyle_);
    if (pageGraphStyle_)
        pageGraphStyle_ = existingStyleOf(*pageGraphStyle_);
}

void CoreBook::setCloneValues(const CoreComponent& source)
{
    const auto* other = dynamic_cast<const CoreBook*>(&source);
    if (!other)
        return;
    // Only the pointers are copied, so source and clone share the style objects until one of them
    // is given another style.
    pageSizeStyle_ = other->pageSizeStyle_;
    bookStyle_ = other->bookStyle_;
    cellStyle_ = other->cellStyle_;
    partGraphStyle_ = other->partGraphStyle_;
    pageGraphStyle_ = other->pageGraphStyle_;
    // Pages are cloned, not shared, because a page holds a single book link. A null child or a
    // failed clone is skipped.
    for (const auto& child : other->children()->iterator())
        if (auto copy = std::dynamic_pointer_cast<DocComposite>(child ? child->cloneVNL() : nullptr))
            add(copy);
    // The cloned cells carry their chains' identifiers only; link them to the clones.
    buildChainsClone();
}

bool CoreBook::buildChainsClone()
{
    bool linked = true;
    for (const auto& page : pages())
        linked = page->buildChainsClone() && linked;
    return linked;
}

void CoreBook::repaint()
{
    // Walks the container directly, so a child that is an element but not a page repaints too.
    for (const auto& child : children()->iterator())
        if (auto* page = dynamic_cast<DocElement*>(child.get()))
            page->repaint();
}

void CoreBook::shift33(AbsTextSelection* sel)
{
    // Every cell, also those inside groups: the book's text defaults reach them all.
    for (const auto& page : pages())
        page->shiftCells(sel);
}

void CoreBook::writeVNL(XMLWriterI& writer)
{
    writer.writeBookStart(*this);
    writer.writeBook(*this);
    // The inherited writer runs between the start and end calls, which keeps what it writes inside
    // the book's element.
    Logical::writeVNL(writer);
    writer.writeBookEnd(*this);
}

} // namespace varnel
