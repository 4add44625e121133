#include "controls/FxPlainScrollBar.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdint>

namespace varnel {

FxPlainScrollBar::FxPlainScrollBar(Qt::Orientation orientation, QWidget* parent)
    : bar_(new QScrollBar(orientation, parent))
{
    bar_->setFocusPolicy(Qt::NoFocus);
}

void FxPlainScrollBar::setScrollX(int32_t value, int32_t visible, int32_t minimum, int32_t total)
{
    const QSignalBlocker block(bar_);
    // In 64 bits: the numbers come from views of any size.
    const int64_t span = int64_t(total) - int64_t(visible);
    if (span <= 0 || visible <= 0) {
        // No range: the thumb fills the track, as nothing is out of view.
        bar_->setRange(0, 0);
        bar_->setEnabled(false);
        return;
    }
    const int32_t maximum = static_cast<int32_t>(std::min<int64_t>(span, INT32_MAX));
    bar_->setRange(minimum, maximum);
    bar_->setPageStep(visible);
    bar_->setValue(value);
    bar_->setEnabled(true);
}

} // namespace varnel
