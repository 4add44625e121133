#include "controls/FX_AppScrollBar.h"

#include "FxGuard.h"

#include "ui/AbsAppMainWindow.h"
#include "ui/EventRecorder.h"
#include "ui/UserActionsI.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace varnel {

int WheelNotches::take(int delta)
{
    // In 64 bits: any delta; the rest stays under one notch, so the notches fit an int.
    const int64_t gathered = int64_t(rest_) - delta;
    const int64_t notches = gathered / 120;
    rest_ = static_cast<int>(gathered - notches * 120);
    return static_cast<int>(notches);
}

WheelTurn wheelTurnOf(QPoint angleDelta, Qt::KeyboardModifiers modifiers)
{
    // In 64 bits: the magnitude of the least int is no int.
    if (std::abs(int64_t(angleDelta.x())) > std::abs(int64_t(angleDelta.y())))
        return { Qt::Horizontal, angleDelta.x() };
    return { (modifiers & Qt::ShiftModifier) ? Qt::Horizontal : Qt::Vertical, angleDelta.y() };
}

int scrollStepFor(int visible)
{
    return std::max(20, visible / 10);
}

QStyleOptionSlider FxScrollBar::styleOption() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return option;
}

void FxScrollBar::mousePressEvent(QMouseEvent* event)
{
    QScrollBar::mousePressEvent(event);
    fxGuarded("scroll bar press", [&] {
        const QStyleOptionSlider option = styleOption();
        pressed_ = isEnabled() && event->button() == Qt::LeftButton
            ? style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, event->position().toPoint(), this)
            : QStyle::SC_None;
        update();
    });
}

void FxScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    QScrollBar::mouseReleaseEvent(event);
    pressed_ = QStyle::SC_None;
    update();
    if (gestureEnds)
        fxGuarded("scroll bar release", [&] { gestureEnds(); });
}

void FxScrollBar::wheelEvent(QWheelEvent* event)
{
    // Either axis of the wheel turns the bar it is over, by whole steps (Qt's own wheel moves
    // three units, and a page with Shift).
    event->accept();
    fxGuarded("scroll bar wheel", [&] { turnWheel(wheelTurnOf(event->angleDelta(), Qt::NoModifier).delta); });
}

void FxScrollBar::turnWheel(int delta)
{
    const int notches = notches_.take(delta);
    if (notches == 0 || !isEnabled())
        return;
    const int64_t target = int64_t(value()) + int64_t(notches) * singleStep();
    // A turn is a gesture of its own, before and after.
    if (gestureEnds)
        gestureEnds();
    setValue(static_cast<int>(std::clamp<int64_t>(target, minimum(), maximum())));
    if (gestureEnds)
        gestureEnds();
}

void FxScrollBar::paintEvent(QPaintEvent*)
{
    fxGuarded("scroll bar paint", [&] {
        const QStyleOptionSlider option = styleOption();
        const auto part = [&](QStyle::SubControl control) {
            return style()->subControlRect(QStyle::CC_ScrollBar, &option, control, this);
        };
        const QPalette& colours = palette();
        const bool on = isEnabled();
        QPainter p(this);
        p.fillRect(rect(), colours.window().color().darker(108));
        const auto box = [&](const QRect& r, QColor fill) {
            if (r.isEmpty())
                return;
            p.fillRect(r, fill);
            p.setPen(colours.mid().color());
            p.drawRect(r.adjusted(0, 0, -1, -1));
        };
        const QColor button = colours.button().color();
        const QColor held = button.darker(120);
        for (const auto page : { QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarAddPage })
            if (pressed_ == page)
                p.fillRect(part(page), colours.window().color().darker(125));
        box(part(QStyle::SC_ScrollBarSlider), !on ? colours.window().color() : isSliderDown() ? held : button);
        const bool across = orientation() == Qt::Horizontal;
        const struct {
            QStyle::SubControl control;
            QStyle::PrimitiveElement arrow;
        } arrows[] = {
            { QStyle::SC_ScrollBarSubLine, across ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowUp },
            { QStyle::SC_ScrollBarAddLine, across ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowDown },
        };
        for (const auto& a : arrows) {
            const QRect r = part(a.control);
            box(r, pressed_ == a.control ? held : button);
            QStyleOption arrow;
            arrow.initFrom(this);
            arrow.rect = r.adjusted(3, 3, -3, -3);
            style()->drawPrimitive(a.arrow, &arrow, &p, this);
        }
    });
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
        bar->setSingleStep(scrollStepFor(visible));
        bar->setValue(value);
        if (!bar->isEnabled())
            bar->setEnabled(true);
    }
    addXListeners();
}

} // namespace varnel
