#pragma once

#include "controls/FxBoundaries.h"

#include "ui/AbsAppPackagePanel.h"

#include <memory>

namespace varnel {

class FX_AppMainWindow;
class FX_Clipboard;

// The root panel of the window: the open packages' panels (one active) and the clipboard
// service. Its widget is the window's book area.
//
// Ownership: the window owns the root panel (its first child); the root panel owns its clipboard
// service and, through the core, the package panels. Its link to the window is plain.
class FX_AppRootPanel final : public AbsAppRootPanel, public FxNodeOwner {
public:
    explicit FX_AppRootPanel(FX_AppMainWindow& window);
    ~FX_AppRootPanel() override;

    AbsClipboard* clipboard() const override;
    AbsAppMainWindow* win() const override;
    QWidget* fxNode() const override;
    // The book area's size.
    double w() const;
    double h() const;

    std::shared_ptr<AbsAppPackagePanel> newPackagePanel(std::shared_ptr<PackageBuilder> builder) override;
    void clearMainWinCentre() override;

private:
    FX_AppMainWindow& window_;
    std::unique_ptr<FX_Clipboard> clipboard_;
};

} // namespace varnel
