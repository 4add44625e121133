#pragma once

#include "base/VnlObj.h"

#include <memory>

namespace varnel {

class CoreBook;
class CorePackage;
class DataType;
class AbsAppBookPanel;
class DocComposite;
class LinkedTile;

// Any object with a parent link: it finds the book and the package above it and
// takes part in repaint and propagation. The link is never owning: whoever holds
// the node owns it, and the container that takes or releases it sets and clears
// the link. Walks up the tree tolerate a missing parent.
class Node : public CoreComponent {
public:
    Node* parent() const { return parent_; }
    // Shared instances (the undefined value, true and false) ignore this.
    virtual void parent(Node* p) { parent_ = p; }

    virtual CoreBook* book() const { return parent_ ? parent_->book() : nullptr; }
    virtual CorePackage* pack() const { return parent_ ? parent_->pack() : nullptr; }
    // The value to use: a data value answers itself, a cell its text's value;
    // other nodes answer none.
    virtual std::shared_ptr<DataType> eval() { return nullptr; }
    virtual bool hasFormBoundary() const { return false; }
    virtual bool parentLinkOkay() const { return parent_ != nullptr; }
    virtual void propagateDown() {}
    virtual void repaint(AbsAppBookPanel*) {}

    // The two kind tests that every walk of the tree and every linked insertion make: a virtual
    // answer costs far less than a cast across the hierarchy, which compares type names.
    virtual DocComposite* asDocComposite() { return nullptr; }
    virtual LinkedTile* asLinkedTile() { return nullptr; }

protected:
    bool hasParentLink() const override { return parent_ != nullptr; }

private:
    Node* parent_ = nullptr;
};

} // namespace varnel
