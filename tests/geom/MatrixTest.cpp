/*
 * Checks affine matrices and the stack that composes them to map between form and display
 * coordinates. Each push joins a local matrix with the level below, so a point passes through the
 * newest matrix first and the oldest last; the inverse maps go the other way. The public depth is
 * the stack pointer: lowering it pops levels, and the next push overwrites what was left above.
 * Levels without an inverse are marked singular, and their inverse maps answer zeros instead of
 * infinities.
 */
#include "geom/Matrix.h"
#include "geom/MatrixStack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace varnel {
namespace {

// Compares without tolerance, so it suits matrices whose coefficients come out exactly. A negative
// zero still equals zero, which the rotation cases rely on.
void expectMatrix(const Matrix& m, double a, double b, double c, double d, double e, double f)
{
    EXPECT_EQ(m.a(), a);
    EXPECT_EQ(m.b(), b);
    EXPECT_EQ(m.c(), c);
    EXPECT_EQ(m.d(), d);
    EXPECT_EQ(m.e(), e);
    EXPECT_EQ(m.f(), f);
}

// Width and height are checked with their sign, so a rectangle with swapped edges must report
// negative sizes.
void expectRect(const RectDouble& r, double x, double y, double x2, double y2)
{
    EXPECT_NEAR(r.x(), x, 1e-12);
    EXPECT_NEAR(r.y(), y, 1e-12);
    EXPECT_NEAR(r.x2(), x2, 1e-12);
    EXPECT_NEAR(r.y2(), y2, 1e-12);
    EXPECT_NEAR(r.w(), x2 - x, 1e-12);
    EXPECT_NEAR(r.h(), y2 - y, 1e-12);
}

TEST(Matrix, ProductAppliesTheReceiverFirst)
{
    const Matrix shift(1, 0, 0, 1, 5, 0);
    const Matrix twice(2, 0, 0, 2, 0, 0);
    // Shifting first takes 0 to 5 and then to 10; doubling first leaves 0, which the shift takes
    // to 5. Swapping the operands is therefore no harmless change.
    EXPECT_EQ(shift.multi(twice)->mapX(0, 0), 10);
    EXPECT_EQ(twice.multi(shift)->mapX(0, 0), 5);
    EXPECT_EQ(shift.multi(twice)->owner(), QStringLiteral("No Owner"));

    // The shortened product agrees with the full one for a translation with a y scale.
    const Matrix tran(1, 0, 0, 3, 4, 5);
    const Matrix other(0.5, 0.25, -1, 2, 7, -3);
    // By hand the product is 0.5, 0.25, -3, 6, 4, 8. The shortcut may leave out terms that are
    // zero for such a receiver, so it would be wrong for a rotated one.
    const auto full = tran.multi(other);
    const auto quick = tran.multiTran(other);
    expectMatrix(*quick, full->a(), full->b(), full->c(), full->d(), full->e(), full->f());
}

TEST(Matrix, InverseByThePlainFormula)
{
    // The scales 2 and 4 become 0.5 and 0.25, and the shift (6, 8) becomes (-6 / 2, -8 / 4) = (-3,
    // -2).
    expectMatrix(*Matrix(2, 0, 0, 4, 6, 8).inverse(), 0.5, 0, 0, 0.25, -3, -2);
    EXPECT_TRUE(Matrix(2, 0, 0, 4, 6, 8).invertible());
    EXPECT_FALSE(Matrix(0, 0, 0, 1, 0, 0).invertible());
    EXPECT_FALSE(Matrix(1, 2, 2, 4, 0, 0).invertible());
    EXPECT_FALSE(Matrix(1e-200, 0, 0, 1e-200, 0, 0).invertible()); // the determinant underflows to 0
    // A NaN determinant is unequal to 0, so a comparison with 0 alone would let this matrix
    // through.
    EXPECT_FALSE(Matrix(NAN, 0, 0, 1, 0, 0).invertible());
}

TEST(Matrix, BoundingBoxOfTheFourMappedCorners)
{
    const double s = std::sqrt(0.5);
    const Matrix turn(s, s, -s, s, 0, 0); // 45 degrees
    // With s for the root of one half, the corners land on (0, 0), (10s, 10s), (-10s, 10s) and (0,
    // 20s); the box spans their extremes.
    const auto box = turn.rectMaximal(0, 0, 10, 10);
    expectRect(*box, -10 * s, 0, 10 * s, 20 * s);
}

TEST(Matrix, SharedIdentityAndClone)
{
    EXPECT_EQ(Matrix::identity(), Matrix::identity());
    expectMatrix(*Matrix::identity(), 1, 0, 0, 1, 0, 0);
    const Matrix m(QStringLiteral("Owner"), 1, 2, 3, 4, 5, 6);
    const auto copy = cloneAs(m);
    ASSERT_TRUE(copy);
    expectMatrix(*copy, 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(copy->owner(), QStringLiteral("Owner"));
    EXPECT_NE(copy->oid(), m.oid());
    // newClone by itself yields an instance without an owner, whereas cloneAs above carried over
    // owner and coefficients but not the object id.
    EXPECT_EQ(std::static_pointer_cast<Matrix>(m.newClone())->owner(), std::nullopt);
}

TEST(Matrix, DebugText)
{
    const QString cr(QChar(13));
    EXPECT_EQ(Matrix(QStringLiteral("T"), 1, 0.5, -2, 1, 10, 20).toString(),
              QStringLiteral("Matrix (T)") + cr + QStringLiteral("1.000000  0.500000") + cr
                  + QStringLiteral("-2.000000  1.000000") + cr + QStringLiteral("10.000000  20.000000") + cr);
    EXPECT_TRUE(std::static_pointer_cast<Matrix>(Matrix().newClone())->toString().startsWith(QStringLiteral("Matrix (null)")));
}

// --- the stack ---

TEST(MatrixStack, ANewStackIsTheIdentity)
{
    const MatrixStack stack;
    const auto p = stack.point(3, 4);
    EXPECT_EQ(p->x(), 3);
    EXPECT_EQ(p->y(), 4);
    EXPECT_EQ(stack.tranFormToDisp(5), 5);
    EXPECT_EQ(stack.depth, 0);
    EXPECT_FALSE(stack.isSingular());
}

TEST(MatrixStack, PushesComposeLocalFirstAndLoweringDepthPops)
{
    MatrixStack stack;
    stack.translate(QStringLiteral("T"), 10, 20);
    stack.scalePre(2);
    EXPECT_EQ(stack.depth, 2);
    EXPECT_EQ(stack.local().owner(), QStringLiteral("Book Adapter"));
    // The scale was pushed last and acts first: 1 becomes 2, then the translation makes it 12 and
    // 22.
    const auto p = stack.point(1, 1);
    EXPECT_EQ(p->x(), 12);
    EXPECT_EQ(p->y(), 22);
    expectRect(*stack.recti(RectDouble(12, 22, 14, 24)), 1, 1, 2, 2);
    // Lengths ignore the translation and lose their sign: -4 at scale 2 gives 8.
    EXPECT_EQ(stack.tranFormToDisp(-4), 8);
    EXPECT_EQ(stack.tranDispToForm(8), 4);

    // Pops both pushes at once; callers have to take off exactly as many levels as they pushed.
    stack.depth -= 2;
    expectMatrix(stack.cumulative(), 1, 0, 0, 1, 0, 0);
    // The next push overwrites the stale level above.
    stack.scalePre(3, 4);
    EXPECT_EQ(stack.local().owner(), QStringLiteral("Path"));
    EXPECT_EQ(stack.point(1, 1)->x(), 3);
    EXPECT_EQ(stack.point(1, 1)->y(), 4);
}

TEST(MatrixStack, PushedMatrixIsSharedWithTheCaller)
{
    MatrixStack stack;
    const auto m = Matrix::make(QStringLiteral("Mine"), 1, 0, 0, 1, 3, 0);
    stack.push(m);
    EXPECT_EQ(&stack.local(), m.get());
}

struct RotationCase {
    double degrees;
    double sin, cos;
};

class ExactRotations : public ::testing::TestWithParam<RotationCase> {};

// Computed through radians, the cosine of 90 degrees is a tiny number other than 0. The exact
// comparisons here require fixed values, so that upright content stays upright after a quarter
// turn.
TEST_P(ExactRotations, QuarterTurnsPushExactCoefficients)
{
    const auto& c = GetParam();
    MatrixStack stack;
    stack.rotatePre(QStringLiteral("R"), c.degrees);
    EXPECT_EQ(stack.sin(), c.sin);
    EXPECT_EQ(stack.cos(), c.cos);
    expectMatrix(stack.local(), c.cos, c.sin, -c.sin, c.cos, 0, 0);
    EXPECT_EQ(stack.local().owner(), QStringLiteral("R"));
}

INSTANTIATE_TEST_SUITE_P(Quarters, ExactRotations, ::testing::Values(
    RotationCase{0, 0, 1}, RotationCase{90, 1, 0}, RotationCase{180, 0, -1}, RotationCase{270, -1, 0}));

TEST(MatrixStack, OtherAnglesAreComputed)
{
    MatrixStack stack;
    stack.rotatePre(QStringLiteral("R"), 90);
    const auto p = stack.point(1, 0);
    EXPECT_EQ(p->x(), 0);
    EXPECT_EQ(p->y(), 1); // clockwise with y pointing down

    MatrixStack other;
    // The same direction as 270 degrees, but not one of the fixed angles, so its cosine keeps a
    // rounding residue. Only 270 gives the exact matrix.
    other.rotatePre(QStringLiteral("R"), -90);
    EXPECT_NE(other.cos(), 0);
    EXPECT_LT(std::fabs(other.cos()), 1e-15);
    EXPECT_EQ(other.sin(), -1);
}

TEST(MatrixStack, RectanglesMappedUnderRotation)
{
    MatrixStack half;
    half.rotatePre(QStringLiteral("R"), 180);
    const RectDouble r(0, 0, 10, 10);
    // The half turn sends the corner (10, 10) to (-10, -10). rect and rectNotProper keep that
    // corner order and so report negative sizes, while rectProper sorts the edges.
    const auto mapped = half.rect(r);
    EXPECT_EQ(mapped->w(), -10);
    EXPECT_EQ(mapped->h(), -10);
    expectRect(*half.rectProper(r), -10, -10, 0, 0);
    expectRect(*half.rectNotProper(r), 0, 0, -10, -10);

    MatrixStack eighth;
    eighth.rotatePre(QStringLiteral("R"), 45);
    const double s = std::sqrt(0.5);
    // Mapping just two opposite corners would give a box without width here, since (0, 0) and (10,
    // 10) both land on x 0; all four corners are needed.
    const auto box = eighth.rectMaximal(r);
    EXPECT_NEAR(box->x(), -10 * s, 1e-12);
    EXPECT_NEAR(box->x2(), 10 * s, 1e-12);
    EXPECT_NEAR(box->y(), 0, 1e-12);
    EXPECT_NEAR(box->y2(), 20 * s, 1e-12);
}

// The expected form width is the snapped display width mapped back to form units.
struct ThicknessCase {
    double scale, thickness, minimum;
    double disp, form;
};

std::ostream& operator<<(std::ostream& os, const ThicknessCase& c)
{
    return os << "scale " << c.scale << " thickness " << c.thickness << " minimum " << c.minimum;
}

class ThicknessSnapping : public ::testing::TestWithParam<ThicknessCase> {};

TEST_P(ThicknessSnapping, SnapsLineWidthsToWholeDisplayUnits)
{
    const auto& c = GetParam();
    MatrixStack stack;
    stack.scalePre(c.scale);
    EXPECT_DOUBLE_EQ(stack.normThicknessFormToDisp(c.thickness, c.minimum), c.disp);
    EXPECT_DOUBLE_EQ(stack.normThicknessFormToForm(c.thickness, c.minimum), c.form);
}

// In the first case 0.3 at scale 2 is 0.6 display units, raised to 1, which is 0.5 in the form. In
// the second 1.2 * 1.5 = 1.8 snaps to 2, and the form width grows by the same ratio. The negative
// thickness snaps by its magnitude but keeps its sign in the form width.
INSTANTIATE_TEST_SUITE_P(Cases, ThicknessSnapping, ::testing::Values(
    ThicknessCase{2, 0.3, 0.1, 1, 0.5},
    ThicknessCase{1.5, 1.2, 0.1, 2, 2 * 1.2 / 1.8},
    ThicknessCase{2, 0.04, 0.1, 0, 0},       // below the minimum: not drawn
    ThicknessCase{2, 1.25, 0.1, 3, 1.5},     // 2.5 display units: the tie goes up
    ThicknessCase{1, -3, 0.1, 3, 3 * -3 / 3.0},
    // No thickness and no minimum: one display unit, whose form width is 1 / scale.
    ThicknessCase{2, 0, 0, 1, 0.5},
    // A zero scale: one display unit has no form width.
    ThicknessCase{0, 1, 0, 1, 0}));

// --- nesting deeper than any fixed bound ---

TEST(MatrixStack, NestsAsDeepAsTheDocument)
{
    MatrixStack stack;
    for (int i = 0; i < 250; ++i)
        stack.translate(QStringLiteral("T"), 1, 2);
    EXPECT_EQ(stack.depth, 250);
    EXPECT_EQ(stack.point(0, 0)->x(), 250);
    EXPECT_EQ(stack.point(0, 0)->y(), 500);
    expectRect(*stack.recti(RectDouble(250, 500, 251, 501)), 0, 0, 1, 1);

    // Drops 130 levels. The scale then becomes level 121, so x 1 maps to 2 + 120 = 122, and the
    // debug text counts 120 translations because the stale levels above are left out.
    stack.depth = 120;
    EXPECT_EQ(stack.point(0, 0)->x(), 120);
    stack.scalePre(2);
    EXPECT_EQ(stack.depth, 121);
    EXPECT_EQ(stack.point(1, 0)->x(), 122);
    EXPECT_EQ(stack.toString().count(QStringLiteral("-- T --")), 120);
}

TEST(MatrixStack, ReadsToleratedOutsideTheWrittenLevels)
{
    MatrixStack stack;
    stack.translate(QStringLiteral("T"), 5, 0);
    stack.depth = 40; // raised by hand past the last push
    // Reads above the last written level fall back to that level, and reads below the root use the
    // root.
    EXPECT_EQ(stack.point(0, 0)->x(), 5);
    stack.depth = -3; // lowered by hand below the root
    EXPECT_EQ(stack.point(0, 0)->x(), 0);
    stack.translate(QStringLiteral("T"), 7, 0);
    // The push counts from the root, not from -3, so the level lands at 1.
    EXPECT_EQ(stack.depth, 1);
    EXPECT_EQ(stack.point(0, 0)->x(), 7);
}

// --- a level without inverse ---

TEST(MatrixStack, ZeroScaleMarksTheLevelSingularAndNothingNonFiniteComesOut)
{
    MatrixStack stack;
    stack.translate(QStringLiteral("T"), 10, 10);
    stack.scalePre(0);
    EXPECT_EQ(stack.depth, 2);
    ASSERT_TRUE(stack.isSingular());
    const auto back = stack.recti(RectDouble(1, 2, 3, 4));
    expectRect(*back, 0, 0, 0, 0);
    EXPECT_EQ(stack.tranDispToForm(5), 0);
    const Matrix& inv = stack.inverse();
    EXPECT_TRUE(inv.isFinite());

    // Everything pushed above stays singular.
    stack.rotatePre(QStringLiteral("R"), 33);
    // A huge scale cannot bring the level back: 0 times 1e300 is still 0.
    stack.scalePre(1e300);
    EXPECT_TRUE(stack.isSingular());
    EXPECT_TRUE(std::isfinite(stack.recti(RectDouble(1, 2, 3, 4))->x()));

    // The forward maps still work: everything lands on the translation.
    EXPECT_EQ(stack.point(7, 9)->x(), 10);

    // Being singular belongs to the level, not to the stack: with the translation alone on it the
    // inverse works again, taking 11 back to 1.
    stack.depth = 1;
    EXPECT_FALSE(stack.isSingular());
    expectRect(*stack.recti(RectDouble(11, 12, 13, 14)), 1, 2, 3, 4);
}

TEST(MatrixStack, DebugTextListsEveryLevelUpToDepth)
{
    MatrixStack stack;
    stack.translate(QStringLiteral("T"), 10, 20);
    const QString cr(QChar(13));
    // Depth 1 prints two levels, as the root is listed too. Rows end in a carriage return, not a
    // line feed, and numbers have three decimals where a single matrix prints six.
    EXPECT_EQ(stack.toString(),
              QStringLiteral("Matrix Stack") + cr
                  + QStringLiteral("1.000  0.000    1.000  0.000     -- No Owner --") + cr
                  + QStringLiteral("0.000  1.000    0.000  1.000") + cr
                  + QStringLiteral("0.000  0.000    0.000  0.000") + cr + cr
                  + QStringLiteral("1.000  0.000    1.000  0.000     -- T --") + cr
                  + QStringLiteral("0.000  1.000    0.000  1.000") + cr
                  + QStringLiteral("10.000  20.000    10.000  20.000") + cr + cr);
    EXPECT_EQ(stack.shortName(), QStringLiteral("MatrixStack"));
}

} // namespace
} // namespace varnel
