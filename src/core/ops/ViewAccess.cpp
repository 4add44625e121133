/*
 * Follows the links from a tip to its tool, to the tool's adapter and to the adapter's view, and
 * turns a break at any link into null, so a caller has one result to check. The refit functions
 * take the adapter by reference and so need that check made beforehand.
 */
#include "ops/ViewAccess.h"

#include "ops/ToolInterfaces.h"
#include "tools/Tool.h"
#include "ui/AbsAppBookPanel.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

namespace varnel::ViewAccess {

Tool* toolOf(const TooltipI* tip)
{
    // The cast also answers null for a ToolI that is not a Tool.
    return tip ? dynamic_cast<Tool*>(tip->tool()) : nullptr;
}

BookAdapter* adapterOf(const TooltipI* tip)
{
    return adapterOf(toolOf(tip));
}

AbsBookView* viewOf(const TooltipI* tip)
{
    return viewOf(toolOf(tip));
}

BookAdapter* adapterOf(const Tool* tool)
{
    return tool ? tool->adapter() : nullptr;
}

AbsBookView* viewOf(const Tool* tool)
{
    BookAdapter* adapter = adapterOf(tool);
    return adapter ? adapter->view() : nullptr;
}

void repaintAdapterArea(BookAdapter* adapter, AbsAppBookPanel* panel)
{
    if (adapter && panel)
        adapter->repaint(panel);
}

void refit(BookAdapter& adapter)
{
    adapter.setView_XY_WH_Value();
    adapter.updateScrollBars();
}

void reloadAndRefit(BookAdapter& adapter, bool scrollBars)
{
    if (AbsBookView* view = adapter.view())
        view->loadPages();
    adapter.setView_XY_WH_Value();
    if (scrollBars)
        adapter.updateScrollBars();
}

} // namespace varnel::ViewAccess
