#pragma once

#include "doc/CompPart.h"
#include "geom/DerivedBoundaries.h"

#include <memory>

namespace varnel {

class AbsTextSelection;
class CoreBook;

// One page of a book: its parts in z-order, its own graph style (fill colour and opacity, each
// falling back to the book's page graph style), its page number (the z-order number) and the link
// to the book that lists it. A placeholder page is made by a view to fill an empty slot: it is in
// no book's list, is never written, paints darkened and does not paint its parts.
//
// Links: the book link names the book that lists the page (set by the book's add, cleared by its
// removePage); it does not own and does not keep the book alive. The parent link is the book or
// the page frame of the view that shows the page.
class CorePage final : public CompPart, public GraphPageStyleI, public PageBoundaryOwner {
public:
    // Page number -1, the null graph style, a page boundary, no book, no identifier.
    CorePage();
    // The constructor and a new identifier.
    static std::shared_ptr<CorePage> brandNew();

    int64_t pageNumber() const { return zOrder(); }
    void pageNumber(int64_t n) { zOrder(n); }
    bool placeholder() const { return placeholder_; }
    void placeholder(bool on) { placeholder_ = on; }
    // The book link.
    void book(CoreBook* b);

    // Own fill colour unless unset, else the book's page fill; a placeholder's darkened to 80%,
    // opaque.
    VnlColor fillColorPage() const;
    // 1.0 on a placeholder; else own unless the marker, else the book's page opacity.
    double opacityPage() const;

    // GraphStyleI and GraphPageStyleI: the page's own style.
    StyleValuesSet fillColorPageSet() const override;
    StyleValuesSet opacityPageSet() const override;
    const std::shared_ptr<GraphStyle>& graphPageStyle() const override { return graphStyle(); }
    void graphPageStyle(std::shared_ptr<GraphStyle> style) override { graphStyle(std::move(style)); }

    void printChildren(TabbedStream& stream) const override;
    void printPre(TabbedStream& stream) const override; // "(" page number ")"
    QString shortName() const override { return QStringLiteral("Page"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<CorePage>(); }
    // The part's step, then the graph style exchanged once more.
    void postSerialize() override;
    // The part's values, a new list of clones of the parts in order (numbers kept); never a
    // placeholder, no book link, no identifier.
    void setCloneValues(const CoreComponent& source) override;
    CoreBook* book() const override;
    CorePackage* pack() const override;
    int depth() const override { return 4; }
    bool isPage() const override { return true; }
    // A page counts as a part (the outline aid grows it too).
    bool isPart() const override { return true; }
    // Own unless the marker, else the book's part line thickness.
    double lineThicknessPartInherited() const override;
    CorePage* page() const override { return const_cast<CorePage*>(this); }
    // Every part held directly re-links its chains (groups pass it to their members). False when
    // one link failed.
    bool buildChainsClone() override;
    // Reflows the text cells held directly, keeping sel (when given) in step; those in groups are
    // left alone.
    void shift33(AbsTextSelection* sel) override;
    void shift33() override { shift33(nullptr); }
    using CompPart::add;
    // The z-ordered add, then the part recomputes its font metrics.
    void add(std::shared_ptr<DocComposite> part) override;
    // Nothing for a placeholder; else page start, the parts back to front, page end.
    void writeVNL(XMLWriterI& writer) override;
    bool clipChild() const override { return true; }
    VnlColor fillColor() const override { return fillColorPage(); }
    // Page coordinates are the page's own form coordinates: a fresh stack.
    std::unique_ptr<MatrixStack> stackPage() override { return std::make_unique<MatrixStack>(); }
    QString idPrefix() const override { return QStringLiteral("page"); }

    // PageBoundaryOwner: the own book, else the book of the panel showing the page.
    const PageLayoutBook* pageLayoutBook() const override;
    const PageLayoutBook* shownLayoutBook() const override;

private:
    std::weak_ptr<CoreBook> book_;
    bool placeholder_ = false;
};

} // namespace varnel
