#include "tools/BookToolStates.h"

#include "select/BookSelection.h"

namespace varnel {

ToolStates BookToolStates::newStates(Tool& tool)
{
    ToolStates states;
    // The book is the one of the tool's panel, looked up when asked.
    states.defaultTip = BookSelection::make(&tool, nullptr);
    return states;
}

} // namespace varnel
