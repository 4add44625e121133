#pragma once

#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "style/BookStyle.h"
#include "style/GraphStyle.h"
#include "style/PageSizeStyle.h"
#include "style/VnlColor.h"

#include <QString>

#include <memory>
#include <optional>

namespace varnel::testing {

// The layout of a book as the views read it.
struct BookShape {
    int pages = 5;
    double width = 100; // points
    double height = 150;
    double gap = 20;
    int columns = 3;
    const char* direction = "horz";
    int view = 5; // the stored view type
};

// The fill of page i in a book made with fills: a distinct colour per page.
inline VnlColor pageFill(int i)
{
    return VnlColor(40 + 30 * i, 200 - 25 * i, 60 + 20 * i, 255);
}

// A book of numbered pages in a custom page size and the given book style. Page i gets its own
// opaque fill when fills are asked for, so a painted page can be told from its neighbours.
inline void shapeBook(CoreBook& book, const BookShape& shape)
{
    book.pageSizeStyle(AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Custom"), std::nullopt,
        AbsPageSizeStyle::notApplicable, shape.width, shape.height));
    book.bookStyle(
        BookStyle::newBookStyle(shape.columns, QString::fromLatin1(shape.direction), shape.gap, shape.view));
}

inline std::shared_ptr<CoreBook> makeViewBook(const BookShape& shape, bool fills = false)
{
    auto book = CoreBook::brandNew();
    shapeBook(*book, shape);
    for (int i = 0; i < shape.pages; ++i) {
        auto page = book->addNewPage();
        if (fills)
            page->graphStyle(GraphStyle::newGraphStyle(pageFill(i), std::nullopt, 0.0, 1.0));
    }
    return book;
}

// The first book of a package (whose text measures through the package's fonts) in the shape's
// layout, with at least its pages.
inline std::shared_ptr<CoreBook> shapedPackageBook(CorePackage& pack, const BookShape& shape)
{
    auto book = pack.books().first();
    shapeBook(*book, shape);
    while (book->pages().size() < shape.pages)
        book->addNewPage();
    return book;
}

} // namespace varnel::testing
