#pragma once

#include "controls/FxOwned.h"

#include "ui/AbsAppComposite.h"

#include <QBoxLayout>
#include <QWidget>

#include <memory>
#include <vector>

namespace varnel {

class FX_AbsAction;
class FX_AbsButtonAction;
class FX_AbsSpinner;
class FX_AppLabel;
class FX_AppTextField;

// One strip of controls: a widget with a horizontal or vertical box (spacing and margins 3), not
// a QToolBar, which would add a handle and an overflow menu. Its children are the controls in the
// order added, with fixed and growing gaps between them in the box; the composite's refresh
// reaches the controls (never the gaps) in that order. A strip shorter than its controls first
// lets the controls that may give way shrink to their least size, then cuts the rest off at its
// end; what follows its growing gap stays inside, at the far end, and the middle is cut instead.
class FX_AppToolBar final : public AbsAppComposite {
public:
    FX_AppToolBar(const QString& name, Qt::Orientation orientation);
    ~FX_AppToolBar() override;

    Qt::Orientation orientation() const { return orientation_; }
    // The controls in the order added; the gaps are no elements.
    std::vector<FX_AbsAction*> actions() const;
    QWidget* box() const { return box_.get(); }
    QBoxLayout* layout() const { return layout_; }

    void addButton(std::shared_ptr<FX_AbsButtonAction> action);
    void addLabel(std::shared_ptr<FX_AppLabel> label);
    void addSpinnerToToolbar(std::shared_ptr<FX_AbsSpinner> spinner);
    void addWriteableTextToToolbar(std::shared_ptr<FX_AppTextField> field);
    // A gap that takes all the spare length: what follows goes to the strip's end and stays
    // inside it however short the strip is (while it fits at all).
    void addToolbarGrowableSeparator();
    // A gap of n pixels along the strip.
    void addToolbarSeparatorHorz(int n);

    QWidget* fxNode() const { return box_.get(); }
    QString shortName() const override { return QStringLiteral("FX_AppToolBar"); }
    QString tinyName() const override { return QStringLiteral("FX_AppToolbar"); }

private:
    Qt::Orientation orientation_;
    FxOwned<QWidget> box_;
    QBoxLayout* layout_;
};

} // namespace varnel
