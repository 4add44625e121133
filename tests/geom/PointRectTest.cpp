/*
 * Checks rectangle setters, containment, intersection, printing, display snapping and
 * aspect-keeping moves, then the points that rectangles and paths build on. Most rectangle
 * behaviour is table-driven: a row gives a start, an action and the expected corners, and
 * expectCorners compares all six readings so that a change on the wrong axis also shows. The
 * tables lean on edge cases such as NaN, negative zero, infinities, inverted boxes and zero sizes.
 * The point tests look at object identity too, because setters and clones must not write into
 * values that someone else holds.
 */
#include "base/Numeric.h"
#include "geom/DisplayRound.h"
#include "geom/MatrixStack.h"
#include "geom/Point.h"
#include "geom/PrintFormat.h"
#include "geom/RectDouble.h"
#include "geom/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace varnel {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Everything a rectangle reports. Width and height are listed and not computed from the corners,
// so a row can state them on their own, such as an infinite height between two finite edges.
struct Corners {
    double x, y, x2, y2, w, h;
};

// Only the four corners, used as input to a rectangle. They may be inverted or NaN.
struct Box {
    double x, y, x2, y2;
};

// Lets a failed expectation print the box readably. The test library finds it through the
// argument's namespace, so it belongs beside the type.
std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "(" << b.x << ", " << b.y << ", " << b.x2 << ", " << b.y2 << ")";
}

std::ostream& operator<<(std::ostream& os, const Corners& c)
{
    return os << "(" << c.x << ", " << c.y << ", " << c.x2 << ", " << c.y2 << " W " << c.w << " H " << c.h << ")";
}

// Reads all values through the abstract interface, for use in failure messages.
Corners cornersOf(const AbsRect& r)
{
    return {r.x(), r.y(), r.x2(), r.y2(), r.w(), r.h()};
}

// Each comparison prints the whole rectangle on failure, since one wrong field is often explained
// by its neighbours. The comparison allows for a few units in the last place, and two equal
// infinities match.
void expectCorners(const AbsRect& r, const Corners& e)
{
    EXPECT_DOUBLE_EQ(r.x(), e.x) << cornersOf(r);
    EXPECT_DOUBLE_EQ(r.y(), e.y) << cornersOf(r);
    EXPECT_DOUBLE_EQ(r.x2(), e.x2) << cornersOf(r);
    EXPECT_DOUBLE_EQ(r.y2(), e.y2) << cornersOf(r);
    EXPECT_DOUBLE_EQ(r.w(), e.w) << cornersOf(r);
    EXPECT_DOUBLE_EQ(r.h(), e.h) << cornersOf(r);
}

// --- setter table ---

enum class Setter { X, Y, X2, Y2, W, H, W2, H2 };

struct SetterCase {
    Setter setter;
    double value;
    Corners expected;
};

// Names the parameter in test output; the setter appears as its position in the enum, so X is 0
// and H2 is 7.
std::ostream& operator<<(std::ostream& os, const SetterCase& c)
{
    return os << "setter " << static_cast<int>(c.setter) << " value " << c.value;
}

class RectSetters : public ::testing::TestWithParam<SetterCase> {};

// Each setter writes its field and adjusts one other on the same axis. From (1, 2, 11, 22), x = 4
// keeps x2 at 11 and shrinks w to 7, w = 6 moves x2 to 1 + 6 = 7, and w2 = 6 moves x to 11 - 6 =
// 5. The other axis must come out untouched.
TEST_P(RectSetters, WriteOneFieldAndRepairThroughExactlyOneOther)
{
    const auto& c = GetParam();
    RectDouble r(1, 2, 11, 22); // w 10, h 20
    switch (c.setter) {
    case Setter::X: r.x(c.value); break;
    case Setter::Y: r.y(c.value); break;
    case Setter::X2: r.x2(c.value); break;
    case Setter::Y2: r.y2(c.value); break;
    case Setter::W: r.w(c.value); break;
    case Setter::H: r.h(c.value); break;
    case Setter::W2: r.w2(c.value); break;
    case Setter::H2: r.h2(c.value); break;
    }
    expectCorners(r, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RectSetters, ::testing::Values(
    SetterCase{Setter::X, 4, {4, 2, 11, 22, 7, 20}},
    SetterCase{Setter::Y, 5, {1, 5, 11, 22, 10, 17}},
    SetterCase{Setter::X2, 3, {1, 2, 3, 22, 2, 20}},
    SetterCase{Setter::Y2, 0, {1, 2, 11, 0, 10, -2}},   // not normalised
    SetterCase{Setter::W, 6, {1, 2, 7, 22, 6, 20}},     // keeps the first corner
    SetterCase{Setter::H, 8, {1, 2, 11, 10, 10, 8}},
    SetterCase{Setter::W2, 6, {5, 2, 11, 22, 6, 20}},   // keeps the second corner
    SetterCase{Setter::H2, 8, {1, 14, 11, 22, 10, 8}}));

// --- containment and intersection ---

struct ContainsCase {
    Box rect;
    double px, py;
    bool inside;
};

class RectContains : public ::testing::TestWithParam<ContainsCase> {};

// The edges count as inside with a tiny tolerance, but a rectangle without positive width holds
// nothing, not even a point on its own corner. A NaN in the point or in the rectangle also gives
// false.
TEST_P(RectContains, EdgesBelongWithSlackAndEmptyHoldsNothing)
{
    const auto& c = GetParam();
    const RectDouble r(c.rect.x, c.rect.y, c.rect.x2, c.rect.y2);
    EXPECT_EQ(r.contains(c.px, c.py), c.inside) << c.rect << " point " << c.px << ", " << c.py;
}

// The first two rows bracket the slack: 5e-12 past the edge is still inside, 2e-11 is not.
INSTANTIATE_TEST_SUITE_P(Cases, RectContains, ::testing::Values(
    ContainsCase{{0, 0, 10, 10}, 10.000000000005, 0, true},
    ContainsCase{{0, 0, 10, 10}, 10.00000000002, 0, false},
    ContainsCase{{0, 0, 10, 10}, -0.000000000005, 10, true},
    ContainsCase{{0, 0, 10, 10}, 5, 5, true},
    ContainsCase{{5, 0, 5, 10}, 5, 0, false},   // no width: not even its corner
    ContainsCase{{10, 0, 0, 10}, 5, 5, false},  // inverted
    ContainsCase{{0, 0, 10, 10}, nan, 5, false},
    ContainsCase{{0, 0, nan, 10}, 5, 5, false}));

TEST(RectIntersection, DisjointGivesZeroWidthAtTheLargerNearEdge)
{
    const RectDouble a(0, 0, 10, 10);
    // The near edge is the larger of 0 and 20, the far edge the smaller of 10 and 30. As 10 lies
    // before 20, the far edge is raised to 20 and the width becomes zero, not negative. Swapping
    // the operands below must give the same result.
    expectCorners(*a.intersection(RectDouble(20, 0, 30, 10)), {20, 0, 20, 10, 0, 10});
    expectCorners(*a.intersection(RectDouble(5, -5, 15, 5)), {5, 0, 10, 5, 5, 5});
    expectCorners(*RectDouble(20, 0, 30, 10).intersection(a), {20, 0, 20, 10, 0, 10});
}

TEST(RectIntersection, NaNPropagatesAndNegativeZeroOrdersFirst)
{
    // The NaN near edge also reaches x2, although both far edges are ordinary numbers, because the
    // far edge is held against the near one. The y axis is computed apart and stays at 5.
    const auto withNan = RectDouble(0, 0, 10, 10).intersection(RectDouble(nan, 0, 5, 5));
    EXPECT_TRUE(std::isnan(withNan->x()));
    EXPECT_TRUE(std::isnan(withNan->x2()));
    EXPECT_EQ(withNan->y2(), 5);

    // Negative zero ranks below positive zero: the larger near edge is +0 and the smaller far edge
    // is -0. The two compare equal, so only the sign bit can tell them apart.
    const auto zeros = RectDouble(-0.0, -0.0, 1, 1).intersection(RectDouble(0.0, 0.0, 1, 1));
    EXPECT_FALSE(std::signbit(zeros->x()));
    const auto ends = RectDouble(-1, -1, -0.0, -0.0).intersection(RectDouble(-1, -1, 0.0, 0.0));
    EXPECT_TRUE(std::signbit(ends->x2()));
}

// --- printing ---

TEST(PointPrinting, EachCoordinateChoosesItsOwnPattern)
{
    // The limit of 1e10 still belongs to the fixed pattern. The test is on the signed value, not
    // the magnitude, so -1e15 is printed in full, and NaN, which is not greater than anything,
    // falls to the same side.
    EXPECT_EQ(PrintFormat::coordinatePattern(1e10), QStringLiteral("%3.20f"));
    EXPECT_EQ(PrintFormat::coordinatePattern(-1e15), QStringLiteral("%3.20f"));
    EXPECT_EQ(PrintFormat::coordinatePattern(nan), QStringLiteral("%3.20f"));
    EXPECT_EQ(PrintFormat::coordinatePattern(1.0000000001e10), QStringLiteral("%3.2e"));

    const PointDouble p(0.1, 2.5e10);
    EXPECT_EQ(p.stringFormat(), QStringLiteral("%3.20f %3.2e"));
    EXPECT_EQ(p.pointString(), QStringLiteral("0.10000000000000000000 2.50e+10"));
    EXPECT_EQ(CorePoint(0.1, 2.5e10).pointString(), p.pointString());
    EXPECT_EQ(p.shortName(), QStringLiteral("Point"));
}

TEST(RectPrinting, JoinsTheSixFieldsWithTheirLabels)
{
    // The fields choose their patterns separately: w is 2e11 - 0.5, which rounds to 2.00e+11,
    // while h is -3 - 1 = -4 and is printed in full with its sign.
    const RectDouble r(0.5, 1, 2e11, -3);
    EXPECT_EQ(r.rectString(), QStringLiteral("0.50000000000000000000, 1.00000000000000000000, 2.00e+11, "
                                             "-3.00000000000000000000 W 2.00e+11 H -4.00000000000000000000"));
    EXPECT_EQ(r.toString(), r.rectString());
}

// --- display-unit snapping ---

struct RoundCase {
    double value;
    double snapped;
};

class DisplaySnapping : public ::testing::TestWithParam<RoundCase> {};

// Compares exactly, with no tolerance. Negative zero equals zero and would slip through the first
// check, so the second one rejects it by its sign bit.
TEST_P(DisplaySnapping, RoundsTiesUpExactlyAndSaturates)
{
    const auto& c = GetParam();
    const double got = snapDisplayUnit(c.value);
    EXPECT_EQ(got, c.snapped) << "value " << c.value;
    EXPECT_FALSE(std::signbit(got) && got == 0.0) << "value " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Ties, DisplaySnapping, ::testing::Values(
    RoundCase{2.5, 3}, RoundCase{-2.5, -2}, RoundCase{-0.5, 0}, RoundCase{0.5, 1}, RoundCase{-1.5, -1},
    RoundCase{0.49999999999999994, 0}, RoundCase{-0.49999999999999994, 0}, RoundCase{1.4999999999999998, 1},
    RoundCase{-0.4, 0}, RoundCase{4503599627370497.0, 4503599627370497.0}, RoundCase{nan, 0},
    RoundCase{1e300, 9223372036854775808.0}, RoundCase{-inf, -9223372036854775808.0},
    RoundCase{3e9, 3e9} /* beyond 32 bits */));

TEST(RectSnapping, InsetsOrGrowsByHalfTheThicknessAndSnapsToDisplayUnits)
{
    // With no scaling a display unit equals one unit of the rectangle. Half the thickness is 0.5,
    // so inwards 0.2 becomes 0.7 and snaps to 1, and 10.7 becomes 10.2 and snaps to 10. Outwards
    // they become -0.3 and 11.2, giving 0 and 11.
    const MatrixStack identity;
    const RectDouble r(0.2, 0.2, 10.7, 10.7);
    expectCorners(*r.rectInnerNormForm(Transform::formTran(), identity, 1), {1, 1, 10, 10, 9, 9});
    expectCorners(*r.rectOuterNormForm(Transform::formTran(), identity, 1), {0, 0, 11, 11, 11, 11});

    // At scale 2 a display unit is half a point: (0.2, 10.7) grown by 0.5 maps to (-0.6, 22.4).
    MatrixStack scaled;
    scaled.scalePre(2);
    // Snapping gives -1 and 22 in display units, and mapping back through the scale halves them to
    // -0.5 and 11.
    expectCorners(*r.rectOuterNormForm(Transform::formTran(), scaled, 1), {-0.5, -0.5, 11, 11, 11.5, 11.5});
}

TEST(RectSnapping, ALevelWithoutInverseGivesTheEmptyRectangle)
{
    MatrixStack stack;
    // A zero scale cannot be undone, so there is no way back from display units; the result is an
    // all-zero rectangle, not infinities or NaN.
    stack.scalePre(0);
    const auto inner = RectDouble(1, 2, 3, 4).rectInnerNormForm(Transform::formTran(), stack, 1);
    expectCorners(*inner, {0, 0, 0, 0, 0, 0});
}

// --- aspect-keeping moves ---

enum class Move { X1, X2, Y1, Y2, X1Y1, X1Y2, X2Y1, X2Y2 };

// One row of the move tables. The name serves only as the label in test output.
struct MoveCase {
    const char* name;
    Move move;
    Box start;
    double a, b; // the new coordinate(s); b is unused by the edge moves
    // Whether the proportions are to be kept; when false, the other axis does not follow.
    bool keep;
    Corners expected;
};

std::ostream& operator<<(std::ostream& os, const MoveCase& c)
{
    return os << c.name;
}

// Changes the rectangle in place. The edge moves read only a, the corner moves take a for x and b
// for y.
void apply(RectDouble& r, const MoveCase& c)
{
    switch (c.move) {
    case Move::X1: r.x1PreserveAspect(c.a, c.keep); break;
    case Move::X2: r.x2PreserveAspect(c.a, c.keep); break;
    case Move::Y1: r.y1PreserveAspect(c.a, c.keep); break;
    case Move::Y2: r.y2PreserveAspect(c.a, c.keep); break;
    case Move::X1Y1: r.x1y1PreserveAspect(c.a, c.b, c.keep); break;
    case Move::X1Y2: r.x1y2PreserveAspect(c.a, c.b, c.keep); break;
    case Move::X2Y1: r.x2y1PreserveAspect(c.a, c.b, c.keep); break;
    case Move::X2Y2: r.x2y2PreserveAspect(c.a, c.b, c.keep); break;
    }
}

class AspectMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(AspectMoves, MoveEdgesAndCorners)
{
    const auto& c = GetParam();
    RectDouble r(c.start.x, c.start.y, c.start.x2, c.start.y2);
    apply(r, c);
    expectCorners(r, c.expected);
    // Only the corners have to be finite. The width or height may overflow, as in the row with
    // edges at -1e308 and 1e308, whose height is infinite.
    EXPECT_TRUE(std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.x2()) && std::isfinite(r.y2()));
}

// An edge pushed past its opposite takes that one along at the old size: x1 = 15 puts x2 at 15 +
// 10 = 25, while landing exactly on it leaves zero width. Keeping proportions resizes the other
// axis around its middle: x1 = 2 cuts the width from 10 to 8, so the height falls from 20 to 16,
// two off each end. Without a usable ratio, whether from a zero size or an infinite one, the other
// axis stays as it is.
INSTANTIATE_TEST_SUITE_P(Edges, AspectMoves, ::testing::Values(
    MoveCase{"x1_plain", Move::X1, {0, 0, 10, 20}, 2, 0, false, {2, 0, 10, 20, 8, 20}},
    MoveCase{"x1_push", Move::X1, {0, 0, 10, 20}, 15, 0, false, {15, 0, 25, 20, 10, 20}},
    MoveCase{"x1_equal_does_not_push", Move::X1, {0, 0, 10, 20}, 10, 0, false, {10, 0, 10, 20, 0, 20}},
    MoveCase{"x1_keep", Move::X1, {0, 0, 10, 20}, 2, 0, true, {2, 2, 10, 18, 8, 16}},
    // After the push oldW is 25: g = ((20 / 25) * 15) / 2 = 6.
    MoveCase{"x1_push_keep", Move::X1, {0, 0, 10, 20}, 15, 0, true, {15, 6, 25, 14, 10, 8}},
    MoveCase{"x2_keep", Move::X2, {0, 0, 10, 20}, 12, 0, true, {0, -2, 12, 22, 12, 24}},
    MoveCase{"x2_push", Move::X2, {10, 0, 20, 20}, 5, 0, false, {-5, 0, 5, 20, 10, 20}},
    MoveCase{"y1_keep", Move::Y1, {0, 0, 20, 10}, 2, 0, true, {2, 2, 18, 10, 16, 8}},
    MoveCase{"y1_push", Move::Y1, {0, 0, 20, 10}, 12, 0, false, {0, 12, 20, 22, 20, 10}},
    MoveCase{"y2_keep", Move::Y2, {0, 0, 20, 10}, 12, 0, true, {-2, 0, 22, 12, 24, 12}},
    // After the push oldH is 25: g = ((20 - 5) / (25 / 20)) / 2 = 6.
    MoveCase{"y2_push_keep", Move::Y2, {0, 10, 20, 20}, 5, 0, true, {6, -5, 14, 5, 8, 10}},
    // Nothing to keep the proportions of: the edge simply moves.
    MoveCase{"x1_zero_width", Move::X1, {5, 0, 5, 20}, 2, 0, true, {2, 0, 5, 20, 3, 20}},
    MoveCase{"y1_zero_width", Move::Y1, {5, 0, 5, 20}, 2, 0, true, {5, 2, 5, 20, 0, 18}},
    MoveCase{"y2_zero_height", Move::Y2, {0, 5, 20, 5}, 9, 0, true, {0, 5, 20, 9, 20, 4}},
    MoveCase{"x2_zero_height", Move::X2, {0, 0, 10, 0}, 4, 0, true, {0, 0, 4, 0, 4, 0}},
    MoveCase{"x2_infinite_ratio", Move::X2, {0, -1e308, 1e-300, 1e308}, 4, 0, true, {0, -1e308, 4, 1e308, 4, inf}}));

// The opposite corner stays put unless it is pushed, and the axis asking for the larger rectangle
// governs. Proposing 20 by 15 for a square gives 20 by 20; proposing 12 by 30 gives 30 by 30. In
// x2y2_push_keep the ratio uses the pushed corner with the old far one: height 30 + 12 = 42, width
// 20 + 5 = 25. The proposed 10 by 20 would need only 16.8 of height, so the height of 20 sets the
// width to 20 / 1.68.
INSTANTIATE_TEST_SUITE_P(Corners, AspectMoves, ::testing::Values(
    MoveCase{"x2y2_width_governs", Move::X2Y2, {0, 0, 10, 10}, 20, 15, true, {0, 0, 20, 20, 20, 20}},
    MoveCase{"x2y2_height_governs", Move::X2Y2, {0, 0, 10, 10}, 12, 30, true, {0, 0, 30, 30, 30, 30}},
    MoveCase{"x2y2_tie_to_width", Move::X2Y2, {0, 0, 10, 20}, 5, 10, true, {0, 0, 5, 10, 5, 10}},
    MoveCase{"x2y2_plain", Move::X2Y2, {0, 0, 10, 10}, 20, 15, false, {0, 0, 20, 15, 20, 15}},
    MoveCase{"x1y1_height_governs", Move::X1Y1, {0, 0, 10, 10}, 5, 0, true, {0, 0, 10, 10, 10, 10}},
    MoveCase{"x1y1_width_governs", Move::X1Y1, {0, 0, 10, 10}, 2, 4, true, {2, 2, 10, 10, 8, 8}},
    MoveCase{"x1y1_push_both", Move::X1Y1, {0, 0, 10, 10}, 15, 12, false, {15, 12, 25, 22, 10, 10}},
    MoveCase{"x1y2_keep", Move::X1Y2, {0, 0, 10, 20}, 5, 8, true, {5, 0, 10, 10, 5, 10}},
    MoveCase{"x1y2_push", Move::X1Y2, {0, 10, 10, 20}, 12, 5, false, {12, -5, 22, 5, 10, 10}},
    MoveCase{"x2y1_keep", Move::X2Y1, {0, 0, 10, 20}, 20, 0, true, {0, -20, 20, 20, 20, 40}},
    MoveCase{"x2y1_push", Move::X2Y1, {10, 0, 20, 10}, 5, 15, false, {-5, 15, 5, 25, 10, 10}},
    // The pushes give (-5, -12, 5, 8): r = 42 / 25, and the height governs.
    MoveCase{"x2y2_push_keep", Move::X2Y2, {10, 10, 20, 30}, 5, 8, true, {-5, -12, 20 / 1.68 - 5, 8, 20 / 1.68, 20}},
    // Zero width, zero height or a zero proposed width: the corner simply moves.
    MoveCase{"x2y2_zero_width", Move::X2Y2, {0, 0, 0, 10}, 5, 5, true, {0, 0, 5, 5, 5, 5}},
    MoveCase{"x2y2_zero_height", Move::X2Y2, {0, 0, 10, 0}, 5, 5, true, {0, 0, 5, 5, 5, 5}},
    MoveCase{"x1y1_zero_proposed_width", Move::X1Y1, {0, 0, 10, 10}, 10, 3, true, {10, 3, 10, 10, 0, 7}}));

// --- points ---

TEST(CorePoint, SettersReplaceTheValuesWithFreshOnes)
{
    const auto p = CorePoint::make(1, 2);
    // Both values are created together, x first, so their ids follow each other. The wrapping
    // addition keeps the comparison valid at the end of the id range.
    EXPECT_EQ(p->yValue()->oid(), wrapAdd(p->xValue()->oid(), 1));
    const auto oldX = p->xValue();
    // The setter installs a new value object and leaves the old one alone, so whoever still holds
    // oldX goes on reading 1.
    p->x(5);
    EXPECT_EQ(oldX->value(), 1);
    EXPECT_NE(p->xValue(), oldX);
    EXPECT_EQ(p->x(), 5);
    // Setting both at once creates a new pair, which restores the consecutive ids that replacing x
    // alone does not promise.
    p->xy(7, 8);
    EXPECT_EQ(p->yValue()->oid(), wrapAdd(p->xValue()->oid(), 1));
    EXPECT_EQ(p->x(), 7);
    EXPECT_EQ(p->y(), 8);
}

TEST(CorePoint, ClonesHoldTheirOwnValues)
{
    const auto p = CorePoint::make(2.7, -3.9);
    // The copy has value objects of its own, so writing to it cannot reach the original.
    const auto copy = cloneAs(*p);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->xValue(), p->xValue());
    EXPECT_NE(copy->yValue(), p->yValue());
    EXPECT_EQ(copy->x(), 2.7);
    copy->x(1);
    EXPECT_EQ(p->x(), 2.7);

    // The source is a temporary that is gone after this statement; the clone must stand on its own
    // to be read below.
    const auto plain = cloneAs(*PointDouble::make(3, 4));
    EXPECT_EQ(plain->x(), 3);
    EXPECT_EQ(plain->y(), 4);
}

TEST(CorePoint, DebugLinePrintsTruncatedAndRawCoordinates)
{
    TabbedStream stream;
    stream.level = 1;
    // The D and F groups drop the fraction towards zero, so -3.9 prints as -3, not -4; RAW keeps
    // two decimals. The leading blanks come from the stream's level.
    CorePoint(2.7, -3.9).printMid(stream);
    EXPECT_EQ(stream.toString(), QStringLiteral("  [D(2 -3)]  [F(2 -3)]  [RAW(2.70 -3.90)]"));

    TabbedStream blank;
    // A point made without coordinates has no numbers to print and shows the placeholders xa and
    // ya in all three groups.
    CorePoint().printMid(blank);
    EXPECT_EQ(blank.toString(), QStringLiteral("[D(xa ya)]  [F(xa ya)]  [RAW(xa ya)]"));

    TabbedStream huge;
    // Converting to an integer saturates at the 32-bit maximum and turns NaN into 0. Only the
    // first group is compared.
    CorePoint(1e20, nan).printMid(huge);
    EXPECT_TRUE(huge.toString().startsWith(QStringLiteral("[D(2147483647 0)]")));
}

} // namespace
} // namespace varnel
