/*
 * Connects the root panel to its main window: widget, size and centre pane go through the window
 * reference on each call, so nothing is cached and the window must outlive these calls.
 */
#include "controls/FX_AppRootPanel.h"

#include "FX_Clipboard.h"
#include "controls/FX_AppMainWindow.h"
#include "controls/FX_AppPackagePanel.h"

namespace varnel {

FX_AppRootPanel::FX_AppRootPanel(FX_AppMainWindow& window)
    : window_(window)
    , clipboard_(std::make_unique<FX_Clipboard>(this))
{
    name(QStringLiteral("FX_AppRootPanel"));
    boundary(std::make_shared<FxAppRootPanelBoundary>());
}

// Defaulted here, where FX_Clipboard is complete, since the unique_ptr cannot delete a
// forward-declared type.
FX_AppRootPanel::~FX_AppRootPanel() = default;

AbsClipboard* FX_AppRootPanel::clipboard() const
{
    return clipboard_.get();
}

AbsAppMainWindow* FX_AppRootPanel::win() const
{
    return &window_;
}

QWidget* FX_AppRootPanel::fxNode() const
{
    return window_.bookArea();
}

double FX_AppRootPanel::w() const
{
    return window_.centreSize().width();
}

double FX_AppRootPanel::h() const
{
    return window_.centreSize().height();
}

std::shared_ptr<AbsAppPackagePanel> FX_AppRootPanel::newPackagePanel(std::shared_ptr<PackageBuilder> builder)
{
    return FX_AppPackagePanel::newPackagePanel(std::move(builder), window_);
}

void FX_AppRootPanel::clearMainWinCentre()
{
    // Null takes the place of the tab pane that hookToMainWinGridPane passes.
    window_.setCenterPane(nullptr);
}

} // namespace varnel
