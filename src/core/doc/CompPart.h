#pragma once

#include "doc/Part.h"

#include <memory>

namespace varnel {

class AbsTextSelection;

// A part that holds other parts (pages and groups), in z-order from back to front in a list
// container: position 0 is the back. Painting, hit tests and writing walk them in this order.
// Numbers are 1, 2, 3 ... after every reordering (zReassign); add itself does not renumber.
class CompPart : public Part {
public:
    CompPart();

    using Part::add;
    // A part without a number gets one above both the count before it and the largest number
    // held (the largest number itself at the limit); it is appended (parent link set)
    // and the list sorted by number, stably, so it lands in front of the parts with its number.
    void add(std::shared_ptr<DocComposite> part) override;
    // Removes the part, clears its number, adds it again through add (the kind's), renumbers.
    void bringToFront(Part& part);
    // Removes the part, inserts it at the back, renumbers.
    void pushToBack(Part& part);
    // Numbers the parts 1, 2, 3 ... in list order.
    void zReassign();

    // Each part in order runs its own walk.
    void cachePropagate() override;
    // Reflows every text cell held here, also those inside groups, each with its chain on.
    void shiftCells(AbsTextSelection* sel);
    void setMetricsPropagate() override;

    // Whether the members count as parts lying on the page (isPart): a page's do, a plain
    // group's do not; a radio group answers true.
    virtual bool membersArePageParts() const { return isPage(); }

protected:
    // The parts in list order.
    std::vector<std::shared_ptr<Part>> parts() const;
};

} // namespace varnel
