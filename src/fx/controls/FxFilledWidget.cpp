#include "controls/FxFilledWidget.h"

#include "FxGuard.h"

#include <QPaintEvent>
#include <QPainter>

namespace varnel {

FxFilledWidget::FxFilledWidget(QColor color, QWidget* parent)
    : QWidget(parent)
    , color_(color)
{
    // Every paint covers its whole area, so Qt paints nothing of the widgets behind it there.
    setAttribute(Qt::WA_OpaquePaintEvent, color_.alpha() == 255);
}

void FxFilledWidget::paintEvent(QPaintEvent* event)
{
    fxGuarded("FxFilledWidget::paintEvent", [&] {
        QPainter painter(this);
        painter.fillRect(event->rect(), color_);
        if (overlay_)
            overlay_(painter);
    });
}

} // namespace varnel
