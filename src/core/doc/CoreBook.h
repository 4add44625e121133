#pragma once

#include "doc/Logical.h"
#include "doc/StyleInterfaces.h"
#include "geom/DerivedBoundaries.h"
#include "style/BookStyle.h"
#include "style/PageSizeStyle.h"
#include "style/ParagStyle.h"

#include <QList>
#include <QString>

#include <memory>

namespace varnel {

class AbsTextSelection;
class CorePage;

// One book of a package: its pages in order and the styles the whole book shares: the page size
// of every page, the layout of its views, and the three styles that pages, parts and text cells
// fall back to for the properties they leave to be inherited (books hold the only complete
// styles).
//
// Links: the book keeps each listed page's book link (set by add, cleared by removePage). A
// page's parent link is set by addNewPageAt and addPage and, independently, by the view frame
// that shows the page; add leaves it alone. The book owns its pages through its list container
// and shares its styles (interned values, never changed in place).
class CoreBook final : public Logical,
                       public GraphStyleI,
                       public TextStyleI,
                       public GraphPageStyleI,
                       public PageLayoutBook {
public:
    // Named "New Book", no pages, no styles; made through brandNew, by a file reader (which sets
    // every style) or as a clone.
    CoreBook();

    // A new book with the default styles (Letter portrait, the default book, cell and graph
    // styles) and no pages.
    static std::shared_ptr<CoreBook> brandNew();

    // --- pages ---
    QList<std::shared_ptr<CorePage>> pages() const;
    int pageCount() const { return children()->count(); }
    // Append (insert at i) a page and set its book link; its parent link is not touched.
    void add(std::shared_ptr<DocComposite> page) override;
    void add(int i, std::shared_ptr<DocComposite> page) override;
    // A new page numbered as the page count, appended; its parent link stays empty.
    std::shared_ptr<CorePage> addNewPage();
    // A new page inserted at index, with this book as its parent.
    std::shared_ptr<CorePage> addNewPageAt(int index);
    // Inserts an existing page at index with this book as its parent (undo of a deletion, paste).
    void addPage(int index, std::shared_ptr<CorePage> page);
    // Takes the page out of the list and clears its book link. Its parent link is cleared only
    // while it points at this book (a page frame that shows the page keeps it): a page out of the
    // book keeps no link to it.
    void removePage(CorePage* page);
    // Numbers the pages 0, 1, 2 ... in list order.
    void paginate();
    // The page at that position; none outside the list.
    std::shared_ptr<CorePage> pageFrameAt(int index) const;
    // Links every chain leaving a cell of the book to its next cell, found by identifier among the
    // book's cells (after a clone or a read). False when a link names no cell of the book or one
    // that would make the text loop or fork; every other link is still made.
    bool buildChainsClone();
    // Page rows of the book's views: the page count over the number of columns (never below 1),
    // rounded up.
    int numOfRows() const;

    // --- styles ---
    const std::shared_ptr<AbsPageSizeStyle>& pageSizeStyle() const { return pageSizeStyle_; }
    void pageSizeStyle(std::shared_ptr<AbsPageSizeStyle> style) { pageSizeStyle_ = std::move(style); }
    const std::shared_ptr<BookStyle>& bookStyle() const { return bookStyle_; }
    void bookStyle(std::shared_ptr<BookStyle> style) { bookStyle_ = std::move(style); }
    const std::shared_ptr<CellStyle>& cellStyle() const { return cellStyle_; }
    void cellStyle(std::shared_ptr<CellStyle> style) { cellStyle_ = std::move(style); }

    const QString& name() const { return name_; }
    void name(const QString& name) { name_ = name; }

    // GraphStyleI: the part graph style and the value sets of both graph styles.
    StyleValuesSet fillColorPageSet() const override;
    StyleValuesSet fillColorPartSet() const override;
    const std::shared_ptr<GraphStyle>& graphStyle() const override { return partGraphStyle_; }
    void graphStyle(std::shared_ptr<GraphStyle> style) override { partGraphStyle_ = std::move(style); }
    StyleValuesSet lineColorPartSet() const override;
    StyleValuesSet lineThicknessPartSet() const override;
    StyleValuesSet opacityPageSet() const override;
    StyleValuesSet opacityPartSet() const override;

    // TextStyleI: the cell style's values as they are (nothing above a book to inherit from).
    double charSpaceInherited() const override;
    OptColor fontColorInherited() const override;
    QString fontNameInherited() const override;
    double fontSizeInherited() const override;
    std::shared_ptr<TextStyle> textStyle() const override { return cellStyle_; }
    // Only a cell style is taken.
    void textStyle33(std::shared_ptr<TextStyle> style) override;
    double wordSpaceInherited() const override;

    // GraphPageStyleI: the page graph style.
    const std::shared_ptr<GraphStyle>& graphPageStyle() const override { return pageGraphStyle_; }
    void graphPageStyle(std::shared_ptr<GraphStyle> style) override { pageGraphStyle_ = std::move(style); }

    // --- element operations ---
    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("Book"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<CoreBook>(); }
    // After a clipboard transfer: the pages re-linked and post-serialised, then every style but
    // the page size exchanged for the registered equal one.
    void postSerialize() override;
    // Shares the source's styles and appends clones of its pages in order (numbers kept, book
    // link set, no parent). The name is not copied.
    void setCloneValues(const CoreComponent& source) override;
    CoreBook* book() const override { return const_cast<CoreBook*>(this); }
    // The parent as a package; none without one.
    CorePackage* pack() const override;
    StyleValuesSet alignmentHorzSet() const override;
    StyleValuesSet alignmentVertSet() const override;
    StyleValuesSet charSpaceSet() const override;
    int depth() const override { return 2; }
    StyleValuesSet fontColorSet() const override;
    StyleValuesSet fontNameSet() const override;
    StyleValuesSet fontSizeSet() const override;
    StyleValuesSet lineSpaceSet() const override;
    // The part graph style's line thickness.
    double lineThicknessPartInherited() const override;
    using Logical::repaint;
    // Each page repaints itself.
    void repaint() override;
    // Every page reflows the text of all its cells, those inside groups too, keeping sel (when
    // given) in step.
    void shift33(AbsTextSelection* sel) override;
    void shift33() override { shift33(nullptr); }
    StyleValuesSet wordSpaceSet() const override;
    // Book start, book, the pages in order (placeholders write nothing), book end.
    void writeVNL(XMLWriterI& writer) override;

    // PageLayoutBook: what the page boundaries read.
    const BookStyle* layoutBookStyle() const override { return bookStyle_.get(); }
    const AbsPageSizeStyle* layoutPageSize() const override { return pageSizeStyle_.get(); }

private:
    std::shared_ptr<AbsPageSizeStyle> pageSizeStyle_;
    std::shared_ptr<BookStyle> bookStyle_;
    std::shared_ptr<CellStyle> cellStyle_;
    std::shared_ptr<GraphStyle> partGraphStyle_;
    std::shared_ptr<GraphStyle> pageGraphStyle_;
    QString name_;
};

} // namespace varnel
