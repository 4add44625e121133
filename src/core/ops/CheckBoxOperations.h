#pragma once

#include "ops/OperationKinds.h"
#include "select/MouseHandler.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace varnel {

class CheckBox;
class DataType;
class RadioGroup;

// A click on a check box as one undoable step: a single box is toggled, a member of a radio group
// is checked alone. The commands keep the very value objects they replace, so undo gives back the
// exact former value (an expression or a value of another kind included).

// Flips one check box; undo puts its former value back.
class CheckBoxOperation final : public PartOperation {
public:
    CheckBoxOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CheckBox> checkBox);

    void midExec() override;
    void midUndo() override;
    void repaintFX_PRE() override {}
    // The tip (the selection state) marks itself in the command's book panel.
    void repaintFX_POST() override;
    QString shortName() const override { return QStringLiteral("CheckBoxOperation"); }

    const std::shared_ptr<DataType>& oldValue() const { return oldValue_; }

private:
    std::shared_ptr<CheckBox> checkBox_;
    std::shared_ptr<DataType> oldValue_;
};

// Checks one member of a radio group and unchecks the others. The members' values before (taken
// at construction) and after (taken by the first run) are kept in member order; members that are
// not check boxes are left out, as the group's own walk leaves them.
class RadioGroupOperation final : public PartOperation {
public:
    using Values = std::vector<std::pair<std::shared_ptr<CheckBox>, std::shared_ptr<DataType>>>;

    RadioGroupOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CheckBox> checkBox);

    void midExec() override;
    void midRedo() override;
    void midUndo() override;
    QString shortName() const override { return QStringLiteral("RadioGroupOperation"); }

    const Values& oldValues() const { return oldValues_; }
    const Values& newValues() const { return newValues_; }

private:
    RadioGroup* group() const;
    Values values() const;

    std::shared_ptr<CheckBox> checkBox_;
    Values oldValues_;
    Values newValues_;
};

// The press handler a selection state installs on a press on a check box the user may change.
// Drags do nothing; the release records the click when it is on the very box pressed, through the
// owner's undo list, and nothing otherwise.
class CheckBoxHandler final : public MouseHandler {
public:
    // The check box under a display position in the tool's view, or none.
    using Finder = std::function<std::shared_ptr<CheckBox>(double x, double y)>;

    CheckBoxHandler(Tooltip* owner, Tool* tool, std::shared_ptr<CheckBox> checkBox, Finder finder);

    void mouseDragged(double, double, const CoreMouseEvent&) override {}
    void mouseReleased(double x, double y, const CoreMouseEvent& event) override;

    const std::shared_ptr<CheckBox>& checkBox() const { return checkBox_; }
    QString shortName() const override { return QStringLiteral("CheckBoxHandler"); }

private:
    std::shared_ptr<CheckBox> checkBox_;
    Finder finder_;
};

} // namespace varnel
