#pragma once

#include "ui/AbsAppBookPanel.h"

#include <Qt>

class QScrollBar;
class QWidget;

namespace varnel {

// A book panel's scroll bar as the core drives it, over a plain Qt bar that never takes the
// keyboard focus. The bar is a child widget of the panel's grid; this object only points at it.
class FxPlainScrollBar final : public AbsAppScrollBar {
public:
    FxPlainScrollBar(Qt::Orientation orientation, QWidget* parent);

    QScrollBar* bar() const { return bar_; }

    // With its signals blocked: a content not larger than the visible part disables the bar (its
    // range empty, so the thumb fills the track);
    // otherwise the range 0 to total - visible, the value and a page step of visible (so the
    // thumb shows visible / total of the track), enabled.
    void setScrollX(int32_t value, int32_t visible, int32_t minimum, int32_t total) override;

private:
    QScrollBar* bar_;
};

} // namespace varnel
