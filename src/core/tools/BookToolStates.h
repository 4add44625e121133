#pragma once

#include "tools/Tool.h"

namespace varnel {

// The states of a view's tool: the book selection as the default state, the text-box, rectangle,
// line, ellipse and path creation tools and the reading-line guide. Text editing sets the tool's
// text-handler factory beside them.
class BookToolStates final : public ToolStateFactory {
public:
    ToolStates newStates(Tool& tool) override;
};

} // namespace varnel
