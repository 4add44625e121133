#pragma once

#include "ui/CoreInputEvent.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <functional>

class QMouseEvent;
class QWheelEvent;

namespace varnel {

class AbsAppBookPanel;
class UserActionsI;

// Counts the presses of a multiple click, which Qt does not: Qt sends the second press of a
// double click as a double-click event and never reports a third. A press continues the count
// when it comes with the same button, within the double-click interval of the previous press by
// the events' time stamps and within the double-click distance of it; otherwise it counts 1.
class ClickCounter final {
public:
    ClickCounter(int intervalMs, int distance)
        : intervalMs_(intervalMs)
        , distance_(distance)
    {
    }

    // The count of this press.
    int press(Qt::MouseButton button, quint64 timestampMs, QPoint position);
    int count() const { return count_; }

private:
    int intervalMs_;
    int distance_;
    int count_ = 0;
    Qt::MouseButton button_ = Qt::NoButton;
    quint64 timestamp_ = 0;
    QPoint position_;
};

// What the pointer surfaces share after translating an event: the hand-over to the facade of
// the panel's window and the record step.
namespace FxPointer {

using Call = void (UserActionsI::*)(double, double, const CoreMouseEvent&);

// Calls the facade of the panel's window, when there is a panel, a window and a facade.
void forward(const AbsAppBookPanel* panel, Call call, const CoreMouseEvent& record);
// Writes the record to the user-event recorder.
void record(const CoreMouseEvent& record);

} // namespace FxPointer

// The surface a book panel shows its book on. Painting never happens in a paint event: every
// repaint draws through a fresh graphic context into the backing image (sized by the
// device-pixel ratio), and paintEvent only copies that image to the screen. With every new
// backing image the panel re-fits its active view, unrecorded, and repaints it whole: the canvas
// is also resized alone, with no window resize (the first layout from 0 × 0, a book panel shown
// anew on a tab switch, the centre swapped between a book's grid and the tab pane, a new
// device-pixel ratio).
//
// Its presses, drags, releases and clicks become core pointer records handed to the user-action
// facade of the panel's window. From the second press of a multiple click until the next single
// press, presses, drags and releases reach nobody; the click after every release is handed on as
// a single, double or triple click by its count (none for more).
//
// A wheel turn over it goes to wheelTurned, which the panel points at its scroll bars.
//
// The panel owns the canvas (through its widget tree); the back link is plain. The layout
// may size the canvas from 1 × 1 to 100000 × 100000; it is 0 × 0 until laid out.
class FX_VnlCanvas final : public QWidget {
public:
    static constexpr int maxSide = 100000;
    // A backing image of more device pixels than this is not allocated (the canvas then shows
    // and paints nothing): the largest canvas the layout allows would need 40 GB.
    static constexpr qint64 maxBackingPixels = qint64(1) << 26;

    explicit FX_VnlCanvas(AbsAppBookPanel* bookPanel, QWidget* parent = nullptr);

    // kind, the modifiers (Alt 8, Shift 1, Ctrl 2), the time of translation and the position in
    // the surface's coordinates (the display coordinates of the book view).
    static CoreMouseEvent fxMouseEventToCoreInputEvent(const QMouseEvent& event, int32_t kind);

    AbsAppBookPanel* bookPanel() const { return bookPanel_; }
    // The panel is going: from now on the canvas hands nothing on and re-fits nothing.
    void detachPanel() { bookPanel_ = nullptr; }
    // What painting draws into: null while the canvas has no area or the allocation failed.
    QImage& backingImage() { return backing_; }
    bool multiClickPress() const { return multiClickPress_; }
    std::function<void(const QWheelEvent&)> wheelTurned;

    QSize minimumSizeHint() const override { return QSize(1, 1); }
    QSize sizeHint() const override { return QSize(1, 1); }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Shown anew (a package or book brought back), the backing image still holds the picture of
    // when it was hidden: what changed meanwhile, such as a design aid of the window switched
    // while another package was shown, is painted now.
    void showEvent(QShowEvent* event) override;

private:
    void pressed(const QMouseEvent& event);
    // A new backing image for the current size and ratio, then the panel's re-fit and repaint.
    void reallocate();

    AbsAppBookPanel* bookPanel_;
    QImage backing_;
    ClickCounter clicks_;
    bool multiClickPress_ = false;
};

} // namespace varnel
