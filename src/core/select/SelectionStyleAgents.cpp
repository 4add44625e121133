// The style agents of the selections of parts and pages, and the targets they gather.

#include "doc/CorePage.h"
#include "doc/Part.h"
#include "select/ActionAgents.h"
#include "select/Marquee.h"
#include "select/PageSelection.h"
#include "select/PointSelection.h"

namespace varnel {

QList<Part*> Marquee::parts() const
{
    QList<Part*> list;
    // Several selections can lead to the same part; A, B, A gives A, B. Empty entries and
    // selections without a part are skipped. The list holds plain pointers and keeps no part
    // alive.
    for (const auto& sel : selections_)
        if (Part* part = sel ? sel->selectedPart().get() : nullptr; part && !list.contains(part))
            list.append(part);
    return list;
}

QList<CorePage*> Marquee::pages() const
{
    QList<CorePage*> list;
    // Pages come in the order of their first selected part, each once; a part without a page adds
    // nothing.
    for (Part* part : parts())
        if (CorePage* page = part->page(); page && !list.contains(page))
            list.append(page);
    return list;
}

std::shared_ptr<AbsActionAgent> Marquee::styleAgent(int32_t level)
{
    // The targets are gathered at this call, so an agent obtained before the selection changed was
    // built from the earlier lists.
    return partLevelAgent(level, books(), parts(), pages());
}

QList<Part*> PageSelection::parts() const
{
    QList<Part*> list;
    if (!page_)
        return list;
    // Only direct children of the page are looked at, so members of a group are not listed
    // separately.
    for (const auto& c : page_->children()->iterator())
        if (auto* p = dynamic_cast<Part*>(c.get()); p && p->isPart() && !list.contains(p))
            list.append(p);
    return list;
}

QList<CorePage*> PageSelection::pages() const
{
    QList<CorePage*> list;
    if (page_)
        list.append(page_.get());
    return list;
}

std::shared_ptr<AbsActionAgent> PageSelection::styleAgent(int32_t level)
{
    return partLevelAgent(level, books(), parts(), pages());
}

std::shared_ptr<AbsActionAgent> PointSelection::styleAgent(int32_t level)
{
    return partLevelAgent(level, books(), parts(), pages());
}

} // namespace varnel
