#include "doc/CompPart.h"

#include "doc/Cell.h"

#include <algorithm>
#include <limits>

namespace varnel {

CompPart::CompPart()
{
    setChildren(std::make_shared<ManyComposite>());
}

std::vector<std::shared_ptr<Part>> CompPart::parts() const
{
    std::vector<std::shared_ptr<Part>> list;
    for (const auto& child : children()->iterator())
        if (auto part = std::dynamic_pointer_cast<Part>(child))
            list.push_back(std::move(part));
    return list;
}

void CompPart::add(std::shared_ptr<DocComposite> x)
{
    auto part = std::dynamic_pointer_cast<Part>(std::move(x));
    if (!part)
        return;
    if (part->zOrder() == -1) {
        // Above the count and every number held, so the part lands on top also after gaps.
        int64_t top = children()->count();
        for (const auto& p : parts())
            top = std::max(top, p->zOrder());
        part->zOrder(top == std::numeric_limits<int64_t>::max() ? top : top + 1);
    }
    Part::add(part);

    // A stable sort on the numbers themselves (never on a difference, which can overflow).
    const auto before = [](const std::shared_ptr<Part>& a, const std::shared_ptr<Part>& b) {
        return a->zOrder() < b->zOrder();
    };
    auto list = parts();
    if (std::is_sorted(list.begin(), list.end(), before))
        return;
    std::stable_sort(list.begin(), list.end(), before);
    // Refilled in the new order; the parts keep their link to this element.
    const auto& container = children();
    container->removeAll();
    for (const auto& p : list) {
        container->add(p);
        p->parent(this);
    }
}

void CompPart::bringToFront(Part& part)
{
    // The container may hold the last owner of the part.
    const auto keep = std::dynamic_pointer_cast<DocComposite>(part.weak_from_this().lock());
    if (!keep || !children()->holds(&part))
        return;
    remove(&part);
    part.zOrder(-1);
    add(keep);
    zReassign();
}

void CompPart::pushToBack(Part& part)
{
    const auto keep = std::dynamic_pointer_cast<DocComposite>(part.weak_from_this().lock());
    if (!keep || !children()->holds(&part))
        return;
    remove(&part);
    Part::add(0, keep);
    zReassign();
}

void CompPart::zReassign()
{
    int64_t n = 0;
    for (const auto& p : parts())
        p->zOrder(++n);
}

void CompPart::shiftCells(AbsTextSelection* sel)
{
    for (const auto& p : parts()) {
        if (p->isCell())
            static_cast<Cell&>(*p).shift33(sel);
        else if (auto* comp = dynamic_cast<CompPart*>(p.get()))
            comp->shiftCells(sel);
    }
}

void CompPart::cachePropagate()
{
    // A cell refreshes its whole chain from there on, so only the first cell of a chain runs.
    for (const auto& p : parts())
        if (!p->isCell() || !static_cast<const Cell&>(*p).chainIn())
            p->cachePropagate();
}

void CompPart::setMetricsPropagate()
{
    for (const auto& p : parts())
        p->setMetricsPropagate();
}

} // namespace varnel
