/*
 * Applies a click on a check box and undoes it by writing back the values captured at
 * construction. A lone box is toggled; a radio group settles its members once and is then replayed
 * from recorded lists. Both constructors read those values through checkBox_, so it must stay
 * declared ahead of them.
 */
#include "ops/CheckBoxOperations.h"

#include "doc/CheckBox.h"
#include "doc/Group.h"

namespace varnel {

// --- CheckBoxOperation ---

CheckBoxOperation::CheckBoxOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CheckBox> checkBox)
    : PartOperation(std::move(tip))
    , checkBox_(std::move(checkBox))
    , oldValue_(checkBox_ ? checkBox_->value() : nullptr)
{
}

void CheckBoxOperation::midExec()
{
    if (checkBox_)
        checkBox_->toggle();
}

void CheckBoxOperation::midUndo()
{
    if (checkBox_)
        checkBox_->setValue(oldValue_);
}

void CheckBoxOperation::repaintFX_POST()
{
    if (auto* element = dynamic_cast<DocElement*>(tip().get()))
        element->repaint(bookPanel());
}

// --- RadioGroupOperation ---

RadioGroupOperation::RadioGroupOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CheckBox> checkBox)
    : PartOperation(std::move(tip))
    , checkBox_(std::move(checkBox))
    , oldValues_(values())
{
}

RadioGroup* RadioGroupOperation::group() const
{
    return checkBox_ ? dynamic_cast<RadioGroup*>(checkBox_->parent()) : nullptr;
}

RadioGroupOperation::Values RadioGroupOperation::values() const
{
    Values out;
    if (RadioGroup* g = group())
        for (const auto& member : g->children()->iterator())
            if (auto box = std::dynamic_pointer_cast<CheckBox>(member))
                out.emplace_back(box, box->value());
    return out;
}

void RadioGroupOperation::midExec()
{
    // A group is found only through a non-null box, so the dereference holds; without a group both
    // lists stay empty and redo and undo change nothing.
    if (RadioGroup* g = group())
        g->setCheck(*checkBox_);
    // Read after the group has settled, so redo need not ask it again.
    newValues_ = values();
}

void RadioGroupOperation::midRedo()
{
    for (const auto& [box, value] : newValues_)
        box->setValue(value);
}

void RadioGroupOperation::midUndo()
{
    for (const auto& [box, value] : oldValues_)
        box->setValue(value);
}

} // namespace varnel
