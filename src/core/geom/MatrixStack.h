#pragma once

#include "base/VnlObj.h"
#include "geom/Matrix.h"
#include "geom/Point.h"
#include "geom/RectDouble.h"

#include <memory>
#include <vector>

namespace varnel {

// The chain of transforms from an element's own coordinates down to the root's (display, form or
// page coordinates). Each level keeps the matrix pushed there (shared with the pusher), the
// cumulative product mapping that level to the root, and its inverse, so painting and hit tests
// map without composing on demand.
//
// There is no pop: a caller that pushed n levels lowers `depth` by n itself. A push writes level
// depth + 1 whatever was there, growing the storage as the document's nesting asks; lowering
// depth shrinks nothing, and levels above depth are stale until overwritten.
//
// A level whose cumulative matrix has no finite inverse (a zero scale) is singular, and so is
// every level pushed above it. There the display-to-form maps (recti, tranDispToForm and the
// snapped form rectangles of AbsRect) answer the empty rectangle at the origin or 0, its inverse()
// is the zero matrix, and isSingular() tells callers; nothing non-finite comes out of the stack.
class MatrixStack final : public VnlObj {
public:
    MatrixStack();

    // The current level. Callers lower it by the number of levels they pushed. Reads treat a
    // depth below 0 as 0 and one above the highest level written as that level.
    int depth = 0;

    // --- pushing ---
    void push(std::shared_ptr<const Matrix> m);
    void pushTran(std::shared_ptr<const Matrix> m);  // m is a translation (a = 1, b = c = 0)
    void pushScale(std::shared_ptr<const Matrix> m); // m is a pure scale (m.a, m.d)
    void translate(const QString& owner, double tx, double ty);
    void scalePre(double s);            // owner "Book Adapter"
    void scalePre(double sx, double sy); // owner "Path"
    // Exact at 0, 90, 180 and 270 degrees; a positive angle turns clockwise with y pointing down.
    void rotatePre(const QString& owner, double degrees);

    // --- the current level ---
    const Matrix& local() const { return *level().local; }
    const Matrix& cumulative() const { return *level().cumulative; }
    const Matrix& inverse() const { return *level().inverse; }
    bool isSingular() const { return level().singular; }
    double sin() const { return sin_; }
    double cos() const { return cos_; }

    // --- form to display (the cumulative matrix) ---
    std::shared_ptr<RectDouble> rect(const AbsRect& r) const; // corners mapped, not normalised
    std::shared_ptr<RectDouble> rectNotProper(const AbsRect& r) const { return rect(r); }
    std::shared_ptr<RectDouble> rectProper(const AbsRect& r) const;
    std::shared_ptr<RectDouble> rectMaximal(const AbsRect& r) const; // use it where rotation is involved
    std::shared_ptr<PointDouble> point(double x, double y) const;
    std::shared_ptr<PointDouble> point(const AbsPoint& p) const { return point(p.x(), p.y()); }
    // The length of the image of a horizontal vector; never negative.
    double tranFormToDisp(double length) const;

    // --- display to form (the inverse matrix) ---
    std::shared_ptr<RectDouble> recti(const AbsRect& r) const; // not normalised
    double tranDispToForm(double length) const;

    // --- line widths snapped to display units ---
    // 0 when the display width is below minimum (the line is not drawn), else at least 1.
    double normThicknessFormToDisp(double thickness, double minimum) const;
    // The form width that maps to exactly that many display units.
    double normThicknessFormToForm(double thickness, double minimum) const;

    QString shortName() const override { return QStringLiteral("MatrixStack"); }
    QString toString() const override;
    using VnlObj::toString;

private:
    struct Level {
        std::shared_ptr<const Matrix> local;
        std::shared_ptr<const Matrix> cumulative;
        std::shared_ptr<const Matrix> inverse;
        bool singular = false;
    };

    const Level& level() const;
    const Level& levelAt(int index) const;
    int clampedDepth() const;
    void pushLevel(std::shared_ptr<const Matrix> m, std::shared_ptr<const Matrix> cumulative);

    std::vector<Level> levels_;
    double sin_ = 0.0;
    double cos_ = 0.0;
};

} // namespace varnel
