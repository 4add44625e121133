#include "tools/BookToolStates.h"

#include "select/BookSelection.h"
#include "tools/CreationTools.h"
#include "tools/EyeHelperTooltip.h"
#include "tools/PathTooltip.h"
#include "tools/TextHandler.h"

namespace varnel {

ToolStates BookToolStates::newStates(Tool& tool)
{
    ToolStates states;
    // The book is the one of the tool's panel, looked up when asked.
    states.defaultTip = BookSelection::make(&tool, nullptr);
    states.textBoxTool = TextBoxTooltip::make();
    states.rectangleTool = RectangleTooltip::make();
    states.lineTool = LineTooltip::make();
    states.ellipseTool = EllipseTooltip::make();
    // With its own line-position cache.
    states.eyeHelperTool = EyeHelperTooltip::make();
    states.pathTool = PathTooltip::make(&tool);
    tool.textHandlerFactory([] { return std::make_shared<TextHandler>(); });
    return states;
}

} // namespace varnel
