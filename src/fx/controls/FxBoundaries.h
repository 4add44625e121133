#pragma once

#include "geom/Boundary.h"

class QWidget;

namespace varnel {

// An element with a widget of its own in the widget tree (a panel's grid or tab pane, a tool
// bar's box); none for an element that places its controls elsewhere.
class FxNodeOwner {
public:
    virtual ~FxNodeOwner() = default;
    virtual QWidget* fxNode() const = 0;
};

// The boundaries of the interface's elements: read live from the widgets at the moment of asking,
// nothing stored. x2 = x + w, y2 = y + h. The owner is the element that holds the boundary (its
// parent link). The kinds give the four measures; the origin is (0, 0) unless they say otherwise.
class FxDerivedBoundary : public DerivedRectBoundary {
public:
    using Boundary::h;
    using Boundary::w;
    using Boundary::x;
    using Boundary::x2;
    using Boundary::y;
    using Boundary::y2;
    double x() const final { return left(); }
    double y() const final { return top(); }
    double w() const final { return width(); }
    double h() const final { return height(); }
    double x2() const final { return x() + w(); }
    double y2() const final { return y() + h(); }

protected:
    virtual double left() const { return 0.0; }
    virtual double top() const { return 0.0; }
    virtual double width() const = 0;
    virtual double height() const = 0;
};

// The owner's widget: its place and size within its parent, zeros while the owner has none.
class FxBoundary : public FxDerivedBoundary {
public:
    QString shortName() const override { return QStringLiteral("FxBoundary"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<FxBoundary>(); }

protected:
    double left() const override;
    double top() const override;
    double width() const override;
    double height() const override;
};

// The root and package panels': the widget's size at the origin.
class FxAppRootPanelBoundary final : public FxBoundary {
public:
    QString shortName() const override { return QStringLiteral("FxAppRootPanelBoundary"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<FxAppRootPanelBoundary>(); }

protected:
    double left() const override { return 0.0; }
    double top() const override { return 0.0; }
};

// A book panel's: the size of its main window's book area at the origin (0 while the panel is in
// no window or the area is not laid out).
class FX_BookPanelBoundary final : public FxDerivedBoundary {
public:
    QString shortName() const override { return QStringLiteral("FX_BookPanelBoundary"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<FX_BookPanelBoundary>(); }

protected:
    double width() const override;
    double height() const override;
};

} // namespace varnel
