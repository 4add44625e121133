#pragma once

#include "expr/Value.h"

#include <memory>

namespace varnel {

class MatrixStack;
class RectDouble;
class Transform;

// Base of the rectangle value. A rectangle is two corners plus the width and height, kept equal
// to x2 - x and y2 - y by every setter; it is not normalised (a mapped rectangle may have x2 < x).
// Each setter writes one field and repairs the invariant through exactly one other:
//   x(v): w = x2 - v     y(v): h = y2 - v     x2(v): w = v - x     y2(v): h = v - y
//   w(v): x2 = v + x     h(v): y2 = v + y     w2(v): x = x2 - v    h2(v): y = y2 - v
// Operations that answer a rectangle answer a new one and change nothing; only the setters and
// the aspect-keeping moves change the receiver.
class AbsRect : public Value {
public:
    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual double x2() const = 0;
    virtual double y2() const = 0;
    virtual double w() const = 0;
    virtual double h() const = 0;
    virtual void x(double v) = 0;
    virtual void y(double v) = 0;
    virtual void x2(double v) = 0;
    virtual void y2(double v) = 0;
    virtual void w(double v) = 0;
    virtual void h(double v) = 0;
    virtual void w2(double v) = 0;
    virtual void h2(double v) = 0;

    // Edges belong to the rectangle with a slack of 1e-11; an empty, inverted or NaN rectangle
    // contains nothing.
    bool contains(double px, double py) const;
    // Rectangles that do not overlap give a width or height of exactly 0 at the larger near
    // edge; NaN anywhere propagates.
    std::shared_ptr<RectDouble> intersection(const AbsRect& other) const;

    // Shrunk (inner) or grown (outer) by half a line thickness, with its corners snapped to whole
    // display units of the stack's current level and mapped back to form coordinates. tran is not
    // consulted. At a level that has no inverse the answer is the empty rectangle at the origin.
    std::shared_ptr<RectDouble> rectInnerNormForm(const Transform& tran, const MatrixStack& stack, double thickness) const;
    std::shared_ptr<RectDouble> rectOuterNormForm(const Transform& tran, const MatrixStack& stack, double thickness) const;

    QString rectString() const;
    QString toString() const override { return rectString(); }
    using VnlObj::toString;

    // The moves a frame handle makes while dragged. A moved edge that passes the opposite edge
    // pushes it along first, keeping the old size. With keep the other axis changes by the same
    // factor about its middle (edges), or the larger rectangle of the old proportions that
    // reaches the proposed corner is taken (corners). A rectangle of no width or height has no
    // proportions to keep: then, and whenever keeping them would not give finite numbers, the
    // edge or corner simply moves.
    void x1PreserveAspect(double nx, bool keep);
    void x2PreserveAspect(double nx2, bool keep);
    void y1PreserveAspect(double ny, bool keep);
    void y2PreserveAspect(double ny2, bool keep);
    void x1y1PreserveAspect(double nx, double ny, bool keep);
    void x1y2PreserveAspect(double nx, double ny2, bool keep);
    void x2y1PreserveAspect(double nx2, double ny, bool keep);
    void x2y2PreserveAspect(double nx2, double ny2, bool keep);

private:
    std::shared_ptr<RectDouble> normForm(const MatrixStack& stack, double inset) const;
    void cornerPreserveAspect(double nx, double ny, bool left, bool top, bool keep);
};

// The one rectangle value: boundaries, clip entries, hit tests and repaint areas use it.
class RectDouble final : public AbsRect {
public:
    RectDouble() = default;
    RectDouble(double x, double y, double x2, double y2)
        : x_(x)
        , y_(y)
        , x2_(x2)
        , y2_(y2)
        , w_(x2 - x)
        , h_(y2 - y)
    {
    }
    static std::shared_ptr<RectDouble> make(double x, double y, double x2, double y2)
    {
        return std::make_shared<RectDouble>(x, y, x2, y2);
    }

    double x() const override { return x_; }
    double y() const override { return y_; }
    double x2() const override { return x2_; }
    double y2() const override { return y2_; }
    double w() const override { return w_; }
    double h() const override { return h_; }
    void x(double v) override { x_ = v; w_ = x2_ - v; }
    void y(double v) override { y_ = v; h_ = y2_ - v; }
    void x2(double v) override { x2_ = v; w_ = v - x_; }
    void y2(double v) override { y2_ = v; h_ = v - y_; }
    void w(double v) override { w_ = v; x2_ = v + x_; }
    void h(double v) override { h_ = v; y2_ = v + y_; }
    void w2(double v) override { w_ = v; x_ = x2_ - v; }
    void h2(double v) override { h_ = v; y_ = y2_ - v; }

    QString shortName() const override { return QStringLiteral("RectDouble"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<RectDouble>(); }
    void setCloneValues(const CoreComponent& source) override;

private:
    double x_ = 0.0;
    double y_ = 0.0;
    double x2_ = 0.0;
    double y2_ = 0.0;
    double w_ = 0.0;
    double h_ = 0.0;
};

} // namespace varnel
