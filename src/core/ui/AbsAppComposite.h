#pragma once

#include "ui/AbsAppElement.h"

#include <QList>

#include <memory>

namespace varnel {

// An element that holds other elements in order: windows, panels, tool bars, dialogs. A refresh
// (updateUI) runs down through the children in their order; lookups run up through the parents.
//
// Ownership: the composite owns its children (shared_ptr) and is their parent. A child it lets go
// (remove, or the composite's death) loses that link only while the link still names this
// composite. The panels of the book area keep their own typed lists and answer for them here.
class AbsAppComposite : public AbsAppElement, public AppComposite_I {
public:
    static constexpr int32_t compositeCode = 20;

    AbsAppComposite();
    ~AbsAppComposite() override;

    const QList<std::shared_ptr<AbsAppElement>>& children() const { return children_; }
    // Appends the child and becomes its parent; a child held already stays where it is.
    void add(std::shared_ptr<AbsAppElement> child);
    // Inserts the child at the index (past the end, or negative, appends); a child already held
    // moves there.
    void add(int index, std::shared_ptr<AbsAppElement> child);
    // Takes the child out; nothing when it is not one of them.
    void remove(AbsAppElement& child) override;
    // Takes every child out, in order.
    void removeAll();

    // Every child's refresh, in list order; a child that changes the list meanwhile does not
    // disturb the walk.
    void updateUI() override;

    // Labels the composite places by position get a red outline; off unless a developer sets it.
    bool debugBorders() const { return debugBorders_; }
    void debugBorders(bool on) { debugBorders_ = on; }

    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }
    // One indentation level deeper, each child.
    void printChildren(TabbedStream& stream) const override;

private:
    int indexOf(const AbsAppElement* child) const;

    QList<std::shared_ptr<AbsAppElement>> children_;
    bool debugBorders_ = false;
};

} // namespace varnel
