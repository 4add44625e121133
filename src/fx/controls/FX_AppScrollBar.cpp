#include "controls/FX_AppScrollBar.h"

#include "FxGuard.h"

#include "ui/AbsAppMainWindow.h"
#include "ui/EventRecorder.h"
#include "ui/UserActionsI.h"

#include <QSignalBlocker>

#include <algorithm>
#include <limits>

namespace varnel {

void FxScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    QScrollBar::mouseReleaseEvent(event);
    if (gestureEnds)
        fxGuarded("scroll bar release", [&] { gestureEnds(); });
}

void FxScrollBar::wheelEvent(QWheelEvent* event)
{
    // A turn of the wheel is a gesture of its own, before and after.
    if (gestureEnds)
        fxGuarded("scroll bar wheel", [&] { gestureEnds(); });
    QScrollBar::wheelEvent(event);
    if (gestureEnds)
        fxGuarded("scroll bar wheel", [&] { gestureEnds(); });
}

FX_AppScrollBar::FX_AppScrollBar(AbsAppMainWindow* owner, const QString& name, int32_t code,
    std::optional<QString> tooltipText, Qt::Orientation orientation)
    : FX_AbsAction(owner, name, nullptr, code, std::move(tooltipText))
    , scrollBar_(new FxScrollBar(orientation))
    , axisCode_(orientation == Qt::Horizontal ? horizontalAxis : verticalAxis)
{
    FxScrollBar* bar = scrollBar_.get();
    bar->setFocusPolicy(Qt::NoFocus);
    bar->gestureEnds = [this] { newScroll_ = true; };
    QObject::connect(bar, &QScrollBar::valueChanged, events(), [this](int value) {
        if (listening_)
            fxGuarded("scroll bar", [&] { changed(value); });
    });
}

FX_AppScrollBar::~FX_AppScrollBar() = default;

void FX_AppScrollBar::changed(int value)
{
    const int32_t v = value;
    UserActionsI* actions = owner() ? owner()->userActions() : nullptr;
    const bool x = axisCode_ == horizontalAxis;
    if (newScroll_) {
        newScroll_ = false;
        if (actions)
            actions->scroll(v, axisCode_);
        EventRecorder::printScrollData(code(), x ? 1 : 3, 0, x ? 1 : 3);
        EventRecorder::printScrollData(code(), x ? 1 : 3, v, x ? 2 : 4);
        return;
    }
    EventRecorder::printScrollData(code(), x ? 2 : 4, v, x ? 2 : 4);
    if (actions)
        actions->scrollContinue(v, axisCode_);
}

void FX_AppScrollBar::setScrollX(int32_t value, int32_t visible, int32_t minimum, int32_t total)
{
    removeXListeners();
    QScrollBar* bar = scrollBar_.get();
    // The blocker also keeps the value changes below from reaching anything else.
    const QSignalBlocker quiet(bar);
    // In 64 bits: the numbers come from views of any size.
    const int64_t span = static_cast<int64_t>(total) - visible;
    if (span <= 0 || visible <= 0) {
        // No range: the thumb fills the track, as nothing is out of view.
        bar->setEnabled(false);
        bar->setRange(0, 0);
    } else {
        // The enabled state is touched only when it changes: the pans of the bar's own drag set
        // it too, and disabling a bar lets go of its thumb.
        bar->setRange(minimum, static_cast<int>(std::min<int64_t>(span, std::numeric_limits<int>::max())));
        bar->setPageStep(visible);
        bar->setValue(value);
        if (!bar->isEnabled())
            bar->setEnabled(true);
    }
    addXListeners();
}

} // namespace varnel
