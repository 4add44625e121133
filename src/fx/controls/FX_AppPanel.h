#pragma once

#include "controls/FxBoundaries.h"
#include "controls/FxOwnedWidget.h"

#include "ui/AbsAppComposite.h"

#include <memory>

namespace varnel {

// The plain panel of the dialogs: an empty pane that does no layout of its own, on which the
// dialog places its controls by position (FxPlacement). It is a child of the composite that made
// it; the pane goes where that composite puts it (a dialog's window).
class FX_AppPanel final : public AbsAppComposite, public FxNodeOwner {
public:
    // A new panel added to the parent's children.
    static std::shared_ptr<FX_AppPanel> make(AbsAppComposite& parent);
    FX_AppPanel();

    QWidget* pane() const { return pane_.get(); }
    // The plain panel answers no node of its own.
    QWidget* fxNode() const override { return nullptr; }

    QString shortName() const override { return QStringLiteral("FX_AppPanel"); }

private:
    FxOwnedWidget<QWidget> pane_;
};

} // namespace varnel
