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

// The rectangle of an element read live from its widget: the widget's place and size within
// its parent at the moment of asking, zeros while the owner has no widget. x2 = x + w,
// y2 = y + h. The owner is the element that holds the boundary (its parent link).
class FxBoundary : public DerivedRectBoundary {
public:
    using Boundary::h;
    using Boundary::w;
    using Boundary::x;
    using Boundary::x2;
    using Boundary::y;
    using Boundary::y2;
    double x() const override;
    double y() const override;
    double w() const override;
    double h() const override;
    double x2() const override { return x() + w(); }
    double y2() const override { return y() + h(); }

    QString shortName() const override { return QStringLiteral("FxBoundary"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<FxBoundary>(); }

protected:
    QWidget* node() const;
};

// The root and package panels': the widget's size at the origin.
class FxAppRootPanelBoundary final : public FxBoundary {
public:
    using FxBoundary::x;
    using FxBoundary::y;
    double x() const override { return 0.0; }
    double y() const override { return 0.0; }

    QString shortName() const override { return QStringLiteral("FxAppRootPanelBoundary"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<FxAppRootPanelBoundary>(); }
};

// A book panel's: the size of its main window's book area at the origin (0 while the panel is in
// no window or the area is not laid out).
class FX_BookPanelBoundary final : public DerivedRectBoundary {
public:
    using Boundary::h;
    using Boundary::w;
    using Boundary::x;
    using Boundary::x2;
    using Boundary::y;
    using Boundary::y2;
    double x() const override { return 0.0; }
    double y() const override { return 0.0; }
    double w() const override;
    double h() const override;
    double x2() const override { return w(); }
    double y2() const override { return h(); }

    QString shortName() const override { return QStringLiteral("FX_BookPanelBoundary"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<FX_BookPanelBoundary>(); }
};

} // namespace varnel
