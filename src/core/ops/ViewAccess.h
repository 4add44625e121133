#pragma once

#include <memory>

namespace varnel {

class AbsAppBookPanel;
class AbsBookView;
class BookAdapter;
class Tool;
class TooltipI;

// The way from a command's tip to the view it changes: the tip's own tool and that tool's
// adapter, looked up anew on every call (the command keeps only its tip). Each answers none
// where the chain breaks, and the commands then change nothing.
namespace ViewAccess {

Tool* toolOf(const TooltipI* tip);
BookAdapter* adapterOf(const TooltipI* tip);
AbsBookView* viewOf(const TooltipI* tip);
// The same chain from a tool a state already holds.
BookAdapter* adapterOf(const Tool* tool);
AbsBookView* viewOf(const Tool* tool);
// The adapter's area (its outer display rectangle, each edge rounded to a whole unit with
// halves upward) added to the panel's pending area; nothing without either.
void repaintAdapterArea(BookAdapter* adapter, AbsAppBookPanel* panel);
// The adapter re-fits its viewport and sets the panel's scroll bars from it.
void refit(BookAdapter& adapter);
// The view rebuilds its frames, then the adapter re-fits (and sets the scroll bars).
void reloadAndRefit(BookAdapter& adapter, bool scrollBars = true);

} // namespace ViewAccess

} // namespace varnel
