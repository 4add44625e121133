#pragma once

#include "doc/Block.h"
#include "doc/StyleInterfaces.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace varnel {

class CorePage;
class PointDouble;

// Everything placed on a page, and the page itself: a block with a graph style whose unset
// properties fall back to the part graph style of its book, an identifier (kind prefix, "-", a
// random UUID), a rotation in degrees about the middle of its boundary and a z-order number that
// orders it among its siblings (1 is the back; -1 until it is placed; on a page, the page number).
//
// The part shares its graph style (an interned value); it owns its boundary (as every block).
// The resolved values, isPart and painting need the part in the tree: a part without a parent
// answers isPart false and paints nothing.
class Part : public BlockForm, public GraphStyleI {
public:
    Part() = default;

    // --- identity and order ---
    const QString& identifier() const { return identifier_; }
    // A reader sets the identifier found in the file.
    void identifier(const QString& id) { identifier_ = id; }
    // A new identifier: idPrefix(), "-", a random version 4 UUID.
    void setUUID();
    int64_t zOrder() const { return zOrder_; }
    void zOrder(int64_t z) { zOrder_ = z; }
    double rotation() const { return rotation_; }
    void rotation(double degrees) { rotation_ = degrees; }

    // This part's z-order number minus the other's when the difference fits in 32 bits, else its
    // sign; 0 against anything that is not a part. Sorting compares the numbers themselves.
    int compareTo(const CoreComponent& other) const override;
    // The page's add.
    void addToPage(CorePage& page);
    // Completes the chains that leave this part after a book was cloned or read: text cells link
    // their next cell, groups pass it to their members, other parts have none. False when a link
    // could not be completed.
    virtual bool buildChainsClone() { return true; }

    // --- GraphStyleI: the part's own style; only pages and books have page values ---
    StyleValuesSet fillColorPageSet() const override { return {}; }
    StyleValuesSet fillColorPartSet() const override;
    const std::shared_ptr<GraphStyle>& graphStyle() const override { return graphStyle_; }
    void graphStyle(std::shared_ptr<GraphStyle> style) override { graphStyle_ = std::move(style); }
    StyleValuesSet lineColorPartSet() const override;
    StyleValuesSet lineThicknessPartSet() const override;
    StyleValuesSet opacityPageSet() const override { return {}; }
    StyleValuesSet opacityPartSet() const override;

    // --- answered here ---
    // The block's step, a new identifier, the graph style exchanged for the registered equal one.
    void postSerialize() override;
    // The block's step (the boundary), then the z-order number, rotation and graph style (the same
    // object). The identifier is the kind's business.
    void setCloneValues(const CoreComponent& source) override;
    int depth() const override { return 5; }
    // Own value unless it is the inherit marker, else the part graph style of the book.
    std::optional<VnlColor> fillColorPartInherited() const override;
    // The parent is a page, or a composite whose members count as parts of the page (a radio
    // group). False without a parent.
    bool isPart() const override;
    double lineThicknessPartInherited() const override;
    double opacityPartInherited() const override;
    // Nothing without a page above or on a placeholder page; else the block painting.
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override;
    void resetTransformSelf(MatrixStack& stack) override;
    // The rotation about the middle in the device coordinates of the context.
    std::shared_ptr<const Matrix> rotationMatrix(AbsGraphicContext& gc) const override;
    // The rotation about the middle, as three levels; nothing when not rotated.
    void setTransformSelf(MatrixStack& stack) override;
    // The inherited fill colour with alpha = inherited opacity × 255, truncated.
    VnlColor fillColorAlpha() const override;
    // The opacity the part's fill is drawn with, in the book view as in the export: 0, no fill,
    // where the cascade sets no fill colour or no opacity above 0 (its inherit marker included);
    // at most 1.
    double fillOpacity() const;
    // A rotation that is not a number counts as rotated.
    bool hasRotation() const override { return !(rotation_ == 0.0); }

    // --- introduced, with the part's answers ---
    virtual void cinchX() {}
    virtual void cinchX2() {}
    virtual void cinchY() {}
    virtual void cinchY2() {}
    virtual QString idPrefix() const = 0;
    virtual bool isCell() const { return false; }
    virtual bool isChained() const { return false; }
    virtual bool isTransientGroup() const { return false; }
    virtual OptColor lineColorPartInherited() const;
    // Sets the boundary from a display rectangle, ignoring the rotation: the corners mapped back,
    // normalised, and each edge written only when it moves by more than 1e-11. The flag is only
    // passed along.
    virtual void setBoundaryDispNoRotation(const RectDouble& rect, bool flag);
    virtual bool shouldPreserveAspect() const { return false; }

    // --- called directly ---
    // The boundary made relative to the other element's boundary origin.
    void adjustToPage(const Block& other);
    // The boundary such that the part, rotated about its new middle, covers the display rectangle.
    void setBoundaryDispNoRepage(const RectDouble& rect);
    // The display rectangle scaled about oldOrigin and moved to newOrigin.
    void scaleBoundryDispPreserveAspect(const PointDouble& oldOrigin, const PointDouble& newOrigin, double sx,
                                        double sy, bool flag);

protected:
    // The book's part graph style, found up the parent chain; none outside a book.
    const GraphStyle* bookPartStyle() const;
    // Writes the normalised corners of r into the boundary, edge by edge, past the tolerance.
    void writeEdges(const RectDouble& r);

private:
    std::shared_ptr<GraphStyle> graphStyle_;
    QString identifier_;
    double rotation_ = 0.0;
    int64_t zOrder_ = -1;
};

// A part holding no other parts (text cell, check box, image, path, the two-corner shapes): it
// draws the view's design aids around itself and repaints according to them.
class SinglePart : public Part {
public:
    using Part::repaint;
    // The part, then its guides or its outline while the view shows them; nothing off a page or on
    // a placeholder page.
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override;
    // The outer display rectangle, grown by 1 while outlines are shown; the whole panel while
    // part guides or chain links are shown.
    void repaint() override;

private:
    // True when the part lies clear of damaged and would draw nothing there: no rotation, no
    // aids shown, and its outer display rectangle (with a margin) away from the area.
    bool outsideDamaged(AbsGraphicContext& gc, const RectDouble& damaged) const;
};

} // namespace varnel
