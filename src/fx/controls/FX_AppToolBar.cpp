#include "controls/FX_AppToolBar.h"

#include "controls/FX_AbsAction.h"
#include "controls/FX_TextControls.h"
#include "controls/FX_ValueControls.h"

#include <algorithm>

namespace varnel {

namespace {

// A strip given less room than its controls need lays them out as if it had that room: what does
// not fit is cut off at the strip's end, where a plain box would push the controls, which keep
// their fixed sizes, over one another.
class FxStripLayout final : public QBoxLayout {
public:
    FxStripLayout(Direction direction, QWidget* parent)
        : QBoxLayout(direction, parent)
    {
    }

    void setGeometry(const QRect& r) override
    {
        QRect room = r;
        const QSize least = minimumSize();
        if (direction() == LeftToRight)
            room.setWidth(std::max(r.width(), least.width()));
        else
            room.setHeight(std::max(r.height(), least.height()));
        QBoxLayout::setGeometry(room);
    }
};

} // namespace

FX_AppToolBar::FX_AppToolBar(const QString& name, Qt::Orientation orientation)
    : orientation_(orientation)
    , box_(new QWidget)
    , layout_(new FxStripLayout(
          orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, box_.get()))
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
