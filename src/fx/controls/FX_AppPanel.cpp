/*
 * Builds a named panel around a fresh bare widget and adds it to the parent before returning it.
 */
#include "controls/FX_AppPanel.h"

namespace varnel {

FX_AppPanel::FX_AppPanel()
    : pane_(new QWidget)
{
    name(QStringLiteral("topPanel"));
    boundary(std::make_shared<FxBoundary>());
}

std::shared_ptr<FX_AppPanel> FX_AppPanel::make(AbsAppComposite& parent)
{
    auto panel = std::make_shared<FX_AppPanel>();
    parent.add(panel);
    return panel;
}

} // namespace varnel
