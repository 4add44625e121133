#pragma once

#include "doc/Group.h"
#include "geom/Boundary.h"
#include "select/PartSelection.h"

#include <memory>

namespace varnel {

class TransientGroupSel;

// The temporary group standing for every part of a multi-part selection at once: one rectangle
// around them, nine handles on it, one move or resize of them all, and the put onto a page of a
// paste. It is never a child of a page, never written and never recorded for itself. Its members
// are the parts of the marquee's member selections, read afresh on every use; it has no
// children. Its parent is the view of the marquee's tool (set directly, the view does not hold
// it), so its coordinates are the view's.
//
// Owned by its selection; groupSel is the plain link back.
class TransientGroup final : public AbsGroup {
public:
    TransientGroup();

    TransientGroupSel* groupSel() const { return groupSel_; }
    void groupSel(TransientGroupSel* sel) { groupSel_ = sel; }

    // The parts of the marquee's members, in member order, in a new list.
    std::shared_ptr<CoreComposite> groupElements() const override;
    // The parts as a plain list.
    std::vector<std::shared_ptr<Part>> memberParts() const { return members(); }
    // Shown in the view of page's frame; every member joins page by its z number.
    void addToPage(CorePage& page);
    // Every member leaves its parent.
    void removeFromPage();
    // Every shown member is scaled from the group's current display rectangle into rect, the
    // flag passed on; members not shown stay. A zero width (height) collapses onto rect's left
    // (top) edge.
    void setBoundaryDispNoRotation(const RectDouble& rect, bool flag) override;
    bool isTransientGroup() const override { return true; }
    QString idPrefix() const override { return QStringLiteral("trans"); }
    QString shortName() const override { return QStringLiteral("TransientGroup"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<TransientGroup>(); }
    // Never part of a file.
    void writeVNL(XMLWriterI&) override { }

private:
    TransientGroupSel* groupSel_ = nullptr;
};

// The transient group's rectangle in the view's coordinates: the union of the unrotated
// rectangles of the members shown, each mapped through its page frame and page (and its offset
// inside groups); all zeros with none. Recomputed on every query.
class TransientGroupBoundary final : public DerivedRectBoundary {
public:
    explicit TransientGroupBoundary(Node* owner = nullptr) { parent(owner); }

    std::shared_ptr<CoreComposite> groupElements() const;

    using Boundary::x;
    using Boundary::x2;
    using Boundary::y;
    using Boundary::y2;
    using DerivedRectBoundary::rect;
    std::shared_ptr<RectDouble> rect() const override;
    double x() const override { return rect()->x(); }
    double x2() const override { return rect()->x2(); }
    double y() const override { return rect()->y(); }
    double y2() const override { return rect()->y2(); }

    QString shortName() const override { return QStringLiteral("TransientGroupBoundary"); }
    std::shared_ptr<CoreComponent> newClone() const override
    {
        return std::make_shared<TransientGroupBoundary>();
    }
};

// The selection of the transient group: its nine handles frame the whole multi-part selection.
// It owns its group. Its parent is the marquee that made it; the marquee also sets the group's
// parent to its view.
class TransientGroupSel final : public PartSelection {
public:
    // A new group with its boundary, the selection with its nine handles over it.
    static std::shared_ptr<TransientGroupSel> make();

    TransientGroup& group() const;

    // The page whose frame lies under the centre of the group's display rectangle.
    CorePage* page() const override;
    // The members' largest child offset plus 10.
    int32_t offset() const override;
    // Every member moves to the page under its own centre.
    void repage() override;
    QString shortName() const override { return QStringLiteral("TransientGroupSel"); }
    // A complete new selection with a group of its own.
    std::shared_ptr<CoreComponent> newClone() const override { return make(); }

private:
    friend class PartSelection;
    using PartSelection::PartSelection;
};

} // namespace varnel
