/*
 * Composes nested transforms into one cumulative matrix per level and maps points, rectangles and
 * lengths through the current level in both directions. The push variants differ in how they form
 * the product; pushLevel then stores it with its inverse and singular flag. The public depth
 * selects the level that reads use, and a push after lowering it overwrites what was left above.
 * Line widths go through the same maps and are then snapped, so painting and form geometry agree
 * on the drawn width.
 */
#include "geom/MatrixStack.h"

#include "base/Numeric.h"
#include "geom/DisplayRound.h"
#include "geom/PrintFormat.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// Serves as the inverse of singular levels, so inverse() has a finite matrix to return there.
const std::shared_ptr<const Matrix>& zeroMatrix()
{
    static const auto m = Matrix::make(Matrix::noOwner(), 0, 0, 0, 0, 0, 0);
    return m;
}

} // namespace

MatrixStack::MatrixStack()
{
    levels_.reserve(100);
    // The root level maps everything to itself. Nothing removes it, and the clamping of depth
    // relies on at least one level being present.
    levels_.push_back({std::make_shared<const Matrix>(), std::make_shared<const Matrix>(),
                       std::make_shared<const Matrix>(), false});
}

int MatrixStack::clampedDepth() const
{
    // With three levels stored, a depth of 7 reads level 2 and a depth of -1 reads level 0.
    return std::clamp(depth, 0, static_cast<int>(levels_.size()) - 1);
}

const MatrixStack::Level& MatrixStack::level() const
{
    return levels_[static_cast<size_t>(clampedDepth())];
}

const MatrixStack::Level& MatrixStack::levelAt(int index) const
{
    return levels_[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(levels_.size()) - 1))];
}

void MatrixStack::pushLevel(std::shared_ptr<const Matrix> m, std::shared_ptr<const Matrix> cumulative)
{
    // Must be read before depth changes, because level() follows depth.
    const bool singularBelow = level().singular;
    depth = clampedDepth() + 1;
    if (static_cast<size_t>(depth) >= levels_.size())
        levels_.resize(static_cast<size_t>(depth) + 1);
    // Taken only after the resize, which may move the storage and would leave an earlier reference
    // dangling.
    Level& top = levels_[static_cast<size_t>(depth)];
    // A level above a singular one is singular too, even where rounding leaves a tiny determinant.
    top.singular = singularBelow || !cumulative->invertible();
    // The inverse has to be computed before cumulative is moved away below.
    top.inverse = top.singular ? zeroMatrix() : cumulative->inverse();
    top.cumulative = std::move(cumulative);
    top.local = std::move(m);
}

void MatrixStack::push(std::shared_ptr<const Matrix> m)
{
    if (!m)
        m = Matrix::identity(); // still a level: the caller lowers depth by what it pushed
    // The new matrix is the receiver, so a point passes through it first and then through the
    // levels beneath. The product gets its own statement because m is moved in the next one.
    auto product = m->multi(cumulative());
    pushLevel(std::move(m), std::move(product));
}

void MatrixStack::pushTran(std::shared_ptr<const Matrix> m)
{
    if (!m)
        m = Matrix::identity(); // still a level: the caller lowers depth by what it pushed
    auto product = m->multiTran(cumulative());
    pushLevel(std::move(m), std::move(product));
}

void MatrixStack::pushScale(std::shared_ptr<const Matrix> m)
{
    if (!m)
        m = Matrix::identity(); // still a level: the caller lowers depth by what it pushed
    const Matrix& prev = cumulative();
    const double sx = m->a();
    const double sy = m->d();
    // A scale keeps the level's origin in place, so e and f carry over. On a level moved by 10,
    // scale 2 gives a = 2 and e = 10. Only a and d of m are read; its other coefficients have no
    // effect.
    auto product = std::make_shared<const Matrix>(sx * prev.a(), sx * prev.b(), sy * prev.c(), sy * prev.d(), prev.e(),
                                                  prev.f());
    pushLevel(std::move(m), std::move(product));
}

void MatrixStack::translate(const QString& owner, double tx, double ty)
{
    pushTran(Matrix::make(owner, 1, 0, 0, 1, tx, ty));
}

void MatrixStack::scalePre(double s)
{
    pushScale(Matrix::make(QStringLiteral("Book Adapter"), s, 0, 0, s, 0, 0));
}

void MatrixStack::scalePre(double sx, double sy)
{
    pushScale(Matrix::make(QStringLiteral("Path"), sx, 0, 0, sy, 0, 0));
}

void MatrixStack::rotatePre(const QString& owner, double degrees)
{
    // Quarter turns are set by hand because std::cos of the rounded half pi gives about 6e-17
    // instead of 0. The match is on the exact value: -90 or 360 takes the general branch.
    if (degrees == 0.0) {
        sin_ = 0;
        cos_ = 1;
    } else if (degrees == 90.0) {
        sin_ = 1;
        cos_ = 0;
    } else if (degrees == 180.0) {
        sin_ = 0;
        cos_ = -1;
    } else if (degrees == 270.0) {
        sin_ = -1;
        cos_ = 0;
    } else {
        const double radians = (degrees * 3.141592653589793) / 180;
        sin_ = std::sin(radians);
        cos_ = std::cos(radians);
    }
    // sin_ and cos_ keep the values of the latest call; lowering depth does not bring back earlier
    // ones.
    push(Matrix::make(owner, cos_, sin_, -sin_, cos_, 0, 0));
}

std::shared_ptr<RectDouble> MatrixStack::rect(const AbsRect& r) const
{
    const Matrix& m = cumulative();
    // After a quarter turn the rectangle (0, 0) to (4, 2) comes out as (0, 0) to (-2, 4), so x2
    // may be less than x; rectProper puts the edges in order.
    return RectDouble::make(m.mapX(r.x(), r.y()), m.mapY(r.x(), r.y()), m.mapX(r.x2(), r.y2()), m.mapY(r.x2(), r.y2()));
}

std::shared_ptr<RectDouble> MatrixStack::rectProper(const AbsRect& r) const
{
    const Matrix& m = cumulative();
    const double x1 = m.mapX(r.x(), r.y());
    const double y1 = m.mapY(r.x(), r.y());
    const double x2 = m.mapX(r.x2(), r.y2());
    const double y2 = m.mapY(r.x2(), r.y2());
    return RectDouble::make(nanMin(x1, x2), nanMin(y1, y2), nanMax(x1, x2), nanMax(y1, y2));
}

std::shared_ptr<RectDouble> MatrixStack::rectMaximal(const AbsRect& r) const
{
    return cumulative().rectMaximal(r.x(), r.y(), r.x2(), r.y2());
}

std::shared_ptr<PointDouble> MatrixStack::point(double x, double y) const
{
    const Matrix& m = cumulative();
    return PointDouble::make(m.mapX(x, y), m.mapY(x, y));
}

namespace {

double mappedLength(const Matrix& m, double length)
{
    // Subtracting the mapped origin cancels the translation. With a = 3 and b = 4 a length of 2
    // gives dx = 6, dy = 8 and the result 10; c and d play no part, so a differing y scale is not
    // seen.
    const double dx = m.mapX(length, 0) - m.mapX(0, 0);
    const double dy = m.mapY(length, 0) - m.mapY(0, 0);
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

double MatrixStack::tranFormToDisp(double length) const
{
    return mappedLength(cumulative(), length);
}

std::shared_ptr<RectDouble> MatrixStack::recti(const AbsRect& r) const
{
    if (isSingular())
        return std::make_shared<RectDouble>();
    const Matrix& m = inverse();
    return RectDouble::make(m.mapX(r.x(), r.y()), m.mapY(r.x(), r.y()), m.mapX(r.x2(), r.y2()), m.mapY(r.x2(), r.y2()));
}

double MatrixStack::tranDispToForm(double length) const
{
    if (isSingular())
        return 0.0;
    return mappedLength(inverse(), length);
}

double MatrixStack::normThicknessFormToDisp(double thickness, double minimum) const
{
    double dispWidth = tranFormToDisp(thickness);
    // Compared before the width is raised to 1: with a minimum of 0.3, a width of 0.2 gives 0
    // while 0.5 becomes a full unit.
    if (minimum > dispWidth)
        return 0.0;
    if (dispWidth < 1)
        dispWidth = 1;
    return snapDisplayUnit(dispWidth);
}

double MatrixStack::normThicknessFormToForm(double thickness, double minimum) const
{
    const double dispWidth = tranFormToDisp(thickness);
    if (minimum > dispWidth)
        return 0.0;
    // The same raise and snap as in normThicknessFormToDisp; the two must stay alike for the form
    // width to match the drawn one.
    const double n = snapDisplayUnit(dispWidth < 1 ? 1.0 : dispWidth);
    // A width that maps to nothing (no thickness, or a zero scale) gives no ratio: the answer is
    // the form width of n display units, 0 where the level has no inverse.
    if (dispWidth == 0.0)
        return tranDispToForm(n);
    // Thickness 2 at scale 0.25 displays as 0.5 and is raised to n = 1, giving 1 * 2 / 0.5 = 4,
    // which maps back to exactly 1 unit.
    return (n * thickness) / dispWidth;
}

QString MatrixStack::toString() const
{
    TabbedStream stream;
    stream.write("Matrix Stack");
    stream.write(QString(QChar(13)));
    const QString pattern = QStringLiteral("%4.3f  %4.3f    %4.3f  %4.3f");
    const int top = clampedDepth();
    // Stops at the current level, so stale levels above it are not printed. Each level shows its
    // own matrix on the left and the cumulative one on the right.
    for (int i = 0; i <= top; ++i) {
        const Level& l = levelAt(i);
        const Matrix& loc = *l.local;
        const Matrix& cum = *l.cumulative;
        stream.writeCR(PrintFormat::apply(pattern + QStringLiteral("     -- %s --"),
                                          {loc.a(), loc.b(), cum.a(), cum.b(), loc.owner().value_or(QStringLiteral("null"))}));
        stream.writeCR(PrintFormat::apply(pattern, {loc.c(), loc.d(), cum.c(), cum.d()}));
        stream.writeCR(PrintFormat::apply(pattern, {loc.e(), loc.f(), cum.e(), cum.f()}));
        stream.write(QString(QChar(13)));
    }
    return stream.toString();
}

} // namespace varnel
