#pragma once

#include "ui/AbsAppElement.h"

#include <memory>

namespace varnel {

class AbsClipboard;
class OperationsManager;

// The panel of one open package: it holds the package's undo list, which every command run in
// one of its book panels is recorded in. The list is made with the panel and lives as long as it;
// a panel that owns book panels drops the list first (a command may hold a book panel's tool
// state, never the other way round).
class AbsAppPackagePanel : public AbsAppElement {
public:
    AbsAppPackagePanel();
    ~AbsAppPackagePanel() override;

    OperationsManager* opMan() const { return opMan_.get(); }

    QString shortName() const override { return QStringLiteral("FX_PackagePanel"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

protected:
    // For a panel that must drop the list before its other parts.
    void dropOpMan() { opMan_.reset(); }

private:
    std::shared_ptr<OperationsManager> opMan_;
};

// The root of the interface tree under the main window: it holds the package panels and the
// application's clipboard service.
class AbsAppRootPanel : public AbsAppElement {
public:
    // None while the interface layer has given none.
    virtual AbsClipboard* clipboard() const { return nullptr; }

    QString shortName() const override { return QStringLiteral("FX_RootPanel"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }
};

} // namespace varnel
