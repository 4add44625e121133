/*
 * Keeps an ordered list of owned child elements together with their parent links, and passes
 * refreshes and debug prints down it. Both add methods refuse null and duplicates, so the walks
 * use each entry unchecked. A parent link is cleared only while it still names this composite, as
 * the child may have been given another parent since.
 */
#include "ui/AbsAppComposite.h"

#include "base/TabbedStream.h"

namespace varnel {

AbsAppComposite::AbsAppComposite()
{
    code(compositeCode);
}

AbsAppComposite::~AbsAppComposite()
{
    for (const auto& c : children_)
        if (c->parent() == this)
            c->parent(nullptr);
}

int AbsAppComposite::indexOf(const AbsAppElement* child) const
{
    for (int i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child)
            return i;
    return -1;
}

void AbsAppComposite::add(std::shared_ptr<AbsAppElement> child)
{
    if (!child || indexOf(child.get()) >= 0)
        return;
    child->parent(this);
    children_.append(std::move(child));
}

void AbsAppComposite::add(int index, std::shared_ptr<AbsAppElement> child)
{
    if (!child)
        return;
    // The index counts in the list without the child: moving A to 2 in [A, B, C] first leaves [B,
    // C], then gives [B, C, A].
    if (const int at = indexOf(child.get()); at >= 0)
        children_.removeAt(at);
    if (index < 0 || index > children_.size())
        index = static_cast<int>(children_.size());
    child->parent(this);
    children_.insert(index, std::move(child));
}

void AbsAppComposite::remove(AbsAppElement& child)
{
    const int at = indexOf(&child);
    if (at < 0)
        return;
    // The list may hold the child's last owner.
    const auto keep = children_[at];
    children_.removeAt(at);
    if (child.parent() == this)
        child.parent(nullptr);
}

void AbsAppComposite::removeAll()
{
    while (!children_.isEmpty())
        remove(*children_.front());
}

void AbsAppComposite::updateUI()
{
    // The copy also owns the children, so one removed during the walk stays alive and is still
    // refreshed; one added waits for the next refresh.
    const auto walk = children_;
    for (const auto& c : walk)
        c->updateUI();
}

void AbsAppComposite::printChildren(TabbedStream& stream) const
{
    ++stream.level;
    for (const auto& c : children_)
        c->print(stream);
    --stream.level;
}

} // namespace varnel
