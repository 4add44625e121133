#pragma once

#include "geom/Boundary.h"
#include "style/VnlColor.h"

#include <memory>

namespace varnel {

class AbsGraphicContext;

// The inner (inside the frame line) and outer (including it) display rectangles of a frame.
struct InnerAndOuterRectPair {
    std::shared_ptr<RectDouble> inner;
    std::shared_ptr<RectDouble> outer;
};

// The boundary of every part with a frame line (cells, check boxes, shapes, paths) and of the page
// frames: an inner boundary holding the geometry, which is the centre line of the frame, plus the
// owner's inherited line thickness, half inside and half outside it. Edges and setters pass
// through to the geometry, so a framed part moves and resizes like its geometry.
//
// The frame owns its geometry; both name the same block as owner (setting the frame's owner
// sets the geometry's). Nothing is cached: every rectangle follows the geometry, the owner's
// thickness and the given stack at once.
class FrameBoundary final : public Boundary {
public:
    // inner none: a zero RectBoundary stands in.
    FrameBoundary(Node* owner, std::shared_ptr<Boundary> inner);
    static std::shared_ptr<FrameBoundary> make(Node* owner, std::shared_ptr<Boundary> inner)
    {
        return std::make_shared<FrameBoundary>(owner, std::move(inner));
    }

    const std::shared_ptr<Boundary>& inner() const { return inner_; }
    double factor() const { return factor_; }

    // The owner's inherited line thickness, in points (0 without an owner).
    double lineThickness() const;
    // The thickness in whole display units: 0 below the transform's minimum display width, else
    // at least 1.
    double normThicknessDisp(const Transform& tran, const MatrixStack& stack) const;
    // The form thickness whose display width is exactly normThicknessDisp.
    double normThicknessForm(const Transform& tran, const MatrixStack& stack) const;
    // outer = rectOuterNormDispStacked; inner = outer less the display thickness on every side.
    InnerAndOuterRectPair rectInnerAndOuterNormDisp(const Transform& tran, const MatrixStack& stack) const;
    // Strokes the geometry's display rectangle with the display thickness in lineColor; nothing
    // for a thickness of 0 or one too thin for the zoom. damaged is not consulted.
    void paintSelf(AbsGraphicContext& gc, const RectDouble& damaged, const VnlColor& lineColor) const;

    using Boundary::h;
    using Boundary::rect;
    using Boundary::w;
    using Boundary::x;
    using Boundary::x2;
    using Boundary::y;
    using Boundary::y2;
    // From another frame: its geometry's values; from any other boundary: its edges.
    void copyValuesFrom(const Boundary& other) override;
    double h() const override { return inner_->h(); }
    void h(double v) override { inner_->h(v); }
    void h2(double v) override { inner_->h2(v); }
    void moveBy(double dx, double dy) override { inner_->moveBy(dx, dy); }
    std::shared_ptr<RectDouble> rect() const override { return inner_->rect(); }
    void rect(std::shared_ptr<RectDouble> r) override { inner_->rect(std::move(r)); }
    // The geometry inset by the plain thickness times factor.
    std::shared_ptr<RectDouble> rectInnerFormNotStacked() const override;
    std::shared_ptr<RectDouble> rectInnerNormDispStacked(
        const Transform& tran, const MatrixStack& stack) const override;
    std::shared_ptr<RectDouble> rectInnerNormFormNotStacked(
        const Transform& tran, const MatrixStack& stack) const override;
    // The corners grown by half the normalised thickness, mapped, each coordinate + 1e-11; not
    // normalised.
    std::shared_ptr<RectDouble> rectOuterNormDispStacked(
        const Transform& tran, const MatrixStack& stack) const override;
    std::shared_ptr<RectDouble> rectOuterNormDispYesRotation(
        const Transform& tran, const MatrixStack& stack) const override;
    std::shared_ptr<RectDouble> rectOuterNormFormNotStacked(
        const Transform& tran, const MatrixStack& stack) const override;
    double w() const override { return inner_->w(); }
    void w(double v) override { inner_->w(v); }
    void w2(double v) override { inner_->w2(v); }
    double x() const override { return inner_->x(); }
    void x(double v) override { inner_->x(v); }
    double x2() const override { return inner_->x2(); }
    void x2(double v) override { inner_->x2(v); }
    double y() const override { return inner_->y(); }
    void y(double v) override { inner_->y(v); }
    double y2() const override { return inner_->y2(); }
    void y2(double v) override { inner_->y2(v); }

    using Boundary::parent;
    void parent(Node* p) override;

    void printChildren(TabbedStream& stream) const override { inner_->printChildren(stream); }
    QString shortName() const override { return QStringLiteral("FrameBoundary"); }
    std::shared_ptr<CoreComponent> newClone() const override;
    void postSerialize() override;
    // The geometry becomes a clone of the source frame's.
    void setCloneValues(const CoreComponent& source) override;

private:
    struct Edges {
        double x, y, x2, y2;
    };
    Edges edges() const; // from one rectangle of the geometry

    std::shared_ptr<Boundary> inner_;
    double factor_ = 0.5;
};

} // namespace varnel
