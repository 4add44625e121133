/*
 * Turns mouse events into core records with the canvas's converter, then hands each record first
 * to the book panel's handler and second to FxPointer::record. The fxGuarded wrapper catches what
 * either throws, so a failing handler also skips the recording.
 */
#include "FX_VnlPane.h"

#include "FX_VnlCanvas.h"
#include "FxGuard.h"

#include "ui/UserActionsI.h"

#include <QMouseEvent>

namespace varnel {

FX_VnlPane::FX_VnlPane(AbsAppBookPanel* bookPanel, QWidget* parent)
    : QWidget(parent)
    , bookPanel_(bookPanel)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void FX_VnlPane::pressed(const QMouseEvent& event)
{
    const CoreMouseEvent record = FX_VnlCanvas::fxMouseEventToCoreInputEvent(event, CoreMouseEvent::pressed);
    FxPointer::forward(bookPanel_, &UserActionsI::mousePressedUA, record);
    FxPointer::record(record);
}

void FX_VnlPane::mousePressEvent(QMouseEvent* event)
{
    fxGuarded("FX_VnlPane::mousePressEvent", [&] { pressed(*event); });
}

// Qt delivers the second press of a double click here, so press, release, double click, release
// gives two pressed and two released records.
void FX_VnlPane::mouseDoubleClickEvent(QMouseEvent* event)
{
    fxGuarded("FX_VnlPane::mouseDoubleClickEvent", [&] { pressed(*event); });
}

void FX_VnlPane::mouseMoveEvent(QMouseEvent* event)
{
    fxGuarded("FX_VnlPane::mouseMoveEvent", [&] {
        // A drag needs a held button: plain hovering, which Qt reports when mouse tracking is on,
        // makes no record.
        if (event->buttons() == Qt::NoButton)
            return;
        const CoreMouseEvent record = FX_VnlCanvas::fxMouseEventToCoreInputEvent(*event, CoreMouseEvent::dragged);
        FxPointer::forward(bookPanel_, &UserActionsI::mouseDraggedUA, record);
        FxPointer::record(record);
    });
}

void FX_VnlPane::mouseReleaseEvent(QMouseEvent* event)
{
    fxGuarded("FX_VnlPane::mouseReleaseEvent", [&] {
        const CoreMouseEvent record = FX_VnlCanvas::fxMouseEventToCoreInputEvent(*event, CoreMouseEvent::released);
        FxPointer::forward(bookPanel_, &UserActionsI::mouseReleasedUA, record);
        FxPointer::record(record);
    });
}

} // namespace varnel
