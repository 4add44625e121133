#pragma once

#include "doc/Block.h"
#include "geom/Boundary.h"

#include <cstdint>
#include <memory>

namespace varnel {

class BookAdapter;
class CorePage;
class PageFrame;

// A view's extent in its own form coordinates (points): origin 0, 0 and the size the kind
// computes from the book on every request.
class AbsViewBoundary : public DerivedRectBoundary {
public:
    using Boundary::h;
    using Boundary::w;
    using Boundary::x;
    using Boundary::x2;
    using Boundary::y;
    using Boundary::y2;
    double x() const override { return 0.0; }
    double y() const override { return 0.0; }
    double x2() const override { return 0.0 + w(); }
    double y2() const override { return 0.0 + h(); }
};

// The only child of a book adapter: it lays out the pages of the adapter's book as page frames
// (its children, in slot order) and is the root of form space for them. The base holds the frame
// builders, the hit test, the page-window test, the background and the chain links; the kinds
// answer the layout and paging.
//
// Ownership: the view owns its frames, a frame its page only while it shows it (a real page is
// shared with the book's list; a placeholder page belongs to its frame alone). The adapter link is
// plain: the adapter owns the view.
class AbsBookView : public BlockForm {
public:
    BookAdapter* adapter() const { return adapter_; }
    void adapter(BookAdapter* a) { adapter_ = a; }

    // --- layout and paging, each view answers ---
    virtual bool canPageFirst() const = 0;
    virtual bool canPageLast() const = 0;
    virtual bool canPageLeft() const = 0;
    virtual bool canPageLeftMin() const = 0;
    virtual bool canPageRight() const = 0;
    virtual bool isBookMode() const { return false; }
    virtual bool isFourMode() const { return false; }
    virtual bool isOnePageMode() const { return false; }
    virtual bool isPageMode() const { return false; }
    virtual bool isTwoMode() const { return false; }
    virtual void loadPages() = 0;
    virtual int32_t lowerPageNum() const = 0;
    virtual void normalizePageNum() = 0;
    virtual CorePage* pageAt(int32_t i) const = 0;
    virtual void pageFirst() = 0;
    virtual void pageGoTo(int32_t pageNumber) = 0;
    virtual void pageLast() = 0;
    virtual void pageLeft() = 0;
    virtual void pageLeftMin() = 0;
    virtual void pageRight() = 0;
    virtual void pageRightMin() = 0;
    virtual int32_t startPageNumForMaj(int32_t pageNumber) const = 0;
    virtual int32_t upperPageNum() const = 0;
    virtual int32_t viewType() const = 0;
    // The edges of the page's slot in the view (points).
    virtual double x2Page(const CorePage& page) const = 0;
    virtual double xPage(const CorePage& page) const = 0;
    virtual double y2Page(const CorePage& page) const = 0;
    virtual double yPage(const CorePage& page) const = 0;

    // --- answered here ---
    // A new frame holding the book's page n, appended; nothing where the book has no page n.
    void addPage(int64_t n);
    // A new frame holding a new placeholder page numbered n that names the view's book but is not
    // in it, appended.
    void addShadowPage(int64_t n);
    // The page whose frame (its slot with the half gaps around the page) holds the point, in
    // child order, so the earlier frame wins on a shared edge; none outside every frame.
    CorePage* findPage(double x, double y) const;
    bool isPageInView(int64_t n) const { return lowerPageNum() <= n && n < upperPageNum(); }
    // The frame showing the page; none when this view does not frame it.
    PageFrame* frameOf(const CorePage* page) const;
    // The i-th frame; none past the last.
    PageFrame* pageFrameAt(int32_t i) const;
    // Lines between chained text cells lying directly on the pages in view, clipped to the view.
    void paintChains(AbsGraphicContext& gc, const RectDouble& damaged);

    // The page gap of the book style.
    double lineThicknessPartInherited() const override;
    // The view's background: its rectangle in opaque grey 220.
    void paintSelf(AbsGraphicContext& gc, const RectDouble& damaged) override;
    std::unique_ptr<MatrixStack> stackFormYesRotation() override { return std::make_unique<MatrixStack>(); }

protected:
    explicit AbsBookView(BookAdapter* adapter);

    // What the layouts read of the book, each 0 without a book or style.
    double pageWidth() const;
    double pageHeight() const;
    double pageGap() const;
    int32_t pageCount() const;

private:
    BookAdapter* adapter_;
};

// The whole-book view's extent: the columns in use (never more than the pages) and the rows of
// slots, each slot a page plus a gap, and one more gap at the far edges.
class BookViewBoundary final : public AbsViewBoundary {
public:
    explicit BookViewBoundary(Node* owner = nullptr) { parent(owner); }

    using AbsViewBoundary::h;
    using AbsViewBoundary::w;
    double w() const override;
    double h() const override;

    QString shortName() const override { return QStringLiteral("BookViewBoundary"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<BookViewBoundary>(); }
};

// Every page of the book in a grid whose column count comes from the book style; its paging does
// nothing.
class BookView final : public AbsBookView {
public:
    explicit BookView(BookAdapter* adapter);

    // The number of slots: one per page.
    int32_t numOfAllPages() const;
    // Columns of the grid (the book style's, at least 1).
    int32_t columns() const;

    bool canPageFirst() const override { return false; }
    bool canPageLast() const override { return false; }
    bool canPageLeft() const override { return false; }
    bool canPageLeftMin() const override { return false; }
    bool canPageRight() const override { return false; }
    bool isBookMode() const override { return true; }
    // One frame per page of the book, in order.
    void loadPages() override;
    int32_t lowerPageNum() const override { return 0; }
    void normalizePageNum() override {}
    CorePage* pageAt(int32_t i) const override;
    void pageFirst() override {}
    void pageGoTo(int32_t) override {}
    void pageLast() override {}
    void pageLeft() override {}
    void pageLeftMin() override {}
    void pageRight() override {}
    void pageRightMin() override {}
    int32_t startPageNumForMaj(int32_t) const override { return 0; }
    int32_t upperPageNum() const override { return pageCount(); }
    int32_t viewType() const override { return 5; }
    double x2Page(const CorePage& page) const override;
    double xPage(const CorePage& page) const override;
    double y2Page(const CorePage& page) const override;
    double yPage(const CorePage& page) const override;

    QString shortName() const override { return QStringLiteral("BookView"); }
    // An empty whole-book view for the same adapter.
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<BookView>(adapter()); }

private:
    friend class BookViewBoundary;
    int64_t column(const CorePage& page) const;
    int64_t row(const CorePage& page) const;
};

} // namespace varnel
