#pragma once

#include <QList>

#include <memory>

namespace varnel {

class AbsAppBookPanel;
class CorePage;
class DocElement;
class MultiPartSelectionI;
class Part;
class PartSelectionI;
class PointSelectionI;
class ToolI;

// What a command needs of the tool or selection state that built it (its tip): the way to the
// view's tool. The tool states implement it; command tests use recording doubles. Implementers
// derive from it virtually, so that a state that is also a marquee holds one TooltipI.
class TooltipI {
public:
    virtual ~TooltipI() = default;

    // The state's own tool, else its parent state's; none while the state is in no tool.
    virtual ToolI* tool() const = 0;
};

// What a command needs of the per-view tool: the book panel it repaints and the two state
// switches that undo and redo rely on.
class ToolI {
public:
    virtual ~ToolI() = default;

    // The book panel of the tool's view adapter, looked up anew on every call; none while the
    // adapter is in no panel.
    virtual AbsAppBookPanel* bookPanel() const = 0;
    // Leaves the current state; the default book selection becomes current.
    virtual void pop() = 0;
    // Nothing when tip is already current; else leaves the current state and makes tip current.
    // The tool then holds tip, so a state that only a command still held becomes live again.
    virtual void replaceWith(std::shared_ptr<TooltipI> tip) = 0;
    // The state current now.
    virtual std::shared_ptr<TooltipI> currentState() const = 0;
};

// The multi-part selection as a tip: it also tells whether any part selection is left in it.
class MarqueeI : public virtual TooltipI {
public:
    virtual bool holdsPartSelection() const = 0;
};

// The nine frame handles of a part selection: top, middle, bottom by left, centre, right.
enum class FrameHandle { TL, TC, TR, ML, MC, MR, BL, BC, BR };

// The selection of one part, as the part commands reach it: its part, the multi-part selection
// that holds it (a plain link: the marquee owns its selections, never the other way round) and
// itself as an element that repaints into a panel.
class PartSelectionI : public virtual TooltipI {
public:
    virtual std::shared_ptr<Part> selectedPart() const = 0;
    // The marquee whose list holds or held the selection; none when it was never in one.
    virtual MultiPartSelectionI* marquee() const = 0;
    // Itself as the element repaint steps and composites mark (part and handles).
    virtual std::shared_ptr<DocElement> selectionElement() = 0;
    // One of the nine frame handles the selection owns; none for a selection without a frame.
    virtual PointSelectionI* frameHandle(FrameHandle which) const = 0;
};

// A handle of a part selection (a frame handle or a path point) as the point commands and the
// arrangement modes reach it. The part selection owns its handles; the link back is plain, and
// a command that moves a handle holds the selection itself.
class PointSelectionI : public virtual TooltipI {
public:
    // The selection the handle belongs to; none once it has left it.
    virtual std::shared_ptr<PartSelectionI> partSelection() const = 0;
    // The handle's position in page coordinates.
    virtual double xForm() const = 0;
    virtual double yForm() const = 0;
    // Moves the handle to the page point as a drag of it would, recording nothing: a side
    // handle sets that edge of the part and leaves the opposite one, the centre handle moves
    // the whole part, a path point moves that point.
    virtual void moveToFormMID(double xForm, double yForm, bool keepAspect) = 0;
};

// The multi-part selection as the part commands reach it: an ordered list of part selections
// with one primary selection, and the transient group that wraps the parts of its selections.
class MultiPartSelectionI : public MarqueeI {
public:
    // Appends sel; it becomes the primary when the list was empty.
    virtual void addSel(std::shared_ptr<PartSelectionI> sel) = 0;
    // sel loses focus and leaves the list; when it was the primary, the first remaining one
    // becomes primary and takes focus, or there is none.
    virtual void removeSel(PartSelectionI& sel) = 0;
    virtual const QList<std::shared_ptr<PartSelectionI>>& selections() const = 0;
    virtual std::shared_ptr<PartSelectionI> primary() const = 0;
    // Makes sel (a member, or none) the primary selection.
    virtual void primary(std::shared_ptr<PartSelectionI> sel) = 0;
    // The member selection of part, else none.
    virtual std::shared_ptr<PartSelectionI> selectionFor(const Part& part) const = 0;
    // Removes the part's member selection when there is one, else adds a new selection for it.
    virtual void xorAddPart(const std::shared_ptr<Part>& part) = 0;
    // Without sel, removes the part's member selection; with it, adds back that very selection.
    virtual void xorAddSel(const std::shared_ptr<PartSelectionI>& sel, const Part& part) = 0;
    // Marks every member selection with its handles dirty, into the tool's panel or the one given.
    virtual void repaint() = 0;
    virtual void repaint(AbsAppBookPanel* panel) = 0;
    // --- the transient group ---
    // The parts of the member selections, in list order.
    virtual QList<std::shared_ptr<Part>> groupElements() const = 0;
    // Adds every wrapped part to page in z order.
    virtual void addToPage(CorePage& page) = 0;
    // Removes every wrapped part from its parent.
    virtual void removeFromPage() = 0;
};

} // namespace varnel
