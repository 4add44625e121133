#pragma once

#include "geom/Boundary.h"

#include <memory>

namespace varnel {

class AbsPageSizeStyle;
class BookStyle;
class CoreComposite;

// --- what the derived boundaries read of their owners ---
// The owners (groups, pages, books, cells) implement these; a boundary whose owner does not
// answers the zero rectangle (a group, a page) or a zero-sized area (a text canvas).

// A group as its boundary reads it: its members, blocks placed in the group's child coordinates.
// Answered by value: a group whose members are not its children makes a new list on every call.
class GroupBoundaryOwner {
public:
    virtual ~GroupBoundaryOwner() = default;
    virtual std::shared_ptr<CoreComposite> groupElements() const = 0;
};

// A book as a page boundary reads it: the styles that place its pages. Either may be none.
class PageLayoutBook {
public:
    virtual ~PageLayoutBook() = default;
    virtual const BookStyle* layoutBookStyle() const = 0; // the page gap
    virtual const AbsPageSizeStyle* layoutPageSize() const = 0; // the paper size
};

// A page as its boundary reads it: the books that may place it.
class PageBoundaryOwner {
public:
    virtual ~PageBoundaryOwner() = default;
    // The page's own book; none for a page outside every book.
    virtual const PageLayoutBook* pageLayoutBook() const = 0;
    // The book of the panel showing the page; none when the page is not shown.
    virtual const PageLayoutBook* shownLayoutBook() const = 0;
};

// A text cell as the boundary of its text area reads it. The cell is also a Block: its boundary
// (the frame rectangle) gives the size and its inherited line thickness the inset.
class TextAreaCell {
public:
    virtual ~TextAreaCell() = default;
    // Set while the cell has a next cell in its chain.
    virtual bool chainedOn() const = 0;
};

// The rectangle around a new group's members: the union of their boundaries (each normalised),
// as the boundaries state them, with no transform; (0, 0, 0, 0) without members. Every query
// reads each member's rectangle once, so a group costs one walk of what it holds at any depth;
// a caller that wants several edges asks for rect() once.
class GroupBoundary final : public DerivedRectBoundary {
public:
    explicit GroupBoundary(Node* owner = nullptr) { parent(owner); }

    // None when the owner is not a group.
    std::shared_ptr<CoreComposite> groupElements() const;

    // The owner as a group is looked up when the link is set, not on every query.
    using DerivedRectBoundary::parent;
    void parent(Node* p) override;

    using Boundary::h;
    using Boundary::w;
    using Boundary::x;
    using Boundary::x2;
    using Boundary::xMid;
    using Boundary::y;
    using Boundary::y2;
    using Boundary::yMid;
    using DerivedRectBoundary::rect;
    double h() const override { return rect()->h(); }
    std::shared_ptr<RectDouble> rect() const override;
    double w() const override { return rect()->w(); }
    double x() const override { return rect()->x(); }
    double x2() const override { return rect()->x2(); }
    double xMid() const override;
    double y() const override { return rect()->y(); }
    double y2() const override { return rect()->y2(); }
    double yMid() const override;

    QString shortName() const override { return QStringLiteral("GroupBoundary"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<GroupBoundary>(); }

private:
    const GroupBoundaryOwner* group_ = nullptr; // the owner, while it is a group
};

// A page's paper, shifted right and down by half the page gap. Gap and size come from the page's
// own book, or else from the book of the panel showing it, each from the first that gives it;
// with neither, they are 0.
class PageBoundary final : public DerivedRectBoundary {
public:
    explicit PageBoundary(Node* owner = nullptr) { parent(owner); }

    double pageGap() const;
    double pageWidth() const;
    double pageHeight() const;

    using Boundary::x;
    using Boundary::x2;
    using Boundary::y;
    using Boundary::y2;
    double x() const override { return pageGap() / 2.0; }
    double x2() const override;
    double y() const override { return pageGap() / 2.0; }
    double y2() const override;

    QString shortName() const override { return QStringLiteral("PageBoundary"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<PageBoundary>(); }

private:
    const PageBoundaryOwner* page() const;
};

// A cell's text area: its frame rectangle inset by half the line thickness on every side, in the
// cell's child coordinates. A cell chained on stops its text at its inner bottom; a single or
// last cell gives it an unbounded height (1e101). Outside a cell the area has no size: every
// edge and both dimensions are 0.
class TextCanvasBoundary final : public DerivedRectBoundary {
public:
    static constexpr double unbounded = 1e101;

    explicit TextCanvasBoundary(Node* owner = nullptr) { parent(owner); }

    // The cell enclosing the owning canvas (the nearest ancestor that is one); none outside a cell.
    const TextAreaCell* cell() const;

    using Boundary::h;
    using Boundary::w;
    using Boundary::x;
    using Boundary::x2;
    using Boundary::y;
    using Boundary::y2;
    using DerivedRectBoundary::rect;
    double h() const override;
    std::shared_ptr<RectDouble> rect() const override;
    double w() const override;
    double x() const override;
    double x2() const override;
    double y() const override;
    double y2() const override;

    QString shortName() const override { return QStringLiteral("TextCanvasBoundary"); }
    std::shared_ptr<CoreComponent> newClone() const override
    {
        return std::make_shared<TextCanvasBoundary>();
    }

private:
    struct CellValues {
        double t = 0; // line thickness
        double cw = 0; // frame width
        double ch = 0; // frame height
        bool chained = false;
    };
    CellValues cellValues() const;
};

} // namespace varnel
