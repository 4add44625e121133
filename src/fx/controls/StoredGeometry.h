#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace varnel {

// Where a window goes from the position and size the settings file stored: the one rule for
// every stored window geometry. The stored numbers come from a file and are not trusted.
struct StoredPlacement {
    QPoint position;
    QSize size; // of the client area, the frame left out
};

// Each stored value that is not a finite number above 0 takes its default on its own; the others
// are truncated to whole pixels (saturating). The stored size is the outer one: cut to the screens'
// available area, less the frame allowance, it is the client's, never below the content's minimum.
// A window that then meets no screen's available area goes to the default position.
StoredPlacement placeStoredWindow(double x, double y, double width, double height, const QRect& defaults,
    QSize frameAllowance, QSize minimum, const QList<QRect>& availableScreens);

// The available areas of the screens the application has now.
QList<QRect> availableScreenAreas();

} // namespace varnel
