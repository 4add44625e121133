#pragma once

#include "doc/DocComposite.h"
#include "geom/Boundary.h"
#include "geom/MatrixStack.h"
#include "style/VnlColor.h"

#include <memory>

namespace varnel {

class AbsAppBookPanel;
class AbsGraphicContext;
class RectDouble;
class Transform;

// An element that occupies a rectangle: it owns its boundary (whose owner link points back here)
// and builds on demand the stacks that map its own coordinates to display, form and page
// coordinates. On that ground it paints itself and its children clipped to a damaged display
// rectangle, asks its book panel to repaint it and answers the hit tests of the searches.
//
// Stacks are built from a root down: the root kind answers a fresh stack (the book adapter for
// display, the view for form, the page for page coordinates), then every ancestor below it pushes
// its child transform and the element its own transform. An element whose parent chain reaches no
// such root is not shown: its stacks, its display transform and every display rectangle built on
// them are none, it paints nothing and asks nothing to be repainted. Each request makes a new
// stack; painting does not use them (it keeps one stack in the graphic context).
class Block : public DocComposite {
public:
    // A zero RectBoundary until the kind installs its own.
    Block();
    ~Block() override;

    const std::shared_ptr<Boundary>& boundary() const { return boundary_; }
    // b becomes the boundary, owned by this block; none is ignored.
    void boundary(std::shared_ptr<Boundary> b);

    // --- the operation table ---
    virtual bool clipChild() const { return false; } // children clipped to the inner rectangle
    virtual VnlColor fillColor() const; // the shared opaque light grey 220
    // fillColor with alpha = opacity × 255 truncated (kept within 0..255).
    virtual VnlColor fillColorAlpha() const;
    virtual bool hasRotation() const { return false; }
    virtual double opacity() const { return 1.0; }
    // A new copy of the boundary's rectangle.
    virtual std::shared_ptr<RectDouble> rect() const;
    // The root kinds (book adapter, view, page) override these to answer a fresh stack.
    virtual std::unique_ptr<MatrixStack> stackDispYesRotation();
    virtual std::unique_ptr<MatrixStack> stackFormYesRotation();
    // The page's child coordinates: no rotation at any level and no translation of the page.
    virtual std::unique_ptr<MatrixStack> stackPage();
    // The transform of the adapter the view root currently shows; the book adapter answers its
    // own. None when the element is not shown.
    virtual const Transform* tranDisp() const;

    // --- answered here ---
    bool hasFormBoundary() const override { return true; }
    // The outer display rectangle with rotation, rounded to whole units, asked of panel.
    void repaint(AbsAppBookPanel* panel) override;
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override;
    void repaint() override;
    void resetTransformChild(MatrixStack& stack) override { stack.depth -= 1; }
    // A translation to the boundary origin, labelled with shortName().
    void setTransformChild(MatrixStack& stack) override;
    // The clone's boundary is a clone of the source's, owned by the clone.
    void setCloneValues(const CoreComponent& source) override;
    void postSerialize() override;

    // --- no kind replaces these ---
    // Fills the inner display rectangle with fillColorAlpha().
    void clear(AbsGraphicContext& gc);
    bool containsDisp(double x, double y);
    // The point, in the coordinates stack maps to, mapped back by its inverse lies in rect().
    // False where the stack has no inverse.
    bool containsInverseForm(double x, double y, const Transform& tran, const MatrixStack& stack) const;
    // The child transform pushed on the context around painting every child in order.
    void paintChildren(AbsGraphicContext& gc, const RectDouble& damaged);
    std::shared_ptr<RectDouble> rectMidderDisp(); // rect() mapped, normalised
    std::shared_ptr<RectDouble> rectMidderDispNoRotation(); // not normalised
    std::shared_ptr<RectDouble> rectMidderDispYesRotation(); // bounding box of the corners
    std::shared_ptr<RectDouble> rectMidderForm();
    std::shared_ptr<RectDouble> rectMidderFormYesRotation();
    // rect rounded to whole units (halves upward), asked of the view root.
    void repaint(const RectDouble& rect);
    // The parent's display stack with its child transform; the element's own rotation left out.
    std::unique_ptr<MatrixStack> stackDispNoRotation();
    // On the frame line or up to outsideTolerance outside it, and not deeper than insideTolerance
    // inside the inner rectangle.
    bool touchesDisp(double x, double y, double insideTolerance, double outsideTolerance,
        const Transform& tran, const MatrixStack& stack) const;
    double xMid() const;
    double yMid() const;

protected:
    // For a kind that holds its boundary itself (own is then a link that does not own it): no
    // zero RectBoundary is made for it.
    explicit Block(std::shared_ptr<Boundary> own);

    Block* parentBlock() const;

private:
    std::shared_ptr<Boundary> boundary_;
};

// A block whose boundary is given in form coordinates: the base of every part, of the text
// canvas with its lines and tokens, and of the views and page frames.
class BlockForm : public Block {
public:
    BlockForm() = default;

    // Nothing outside a book; else "[" rect() "]", and while shown the form ("[F") and display
    // ("[D") mappings of its corners.
    void printBoundary(TabbedStream& stream) const override;

protected:
    using Block::Block;
};

} // namespace varnel
