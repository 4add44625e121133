#pragma once

#include "ops/BookOperations.h"

#include <memory>

namespace varnel {

class AbsAppBookPanel;
class AbsAppPackagePanel;

// Shows another book of the package (another book tab); never changes the document. A panel never
// shown before is set to its book style's view mode and all its views are fitted to its canvas,
// laid out first; one shown before keeps the zoom the user left in it. The package panel is made
// to activate the panel before its tab is selected, so the tab listener, which activates only a
// panel other than the active one, records nothing.
//
// The panels are plain links: the undo list dies before the package panel's book panels, and a
// deleted book's panel lives on in its deletion command, so in strict undo order every link is
// valid when the command runs.
class ActivateBookOperation final : public BookOperation {
public:
    ActivateBookOperation(std::shared_ptr<TooltipI> tip, AbsAppPackagePanel* packagePanel, AbsAppBookPanel* target);

    void midExec() override { toggle(previous_, target_); }
    void midUndo() override { toggle(target_, previous_); }
    bool modifiesDocument() const override { return false; }
    // The whole of the panel shown by the last run, then its paint (not the tip's panel's).
    void repaintFX_POST() override;
    void drawFX() override;
    AbsAppMainWindow* win() const override;

    AbsAppBookPanel* target() const { return target_; }
    AbsAppBookPanel* previous() const { return previous_; }
    AbsAppBookPanel* shown() const { return shown_; }
    QString shortName() const override { return QStringLiteral("ActivateBookOperation"); }

private:
    void toggle(AbsAppBookPanel* from, AbsAppBookPanel* to);

    AbsAppPackagePanel* packagePanel_;
    AbsAppBookPanel* target_;
    AbsAppBookPanel* previous_;
    AbsAppBookPanel* shown_ = nullptr;
};

} // namespace varnel
