/*
 * Groups and ungroups parts in two layers. A first run moves the members between page and group
 * itself, shifting their coordinates by the group's corner, and then runs the inner steps, which
 * the constructors queued in advance and which hand the selection over. Undo and redo go through
 * those steps alone, so the direct moves belong to the first run. The marquee commands keep the
 * selection objects they meet, so that undo and redo put back the same ones.
 */
#include "ops/GroupOperations.h"

#include "doc/CompPart.h"
#include "doc/CorePage.h"
#include "doc/Group.h"
#include "doc/Part.h"
#include "doc/Path.h"
#include "geom/Boundary.h"
#include "ops/PartOperations.h"
#include "ops/ToolInterfaces.h"

#include <algorithm>

namespace varnel {

// --- selection changes ---

MarqueeOperation::MarqueeOperation(std::shared_ptr<MultiPartSelectionI> marquee)
    : ViewOperation(marquee)
    , marquee_(std::move(marquee))
{
}

TogglePartOperation::TogglePartOperation(std::shared_ptr<MultiPartSelectionI> marquee, std::shared_ptr<Part> part)
    : MarqueeOperation(std::move(marquee))
    , part_(std::move(part))
{
}

void TogglePartOperation::midExec()
{
    // Both reads must come before the toggle, because they are what undo puts back.
    oldPrimary_ = marquee().primary();
    oldSelection_ = marquee().selectionFor(*part_);
    marquee().xorAddPart(part_);
    newPrimary_ = marquee().primary();
    newSelection_ = marquee().selectionFor(*part_);
    if (marquee().holdsPartSelection()) {
        resultState_ = sharedMarquee();
    } else if (ToolI* tool = marquee().tool()) {
        tool->pop();
        resultState_ = tool->currentState();
    }
}

void TogglePartOperation::midRedo()
{
    marquee().xorAddSel(newSelection_, *part_);
    // Set after the selection change, so the recorded primary stands whatever that change did to
    // it.
    marquee().primary(newPrimary_);
    if (ToolI* tool = marquee().tool(); tool && resultState_)
        tool->replaceWith(resultState_);
}

void TogglePartOperation::midUndo()
{
    // The marquee becomes current again before its contents are restored, the reverse of redo,
    // which switches state last.
    if (ToolI* tool = marquee().tool())
        tool->replaceWith(sharedMarquee());
    marquee().xorAddSel(oldSelection_, *part_);
    marquee().primary(oldPrimary_);
}

void TogglePartOperation::repaintMarquee() const
{
    marquee().repaint(bookPanel());
}

ActivatePartOperation::ActivatePartOperation(std::shared_ptr<MultiPartSelectionI> marquee, std::shared_ptr<Part> part,
                                             std::shared_ptr<PartSelectionI> oldPrimary)
    : MarqueeOperation(std::move(marquee))
    , part_(std::move(part))
    , oldPrimary_(std::move(oldPrimary))
{
}

void ActivatePartOperation::midExec()
{
    // Looked up at run time, since in a grouping the group's selection enters the marquee only
    // with the toggle just before this step.
    newPrimary_ = marquee().selectionFor(*part_);
    marquee().primary(newPrimary_);
}

void ActivatePartOperation::midRedo()
{
    marquee().primary(newPrimary_);
}

void ActivatePartOperation::midUndo()
{
    marquee().primary(oldPrimary_);
}

// --- group and ungroup ---

namespace {

bool isGroupLevel(const Node& node)
{
    const auto* comp = dynamic_cast<const CompPart*>(&node);
    return comp && !comp->isPage();
}

// The groups that hold the part, and the deepest run of groups from the part down.
int groupsAbove(const Part& part)
{
    int n = 0;
    for (const Node* p = part.parent(); p; p = p->parent())
        if (isGroupLevel(*p))
            ++n;
    return n;
}

// Counts the node itself if it is a group and adds its deepest branch: a plain part gives 0, a
// group holding one group gives 2.
int groupsWithin(const Node& node)
{
    int deepest = 0;
    if (const auto* comp = dynamic_cast<const CompPart*>(&node))
        for (const auto& c : comp->children()->iterator())
            deepest = std::max(deepest, groupsWithin(*c));
    return deepest + (isGroupLevel(node) ? 1 : 0);
}

// A member's coordinates moved by the offset: a path moves its points (its edge setters do
// nothing), every other boundary goes through its setters, left, top, right, bottom.
void shiftBy(Part& member, double dx, double dy)
{
    const auto& b = member.boundary();
    if (!b)
        return;
    if (dynamic_cast<const Path*>(&member)) {
        b->moveBy(dx, dy);
        return;
    }
    // The edges are read first, from one rectangle: each setter leaves the other edges as they
    // are, and a group computes its rectangle anew for every edge asked.
    const auto r = b->rect();
    const double x = r->x(), y = r->y(), x2 = r->x2(), y2 = r->y2();
    b->x(x + dx);
    b->y(y + dy);
    b->x2(x2 + dx);
    b->y2(y2 + dy);
}

} // namespace

std::shared_ptr<GroupCompOperation> GroupCompOperation::make(std::shared_ptr<MultiPartSelectionI> marquee)
{
    // The new group adds one level: a member with 499 groups within and none above comes to 500
    // and is accepted; one more is refused.
    for (const auto& m : marquee->groupElements())
        if (m && groupsAbove(*m) + groupsWithin(*m) + 1 > maxGroupNesting)
            return nullptr;
    return std::make_shared<GroupCompOperation>(std::move(marquee));
}

GroupCompOperation::GroupCompOperation(std::shared_ptr<MultiPartSelectionI> marquee)
    : CompositeOperationNew(marquee)
    , group_(Group::brandNew())
    , members_(marquee->groupElements())
{
    bool any = false;
    double x = 0, y = 0, x2 = 0, y2 = 0;
    for (const auto& m : members_) {
        const auto b = m->boundary()->rect(); // once: a group computes it anew for every edge
        // The edges may lie in either order: x 50 and x2 20 give l 20 and r 50.
        const double l = std::min(b->x(), b->x2()), t = std::min(b->y(), b->y2());
        const double r = std::max(b->x(), b->x2()), u = std::max(b->y(), b->y2());
        // The first member sets the extent; otherwise the starting zeros would stretch the group
        // to the origin.
        x = any ? std::min(x, l) : l;
        y = any ? std::min(y, t) : t;
        x2 = any ? std::max(x2, r) : r;
        y2 = any ? std::max(y2, u) : u;
        any = true;
    }
    group_->boundary(RectBoundary::make(group_.get(), x, y, x2, y2));

    const auto primary = marquee->primary();
    const auto primaryPart = primary ? primary->selectedPart() : nullptr;
    CorePage* page = primaryPart ? primaryPart->page() : nullptr;
    const auto sharedPage = heldAs<CorePage>(page);
    if (!sharedPage)
        return;
    // The group's selection enters and becomes primary before the members' selections leave, so
    // the marquee is not emptied midway.
    inner().add(std::make_shared<CreatePartOperation>(marquee, sharedPage, group_));
    inner().add(std::make_shared<TogglePartOperation>(marquee, group_));
    inner().add(std::make_shared<ActivatePartOperation>(marquee, group_, primary));
    for (const auto& m : members_) {
        inner().add(std::make_shared<TogglePartOperation>(marquee, m));
        // The member's selection is fetched now, while the marquee still has it; the toggle queued
        // above removes it only when run.
        inner().add(std::make_shared<MovePartOperation>(marquee->selectionFor(*m), m));
    }
}

void GroupCompOperation::midExec()
{
    if (inner().count() > 0) {
        // With the group's corner at x 100, a member at x 130 becomes 30.
        const auto r = group_->boundary()->rect();
        const double dx = r->x(), dy = r->y();
        for (const auto& m : members_) {
            const auto keep = m;
            m->deleteSelf();
            shiftBy(*m, -dx, -dy);
            group_->add(keep);
        }
    }
    CompositeOperationNew::midExec();
}

UngroupCompOperation::UngroupCompOperation(std::shared_ptr<MultiPartSelectionI> marquee)
    : CompositeOperationNew(marquee)
{
    const auto primary = marquee->primary();
    group_ = primary ? std::dynamic_pointer_cast<CompPart>(primary->selectedPart()) : nullptr;
    if (!group_)
        return;
    // Collected into a list of its own, because the run takes the children out of the group while
    // walking them.
    for (const auto& c : group_->children()->iterator())
        if (auto m = std::dynamic_pointer_cast<Part>(c))
            members_.append(std::move(m));
    for (const auto& m : members_) {
        inner().add(std::make_shared<MovePartOperation>(marquee, m));
        inner().add(std::make_shared<TogglePartOperation>(marquee, m));
    }
    // The group goes once its members are selected, and only then does the first member become
    // primary.
    inner().add(std::make_shared<DeletePartOperation>(primary));
    if (!members_.isEmpty())
        inner().add(std::make_shared<ActivatePartOperation>(marquee, members_.front(), primary));
}

void UngroupCompOperation::midExec()
{
    CorePage* page = group_ ? group_->page() : nullptr;
    if (page) {
        // Read once before the loop, so every member gets the same offset whatever the moves do to
        // the group's rectangle; adding 100 turns 30 back into 130.
        const auto r = group_->boundary()->rect();
        const double dx = r->x(), dy = r->y();
        for (const auto& m : members_) {
            const auto keep = m;
            m->deleteSelf();
            shiftBy(*m, dx, dy);
            page->add(keep);
        }
    }
    CompositeOperationNew::midExec();
}

} // namespace varnel
