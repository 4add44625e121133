#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace varnel {

// What a window system's frame is taken to add to a window before the window shows (when it has
// none yet): the border left and right, the title bar and the border below.
inline constexpr QSize frameAllowance(16, 39);

// Where a window of the given frame shows: the one rule for every window the program opens. A
// frame that lies wholly inside one of the screens' available areas stays exactly where it is.
// Else it goes into the area it covers most among those it fits in (the nearest to its centre
// where it covers none), moved as little as needed: left and up from past an area's right and
// lower edges, right and down from before its left and upper ones. A frame that fits in no area
// goes into the one it covers most (or the nearest), its top-left corner inside along each side
// it is too long for, so that its title bar stays reachable. Unchanged without any area.
QPoint placeOnScreens(const QRect& frame, const QList<QRect>& availableAreas);

// The frame a window shows with at its present place: its own once the window system gave it one
// larger than the frame allowance, else its client size plus the allowance.
QRect frameToPlace(const QWidget& window);

// A window moved by placeOnScreens on the application's screens, before it shows.
void placeOnTheScreens(QWidget& window);
// A question box before it shows: centred over the window it asks for (none: where it is), then
// placed by placeOnScreens.
void placeOver(QWidget& box, const QWidget* over);

// Where a window goes from the position and size the settings file stored. The stored numbers
// come from a file and are not trusted.
struct StoredPlacement {
    QPoint position; // of the frame's top-left corner
    QSize size; // of the client area, the frame left out
};

// Whether a stored size is the window's outer one (frame included) or its client area's.
enum class StoredSize { outer, client };

// Each stored value that is not a finite number above 0 takes its default on its own; the others
// are truncated to whole pixels (saturating). The client size, the frame allowance taken off an
// outer one, is cut so that its frame fits the widest and the tallest available area, never below
// the content's minimum; the position then follows placeOnScreens.
StoredPlacement placeStoredWindow(double x, double y, double width, double height, const QRect& defaults,
    StoredSize stored, QSize minimum, const QList<QRect>& availableScreens);

// The available areas of the screens the application has now.
QList<QRect> availableScreenAreas();

} // namespace varnel
