/*
 * Shows a book panel's picture from a backing image and turns Qt's mouse events into core records
 * for the window's user actions. A resize or a new device-pixel ratio leads to reallocate, which
 * makes a fresh image and has the panel fit and draw again; paintEvent then just copies the image.
 * Presses go through ClickCounter, and the count it keeps decides whether the following drag and
 * release are handed on and which click is reported.
 */
#include "FX_VnlCanvas.h"

#include "FX_CoreEvent_From_FXEvent.h"
#include "FxGuard.h"

#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/InputRecorder.h"
#include "ui/UserActionsI.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWheelEvent>

#include <sys/mman.h>

#include <cmath>

namespace varnel {

// --- counting clicks ---

int ClickCounter::press(Qt::MouseButton button, quint64 timestampMs, QPoint position)
{
    // Time and distance are measured from the previous press, not the first: with an interval of
    // 400 ms, presses at 1000, 1300 and 1650 count 1, 2, 3. The distance is the sum of both axes,
    // so 3 across and 3 down make 6. An earlier time stamp is ruled out first, as the unsigned
    // subtraction would wrap.
    const bool continues = count_ > 0 && button == button_ && timestampMs >= timestamp_
        && timestampMs - timestamp_ <= static_cast<quint64>(intervalMs_)
        && (position - position_).manhattanLength() <= distance_;
    count_ = continues ? count_ + 1 : 1;
    button_ = button;
    timestamp_ = timestampMs;
    position_ = position;
    return count_;
}

// --- translating and handing on ---

CoreMouseEvent FX_VnlCanvas::fxMouseEventToCoreInputEvent(const QMouseEvent& event, int32_t kind)
{
    CoreMouseEvent record;
    record.id = kind;
    record.modifiers = FX_CoreEvent_From_FXEvent::coreModifiers(event.modifiers());
    record.when = CoreInputEvent::now();
    record.x = event.position().x();
    record.y = event.position().y();
    return record;
}

namespace FxPointer {

void forward(const AbsAppBookPanel* panel, Call call, const CoreMouseEvent& record)
{
    // A panel without a window, or a window without user actions, drops the record silently.
    AbsAppMainWindow* window = panel ? panel->win() : nullptr;
    if (UserActionsI* actions = window ? window->userActions() : nullptr)
        (actions->*call)(record.x, record.y, record);
}

void record(const CoreMouseEvent& record)
{
    MouseDataRecorder::current().printMouseData(record);
}

} // namespace FxPointer

// --- the canvas ---

namespace {

// What munmap needs later. QImage passes its cleanup function a single pointer, so both values
// travel in one heap object.
struct Mapping {
    void* at;
    size_t bytes;
};

// An image on memory the kernel maps in whole at once: filled right away, a canvas-sized image
// would otherwise take one page fault for each 4 KiB of it. Qt's own allocation where the
// mapping fails.
QImage newBackingImage(QSize pixels)
{
    // Four bytes per pixel: 1000 × 500 pixels make lines of 4000 bytes and 2,000,000 bytes in all.
    // The products are computed in wide types so that they do not overflow int.
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(pixels.height());
    void* at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (at == MAP_FAILED)
        return QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // Qt runs this when the last image sharing the memory goes away. It captures nothing because
    // QImage takes a plain function pointer.
    const auto release = [](void* info) {
        auto* mapping = static_cast<Mapping*>(info);
        munmap(mapping->at, mapping->bytes);
        delete mapping;
    };
    return QImage(static_cast<uchar*>(at), pixels.width(), pixels.height(), bytesPerLine,
        QImage::Format_ARGB32_Premultiplied, release, new Mapping { at, bytes });
}

} // namespace

FX_VnlCanvas::FX_VnlCanvas(AbsAppBookPanel* bookPanel, QWidget* parent)
    : QWidget(parent)
    , bookPanel_(bookPanel)
    , clicks_(QGuiApplication::styleHints()->mouseDoubleClickInterval(),
          QGuiApplication::styleHints()->mouseDoubleClickDistance())
{
    setMaximumSize(maxSide, maxSide);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Qt then does not erase the canvas before a paint event, which is left to the backing image
    // to cover.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    resize(0, 0);
}

void FX_VnlCanvas::reallocate()
{
    // The panel's re-fit may lay the window out again and so resize the canvas while its first
    // resize event is still being delivered; Qt then sends no second event. The size is checked
    // again after each re-fit (a few rounds at most: a layout settles in one).
    for (int round = 0; round < 4; ++round) {
        const QSize size = this->size();
        const double ratio = devicePixelRatioF();
        // Rounded up so that the image covers the last partial pixel: a width of 101 at ratio 1.5
        // is 151.5, hence 152.
        const QSize pixels(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
        // The product is taken in 64 bits, as 100000 × 100000 does not fit an int. At the limit of
        // 2^26 pixels, 8192 × 8192 is still allowed.
        const bool allowed = !pixels.isEmpty() && qint64(pixels.width()) * pixels.height() <= maxBackingPixels;
        // The old image is let go before the new one is allocated, so that two large images need
        // not exist together.
        backing_ = QImage();
        if (allowed)
            backing_ = newBackingImage(pixels);
        if (!backing_.isNull()) {
            // With the ratio set, painters on the image work in the canvas's own coordinates and
            // paintEvent draws it at the right size.
            backing_.setDevicePixelRatio(ratio);
            // Freshly mapped memory is all zero, which is transparent in this format, and Qt's own
            // allocation is uninitialised.
            backing_.fill(Qt::white);
        }
        if (bookPanel_)
            bookPanel_->canvasResized(width(), height());
        // Compares with the size taken before the re-fit. If the panel's layout changed it, the
        // image just made no longer fits and another round follows.
        if (this->size() == size)
            break;
    }
    update();
}

bool FX_VnlCanvas::event(QEvent* event)
{
    bool handled = false;
    fxGuarded("FX_VnlCanvas::event", [&] {
        // Moving to a screen with another ratio can leave the widget's size unchanged, so no
        // resize event would replace the image.
        if (event->type() == QEvent::ScreenChangeInternal && !backing_.isNull()
            && backing_.devicePixelRatio() != devicePixelRatioF())
            reallocate();
        // If the guarded body ends before this line, the event is reported as not handled.
        handled = QWidget::event(event);
    });
    return handled;
}

void FX_VnlCanvas::resizeEvent(QResizeEvent*)
{
    fxGuarded("FX_VnlCanvas::resizeEvent", [&] { reallocate(); });
}

void FX_VnlCanvas::showEvent(QShowEvent*)
{
    fxGuarded("FX_VnlCanvas::showEvent", [&] {
        // Before the first layout there is no image to draw into; the resize that creates one has
        // the panel draw anyway.
        if (!bookPanel_ || backing_.isNull())
            return;
        bookPanel_->repaint();
        bookPanel_->paintCanvas_FX();
    });
}

void FX_VnlCanvas::paintEvent(QPaintEvent*)
{
    fxGuarded("FX_VnlCanvas::paintEvent", [&] {
        if (backing_.isNull())
            return;
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), backing_);
    });
}

void FX_VnlCanvas::wheelEvent(QWheelEvent* event)
{
    // Taken here whatever it does: no widget around the canvas scrolls.
    event->accept();
    fxGuarded("FX_VnlCanvas::wheelEvent", [&] {
        // The callback may be unset, and calling an empty std::function throws.
        if (bookPanel_ && wheelTurned)
            wheelTurned(*event);
    });
}

// In a double click the first press and release are handed on, followed by a single click. The
// second press counts 2 and goes nowhere, and its release yields the double click alone.
void FX_VnlCanvas::pressed(const QMouseEvent& event)
{
    const int count = clicks_.press(event.button(), event.timestamp(), event.position().toPoint());
    // Stored before the early return, because the move and release handlers read it to stay silent
    // as well.
    multiClickPress_ = count >= 2;
    if (multiClickPress_)
        return;
    const CoreMouseEvent record = fxMouseEventToCoreInputEvent(event, CoreMouseEvent::pressed);
    FxPointer::forward(bookPanel_, &UserActionsI::mousePressedUA, record);
    FxPointer::record(record);
}

void FX_VnlCanvas::mousePressEvent(QMouseEvent* event)
{
    fxGuarded("FX_VnlCanvas::mousePressEvent", [&] { pressed(*event); });
}

void FX_VnlCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt's double-click event is the second press.
    fxGuarded("FX_VnlCanvas::mouseDoubleClickEvent", [&] { pressed(*event); });
}

void FX_VnlCanvas::mouseMoveEvent(QMouseEvent* event)
{
    fxGuarded("FX_VnlCanvas::mouseMoveEvent", [&] {
        // Moves with no button held are not drags and are dropped.
        if (event->buttons() == Qt::NoButton || multiClickPress_)
            return;
        const CoreMouseEvent record = fxMouseEventToCoreInputEvent(*event, CoreMouseEvent::dragged);
        FxPointer::forward(bookPanel_, &UserActionsI::mouseDraggedUA, record);
        FxPointer::record(record);
    });
}

void FX_VnlCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    fxGuarded("FX_VnlCanvas::mouseReleaseEvent", [&] {
        if (!multiClickPress_) {
            const CoreMouseEvent record = fxMouseEventToCoreInputEvent(*event, CoreMouseEvent::released);
            FxPointer::forward(bookPanel_, &UserActionsI::mouseReleasedUA, record);
            FxPointer::record(record);
        }
        // Qt has no click event: the click of every release, with the count of its presses.
        const CoreMouseEvent click = fxMouseEventToCoreInputEvent(*event, CoreMouseEvent::clicked);
        // The count is still that of the latest press, since releases do not change it. From 4 on,
        // no branch matches and the user actions hear nothing.
        if (clicks_.count() == 1)
            FxPointer::forward(bookPanel_, &UserActionsI::mouseClickedSingleUA, click);
        else if (clicks_.count() == 2)
            FxPointer::forward(bookPanel_, &UserActionsI::mouseClickedDoubleUA, click);
        else if (clicks_.count() == 3)
            FxPointer::forward(bookPanel_, &UserActionsI::mouseClickedTripleUA, click);
        // The click is recorded whatever its count, even when none of the branches above handed it
        // on.
        FxPointer::record(click);
    });
}

} // namespace varnel
