#pragma once

#include "tools/Tool.h"

namespace varnel {

// The states of a view's tool as the selection tool needs them: the book selection as the default
// state. The creation tools and the reading-line guide join as they are built; until then their
// switches do nothing.
class BookToolStates final : public ToolStateFactory {
public:
    ToolStates newStates(Tool& tool) override;
};

} // namespace varnel
