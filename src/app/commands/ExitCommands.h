#pragma once

#include "controls/FX_AbsAction.h"

#include "ui/QuestionBoxI.h"

#include <memory>

namespace varnel {

class AbsAppPackagePanel;
class UserActions;

// The two commands of the File menu that end things, each asking first about unsaved changes:
// Exit (also the close box of the main window, which calls its body directly) and Close.
//
// A question answered Yes makes the package the file manager's save target and runs Save. A
// package never saved has no file to be written into: its Save only shows the Save As chooser,
// which does not wait, so the package is made active for the chooser and the exit or the close
// is refused; the user finishes the Save As and asks again.
//
// The questions go to a QuestionBoxI: a warning box over the main window (Yes, No, Cancel;
// Escape and the close box answer Cancel) unless a test gives another.

// Ends the program when every modified package is answered for. No skips that package and goes
// on to the next modified one not yet answered; Cancel keeps everything open.
class FX_ExitAction final : public FX_AbsButtonAction {
public:
    explicit FX_ExitAction(AbsAppMainWindow* owner);

    // Whether the program may end now, after the questions.
    bool canExit();
    // The window's exit when canExit allows it.
    void myActionPerformed(const FxActionEvent& event) override;
    void updateUI() override { setEnabled(true); }

    void questionBox(std::shared_ptr<QuestionBoxI> box) { questions_ = std::move(box); }
    QString shortName() const override { return QStringLiteral("FX_ExitAction"); }
    static constexpr int32_t commandId = 18;

private:
    std::shared_ptr<QuestionBoxI> questions_;
};

// Closes the active package, after the question when it has unsaved changes.
class FX_CloseAction final : public FX_AbsButtonAction {
public:
    explicit FX_CloseAction(AbsAppMainWindow* owner);

    // Whether the active package may close now, after the question.
    bool canClose();
    void myActionPerformed(const FxActionEvent& event) override;
    // On while a package is open.
    void updateUI() override;

    void questionBox(std::shared_ptr<QuestionBoxI> box) { questions_ = std::move(box); }
    QString shortName() const override { return QStringLiteral("FX_CloseAction"); }
    static constexpr int32_t commandId = 16;

private:
    std::shared_ptr<QuestionBoxI> questions_;
};

} // namespace varnel
