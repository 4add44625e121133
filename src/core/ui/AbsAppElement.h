#pragma once

#include "doc/Node.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace varnel {

class AbsAppElement;
class AbsAppMainWindow;
class AbsAppPackagePanel;
class AbsAppRootPanel;
class Boundary;

// An element of the interface tree that holds other elements: what a child asks of its parent.
class AppComposite_I {
public:
    virtual ~AppComposite_I() = default;

    // Takes the child out of the composite's children; nothing when it is not one of them.
    virtual void remove(AbsAppElement& child) = 0;
};

// Base of every element of the interface tree (windows, panels, tool bars, control wrappers): a
// name, a code, a boundary and the parent link of a node. The parent is an application composite
// that owns the element; the link does not own.
class AbsAppElement : public Node {
public:
    ~AbsAppElement() override;

    const QString& name() const { return name_; }
    void name(const QString& n) { name_ = n; }
    // 20 for every composite; a control wrapper keeps its command id here; 0 otherwise.
    int32_t code() const { return code_; }
    void code(int32_t c) { code_ = c; }
    const std::shared_ptr<Boundary>& boundary() const { return boundary_; }
    // The element keeps the boundary and becomes its owner.
    void boundary(std::shared_ptr<Boundary> b);

    // Brings what the element shows in step with the document; nothing by default.
    virtual void updateUI() {}

    // The main window holding the element, asked up the parent chain anew on every call; none
    // while the element is in no window.
    virtual AbsAppMainWindow* win() const;
    // The nearest package panel and the root panel above the element, asked up the parent chain
    // anew on every call (each panel answers itself); none while the element is in none.
    virtual AbsAppPackagePanel* packPanel() const;
    virtual AbsAppRootPanel* rootPanel() const;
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
