#pragma once

#include "doc/Node.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace varnel {

class AbsAppElement;
class AbsAppMainWindow;
class Boundary;

// An element of the interface tree that holds other elements: what a child asks of its parent.
class AppComposite_I {
public:
    virtual ~AppComposite_I() = default;

    // Takes the child out of the composite's children; nothing when it is not one of them.
    virtual void remove(AbsAppElement& child) = 0;
};

// Base of every element of the interface tree (windows, panels, tool bars, control wrappers): a
// name, a boundary and the parent link of a node. The parent is an application composite that
// owns the element; the link does not own.
class AbsAppElement : public Node {
public:
    const QString& name() const { return name_; }
    void name(const QString& n) { name_ = n; }
    const std::shared_ptr<Boundary>& boundary() const { return boundary_; }
    void boundary(std::shared_ptr<Boundary> b);
    // The element code: 20 for a composite, a control's command id; 0 unless set.
    int32_t code() const { return code_; }
    void code(int32_t c) { code_ = c; }

    // The element's part of the whole-window refresh; nothing here.
    virtual void updateUI() {}

    // The main window holding the element, asked up the parent chain anew on every call; none
    // while the element is in no window.
    virtual AbsAppMainWindow* win() const;
    // The right and bottom edges; the boundary's, 0 without one.
    virtual double x2() const;
    virtual double y2() const;

    // Asks the parent composite to remove this element; nothing without one.
    void deleteSelf();
    // (boundary x + x2) / 2 and (boundary y + y2) / 2; 0 without a boundary.
    double xMid() const;
    double yMid() const;

    // The boundary's debug print, or "INVALID BOUNDARY" without one.
    void printBoundary(TabbedStream& stream) const override;
    // "[" name "]".
    void printMid(TabbedStream& stream) const override;

private:
    QString name_;
    int32_t code_ = 0;
    std::shared_ptr<Boundary> boundary_;
};

} // namespace varnel
