#pragma once

#include "view/AbsBookView.h"

namespace varnel {

// A page view's extent: a grid of rows × columns slots, each a page plus a gap, and one more gap
// after the last column and below the last row.
class PageViewBoundaryNew final : public AbsViewBoundary {
public:
    explicit PageViewBoundaryNew(Node* owner = nullptr) { parent(owner); }

    using AbsViewBoundary::h;
    using AbsViewBoundary::w;
    double w() const override;
    double h() const override;

    QString shortName() const override { return QStringLiteral("PageViewBoundaryNew"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<PageViewBoundaryNew>(); }
};

// A fixed window of rows × columns pages of the book starting at the panel's current page (the
// one-, two-, four-, eight- and eighteen-page modes), past the end of the book filled with
// placeholder pages. It changes only the panel's current page and its own frames.
//
// Page arithmetic is signed and in 64 bits, with / and % truncating, so an empty book or a page
// number far out of range moves nothing it should not. A scroll direction other than "vert" is
// laid out and stepped as "horz".
class PageView final : public AbsBookView {
public:
    // rows and columns below 1 count as 1.
    PageView(BookAdapter* adapter, int32_t rows, int32_t columns, int32_t viewType);

    int32_t rows() const { return rows_; }
    int32_t columns() const { return columns_; }
    // Pages per screen: rows × columns.
    int32_t pagesPerScreen() const { return rows_ * columns_; }
    // The minor step in pages: a column of rows pages ("horz"), or a row of columns pages ("vert").
    int32_t basis() const;
    bool canPageRightMin() const;
    // The page number the placement counts slots from.
    int64_t startPageNumMinView() const;
    // The panel's current page; 0 without a panel.
    int32_t currentPage() const;

    bool canPageFirst() const override { return currentPage() >= 1; }
    bool canPageLast() const override { return canPageRightMin(); }
    bool canPageLeft() const override { return currentPage() >= 1; }
    bool canPageLeftMin() const override { return currentPage() >= 1; }
    bool canPageRight() const override { return canPageRightMin(); }
    bool isFourMode() const override { return pagesPerScreen() == 4; }
    bool isOnePageMode() const override { return pagesPerScreen() == 1; }
    bool isPageMode() const override { return true; }
    bool isTwoMode() const override { return pagesPerScreen() == 2; }
    // Exactly one frame per slot: the book's page, or a placeholder past the end.
    void loadPages() override;
    int32_t lowerPageNum() const override { return currentPage(); }
    // The current page aligned down to a whole screen; the frames are left as they are.
    void normalizePageNum() override;
    CorePage* pageAt(int32_t k) const override;
    void pageFirst() override { pageGoTo(0); }
    // The current page set as given, then the frames rebuilt.
    void pageGoTo(int32_t pageNumber) override;
    void pageLast() override;
    void pageLeft() override;
    void pageLeftMin() override;
    void pageRight() override;
    void pageRightMin() override;
    int32_t startPageNumForMaj(int32_t pageNumber) const override;
    int32_t upperPageNum() const override;
    int32_t viewType() const override { return viewType_; }
    double x2Page(const CorePage& page) const override;
    double xPage(const CorePage& page) const override;
    double y2Page(const CorePage& page) const override;
    double yPage(const CorePage& page) const override;

    // "1 Page View", "2 Page View", "4 Page View", "8 Page View", "Book View  ", else "XXX View".
    QString shortName() const override;
    // An empty view of the same grid, type and adapter.
    std::shared_ptr<CoreComponent> newClone() const override;

private:
    friend class PageViewBoundaryNew;
    bool vertical() const;
    void slot(const CorePage& page, int64_t& column, int64_t& row) const;
    RectDouble slotRect(const CorePage& page) const;

    int32_t rows_;
    int32_t columns_;
    int32_t viewType_;
};

} // namespace varnel
