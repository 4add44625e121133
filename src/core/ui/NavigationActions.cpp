/*
 * Turns view and package requests into operations, looking up their target afresh on each call.
 * Scrolling and resizing reach the current state through the active adapter's tool, while package
 * commands and toggles act on the window's root panel. A scroll gesture spans several calls:
 * scroll leaves a weak reference to its pan, one for each axis, and scrollContinue moves that pan
 * as long as it is still the top of the undo list.
 */
#include "ui/NavigationActions.h"

#include "base/FileDesc.h"
#include "file/PackageBuilder.h"
#include "ops/OperationsManager.h"
#include "ops/PackageOperations.h"
#include "ops/ZoomOperations.h"
#include "select/Tooltip.h"
#include "tools/Tool.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/AbsAppPackagePanel.h"
#include "ui/EventRecorder.h"
#include "view/BookAdapter.h"

#include <QFileInfo>

namespace varnel {

Tooltip* NavigationActions::tooltip() const
{
    BookAdapter* adapter = window_.activeAdapter();
    // An adapter whose tool is not a Tool counts as having no state.
    auto* tool = adapter ? dynamic_cast<Tool*>(adapter->tool()) : nullptr;
    return tool ? tool->current() : nullptr;
}

void NavigationActions::scroll(int32_t value, int32_t code)
{
    Tooltip* tip = tooltip();
    if (!tip)
        return;
    if (code == horizontalCode) {
        tip->scrollX(value);
        // Fetched after the scroll, so it is this change's pan that scrollContinue finds; the
        // other axis keeps its own.
        gestureX_ = tip->panXOperation();
    } else {
        tip->scrollY(value);
        gestureY_ = tip->panYOperation();
    }
}

void NavigationActions::scrollContinue(int32_t value, int32_t code)
{
    Tooltip* tip = tooltip();
    if (!tip)
        return;
    const auto pan = (code == horizontalCode ? gestureX_ : gestureY_).lock();
    const OperationsManager* manager = tip->opMan();
    // With code 77, values 120 then 135 give one pan moved to 135. If another step reached the top
    // in between, or the pan has expired, 135 goes to scroll as a new first change.
    if (!pan || !manager || manager->top() != pan) {
        scroll(value, code);
        return;
    }
    pan->newOffset(value);
    pan->midExecContinue();
}

void NavigationActions::windowResizedWidth()
{
    // The operation takes the state as a shared pointer, so a state that gives none is skipped.
    if (Tooltip* tip = tooltip(); tip && tip->sharedTip())
        std::make_shared<WindowResizedWidthOperation>(tip->sharedTip())->exec();
}

void NavigationActions::windowResizedHeight()
{
    if (Tooltip* tip = tooltip(); tip && tip->sharedTip())
        std::make_shared<WindowResizedHeightOperation>(tip->sharedTip())->exec();
}

// --- packages ---

std::shared_ptr<AddVnlPackageOperation> NavigationActions::open(
    std::optional<QString> file, std::shared_ptr<FileDesc> fileDesc, const QString& recordedName)
{
    AbsAppRootPanel* root = window_.rootPanel();
    if (!root)
        return nullptr;
    auto op = std::make_shared<AddVnlPackageOperation>(root, std::move(file), std::move(fileDesc));
    // Runs before the record is written. Its outcome is not tested here, so a file that could not
    // be read is recorded too.
    op->exec();
    EventRecorder::printWinData(1, window_, recordedName);
    return op;
}

std::shared_ptr<AddVnlPackageOperation> NavigationActions::openFileAction(const QString& file)
{
    return open(file, FileDesc::newDesc(file), QFileInfo(file).fileName());
}

std::shared_ptr<AddVnlPackageOperation> NavigationActions::openFileAction(std::shared_ptr<FileDesc> fileDesc)
{
    // Read before the move below empties fileDesc; a null descriptor is still passed on, with an
    // empty name.
    const QString name = fileDesc ? fileDesc->baseName() : QString();
    return open(std::nullopt, std::move(fileDesc), name);
}

void NavigationActions::newPackageAction()
{
    if (AbsAppRootPanel* root = window_.rootPanel())
        std::make_shared<NewPackageOperation>(
            root, PackageBuilder::newPackageBuilder(true, window_.newPlatformFactory()))
            ->exec();
}

void NavigationActions::closeCurrentBook()
{
    if (AbsAppRootPanel* root = window_.rootPanel())
        std::make_shared<ClosePackageOperation>(root)->exec();
}

void NavigationActions::activatePackPanelAction(AbsAppPackagePanel* panel)
{
    if (AbsAppRootPanel* root = window_.rootPanel())
        std::make_shared<SwitchPackageOperation>(root, panel)->exec();
}

void NavigationActions::activateBookAction(AbsAppPackagePanel* packagePanel, AbsAppBookPanel* bookPanel)
{
    // The state comes from the book shown now, the one being left; without it the request is
    // dropped.
    AbsAppBookPanel* shown = packagePanel ? packagePanel->activeBookPanel() : nullptr;
    BookAdapter* adapter = shown ? shown->activeAdapter() : nullptr;
    auto* tool = adapter ? dynamic_cast<Tool*>(adapter->tool()) : nullptr;
    if (Tooltip* tip = tool ? tool->current() : nullptr)
        tip->activateBookAction(bookPanel);
}

// --- design aids ---

template <class Toggle>
void NavigationActions::toggle()
{
    // Toggle must be constructible from the root panel and have exec; each call makes a new
    // operation.
    if (AbsAppRootPanel* root = window_.rootPanel())
        std::make_shared<Toggle>(root)->exec();
}

void NavigationActions::toggleOutline()
{
    toggle<ToggleOutlineOperation>();
}

void NavigationActions::toggleParagMarker()
{
    toggle<ToggleParagMarkerOperation>();
}

void NavigationActions::togglePartGuide()
{
    toggle<TogglePartGuideOperation>();
}

void NavigationActions::togglePaintChains()
{
    toggle<TogglePaintChainOperation>();
}

} // namespace varnel
