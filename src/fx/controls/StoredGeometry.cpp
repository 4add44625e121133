#include "controls/StoredGeometry.h"

#include "base/Numeric.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace varnel {

namespace {

int storedOr(double v, int fallback)
{
    return std::isfinite(v) && v > 0 ? saturatingToInt(v) : fallback;
}

} // namespace

StoredPlacement placeStoredWindow(double x, double y, double width, double height, const QRect& defaults,
    QSize frameAllowance, QSize minimum, const QList<QRect>& availableScreens)
{
    const QPoint at(storedOr(x, defaults.x()), storedOr(y, defaults.y()));
    // The outer size, cut to the screens' area so that the frame fits too; in 64 bits, so that a
    // saturated size less the allowance cannot wrap.
    int64_t w = storedOr(width, defaults.width());
    int64_t h = storedOr(height, defaults.height());
    QRect area;
    for (const QRect& screen : availableScreens)
        area = area.united(screen);
    if (!area.isEmpty()) {
        w = std::min<int64_t>(w, area.width());
        h = std::min<int64_t>(h, area.height());
    }
    w -= frameAllowance.width();
    h -= frameAllowance.height();
    w = std::max<int64_t>(w, minimum.width());
    h = std::max<int64_t>(h, minimum.height());
    const QSize client(static_cast<int>(std::max<int64_t>(w, 0)), static_cast<int>(std::max<int64_t>(h, 0)));

    // The outer rectangle, in 64 bits: a saturated position plus a size must not wrap.
    const int64_t right = int64_t(at.x()) + client.width() + frameAllowance.width();
    const int64_t bottom = int64_t(at.y()) + client.height() + frameAllowance.height();
    const auto meets = [&](const QRect& s) {
        return at.x() < int64_t(s.x()) + s.width() && right > s.x() && at.y() < int64_t(s.y()) + s.height()
            && bottom > s.y();
    };
    const bool onAScreen = std::any_of(availableScreens.begin(), availableScreens.end(), meets);
    return { onAScreen ? at : defaults.topLeft(), client };
}

QList<QRect> availableScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

} // namespace varnel
