/*
 * Runs three button commands: one shows a dialog, one switches the page view and one applies a
 * typed move. The first makes its dialog on demand and keeps it; the other two hand their work to
 * the UserActionsI of the owner window and do nothing when there is none. For the move, the
 * button's enabled state and the press go through the same check of the two fields, so they follow
 * one rule.
 */
#include "controls/FX_FrameworkCommands.h"

#include "controls/FX_AbsAppDialog.h"
#include "controls/FX_TextControls.h"

#include "base/Util.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/UserActionsI.h"

#include <cmath>

namespace varnel {
namespace {

QString aboutName()
{
    return QStringLiteral("About Varneldoc Rezidevuv");
}

std::shared_ptr<FX_AbsAppDialog> newAboutDialog(
    AbsAppMainWindow* owner, const FX_AboutVarnelAction::DialogMaker& makeDialog)
{
    // A maker that was given has the last word: if it returns null, the owner is not asked.
    if (makeDialog)
        return makeDialog(owner);
    auto* maker = dynamic_cast<FX_AboutDialogMakerI*>(owner);
    return maker ? maker->newAboutDialog() : nullptr;
}

UserActionsI* facadeOf(AbsAppMainWindow* window)
{
    return window ? window->userActions() : nullptr;
}

} // namespace

// --- About ---

FX_AboutVarnelAction::FX_AboutVarnelAction(AbsAppMainWindow* owner, const DialogMaker& makeDialog)
    : FX_AbsButtonAction(owner, aboutName(), nullptr, commandId, aboutName())
    , makeDialog_(makeDialog)
{
    makeMenuItem(aboutName());
}

FX_AboutVarnelAction::~FX_AboutVarnelAction() = default;

const std::shared_ptr<FX_AbsAppDialog>& FX_AboutVarnelAction::aboutDialog() const
{
    // The flag is kept apart from the pointer so that a maker that gave null is not asked again.
    if (!made_) {
        aboutDialog_ = newAboutDialog(owner(), makeDialog_);
        made_ = true;
    }
    return aboutDialog_;
}

void FX_AboutVarnelAction::myActionPerformed(const FxActionEvent&)
{
    if (const auto& dialog = aboutDialog())
        dialog->setVisible(true);
}

// --- Eighteen Page View ---

namespace {

// Runs while the button is being built, so the registry has to be filled by then; otherwise the
// button starts with the empty icon.
std::shared_ptr<FX_ImageView> registryIcon(const QString& file)
{
    const FX_Icons* icons = FX_Icons::instance();
    return icons ? icons->entry(file) : FX_ImageView::empty();
}

} // namespace

FX_EighteenPageViewAction::FX_EighteenPageViewAction(AbsAppMainWindow* owner)
    : FX_AbsButtonAction(owner, QStringLiteral("Eighteen Page View"),
        registryIcon(QStringLiteral("PageEighteen25.gif")), commandId, QStringLiteral("Eighteen Page View"))
{
}

void FX_EighteenPageViewAction::myActionPerformed(const FxActionEvent&)
{
    if (UserActionsI* actions = facadeOf(owner()))
        actions->eighteenPageModeAction();
}

// --- the relative move's Apply ---

std::optional<std::pair<double, double>> relativeMoveOf(const QString& x, const QString& y)
{
    if (!Util::isDoubleParseable(x) || !Util::isDoubleParseable(y))
        return std::nullopt;
    const double dx = Util::stringToDouble(x);
    const double dy = Util::stringToDouble(y);
    // One zero is fine: 0 and 2.5 give a move, 0 and -0 give none.
    if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0))
        return std::nullopt;
    return std::pair { dx, dy };
}

FX_ApplyRelativePartMoveButton::FX_ApplyRelativePartMoveButton(AbsAppMainWindow* owner,
    const std::shared_ptr<FX_WritableTextField>& xField, const std::shared_ptr<FX_WritableTextField>& yField)
    : FX_AbsButtonAction(owner, QStringLiteral("Apply"), nullptr, commandId, QStringLiteral("Apply"))
    , xField_(xField)
    , yField_(yField)
{
    button()->setText(QStringLiteral("Apply"));
}

// The fields are held weakly: once either is gone there is no move, and the next updateUI turns
// the button off.
std::optional<std::pair<double, double>> FX_ApplyRelativePartMoveButton::move() const
{
    const auto x = xField_.lock();
    const auto y = yField_.lock();
    return x && y ? relativeMoveOf(x->text(), y->text()) : std::nullopt;
}

void FX_ApplyRelativePartMoveButton::updateUI()
{
    setEnabled(move().has_value());
}

void FX_ApplyRelativePartMoveButton::myActionPerformed(const FxActionEvent&)
{
    // The rule of the button again: the entry point may run while the fields say otherwise.
    const auto by = move();
    // A non-null facade also proves that owner() is not null, which the call below relies on.
    UserActionsI* actions = facadeOf(owner());
    if (by && actions)
        actions->pointRelativeEditorApplyPressed(by->first, by->second, owner()->preserveAspect());
}

} // namespace varnel
