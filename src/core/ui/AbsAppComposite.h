#pragma once

#include "ui/AbsAppElement.h"

#include <QList>

#include <memory>

namespace varnel {

// An element that holds other elements in order (tool bars, menus, dialogs, panels): the whole-
// window refresh runs down through it, child by child, in the order they were added.
//
// Ownership: the composite owns its children and is their parent; a child it lets go (removed,
// or the composite dying) loses the link only while it still points at this composite.
class AbsAppComposite : public AbsAppElement, public AppComposite_I {
public:
    AbsAppComposite();
    ~AbsAppComposite() override;

    const QList<std::shared_ptr<AbsAppElement>>& children() const { return children_; }
    // Appends the child and becomes its parent; a child already held stays where it is.
    void add(std::shared_ptr<AbsAppElement> child);
    // Inserts the child at the index (past the end, or negative, appends); a child already held
    // moves there.
    void add(int index, std::shared_ptr<AbsAppElement> child);
    // Takes the child out; nothing when it is not one of them.
    void remove(AbsAppElement& child) override;
    // Takes every child out, in order.
    void removeAll();

    // Every child's refresh, in order.
    void updateUI() override;

    // Elements are never cloned.
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    int indexOf(const AbsAppElement* child) const;

    QList<std::shared_ptr<AbsAppElement>> children_;
};

} // namespace varnel
