#pragma once

#include "doc/CoreComposite.h"
#include "doc/DocElement.h"
#include "doc/Search.h"

#include <memory>

namespace varnel {

class CorePackage;
class MatrixStack;
class Transform;
class XMLWriterI;

// An element holding children in a child container chosen by its kind, and the recursive walks
// over them in container order. The composite owns its children through the container; their
// parent links point back at it without owning. Every child is itself a composite (the walks skip
// anything else).
//
// add sets the child's parent link once the container holds the child; remove clears it while it
// still points here (the child may meanwhile sit in another container), unless the container
// refused to let the child go. When the composite dies, its children's links that still point
// here are cleared.
//
// The walks need the elements held by shared_ptr (as every document node is): a match not held
// so is not reported.
class DocComposite : public DocElement {
public:
    DocComposite();
    ~DocComposite() override;

    const std::shared_ptr<CoreComposite>& children() const { return children_; }
    DocComposite* asDocComposite() override { return this; }

    virtual void add(std::shared_ptr<DocComposite> x);
    // The container says how it reads i.
    virtual void add(int i, std::shared_ptr<DocComposite> x);
    virtual void addYourExp(CorePackage& pack);
    // Asks the parent composite to remove this element; nothing without one. (The `delete` of
    // the element tree.)
    virtual void deleteSelf();
    virtual void removeYourExp(CorePackage& pack);
    // Depth-first, pre-order: an element failing limit is not entered; a match is collected and
    // not entered. Kinds that replace it (paths, text tokens) add `using DocComposite::search;`.
    virtual void search(const Condition& limit, const Condition& condition, SearchResults& results);
    virtual void setMetricsPropagate();
    // Writes nothing itself.
    virtual void writeVNL(XMLWriterI& writer);

    void cachePropagate() override;
    // True when the parent composite's container holds this element.
    bool parentLinkOkay() const override;
    void preSerlialize() override;
    // Adds 100000000 to the id, then re-links every child to this composite before the child's
    // own postSerialize: it repairs the links of a tree back from a clipboard transfer.
    void postSerialize() override;

    void remove(Node* x);
    // The search with coordinates: stack maps this element's own coordinates on entry. Around
    // the children the element pushes its child transform, and each child its own transform,
    // lowered again before the next sibling, so depth is as it was when the search returns.
    void search(const Condition& prune, const Condition& condition, SearchResults& results, const Transform& tran,
                MatrixStack& stack);
    // Stops at the first match and answers true, leaving the levels pushed down to the match on
    // the stack (they map the match's own coordinates; the callers discard the stack). Without a
    // match every level is lowered again and the answer is false.
    bool searchOne(const Condition& prune, const Condition& condition, SearchResults& results, const Transform& tran,
                   MatrixStack& stack);

protected:
    // The kinds choose their container in their constructors; a new composite starts with the
    // shared empty one.
    void setChildren(std::shared_ptr<CoreComposite> container);

private:
    std::shared_ptr<DocElement> self();

    std::shared_ptr<CoreComposite> children_;
};

} // namespace varnel
