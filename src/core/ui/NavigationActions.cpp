#include "ui/NavigationActions.h"

#include "ops/OperationsManager.h"
#include "ops/ZoomOperations.h"
#include "select/Tooltip.h"
#include "tools/Tool.h"
#include "ui/AbsAppMainWindow.h"
#include "view/BookAdapter.h"

namespace varnel {

Tooltip* NavigationActions::tooltip() const
{
    BookAdapter* adapter = window_.activeAdapter();
    auto* tool = adapter ? dynamic_cast<Tool*>(adapter->tool()) : nullptr;
    return tool ? tool->current() : nullptr;
}

void NavigationActions::scroll(int32_t value, int32_t code)
{
    Tooltip* tip = tooltip();
    if (!tip)
        return;
    if (code == horizontalCode) {
        tip->scrollX(value);
        gestureX_ = tip->panXOperation();
    } else {
        tip->scrollY(value);
        gestureY_ = tip->panYOperation();
    }
}

void NavigationActions::scrollContinue(int32_t value, int32_t code)
{
    Tooltip* tip = tooltip();
    if (!tip)
        return;
    const auto pan = (code == horizontalCode ? gestureX_ : gestureY_).lock();
    const OperationsManager* manager = tip->opMan();
    if (!pan || !manager || manager->top() != pan) {
        scroll(value, code);
        return;
    }
    pan->newOffset(value);
    pan->midExecContinue();
}

void NavigationActions::windowResizedWidth()
{
    if (Tooltip* tip = tooltip(); tip && tip->sharedTip())
        std::make_shared<WindowResizedWidthOperation>(tip->sharedTip())->exec();
}

void NavigationActions::windowResizedHeight()
{
    if (Tooltip* tip = tooltip(); tip && tip->sharedTip())
        std::make_shared<WindowResizedHeightOperation>(tip->sharedTip())->exec();
}

} // namespace varnel
