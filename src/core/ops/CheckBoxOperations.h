#pragma once

#include "ops/OperationKinds.h"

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

} // namespace varnel
