#include "ui/AbsAppPackagePanel.h"

#include "ops/OperationsManager.h"

namespace varnel {

AbsAppPackagePanel::AbsAppPackagePanel()
    : opMan_(std::make_shared<OperationsManager>())
{
}

AbsAppPackagePanel::~AbsAppPackagePanel() = default;

} // namespace varnel
