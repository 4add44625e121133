#include "controls/StoredGeometry.h"

#include "base/Numeric.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace varnel {

namespace {

int storedOr(double v, int fallback)
{
    return std::isfinite(v) && v > 0 ? saturatingToInt(v) : fallback;
}

// The frame's sides in 64 bits: a position far off every screen plus a size must not wrap.
struct Span {
    int64_t start, length;
    int64_t end() const { return start + length; }
};

int64_t overlap(Span a, Span b)
{
    return std::max<int64_t>(0, std::min(a.end(), b.end()) - std::max(a.start, b.start));
}

// How far a point is from a span: 0 inside.
int64_t away(int64_t at, Span s)
{
    return at < s.start ? s.start - at : at >= s.end() ? at - s.end() + 1 : 0;
}

// Along one side: inside the area where the frame is not longer than it, else at its start.
int64_t into(Span frame, Span area)
{
    if (frame.length >= area.length)
        return area.start;
    return std::clamp(frame.start, area.start, area.end() - frame.length);
}

} // namespace

QPoint placeOnScreens(const QRect& frame, const QList<QRect>& availableAreas)
{
    if (availableAreas.isEmpty())
        return frame.topLeft();
    const Span fx{ frame.x(), frame.width() }, fy{ frame.y(), frame.height() };
    const auto sides = [](const QRect& a) { return std::pair(Span{ a.x(), a.width() }, Span{ a.y(), a.height() }); };
    for (const QRect& area : availableAreas) {
        const auto [ax, ay] = sides(area);
        if (fx.start >= ax.start && fx.end() <= ax.end() && fy.start >= ay.start && fy.end() <= ay.end())
            return frame.topLeft();
    }
    const auto fits = [&](const QRect& a) { return fx.length <= a.width() && fy.length <= a.height(); };
    const bool fitsOne = std::any_of(availableAreas.begin(), availableAreas.end(), fits);
    // The area covered most, then the nearest to the frame's centre (in squared pixels).
    const int64_t cx = fx.start + fx.length / 2, cy = fy.start + fy.length / 2;
    const auto rank = [&](const QRect& a) {
        const auto [ax, ay] = sides(a);
        const double dx = double(away(cx, ax)), dy = double(away(cy, ay));
        return std::pair(-overlap(fx, ax) * overlap(fy, ay), dx * dx + dy * dy);
    };
    const QRect* best = nullptr;
    for (const QRect& area : availableAreas)
        if ((!fitsOne || fits(area)) && (!best || rank(area) < rank(*best)))
            best = &area;
    const auto [ax, ay] = sides(*best);
    return { int(into(fx, ax)), int(into(fy, ay)) };
}

QRect frameToPlace(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    return QRect(frame.topLeft(), frame.size().expandedTo(window.size() + frameAllowance));
}

void placeOnTheScreens(QWidget& window)
{
    const QPoint at = placeOnScreens(frameToPlace(window), availableScreenAreas());
    if (at != window.pos())
        window.move(at);
}

void placeOver(QWidget& box, const QWidget* over)
{
    box.ensurePolished();
    box.adjustSize();
    if (over) {
        QRect frame(QPoint(0, 0), box.size() + frameAllowance);
        frame.moveCenter(frameToPlace(*over->window()).center());
        box.move(frame.topLeft());
    }
    placeOnTheScreens(box);
}

StoredPlacement placeStoredWindow(double x, double y, double width, double height, const QRect& defaults,
    StoredSize stored, QSize minimum, const QList<QRect>& availableScreens)
{
    // Kept where a frame rectangle can be formed without overflow: such a place is on no screen
    // and is moved onto one below.
    constexpr int far = 1 << 24;
    const QPoint at(std::min(storedOr(x, defaults.x()), far), std::min(storedOr(y, defaults.y()), far));
    // In 64 bits, so that a saturated size less the allowance cannot wrap.
    int64_t w = storedOr(width, defaults.width());
    int64_t h = storedOr(height, defaults.height());
    if (stored == StoredSize::outer) {
        w -= frameAllowance.width();
        h -= frameAllowance.height();
    }
    int64_t widest = 0, tallest = 0;
    for (const QRect& screen : availableScreens) {
        widest = std::max<int64_t>(widest, screen.width());
        tallest = std::max<int64_t>(tallest, screen.height());
    }
    if (!availableScreens.isEmpty()) {
        w = std::min<int64_t>(w, widest - frameAllowance.width());
        h = std::min<int64_t>(h, tallest - frameAllowance.height());
    }
    w = std::clamp<int64_t>(std::max<int64_t>(w, minimum.width()), 0, far);
    h = std::clamp<int64_t>(std::max<int64_t>(h, minimum.height()), 0, far);
    const QSize client(static_cast<int>(w), static_cast<int>(h));
    return { placeOnScreens(QRect(at, client + frameAllowance), availableScreens), client };
}

QList<QRect> availableScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

} // namespace varnel
