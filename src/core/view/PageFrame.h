#pragma once

#include "doc/Block.h"
#include "geom/Boundary.h"

#include <memory>

namespace varnel {

class AbsBookView;
class CorePage;

// The line rectangle of a page frame: the page's slot in its view shifted by half a page gap, so
// that with the gap as line thickness the frame's inner rectangle is exactly the page area. Derived
// on every request from the view (the frame's parent) and the page's book.
class PageFrameBoundary final : public DerivedRectBoundary {
public:
    explicit PageFrameBoundary(Node* owner = nullptr) { parent(owner); }

    CorePage* page() const;

    using Boundary::x;
    using Boundary::x2;
    using Boundary::y;
    using Boundary::y2;
    double x() const override;
    double x2() const override;
    double y() const override;
    double y2() const override;
    CoreBook* book() const override;

    QString shortName() const override { return QStringLiteral("PageFrameBoundary"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<PageFrameBoundary>(); }

private:
    const AbsBookView* view() const;
    // The view's edge of the page's slot plus half a gap; 0 outside a view.
    double placed(double (AbsBookView::*edge)(const CorePage&) const) const;
};

// One page placed in a view: the frame is a child of the view and the page its only child. It
// paints what lies behind the page: the page's fill at its opacity and, for a real page, a grey
// drop shadow along the right and bottom edges. A frame is rebuilt, never moved.
//
// The frame owns its page only while it shows it (a book page is shared with the book's list); a
// dying frame clears the page's parent link while it still names the frame.
class PageFrame final : public BlockForm {
public:
    // A frame boundary over a PageFrameBoundary, line thickness the page gap, an empty slot.
    PageFrame();
    static std::shared_ptr<PageFrame> make(std::shared_ptr<CorePage> page);

    // The page's drop shadow: strips t = round(g / 4) display units wide (none below one unit, and
    // none for a placeholder) right of and below the page area, shifted t down and right.
    void paintHalfBorder(AbsGraphicContext& gc, const RectDouble& damaged, const VnlColor& color);

    // Opaque grey 220 for a placeholder page; else the page's own fill.
    VnlColor fillColor() const override;
    double opacity() const override;
    // The page gap of the page's book.
    double lineThicknessPartInherited() const override;
    int depth() const override { return 3; }
    // The frame's only child.
    CorePage* page() const override;
    // The page area filled, then the drop shadow.
    void paintSelf(AbsGraphicContext& gc, const RectDouble& damaged) override;

    QString shortName() const override { return QStringLiteral("PageFrame"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<PageFrame>(); }
    // The block's values and a clone of the source's page as the only child.
    void setCloneValues(const CoreComponent& source) override;
};

} // namespace varnel
