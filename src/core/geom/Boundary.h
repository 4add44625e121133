#pragma once

#include "doc/Node.h"
#include "geom/RectDouble.h"

#include <memory>

namespace varnel {

class Block;
class MatrixStack;
class Transform;

// Where a block lies: its rectangle as four edges in the coordinates the block is placed in (the
// child coordinates of its parent). Every block owns exactly one boundary; the boundary's parent
// link names that block (its owner) without owning it, and the boundary is never a child of it.
//
// The kinds that store their rectangle (AbsRectBoundary) hand out the stored object itself through
// rect(), so changing it moves the boundary: a caller that wants a snapshot clones it. The derived
// kinds compute every edge from their owner on each request and answer a new rectangle.
//
// The six rect...Norm... hooks are how a block asks for its inner rectangle (inside the frame
// line) and its outer one (including it), in form coordinates or mapped by a stack to the
// display; without a frame line the two coincide. tran is read by no kind here.
class Boundary : public Node {
public:
    // The block the boundary belongs to; none while detached.
    Node* owner() const { return parent(); }
    Block* blockOwner() const;

    // --- the operation table ---
    virtual void copyValuesFrom(const Boundary& other) = 0;
    virtual double h() const { return y2() - y(); }
    virtual void h(double) { } // height v, top edge kept
    virtual void h2(double) { } // height v, bottom edge kept
    virtual void moveBy(double, double) { }
    virtual std::shared_ptr<RectDouble> rect() const = 0;
    virtual void rect(std::shared_ptr<RectDouble>) { }
    virtual std::shared_ptr<RectDouble> rectInnerFormNotStacked() const { return rect(); }
    virtual std::shared_ptr<RectDouble> rectInnerNormDispStacked(
        const Transform& tran, const MatrixStack& stack) const;
    virtual std::shared_ptr<RectDouble> rectInnerNormFormNotStacked(
        const Transform&, const MatrixStack&) const
    {
        return rect();
    }
    virtual std::shared_ptr<RectDouble> rectOuterNormDispStacked(
        const Transform& tran, const MatrixStack& stack) const;
    virtual std::shared_ptr<RectDouble> rectOuterNormDispYesRotation(
        const Transform& tran, const MatrixStack& stack) const;
    virtual std::shared_ptr<RectDouble> rectOuterNormFormNotStacked(
        const Transform&, const MatrixStack&) const
    {
        return rect();
    }
    virtual double w() const { return x2() - x(); }
    virtual void w(double) { } // width v, left edge kept
    virtual void w2(double) { } // width v, right edge kept
    virtual double x() const = 0;
    virtual void x(double) { } // left edge v, right edge kept
    virtual double x2() const = 0;
    virtual void x2(double) { }
    virtual double xMid() const { return (x() + x2()) / 2.0; }
    virtual double y() const = 0;
    virtual void y(double) { }
    virtual double y2() const = 0;
    virtual void y2(double) { }
    virtual double yMid() const { return (y() + y2()) / 2.0; }

    // The point, in the coordinates stack maps to, lies in the mapped and normalised rectangle.
    bool contains(const MatrixStack& stack, double px, double py) const;
    // Moves the boundary so that its middle is at m, through the edge setters (nothing on the
    // kinds that ignore them).
    void xMid(double m);
    void yMid(double m);

    // "[" rectangle "]", then the form and display mappings through the owning block while it
    // is placed in a view.
    void printBoundary(TabbedStream& stream) const override;
};

// A boundary that stores its rectangle (never absent); every setter writes one edge pair and
// keeps w = x2 - x and h = y2 - y.
class AbsRectBoundary : public Boundary {
public:
    AbsRectBoundary(Node* owner, double x, double y, double x2, double y2);

    using Boundary::h;
    using Boundary::rect;
    using Boundary::w;
    using Boundary::x;
    using Boundary::x2;
    using Boundary::y;
    using Boundary::y2;
    // Exactly the other's four edges, whatever its kind.
    void copyValuesFrom(const Boundary& other) override;
    double h() const override { return rect_->h(); }
    void h(double v) override { rect_->h(v); }
    void h2(double v) override { rect_->h2(v); }
    void moveBy(double dx, double dy) override;
    // The stored rectangle itself: changing it changes the boundary.
    std::shared_ptr<RectDouble> rect() const override { return rect_; }
    // Stores r itself, not a copy; none is ignored.
    void rect(std::shared_ptr<RectDouble> r) override;
    double w() const override { return rect_->w(); }
    void w(double v) override { rect_->w(v); }
    void w2(double v) override { rect_->w2(v); }
    double x() const override { return rect_->x(); }
    void x(double v) override { rect_->x(v); }
    double x2() const override { return rect_->x2(); }
    void x2(double v) override { rect_->x2(v); }
    double y() const override { return rect_->y(); }
    void y(double v) override { rect_->y(v); }
    double y2() const override { return rect_->y2(); }
    void y2(double v) override { rect_->y2(v); }

    // The stored rectangle becomes a clone of the source's: the clone shares nothing.
    void setCloneValues(const CoreComponent& source) override;

private:
    std::shared_ptr<RectDouble> rect_;
};

// The plain stored boundary of images, framed parts' geometry, grouped parts and text tiles.
class RectBoundary final : public AbsRectBoundary {
public:
    explicit RectBoundary(Node* owner = nullptr, double x = 0, double y = 0, double x2 = 0, double y2 = 0)
        : AbsRectBoundary(owner, x, y, x2, y2)
    {
    }
    static std::shared_ptr<RectBoundary> make(Node* owner, double x, double y, double x2, double y2)
    {
        return std::make_shared<RectBoundary>(owner, x, y, x2, y2);
    }

    QString shortName() const override { return QStringLiteral("RectBoundary"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<RectBoundary>(); }
};

// A boundary that stores nothing and computes each edge from its owner whenever asked. Every
// setter, moveBy, rect(r), copyValuesFrom and the middle moves leave it as it is.
class DerivedRectBoundary : public Boundary {
public:
    using Boundary::rect;
    void copyValuesFrom(const Boundary&) override { }
    // x, y, x2, y2 asked in that order.
    std::shared_ptr<RectDouble> rect() const override;
};

} // namespace varnel
