#pragma once

#include "doc/LinkedTile.h"
#include "doc/Node.h"

#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

namespace varnel {

// A walk over a container's children in container order.
class ChildIterator {
public:
    virtual ~ChildIterator() = default;
    virtual bool hasNext() = 0;
    virtual std::shared_ptr<Node> next() = 0; // nullptr past the end
    virtual void remove() {}
};

// A ChildIterator as a range, for the ordinary for loop.
class ChildRange {
public:
    explicit ChildRange(std::unique_ptr<ChildIterator> it)
        : it_(std::move(it))
    {
    }

    class Cursor {
    public:
        explicit Cursor(ChildIterator* it)
            : it_(it)
        {
            advance();
        }
        const std::shared_ptr<Node>& operator*() const { return current_; }
        Cursor& operator++()
        {
            advance();
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return !current_; }

    private:
        void advance() { current_ = it_->hasNext() ? it_->next() : nullptr; }

        ChildIterator* it_;
        std::shared_ptr<Node> current_;
    };

    Cursor begin() { return Cursor(it_.get()); }
    std::default_sentinel_t end() const { return {}; }

private:
    std::unique_ptr<ChildIterator> it_;
};

// The child container of a composite element: it holds the children (owning them by shared_ptr)
// in the order its kind keeps. Requests the kind cannot honour (a position out of range, a
// child it does not hold) change nothing and answer none or -1.
//
// Parent links: the owning composite sets a child's link when it adds the child and clears it
// when it removes it. Where the container lets a child go by itself (a one-child container
// replacing its child, removeAll, its own death) it clears the child's link, but only while the
// link still points at its owner: the child may meanwhile have been taken by another container.
class CoreComposite : public CoreComponent {
public:
    virtual void add(std::shared_ptr<Node> x) = 0;
    ChildRange iterator() const { return ChildRange(iter()); }
    virtual void add(int i, std::shared_ptr<Node> x) = 0;
    virtual int count() const = 0;
    virtual std::shared_ptr<Node> first() const = 0;
    virtual std::shared_ptr<Node> get(int i) const = 0;
    virtual int indexOf(const Node* x) const = 0;
    virtual std::unique_ptr<ChildIterator> iter() const = 0;
    virtual void moveTo(int i, const Node* x) = 0;
    virtual void remove(const Node* x) = 0;
    virtual void removeAll() = 0;

    // Whether x is one of the children.
    virtual bool holds(const Node* x) const { return x && indexOf(x) >= 0; }
    // The composite whose children these are (see the parent links above); none for a container
    // used outside the element tree.
    Node* owner() const { return owner_; }
    virtual void owner(Node* composite) { owner_ = composite; }
    // Clears the parent link of every child that still points at the owner.
    virtual void releaseAll() = 0;

protected:
    void release(Node* child) const
    {
        if (child && owner_ && child->parent() == owner_)
            child->parent(nullptr);
    }

private:
    Node* owner_ = nullptr;
};

// No children ever: one shared instance serves every element without any.
class ZeroComposite final : public CoreComposite {
public:
    static const std::shared_ptr<ZeroComposite>& instance();

    void add(std::shared_ptr<Node>) override {}
    void add(int, std::shared_ptr<Node>) override {}
    int count() const override { return 0; }
    std::shared_ptr<Node> first() const override { return nullptr; }
    std::shared_ptr<Node> get(int) const override { return nullptr; }
    int indexOf(const Node*) const override { return -1; }
    std::unique_ptr<ChildIterator> iter() const override;
    void moveTo(int, const Node*) override {}
    void remove(const Node*) override {}
    void removeAll() override {}
    using CoreComposite::owner;
    void owner(Node*) override {} // shared: it belongs to no element
    void releaseAll() override {}

    QString shortName() const override { return QStringLiteral("ZeroOperation"); }
    std::shared_ptr<CoreComponent> newClone() const override { return instance(); }

    struct Token {};
    explicit ZeroComposite(Token) {}
};

// At most one child: adding replaces it, and the position is ignored.
class OneComposite final : public CoreComposite {
public:
    OneComposite() = default;
    ~OneComposite() override { releaseAll(); }

    void add(std::shared_ptr<Node> x) override;
    void add(int, std::shared_ptr<Node> x) override { add(std::move(x)); }
    int count() const override { return child_ ? 1 : 0; }
    std::shared_ptr<Node> first() const override { return child_; }
    std::shared_ptr<Node> get(int i) const override { return i == 0 ? child_ : nullptr; }
    int indexOf(const Node* x) const override { return child_ && child_.get() == x ? 0 : -1; }
    std::unique_ptr<ChildIterator> iter() const override; // over a snapshot
    void moveTo(int, const Node*) override {}
    // Drops the child whatever x is.
    void remove(const Node* x) override;
    void removeAll() override;
    void releaseAll() override { release(child_.get()); }

    void postSerialize() override;
    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("OneComposite"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<OneComposite>(); }

private:
    std::shared_ptr<Node> child_;
};

// An ordered list.
class ManyComposite final : public CoreComposite {
public:
    ManyComposite() = default;
    ~ManyComposite() override { releaseAll(); }

    void add(std::shared_ptr<Node> x) override;
    // Inserts before the child at i; a position at or past the end appends; a negative one is refused.
    void add(int i, std::shared_ptr<Node> x) override;
    int count() const override { return static_cast<int>(list_.size()); }
    std::shared_ptr<Node> first() const override { return get(0); }
    std::shared_ptr<Node> get(int i) const override;
    std::shared_ptr<Node> last() const { return get(count() - 1); }
    int indexOf(const Node* x) const override;
    // Live, by position: children added or removed meanwhile are seen or skipped, never dangling.
    std::unique_ptr<ChildIterator> iter() const override;
    // A swap: the child at i goes where x was and x goes to i (activating C of A, B, C gives
    // C, B, A). Refused when i is out of range or x is not held.
    void moveTo(int i, const Node* x) override;
    void remove(const Node* x) override; // the first occurrence
    void removeAll() override;
    void releaseAll() override;

    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("ManyComposite"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<ManyComposite>(); }

private:
    std::vector<std::shared_ptr<Node>> list_;
};

class LinkedComposite;

// Walks a linked container from its first member along the next links, at most count steps,
// stopping early at a tile that is not (or no longer) a member.
class LinkedIterator final : public ChildIterator {
public:
    explicit LinkedIterator(const LinkedComposite& container);
    bool hasNext() override;
    std::shared_ptr<Node> next() override;
    void remove() override {}

private:
    const LinkedComposite* container_;
    LinkedTile* current_;
    int32_t index_ = 0;
    // The member behind current_, looked up once for the hasNext and next that follow.
    std::shared_ptr<Node> pending_;
    bool looked_ = false;
};

// An ordered list threaded through its members' own links (they must be LinkedTiles; other nodes
// are refused). The first and last members are fixed end tiles, set only by appends; insertions
// and removals between them relink neighbours. The members are owned by a store beside the links.
class LinkedComposite final : public CoreComposite {
public:
    LinkedComposite() = default;
    ~LinkedComposite() override { releaseAll(); }

    void add(std::shared_ptr<Node> x) override;
    // Inserts before the member at i, for 1 <= i < count; i == count appends. Inserting before
    // the first end tile (i = 0) or out of range is refused.
    void add(int i, std::shared_ptr<Node> x) override;
    // Inserts x after a; refused after the last end tile.
    void addAfter(const Node* a, std::shared_ptr<Node> x);
    // Inserts x before b; refused before the first end tile.
    void insertBefore(const Node* b, std::shared_ptr<Node> x);
    int count() const override { return count_; }
    std::shared_ptr<Node> first() const override { return member(first_); }
    std::shared_ptr<Node> last() const { return member(last_); }
    std::shared_ptr<Node> get(int i) const override;
    int indexOf(const Node* x) const override;
    std::unique_ptr<ChildIterator> iter() const override;
    void moveTo(int, const Node*) override {}
    // Unlinks x. An end tile, or a tile without both neighbours, is never removed.
    void remove(const Node* x) override;
    void removeAll() override;
    bool holds(const Node* x) const override;
    void releaseAll() override;

    QString shortName() const override { return QStringLiteral("LinkedComposite"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<LinkedComposite>(); }

    // The member behind a tile, or nullptr when the tile is not a member (found by address, so a
    // tile that has gone is never touched).
    std::shared_ptr<Node> member(const LinkedTile* t) const;

private:
    friend class LinkedIterator;

    static LinkedTile* tileOf(const Node* x);
    bool takeIn(const std::shared_ptr<Node>& x, LinkedTile* tile);

    int32_t count_ = 0;
    LinkedTile* first_ = nullptr;
    LinkedTile* last_ = nullptr;
    std::unordered_map<const LinkedTile*, std::shared_ptr<Node>> store_;
};

// Every child plus one active child (the interface panels: the open packages, the book panels,
// the view modes). count() tells whether there is an active child; the number of children is
// that of all().
class ActiveComposite final : public CoreComposite {
public:
    // Three consecutive ids: this container, then the active holder, then the list.
    ActiveComposite();

    // Makes x (a child) active and swaps it to the front of the list; refused for a non-child.
    void activate(const Node* x);
    std::shared_ptr<Node> active() const { return active_->first(); }
    const ManyComposite& all() const { return *all_; }

    // Both adds make x the active child.
    void add(std::shared_ptr<Node> x) override;
    void add(int i, std::shared_ptr<Node> x) override;
    int count() const override { return active_->count(); }
    std::shared_ptr<Node> first() const override { return all_->first(); }
    std::shared_ptr<Node> get(int i) const override { return all_->get(i); }
    int indexOf(const Node* x) const override { return all_->indexOf(x); }
    std::unique_ptr<ChildIterator> iter() const override { return all_->iter(); }
    void moveTo(int, const Node*) override {}
    // Removing the active child makes the first remaining child active, or none.
    void remove(const Node* x) override;
    void removeAll() override;
    using CoreComposite::owner;
    void owner(Node* composite) override;
    void releaseAll() override { all_->releaseAll(); }

    void postSerialize() override;
    void printChildren(TabbedStream& stream) const override { all_->printChildren(stream); }
    QString shortName() const override { return QStringLiteral("ActiveComposite"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<ActiveComposite>(); }

private:
    void setActive(const std::shared_ptr<Node>& x);

    // The active child also sits in the list, so the holder has no owner: replacing it releases
    // nothing. The list releases.
    std::shared_ptr<OneComposite> active_;
    std::shared_ptr<ManyComposite> all_;
};

} // namespace varnel
