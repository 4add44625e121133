#pragma once

#include "controls/FX_AbsAction.h"

#include <functional>
#include <memory>
#include <utility>

namespace varnel {

class FX_AbsAppDialog;
class FX_WritableTextField;

// A main window that makes the About box itself: the program's window, whose dialogs live in the
// program's library, above this one.
class FX_AboutDialogMakerI {
public:
    virtual ~FX_AboutDialogMakerI() = default;
    virtual std::shared_ptr<FX_AbsAppDialog> newAboutDialog() = 0;
};

// The About command of the Help menu: shows its dialog, built once, when first asked for (its
// labels' large faces are not worth loading before the first frame); always on. The dialog comes
// from the maker given, else from the owner window when it makes one; without either the command
// shows nothing.
class FX_AboutVarnelAction final : public FX_AbsButtonAction {
public:
    using DialogMaker = std::function<std::shared_ptr<FX_AbsAppDialog>(AbsAppMainWindow*)>;

    explicit FX_AboutVarnelAction(AbsAppMainWindow* owner, const DialogMaker& makeDialog = {});
    ~FX_AboutVarnelAction() override;

    const std::shared_ptr<FX_AbsAppDialog>& aboutDialog() const;

    void myActionPerformed(const FxActionEvent& event) override;
    void updateUI() override { setEnabled(true); }
    QString shortName() const override { return QStringLiteral("FX_AboutVarnelAction"); }

    static constexpr int32_t commandId = 300;

private:
    DialogMaker makeDialog_;
    mutable bool made_ = false;
    mutable std::shared_ptr<FX_AbsAppDialog> aboutDialog_;
};

// The bottom tool bar's switch to the eighteen-page view, on while a package is open.
class FX_EighteenPageViewAction final : public FX_AbsButtonAction {
public:
    explicit FX_EighteenPageViewAction(AbsAppMainWindow* owner);

    void myActionPerformed(const FxActionEvent& event) override;
    void updateUI() override { setEnabled(bookOpen()); }
    QString shortName() const override { return QStringLiteral("FX_EighteenPageViewAction"); }

    static constexpr int32_t commandId = 192;
};

// The move of the relative-move editor as its Apply button reads it: two finite numbers, not
// both 0 (−0 counts as 0); none otherwise. A number that is not finite (NaN, an infinity, or one
// too large for a double) moves nothing, so it never reaches the document's coordinates.
std::optional<std::pair<double, double>> relativeMoveOf(const QString& x, const QString& y);

// The Apply button of the relative-move editor: moves the selection by the two fields' numbers,
// enabled exactly when they give a move. Enter in a field does not press it.
class FX_ApplyRelativePartMoveButton final : public FX_AbsButtonAction {
public:
    FX_ApplyRelativePartMoveButton(AbsAppMainWindow* owner,
        const std::shared_ptr<FX_WritableTextField>& xField,
        const std::shared_ptr<FX_WritableTextField>& yField);

    void myActionPerformed(const FxActionEvent& event) override;
    void updateUI() override;
    QString shortName() const override { return QStringLiteral("FX_ApplyRelativePartMoveButton"); }

    static constexpr int32_t commandId = 351;

private:
    std::optional<std::pair<double, double>> move() const;

    std::weak_ptr<FX_WritableTextField> xField_;
    std::weak_ptr<FX_WritableTextField> yField_;
};

} // namespace varnel
