#include "tools/BookToolStates.h"

#include "select/BookSelection.h"
#include "tools/TextHandler.h"

namespace varnel {

ToolStates BookToolStates::newStates(Tool& tool)
{
    ToolStates states;
    // The book is the one of the tool's panel, looked up when asked.
    states.defaultTip = BookSelection::make(&tool, nullptr);
    tool.textHandlerFactory([] { return std::make_shared<TextHandler>(); });
    return states;
}

} // namespace varnel
