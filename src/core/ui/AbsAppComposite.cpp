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

void AbsAppComposite::add(std::shared_ptr<AbsAppElement> child)
{
    add(-1, std::move(child));
}

void AbsAppComposite::add(int index, std::shared_ptr<AbsAppElement> child)
{
    if (!child || children_.contains(child))
        return;
    if (index < 0 || index > children_.size())
        index = static_cast<int>(children_.size());
    child->parent(this);
    children_.insert(index, std::move(child));
}

void AbsAppComposite::remove(AbsAppElement& child)
{
    for (int i = 0; i < children_.size(); ++i) {
        if (children_[i].get() != &child)
            continue;
        // The list may hold the child's last owner.
        const auto keep = children_[i];
        children_.removeAt(i);
        if (child.parent() == this)
            child.parent(nullptr);
        return;
    }
}

void AbsAppComposite::updateUI()
{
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
