/*
 * Composes, inverts and applies affine matrices, the arithmetic beneath MatrixStack. Products and
 * inverses come back as new objects and leave their operands untouched, so one matrix can be
 * shared by several holders. The receiver of a product acts on a point first and the argument
 * second, so swapping them changes the result. Inversion itself checks nothing; invertible() is
 * the test to make beforehand.
 */
#include "geom/Matrix.h"

#include "base/Numeric.h"
#include "geom/PrintFormat.h"
#include "geom/RectDouble.h"

#include <cmath>

namespace varnel {

Matrix::Matrix()
    : Matrix(noOwner(), 1, 0, 0, 1, 0, 0)
{
}

Matrix::Matrix(double a, double b, double c, double d, double e, double f)
    : Matrix(noOwner(), a, b, c, d, e, f)
{
}

Matrix::Matrix(const QString& owner, double a, double b, double c, double d, double e, double f)
    : owner_(owner)
    , a_(a)
    , b_(b)
    , c_(c)
    , d_(d)
    , e_(e)
    , f_(f)
{
}

const std::shared_ptr<const Matrix>& Matrix::identity()
{
    static const std::shared_ptr<const Matrix> m = std::make_shared<const Matrix>();
    return m;
}

std::shared_ptr<const Matrix> Matrix::multi(const Matrix& m2) const
{
    // Scale 2 followed by a move of 10 gives e = 10 and takes x = 3 to 16; the move followed by
    // the scale gives e = 20 and takes it to 26.
    return std::make_shared<const Matrix>(a_ * m2.a_ + b_ * m2.c_, a_ * m2.b_ + b_ * m2.d_, c_ * m2.a_ + d_ * m2.c_,
                                          c_ * m2.b_ + d_ * m2.d_, (e_ * m2.a_ + f_ * m2.c_) + m2.e_,
                                          (e_ * m2.b_ + f_ * m2.d_) + m2.f_);
}

std::shared_ptr<const Matrix> Matrix::multiTran(const Matrix& m2) const
{
    // The first row is copied from m2 and c_ is left out, so any other a, b or c in the receiver
    // would be lost without notice.
    return std::make_shared<const Matrix>(m2.a_, m2.b_, d_ * m2.c_, d_ * m2.d_, (e_ * m2.a_ + f_ * m2.c_) + m2.e_,
                                          (e_ * m2.b_ + f_ * m2.d_) + m2.f_);
}

std::shared_ptr<const Matrix> Matrix::inverse() const
{
    const double det = a_ * d_ - b_ * c_;
    // With a = 2, d = 4, e = 6, f = 8 and b = c = 0, det is 8 and the inverse has a = 0.5, d =
    // 0.25, e = -3, f = -2.
    return std::make_shared<const Matrix>(d_ / det, -b_ / det, -c_ / det, a_ / det, (c_ * f_ - d_ * e_) / det,
                                          (b_ * e_ - a_ * f_) / det);
}

bool Matrix::isFinite() const
{
    return std::isfinite(a_) && std::isfinite(b_) && std::isfinite(c_) && std::isfinite(d_) && std::isfinite(e_)
        && std::isfinite(f_);
}

bool Matrix::invertible() const
{
    const double det = a_ * d_ - b_ * c_;
    // A nonzero determinant is not enough: scales of 1e-320 and 1 make d / det overflow to
    // infinity.
    return det != 0.0 && std::isfinite(det) && inverse()->isFinite();
}

std::shared_ptr<RectDouble> Matrix::rectMaximal(double x, double y, double x2, double y2) const
{
    // All four corners count: at 45 degrees the unit square's corners (0, 0) and (1, 1) both land
    // on x = 0, and the other two give the width.
    const double xs[4] = {mapX(x, y), mapX(x, y2), mapX(x2, y), mapX(x2, y2)};
    const double ys[4] = {mapY(x, y), mapY(x, y2), mapY(x2, y), mapY(x2, y2)};
    double minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
    for (int i = 1; i < 4; ++i) {
        minX = nanMin(minX, xs[i]);
        maxX = nanMax(maxX, xs[i]);
        minY = nanMin(minY, ys[i]);
        maxY = nanMax(maxY, ys[i]);
    }
    return RectDouble::make(minX, minY, maxX, maxY);
}

QString Matrix::toString() const
{
    TabbedStream stream;
    stream.writeCR(QStringLiteral("Matrix (") + owner_.value_or(QStringLiteral("null")) + QLatin1Char(')'));
    const QString pattern = QStringLiteral("%2f  %2f");
    stream.writeCR(PrintFormat::apply(pattern, {a_, b_}));
    stream.writeCR(PrintFormat::apply(pattern, {c_, d_}));
    stream.writeCR(PrintFormat::apply(pattern, {e_, f_}));
    return stream.toString();
}

std::shared_ptr<CoreComponent> Matrix::newClone() const
{
    return std::make_shared<Matrix>(Blank{});
}

void Matrix::setCloneValues(const CoreComponent& source)
{
    CoreComponent::setCloneValues(source);
    // Unchecked cast: source must be a Matrix.
    const auto& m = static_cast<const Matrix&>(source);
    owner_ = m.owner_;
    a_ = m.a_;
    b_ = m.b_;
    c_ = m.c_;
    d_ = m.d_;
    e_ = m.e_;
    f_ = m.f_;
}

} // namespace varnel
