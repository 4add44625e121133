#pragma once

#include "text/AbsTextSelection.h"

namespace varnel {

// The text selection of the editing tools, as the drawing context carries it while it paints
// (the context's twoTokenRef): the text engine reads its two ends and its split records through
// AbsTextSelection. The editing tools complete it.
class TextSelection : public AbsTextSelection {
};

} // namespace varnel
