/*
 * Keeps parent links and the child container in step while children come and go, and carries
 * requests down the tree by recursion. Each walk runs through the container in order and converts
 * every node to a composite before passing the call on. The coordinate searches also thread one
 * shared matrix stack through the recursion, so the order of their set and reset calls matters.
 */
#include "doc/DocComposite.h"

namespace varnel {

namespace {

// The result shares ownership with the node but points at its composite side, so a child stays
// alive for as long as a walk is calling it. Null goes in and comes out as null, as does a node
// that is no composite.
std::shared_ptr<DocComposite> asComposite(std::shared_ptr<Node> n)
{
    DocComposite* d = n ? n->asDocComposite() : nullptr;
    return d ? std::shared_ptr<DocComposite>(std::move(n), d) : nullptr;
}

} // namespace

// Starting from the shared empty container means children_ is never null, which is why no walk
// tests it.
DocComposite::DocComposite()
    : children_(ZeroComposite::instance())
{
}

DocComposite::~DocComposite()
{
    // The container may outlive this composite (someone else may hold it): let the children go
    // here, and leave the container without an owner.
    children_->releaseAll();
    children_->owner(nullptr);
}

void DocComposite::setChildren(std::shared_ptr<CoreComposite> container)
{
    // Setting the current container again must do nothing, because the release below would let go
    // of the very children that are to be kept.
    if (!container || container == children_)
        return;
    children_->releaseAll();
    children_->owner(nullptr);
    children_ = std::move(container);
    children_->owner(this);
}

std::shared_ptr<DocElement> DocComposite::self()
{
    // Null when this element is not held by a shared_ptr.
    return std::static_pointer_cast<DocElement>(weak_from_this().lock());
}

void DocComposite::add(std::shared_ptr<DocComposite> x)
{
    if (!x)
        return;
    // The raw pointer is taken before the move empties x; it serves to ask the container whether
    // it took the child.
    Node* child = x.get();
    children_->add(std::move(x));
    // A container that refused the child (the shared empty one) holds nothing to link back from.
    if (children_->holds(child))
        child->parent(this);
}

void DocComposite::add(int i, std::shared_ptr<DocComposite> x)
{
    if (!x)
        return;
    Node* child = x.get();
    children_->add(i, std::move(x));
    if (children_->holds(child))
        child->parent(this);
}

void DocComposite::addYourExp(CorePackage& pack)
{
    for (const auto& c : children_->iterator())
        if (auto child = asComposite(c))
            child->addYourExp(pack);
}

void DocComposite::deleteSelf()
{
    // The parent may hold the last owner of this element.
    const auto keep = weak_from_this().lock();
    // A parent that is no composite is treated like no parent, and the element stays where it is.
    if (auto* p = dynamic_cast<DocComposite*>(parent()))
        p->remove(this);
}

void DocComposite::removeYourExp(CorePackage& pack)
{
    for (const auto& c : children_->iterator())
        if (auto child = asComposite(c))
            child->removeYourExp(pack);
}

void DocComposite::search(const Condition& limit, const Condition& condition, SearchResults& results)
{
    // The limit comes before the condition, so an element that fails it is not reported even if it
    // would match.
    if (!limit.value(this))
        return;
    if (condition.value(this)) {
        results.add(self());
        return;
    }
    for (const auto& c : children_->iterator())
        if (auto child = asComposite(c))
            child->search(limit, condition, results);
}

void DocComposite::setMetricsPropagate()
{
    for (const auto& c : children_->iterator())
        if (auto child = asComposite(c))
            child->setMetricsPropagate();
}

void DocComposite::writeVNL(XMLWriterI& writer)
{
    for (const auto& c : children_->iterator())
        if (auto child = asComposite(c))
            child->writeVNL(writer);
}

void DocComposite::cachePropagate()
{
    for (const auto& c : children_->iterator())
        if (auto child = asComposite(c))
            child->cachePropagate();
}

bool DocComposite::parentLinkOkay() const
{
    const auto* p = dynamic_cast<const DocComposite*>(parent());
    return p && p->children()->indexOf(this) >= 0;
}

void DocComposite::preSerlialize()
{
    // Goes to every node that is not null, without the composite test of the other walks.
    for (const auto& c : children_->iterator())
        if (c)
            c->preSerlialize();
}

void DocComposite::postSerialize()
{
    DocElement::postSerialize();
    for (const auto& c : children_->iterator()) {
        if (!c)
            continue;
        // The link is set first so that the child's own step can already walk up the tree.
        c->parent(this);
        c->postSerialize();
    }
}

void DocComposite::remove(Node* x)
{
    if (!x)
        return;
    // The container may hold the last owner of x.
    const auto keep = x->weak_from_this().lock();
    children_->remove(x);
    // A removal the container refused (an end tile of a linked list) leaves x a child, link
    // and all.
    if (x->parent() == this && !children_->holds(x))
        x->parent(nullptr);
}

void DocComposite::search(const Condition& prune, const Condition& condition, SearchResults& results,
                          const Transform& tran, MatrixStack& stack)
{
    if (!prune.value(this, tran, stack))
        return;
    // Tested before the child transform is pushed, while the stack still maps this element's own
    // coordinates.
    if (condition.value(this, tran, stack)) {
        results.add(self());
        return;
    }
    // For children A and B the order is: child transform set, A set, A searched, A reset, B set, B
    // searched, B reset, child transform reset. A missing reset would shift every sibling that
    // follows.
    setTransformChild(stack);
    for (const auto& c : children_->iterator()) {
        auto child = asComposite(c);
        if (!child)
            continue;
        child->setTransformSelf(stack);
        child->search(prune, condition, results, tran, stack);
        child->resetTransformSelf(stack);
    }
    resetTransformChild(stack);
}

bool DocComposite::searchOne(const Condition& prune, const Condition& condition, SearchResults& results,
                             const Transform& tran, MatrixStack& stack)
{
    if (!prune.value(this, tran, stack))
        return false;
    if (condition.value(this, tran, stack)) {
        results.add(self());
        return true;
    }
    setTransformChild(stack);
    for (const auto& c : children_->iterator()) {
        auto child = asComposite(c);
        if (!child)
            continue;
        child->setTransformSelf(stack);
        // Returning here skips both resets, and each caller up the recursion does the same, so all
        // transforms on the path to the match stay in place.
        if (child->searchOne(prune, condition, results, tran, stack))
            return true;
        child->resetTransformSelf(stack);
    }
    resetTransformChild(stack);
    return false;
}

} // namespace varnel
