/*
 * Checks Matrix and MatrixStack against QTransform on random, well-conditioned matrices. Each test
 * draws matrices from the shared fixture, copies their coefficients into the toolkit's type, runs
 * the same product, inverse or point map on both sides and compares within a relative tolerance.
 * Exact equality is not asked for, as the two sides may round in a different order.
 */
#include "geom/Matrix.h"
#include "geom/MatrixStack.h"

#include <QPointF>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

// The toolkit's own affine transform takes the same six coefficients in the same order, so it
// serves as an independent oracle for products, inverses and point maps.
namespace varnel {
namespace {

constexpr double relTol = 1e-12;

double scaleOf(double a, double b)
{
    return std::max({1.0, std::fabs(a), std::fabs(b)});
}

// The allowed error is relTol times the largest of magnitude, both values and 1, so it never drops
// below 1e-12. A caller passes a larger magnitude where big terms may have cancelled to a small
// result.
void expectClose(double got, double want, double magnitude)
{
    EXPECT_NEAR(got, want, relTol * std::max(magnitude, scaleOf(got, want)));
}

QTransform toQt(const Matrix& m)
{
    return QTransform(m.a(), m.b(), m.c(), m.d(), m.e(), m.f());
}

void expectSame(const Matrix& m, const QTransform& q)
{
    // One magnitude serves all six coefficients, since a small entry can be the difference of
    // large ones: where the largest is a shift of 500, each may be off by 5e-10.
    const double mag = std::max({std::fabs(q.m11()), std::fabs(q.m12()), std::fabs(q.m21()), std::fabs(q.m22()),
                                 std::fabs(q.dx()), std::fabs(q.dy()), 1.0});
    expectClose(m.a(), q.m11(), mag);
    expectClose(m.b(), q.m12(), mag);
    expectClose(m.c(), q.m21(), mag);
    expectClose(m.d(), q.m22(), mag);
    expectClose(m.e(), q.dx(), mag);
    expectClose(m.f(), q.dy(), mag);
}

class RandomMatrices : public ::testing::Test {
protected:
    // A rotation by a random angle and random scales between 0.25 and 4: condition number at most 16.
    std::shared_ptr<const Matrix> next()
    {
        std::uniform_real_distribution<double> angle(0, 2 * 3.141592653589793);
        std::uniform_real_distribution<double> logScale(std::log(0.25), std::log(4.0));
        std::uniform_real_distribution<double> shift(-500, 500);
        const double t = angle(rng_);
        const double sx = std::exp(logScale(rng_));
        const double sy = std::exp(logScale(rng_));
        const double skew = angle(rng_);
        // Scale along axes turned by skew, then turn by t: a general well-conditioned linear part.
        const double c1 = std::cos(skew), s1 = std::sin(skew), c2 = std::cos(t), s2 = std::sin(t);
        // This part is symmetric, so bc stands for both off-diagonal entries. Its determinant is
        // sx * sy, at least 1/16, and the turn by t leaves that unchanged, so no drawn matrix is
        // singular.
        const double a = sx * c1 * c1 + sy * s1 * s1;
        const double bc = (sx - sy) * c1 * s1;
        const double d = sx * s1 * s1 + sy * c1 * c1;
        return std::make_shared<const Matrix>(a * c2 - bc * s2, a * s2 + bc * c2, bc * c2 - d * s2, bc * s2 + d * c2,
                                              shift(rng_), shift(rng_));
    }

    // The fixed seed and a new fixture per test make each test start from the same sequence, so a
    // failure can be repeated.
    std::mt19937_64 rng_{20240611};
};

TEST_F(RandomMatrices, ProductsAgreeWithTheToolkit)
{
    for (int i = 0; i < 200; ++i) {
        const auto m1 = next();
        const auto m2 = next();
        // In a QTransform product the left operand acts first, so agreement also settles the order
        // of multi: m1, then m2.
        expectSame(*m1->multi(*m2), toQt(*m1) * toQt(*m2));
    }
}

TEST_F(RandomMatrices, InversesAgreeWithTheToolkit)
{
    for (int i = 0; i < 200; ++i) {
        const auto m = next();
        bool invertible = false;
        const QTransform q = toQt(*m).inverted(&invertible);
        ASSERT_TRUE(invertible);
        ASSERT_TRUE(m->invertible());
        expectSame(*m->inverse(), q);
    }
}

TEST_F(RandomMatrices, StackMapsAgreeWithTheComposedToolkitTransform)
{
    std::uniform_real_distribution<double> coordinate(-1000, 1000);
    for (int round = 0; round < 40; ++round) {
        MatrixStack stack;
        QTransform composed;
        for (int level = 0; level < 5; ++level) {
            const auto m = next();
            stack.push(m);
            composed = toQt(*m) * composed; // the new level's coordinates are mapped by m first
        }
        bool invertible = false;
        const QTransform back = composed.inverted(&invertible);
        ASSERT_TRUE(invertible);
        for (int k = 0; k < 5; ++k) {
            const double x = coordinate(rng_);
            const double y = coordinate(rng_);
            const QPointF want = composed.map(QPointF(x, y));
            const auto got = stack.point(x, y);
            const double mag = std::max({std::fabs(want.x()), std::fabs(want.y()), std::fabs(x), std::fabs(y)});
            expectClose(got->x(), want.x(), mag);
            expectClose(got->y(), want.y(), mag);

            const QPointF wantBack = back.map(QPointF(x, y));
            // A rectangle without width or height stands for a point, so its mapped corner can be
            // compared with the inverse point map.
            const auto gotBack = stack.recti(RectDouble(x, y, x, y));
            const double magBack = std::max({std::fabs(wantBack.x()), std::fabs(wantBack.y()), mag});
            expectClose(gotBack->x(), wantBack.x(), magBack);
            expectClose(gotBack->y(), wantBack.y(), magBack);
        }
    }
}

} // namespace
} // namespace varnel
