/*
 * Answers point tests, overlaps and display-snapped outlines for a rectangle, prints it, and
 * resizes it while a frame handle is dragged. The shared code reaches the numbers only through the
 * virtual accessors, so each setter call also updates a width or height that later lines read, and
 * the order of reads and writes matters. The four edge moves each scale the other axis themselves,
 * while the four corner moves pass two flags to one common routine.
 */
#include "geom/RectDouble.h"

#include "base/Numeric.h"
#include "geom/DisplayRound.h"
#include "geom/MatrixStack.h"
#include "geom/PrintFormat.h"

#include <cmath>

namespace varnel {

bool AbsRect::contains(double px, double py) const
{
    constexpr double slack = 1e-11;
    // The strict size tests come first, so a rectangle of zero width does not contain even its own
    // edge, slack or not. NaN fails every comparison here and gives false.
    return x2() - x() > 0 && y2() - y() > 0 && x() - slack <= px && px <= x2() + slack && y() - slack <= py
        && py <= y2() + slack;
}

std::shared_ptr<RectDouble> AbsRect::intersection(const AbsRect& other) const
{
    const double nx = nanMax(x(), other.x());
    const double ny = nanMax(y(), other.y());
    // The outer nanMax stops the far edge from falling before the near one. For spans 0 to 10 and
    // 20 to 30, nx is 20 and the smaller far edge is 10, so nx2 becomes 20 and the width 0.
    const double nx2 = nanMax(nx, nanMin(x2(), other.x2()));
    const double ny2 = nanMax(ny, nanMin(y2(), other.y2()));
    return RectDouble::make(nx, ny, nx2, ny2);
}

std::shared_ptr<RectDouble> AbsRect::rectInnerNormForm(const Transform&, const MatrixStack& stack, double thickness) const
{
    return normForm(stack, thickness / 2);
}

std::shared_ptr<RectDouble> AbsRect::rectOuterNormForm(const Transform&, const MatrixStack& stack, double thickness) const
{
    // A negative inset moves the edges outwards: thickness 2 gives -1, so x drops by 1 and x2
    // rises by 1.
    return normForm(stack, -(thickness / 2));
}

std::shared_ptr<RectDouble> AbsRect::normForm(const MatrixStack& stack, double inset) const
{
    // Without an inverse the snapped display corners have no form coordinates.
    if (stack.isSingular())
        return std::make_shared<RectDouble>();
    const Matrix& m = stack.cumulative();
    const Matrix& inv = stack.inverse();
    // The inset is applied in form units, before the mapping, and is not limited. A rectangle 4
    // wide with inset 3 comes out of this step with width -2, and no later step reorders the
    // corners.
    const double fx1 = x() + inset;
    const double fy1 = y() + inset;
    const double fx2 = x2() - inset;
    const double fy2 = y2() - inset;
    const double dx1 = snapDisplayUnit(m.mapX(fx1, fy1));
    const double dy1 = snapDisplayUnit(m.mapY(fx1, fy1));
    const double dx2 = snapDisplayUnit(m.mapX(fx2, fy2));
    const double dy2 = snapDisplayUnit(m.mapY(fx2, fy2));
    return RectDouble::make(inv.mapX(dx1, dy1), inv.mapY(dx1, dy1), inv.mapX(dx2, dy2), inv.mapY(dx2, dy2));
}

QString AbsRect::rectString() const
{
    using PrintFormat::coordinate;
    return coordinate(x()) + QStringLiteral(", ") + coordinate(y()) + QStringLiteral(", ") + coordinate(x2())
        + QStringLiteral(", ") + coordinate(y2()) + QStringLiteral(" W ") + coordinate(w()) + QStringLiteral(" H ")
        + coordinate(h());
}

// --- aspect-keeping moves ---

namespace {

bool usable(double divisor)
{
    // NaN compares unequal to zero, so the finite test is what rejects it.
    return divisor != 0.0 && std::isfinite(divisor);
}

} // namespace

// With keep, half of the height change goes to each side. Moving x from 0 to 5 in a rectangle 10
// wide and 20 high gives g = (20 / 10) * 5 / 2 = 5, which leaves it 5 wide and 10 high.
void AbsRect::x1PreserveAspect(double nx, bool keep)
{
    const double oldX = x();
    // The argument is computed before the setter changes the width. With x 0, x2 10 and nx 30, x2
    // becomes 40, and setting x to 30 brings the width back to 10.
    if (nx > x2())
        x2(nx + w());
    const double oldW = w();
    x(nx);
    if (!keep || !usable(oldW))
        return;
    const double g = ((h() / oldW) * (nx - oldX)) / 2;
    if (!std::isfinite(g))
        return;
    y(y() + g);
    y2(y2() - g);
}

void AbsRect::x2PreserveAspect(double nx2, bool keep)
{
    const double oldX2 = x2();
    if (x() > nx2)
        x(nx2 - w());
    const double oldW = w();
    x2(nx2);
    if (!keep || !usable(oldW))
        return;
    // The difference is taken the other way round from the left edge, so growth gives a negative g
    // and moves y and y2 apart.
    const double g = ((h() / oldW) * (oldX2 - nx2)) / 2;
    if (!std::isfinite(g))
        return;
    y(y() + g);
    y2(y2() - g);
}

void AbsRect::y1PreserveAspect(double ny, bool keep)
{
    const double oldY = y();
    if (ny > y2())
        y2(ny + h());
    const double oldH = h();
    y(ny);
    // The ratio is a divisor below, so it is tested as well as its two parts: the quotient of two
    // usable numbers can still overflow or underflow to zero.
    if (!keep || !usable(oldH) || !usable(w()) || !usable(oldH / w()))
        return;
    // For a rectangle 10 wide and 20 high whose top moves down by 10, this is (10 / 2) / 2 = 2.5
    // from each side, giving 5 by 10.
    const double g = ((ny - oldY) / (oldH / w())) / 2;
    if (!std::isfinite(g))
        return;
    x(x() + g);
    x2(x2() - g);
}

void AbsRect::y2PreserveAspect(double ny2, bool keep)
{
    const double oldY2 = y2();
    if (y() > ny2)
        y(ny2 - h());
    const double oldH = h();
    y2(ny2);
    if (!keep || !usable(oldH) || !usable(w()) || !usable(oldH / w()))
        return;
    const double g = ((oldY2 - ny2) / (oldH / w())) / 2;
    if (!std::isfinite(g))
        return;
    x(x() + g);
    x2(x2() - g);
}

void AbsRect::cornerPreserveAspect(double nx, double ny, bool left, bool top, bool keep)
{
    // Push rule, horizontal then vertical.
    if (left) {
        if (nx > x2())
            x2(nx + w());
    } else if (x() > nx) {
        x(nx - w());
    }
    if (top) {
        if (ny > y2())
            y2(ny + h());
    } else if (y() > ny) {
        y(ny - h());
    }
    if (keep && usable(w()) && usable(h())) {
        const double r = h() / w();
        // Both distances run from the fixed opposite corner towards the proposed one, so one slope
        // comparison serves all four corners.
        const double dx = left ? x2() - nx : nx - x();
        const double dy = top ? y2() - ny : ny - y();
        if (usable(r) && usable(dx)) {
            double kx = nx;
            double ky = ny;
            // The axis that asks for more growth wins. From 10 by 20 at the origin, r is 2:
            // dragging the far corner to (20, 30) gives slope 1.5, so ky becomes 40, while (20,
            // 60) gives slope 3, so kx becomes 30.
            if (std::fabs(dy / dx) > std::fabs(r))
                kx = left ? x2() - dy / r : dy / r + x();
            else
                ky = top ? y2() - r * dx : r * dx + y();
            if (std::isfinite(kx) && std::isfinite(ky)) {
                nx = kx;
                ny = ky;
            }
        }
    }
    if (left)
        x(nx);
    else
        x2(nx);
    if (top)
        y(ny);
    else
        y2(ny);
}

void AbsRect::x1y1PreserveAspect(double nx, double ny, bool keep)
{
    cornerPreserveAspect(nx, ny, true, true, keep);
}

void AbsRect::x1y2PreserveAspect(double nx, double ny2, bool keep)
{
    cornerPreserveAspect(nx, ny2, true, false, keep);
}

void AbsRect::x2y1PreserveAspect(double nx2, double ny, bool keep)
{
    cornerPreserveAspect(nx2, ny, false, true, keep);
}

void AbsRect::x2y2PreserveAspect(double nx2, double ny2, bool keep)
{
    cornerPreserveAspect(nx2, ny2, false, false, keep);
}

void RectDouble::setCloneValues(const CoreComponent& source)
{
    AbsRect::setCloneValues(source);
    // The cast is unchecked, so the source must be a RectDouble. Copying the fields directly keeps
    // the stored width and height exactly, without deriving them again from the corners.
    const auto& r = static_cast<const RectDouble&>(source);
    x_ = r.x_;
    y_ = r.y_;
    x2_ = r.x2_;
    y2_ = r.y2_;
    w_ = r.w_;
    h_ = r.h_;
}

} // namespace varnel
