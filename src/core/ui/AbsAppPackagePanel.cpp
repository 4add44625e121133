#include "ui/AbsAppPackagePanel.h"

#include "doc/CorePackage.h"
#include "ops/OperationsManager.h"
#include "ui/AbsAppBookPanel.h"

namespace varnel {

AbsAppPackagePanel::AbsAppPackagePanel()
    : opMan_(std::make_shared<OperationsManager>())
{
}

AbsAppPackagePanel::~AbsAppPackagePanel()
{
    // The list first: its commands may hold states of the book panels' tools.
    opMan_.reset();
    active_ = nullptr;
    for (const auto& p : bookPanels_)
        if (p->parent() == this)
            p->parent(nullptr);
}

CorePackage* AbsAppPackagePanel::pack() const
{
    return package_ ? package_.get() : AbsAppElement::pack();
}

int AbsAppPackagePanel::indexOfBookPanel(const AbsAppBookPanel* panel) const
{
    for (int i = 0; i < bookPanels_.size(); ++i)
        if (bookPanels_[i].get() == panel)
            return i;
    return -1;
}

void AbsAppPackagePanel::insertBookPanel(std::shared_ptr<AbsAppBookPanel> panel, int index)
{
    if (!panel)
        return;
    if (const int at = indexOfBookPanel(panel.get()); at >= 0)
        bookPanels_.removeAt(at);
    if (index < 0 || index > bookPanels_.size())
        index = static_cast<int>(bookPanels_.size());
    panel->parent(this);
    bookPanels_.insert(index, std::move(panel));
}

void AbsAppPackagePanel::removeBookPanel(AbsAppBookPanel& panel)
{
    const int at = indexOfBookPanel(&panel);
    if (at < 0)
        return;
    // The list may hold the panel's last owner.
    const auto keep = bookPanels_[at];
    bookPanels_.removeAt(at);
    if (active_ == &panel)
        active_ = nullptr;
    if (panel.parent() == this)
        panel.parent(nullptr);
}

void AbsAppPackagePanel::activateBookPanel(AbsAppBookPanel& panel)
{
    if (indexOfBookPanel(&panel) >= 0)
        active_ = &panel;
}

void AbsAppPackagePanel::forcePaintTab()
{
    if (!active_)
        return;
    active_->repaint();
    active_->paintCanvas_FX();
}

} // namespace varnel
