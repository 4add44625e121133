/*
 * Holds the children of composite elements in five forms: none, one, a vector, a list threaded
 * through the members' own links, and a list paired with an active child. Adding only stores the
 * pointer, so the composite sets the parent link itself. When a container drops children by
 * itself, release() clears that link while the shared_ptr still keeps the child alive, so it must
 * run before the pointer goes. The active container delegates to a one-child and a vector
 * container and keeps the two in step.
 */
#include "doc/CoreComposite.h"

#include <algorithm>

namespace varnel {

namespace {

// A walk over a fixed list of children taken when the walk began.
class SnapshotIterator final : public ChildIterator {
public:
    explicit SnapshotIterator(std::vector<std::shared_ptr<Node>> children)
        : children_(std::move(children))
    {
    }
    bool hasNext() override { return index_ < children_.size(); }
    std::shared_ptr<Node> next() override { return hasNext() ? children_[index_++] : nullptr; }

private:
    std::vector<std::shared_ptr<Node>> children_;
    size_t index_ = 0;
};

// A live walk over a list by position.
class ListIterator final : public ChildIterator {
public:
    // Only a pointer is kept, so the list must outlive the walk.
    explicit ListIterator(const std::vector<std::shared_ptr<Node>>& list)
        : list_(&list)
    {
    }
    bool hasNext() override { return index_ < list_->size(); }
    // The index counts positions, not children. If A of A, B, C is removed after it was handed
    // out, index 1 now means C, so the walk skips B.
    std::shared_ptr<Node> next() override { return hasNext() ? (*list_)[index_++] : nullptr; }

private:
    const std::vector<std::shared_ptr<Node>>* list_;
    size_t index_ = 0;
};

} // namespace

// --- ZeroComposite ---

const std::shared_ptr<ZeroComposite>& ZeroComposite::instance()
{
    static const auto shared = std::make_shared<ZeroComposite>(Token{});
    return shared;
}

std::unique_ptr<ChildIterator> ZeroComposite::iter() const
{
    return std::make_unique<SnapshotIterator>(std::vector<std::shared_ptr<Node>>{});
}

// --- OneComposite ---

void OneComposite::add(std::shared_ptr<Node> x)
{
    if (!x)
        return;
    // Adding the child already held must not release it, or it would stay here with its parent
    // link cleared.
    if (child_ && child_ != x)
        release(child_.get());
    child_ = std::move(x);
}

std::unique_ptr<ChildIterator> OneComposite::iter() const
{
    // The walk holds its own pointer, so the loop body may replace or remove the child.
    std::vector<std::shared_ptr<Node>> snapshot;
    if (child_)
        snapshot.push_back(child_);
    return std::make_unique<SnapshotIterator>(std::move(snapshot));
}

void OneComposite::remove(const Node* x)
{
    // The composite clears x's link; a different child dropped here is let go by the container.
    if (child_ && child_.get() != x)
        release(child_.get());
    child_.reset();
}

void OneComposite::removeAll()
{
    releaseAll();
    child_.reset();
}

void OneComposite::postSerialize()
{
    CoreComposite::postSerialize();
    if (child_)
        child_->postSerialize();
}

void OneComposite::printChildren(TabbedStream& stream) const
{
    if (!child_)
        return;
    ++stream.level;
    child_->print(stream);
    --stream.level;
}

// --- ManyComposite ---

void ManyComposite::add(std::shared_ptr<Node> x)
{
    if (x)
        list_.push_back(std::move(x));
}

void ManyComposite::add(int i, std::shared_ptr<Node> x)
{
    if (!x || i < 0)
        return;
    if (i < count())
        list_.insert(list_.begin() + i, std::move(x));
    else
        list_.push_back(std::move(x));
}

std::shared_ptr<Node> ManyComposite::get(int i) const
{
    return i >= 0 && i < count() ? list_[static_cast<size_t>(i)] : nullptr;
}

int ManyComposite::indexOf(const Node* x) const
{
    const auto it = std::find_if(list_.begin(), list_.end(), [x](const auto& c) { return c.get() == x; });
    return it == list_.end() ? -1 : static_cast<int>(it - list_.begin());
}

std::unique_ptr<ChildIterator> ManyComposite::iter() const
{
    return std::make_unique<ListIterator>(list_);
}

void ManyComposite::moveTo(int i, const Node* x)
{
    const int from = indexOf(x);
    if (i < 0 || i >= count() || from < 0)
        return;
    std::swap(list_[static_cast<size_t>(i)], list_[static_cast<size_t>(from)]);
}

void ManyComposite::remove(const Node* x)
{
    const int at = indexOf(x);
    if (at >= 0)
        list_.erase(list_.begin() + at);
}

void ManyComposite::removeAll()
{
    // The walk in releaseAll needs the list, so the clearing comes last.
    releaseAll();
    list_.clear();
}

void ManyComposite::releaseAll()
{
    for (const auto& c : list_)
        release(c.get());
}

void ManyComposite::printChildren(TabbedStream& stream) const
{
    ++stream.level;
    for (const auto& c : list_)
        c->print(stream);
    --stream.level;
}

// --- LinkedComposite ---

LinkedIterator::LinkedIterator(const LinkedComposite& container)
    : container_(&container)
    , current_(container.first_)
{
}

bool LinkedIterator::hasNext()
{
    if (index_ >= container_->count())
        return false;
    // The look-up result is kept, a failed one too, so repeated calls cost one search and a walk
    // that met a non-member stays ended.
    if (!looked_) {
        pending_ = container_->member(current_);
        looked_ = true;
    }
    return pending_ != nullptr;
}

std::shared_ptr<Node> LinkedIterator::next()
{
    if (!hasNext())
        return nullptr;
    looked_ = false;
    // pending_ still owns the tile here, so its next link can be read even if the member left the
    // store after hasNext.
    current_ = current_->next();
    ++index_;
    return std::move(pending_);
}

LinkedTile* LinkedComposite::tileOf(const Node* x)
{
    // x must not be null, as the node is asked directly. The const is dropped because callers
    // relink the tile.
    Node* node = const_cast<Node*>(x);
    if (LinkedTile* tile = node->asLinkedTile())
        return tile;
    return dynamic_cast<LinkedTile*>(node); // a kind of member that does not answer for itself
}

std::shared_ptr<Node> LinkedComposite::member(const LinkedTile* t) const
{
    if (!t)
        return nullptr;
    const auto it = store_.find(t);
    return it == store_.end() ? nullptr : it->second;
}

bool LinkedComposite::holds(const Node* x) const
{
    const LinkedTile* t = x ? tileOf(x) : nullptr;
    // One look-up in the store instead of the walk that the inherited version makes through
    // indexOf.
    return t && store_.count(t) != 0;
}

// Enters x in the store and the count, or refuses a null tile or one already held. After true the
// caller must link the tile, since count_ already includes it.
bool LinkedComposite::takeIn(const std::shared_ptr<Node>& x, LinkedTile* tile)
{
    // One look-up: the emplace both tests and takes.
    if (!tile || !store_.try_emplace(tile, x).second)
        return false;
    ++count_;
    return true;
}

void LinkedComposite::add(std::shared_ptr<Node> x)
{
    LinkedTile* tile = x ? tileOf(x.get()) : nullptr;
    if (!takeIn(x, tile))
        return;
    if (!last_) {
        first_ = tile;
        last_ = tile;
    } else {
        LinkedTile::link(*last_, *tile);
        last_ = tile;
    }
}

void LinkedComposite::add(int i, std::shared_ptr<Node> x)
{
    // This also lets position 0 append to an empty container, which the range test below would
    // refuse.
    if (i == count_) {
        add(std::move(x));
        return;
    }
    if (i < 1 || i > count_)
        return;
    auto at = get(i);
    if (!at)
        return;
    insertBefore(at.get(), std::move(x));
}

void LinkedComposite::addAfter(const Node* a, std::shared_ptr<Node> x)
{
    LinkedTile* before = a ? tileOf(a) : nullptr;
    // The member test keeps a tile of another list from being relinked here.
    if (!before || before == last_ || !member(before))
        return;
    LinkedTile* tile = x ? tileOf(x.get()) : nullptr;
    if (!takeIn(x, tile))
        return;
    // Read before linking, which overwrites it. Putting X between A and B finds B first, then
    // makes A-X and X-B.
    LinkedTile* after = before->next();
    LinkedTile::link(*before, *tile);
    if (after)
        LinkedTile::link(*tile, *after);
}

void LinkedComposite::insertBefore(const Node* b, std::shared_ptr<Node> x)
{
    LinkedTile* after = b ? tileOf(b) : nullptr;
    if (!after || after == first_ || !member(after))
        return;
    LinkedTile* tile = x ? tileOf(x.get()) : nullptr;
    if (!takeIn(x, tile))
        return;
    LinkedTile* before = after->prev();
    LinkedTile::link(*tile, *after);
    if (before)
        LinkedTile::link(*before, *tile);
}

std::shared_ptr<Node> LinkedComposite::get(int i) const
{
    if (i < 0 || i >= count_)
        return nullptr;
    LinkedTile* t = first_;
    // Membership is tested before each step, so the links of a tile outside the store are not
    // followed.
    for (int k = 0; k < i && member(t); ++k)
        t = t->next();
    return member(t);
}

int LinkedComposite::indexOf(const Node* x) const
{
    const LinkedTile* target = x ? tileOf(x) : nullptr;
    if (!target)
        return -1;
    LinkedTile* t = first_;
    for (int k = 0; k < count_ && member(t); ++k) {
        if (t == target)
            return k;
        t = t->next();
    }
    return -1;
}

std::unique_ptr<ChildIterator> LinkedComposite::iter() const
{
    return std::make_unique<LinkedIterator>(*this);
}

void LinkedComposite::remove(const Node* x)
{
    LinkedTile* tile = x ? tileOf(x) : nullptr;
    const auto it = tile ? store_.find(tile) : store_.end();
    // Since both ends are refused, first_ and last_ need no update below.
    if (it == store_.end() || tile == first_ || tile == last_ || !tile->prev() || !tile->next())
        return;
    // Held until the links are repaired.
    const std::shared_ptr<Node> keep = it->second;
    tile->unlink();
    store_.erase(it);
    --count_;
}

void LinkedComposite::removeAll()
{
    releaseAll();
    store_.clear();
    first_ = nullptr;
    last_ = nullptr;
    count_ = 0;
}

void LinkedComposite::releaseAll()
{
    for (const auto& [tile, node] : store_)
        release(node.get());
}

// --- ActiveComposite ---

ActiveComposite::ActiveComposite()
    : active_(std::make_shared<OneComposite>())
    , all_(std::make_shared<ManyComposite>())
{
}

void ActiveComposite::setActive(const std::shared_ptr<Node>& x)
{
    if (x)
        active_->add(x);
    else
        active_->removeAll();
}

void ActiveComposite::activate(const Node* x)
{
    // The position holds only until moveTo swaps. For C in A, B, C it is 2, so C is fetched from 2
    // and then moved to 0.
    const int at = all_->indexOf(x);
    if (at < 0)
        return;
    setActive(all_->get(at));
    all_->moveTo(0, x);
}

void ActiveComposite::add(std::shared_ptr<Node> x)
{
    if (!x)
        return;
    all_->add(x);
    setActive(x);
}

void ActiveComposite::add(int i, std::shared_ptr<Node> x)
{
    if (!x)
        return;
    all_->add(i, x);
    // The list refuses a negative position, and a child it did not take must not become active.
    if (all_->holds(x.get()))
        setActive(x);
}

void ActiveComposite::remove(const Node* x)
{
    // The null test keeps a null x from matching an empty holder. Removing active A from A, B, C
    // makes B active; removing the last child passes null to setActive, which empties the holder.
    const bool wasActive = x && active_->first().get() == x;
    all_->remove(x);
    if (wasActive)
        setActive(all_->first());
}

void ActiveComposite::removeAll()
{
    all_->removeAll();
    active_->removeAll();
}

void ActiveComposite::owner(Node* composite)
{
    CoreComposite::owner(composite);
    all_->owner(composite);
}

void ActiveComposite::postSerialize()
{
    CoreComposite::postSerialize();
    // The qualified calls run the base step alone, which gives the order container, holder, active
    // child, list.
    active_->CoreComposite::postSerialize();
    if (auto child = active_->first())
        child->postSerialize();
    all_->CoreComposite::postSerialize();
}

} // namespace varnel
