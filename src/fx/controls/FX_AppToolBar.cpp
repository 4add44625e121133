#include "controls/FX_AppToolBar.h"

#include "controls/FX_AbsAction.h"
#include "controls/FX_TextControls.h"
#include "controls/FX_ValueControls.h"

#include <QRegion>

#include <algorithm>
#include <limits>
#include <utility>

namespace varnel {

namespace {

// A strip given less room than its controls need lays them out as if it had that room: what does
// not fit is cut off at the strip's end, where a plain box would push the controls, which keep
// their fixed sizes, over one another. Controls that may give way (a shorter field, a lower
// heading) do so first, down to their least size.
//
// A strip with an end (what follows its growing gap) keeps that end inside: when short, the end
// moves back to the strip's far edge and the middle is cut where the end begins: a control of the
// middle is masked to what lies before the cut (one wholly beyond it to a pixel outside itself),
// so nothing of it shows there or takes a click. Its size stays; hiding it would lay the strip
// out anew.
class FxStripLayout final : public QBoxLayout {
public:
    FxStripLayout(Direction direction, QWidget* parent)
        : QBoxLayout(direction, parent)
    {
    }

    // The index of the end's first item; -1: the strip has no end.
    int endFrom = -1;

    void setGeometry(const QRect& r) override
    {
        const bool across = direction() == LeftToRight;
        const auto along = [across](const QRect& g) { return across ? std::pair(g.left(), g.right() + 1)
                                                                    : std::pair(g.top(), g.bottom() + 1); };
        const int least = across ? minimumSize().width() : minimumSize().height();
        const int room = across ? r.width() : r.height();
        QRect laid = r;
        if (across)
            laid.setWidth(std::max(room, least));
        else
            laid.setHeight(std::max(room, least));
        QBoxLayout::setGeometry(laid);

        const int over = least - room; // how far the laid-out strip reaches past its edge
        int endStart = -1;
        for (int i = std::max(endFrom, 0); endFrom >= 0 && i < count() && endStart < 0; ++i)
            if (!itemAt(i)->isEmpty())
                endStart = along(itemAt(i)->geometry()).first;
        const int first = along(r).first + (across ? contentsMargins().left() : contentsMargins().top());
        if (over <= 0 || endStart < 0 || endStart - over < first) {
            cutMiddle(std::numeric_limits<int>::max());
            return;
        }
        for (int i = endFrom; i < count(); ++i)
            itemAt(i)->setGeometry(itemAt(i)->geometry().translated(across ? -over : 0, across ? 0 : -over));
        cutMiddle(endStart - over - spacing());
    }

private:
    void cutMiddle(int cut)
    {
        const bool across = direction() == LeftToRight;
        const int middle = endFrom >= 0 ? endFrom : count();
        for (int i = 0; i < middle; ++i) {
            QWidget* w = itemAt(i)->widget();
            if (!w)
                continue;
            const QRect g = w->geometry();
            const int start = across ? g.left() : g.top();
            const int end = start + (across ? g.width() : g.height());
            if (end <= cut) {
                if (!w->mask().isEmpty())
                    w->clearMask();
                continue;
            }
            // An empty mask would be none: a control wholly cut off keeps one pixel outside it.
            const QRegion shown = start >= cut ? QRegion(-1, -1, 1, 1)
                : across                      ? QRegion(0, 0, cut - start, g.height())
                                              : QRegion(0, 0, g.width(), cut - start);
            if (w->mask() != shown)
                w->setMask(shown);
        }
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
    static_cast<FxStripLayout*>(layout_)->endFrom = layout_->count();
}

void FX_AppToolBar::addToolbarSeparatorHorz(int n)
{
    layout_->addSpacing(n);
}

} // namespace varnel
