#include "controls/FX_AppToolBar.h"

#include "controls/FX_AbsAction.h"
#include "controls/FX_TextControls.h"
#include "controls/FX_ValueControls.h"

namespace varnel {

FX_AppToolBar::FX_AppToolBar(const QString& name, Qt::Orientation orientation)
    : orientation_(orientation)
    , box_(new QWidget)
    , layout_(orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box_.get()))
                                            : new QVBoxLayout(box_.get()))
{
    this->name(name);
    layout_->setSpacing(3);
    layout_->setContentsMargins(3, 3, 3, 3);
}

FX_AppToolBar::~FX_AppToolBar() = default;

std::vector<FX_AbsAction*> FX_AppToolBar::actions() const
{
    std::vector<FX_AbsAction*> out;
    for (const auto& c : children())
        if (auto* action = dynamic_cast<FX_AbsAction*>(c.get()))
            out.push_back(action);
    return out;
}

void FX_AppToolBar::addButton(std::shared_ptr<FX_AbsButtonAction> action)
{
    if (!action)
        return;
    add(action);
    if (QWidget* button = action->fxNode())
        layout_->addWidget(button, 0);
}

void FX_AppToolBar::addLabel(std::shared_ptr<FX_AppLabel> label)
{
    if (!label)
        return;
    add(label);
    label->addLabel(*layout_);
}

void FX_AppToolBar::addSpinnerToToolbar(std::shared_ptr<FX_AbsSpinner> spinner)
{
    if (!spinner)
        return;
    add(spinner);
    spinner->addSpinnerToToolbar(*layout_);
}

void FX_AppToolBar::addWriteableTextToToolbar(std::shared_ptr<FX_AppTextField> field)
{
    if (!field)
        return;
    add(field);
    field->addWriteableTextToToolbar(*layout_);
}

void FX_AppToolBar::addToolbarGrowableSeparator()
{
    layout_->addStretch(1);
}

void FX_AppToolBar::addToolbarSeparatorHorz(int n)
{
    layout_->addSpacing(n);
}

} // namespace varnel
