/*
 * Keeps two levels of the interface tree: a root panel with its package panels, and a package
 * panel with its book panels. Each level holds a list of shared pointers and a raw pointer to the
 * active entry. That pointer owns nothing, so it is set only to a panel in the list and reset when
 * that panel is removed. Adding sets the parent link and removing clears it. Questions about the
 * active book go from the root down through both active pointers, giving null where either is
 * unset.
 */
#include "ui/AbsAppPackagePanel.h"

#include "doc/CorePackage.h"
#include "file/PackageBuilder.h"
#include "ops/OperationsManager.h"
#include "ui/AbsAppBookPanel.h"

namespace varnel {

namespace {

// Every panel's refresh, in list order; a refresh that changes the list does not disturb the walk.
template <class Panels>
void refreshEach(const Panels& panels)
{
    // The copy holds its own shared pointers, so a panel taken out during the walk stays alive and
    // is still refreshed.
    const Panels walk = panels;
    for (const auto& p : walk)
        p->updateUI();
}

} // namespace

AbsAppPackagePanel::AbsAppPackagePanel()
    : opMan_(std::make_shared<OperationsManager>())
{
}

// Members are destroyed in reverse order of declaration, so without the explicit reset the undo
// list, declared before the book panels, would go after them.
AbsAppPackagePanel::~AbsAppPackagePanel()
{
    // The list first: its commands may hold states of the book panels' tools.
    opMan_.reset();
    active_ = nullptr;
    // Book panels are shared and may outlive this one; a link that already points to another
    // parent is left alone.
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
    // The index counts places after this removal: with A, B, C held, inserting A at 1 gives B, A,
    // C. The active panel stays as it was.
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
    if (indexOfBookPanel(&panel) < 0)
        return;
    active_ = &panel;
    panel.markShown();
}

void AbsAppPackagePanel::builder(std::shared_ptr<PackageBuilder> b)
{
    builder_ = std::move(b);
    // A null builder also clears the package, even one set through package().
    package_ = builder_ ? builder_->package() : nullptr;
}

void AbsAppPackagePanel::takeFocus22()
{
    if (active_)
        active_->takeFocus22();
}

void AbsAppPackagePanel::loseFocus22()
{
    if (active_)
        active_->loseFocus22();
}

void AbsAppPackagePanel::remove(AbsAppElement& child)
{
    // A book panel that is not in the list falls through to the base class like any other child.
    if (auto* panel = dynamic_cast<AbsAppBookPanel*>(&child); panel && indexOfBookPanel(panel) >= 0)
        removeBookPanel(*panel);
    else
        AbsAppComposite::remove(child);
}

void AbsAppPackagePanel::updateUI()
{
    refreshEach(bookPanels_);
}

void AbsAppPackagePanel::forcePaintTab()
{
    if (!active_)
        return;
    active_->repaint();
    active_->paintCanvas_FX();
}

// --- the root panel ---

AbsAppRootPanel::~AbsAppRootPanel()
{
    active_ = nullptr;
    for (const auto& p : packagePanels_)
        if (p->parent() == this)
            p->parent(nullptr);
}

int AbsAppRootPanel::indexOf(const AbsAppPackagePanel* panel) const
{
    for (int i = 0; i < packagePanels_.size(); ++i)
        if (packagePanels_[i].get() == panel)
            return i;
    return -1;
}

AbsAppPackagePanel* AbsAppRootPanel::packagePanelAt(int index) const
{
    return index >= 0 && index < packagePanels_.size() ? packagePanels_[index].get() : nullptr;
}

AbsAppPackagePanel* AbsAppRootPanel::firstNeedToSaveBuilder() const
{
    // The undo list is tested for null because dropOpMan() can leave a panel without one.
    for (const auto& p : packagePanels_)
        if (p->opMan() && p->opMan()->isModified())
            return p.get();
    return nullptr;
}

std::shared_ptr<AbsAppPackagePanel> AbsAppRootPanel::newPackagePanel(std::shared_ptr<PackageBuilder>)
{
    return nullptr;
}

void AbsAppRootPanel::add(std::shared_ptr<AbsAppPackagePanel> panel)
{
    if (!panel || indexOf(panel.get()) >= 0)
        return;
    panel->parent(this);
    packagePanels_.append(std::move(panel));
}

void AbsAppRootPanel::activatePackage(AbsAppPackagePanel& panel)
{
    const int at = indexOf(&panel);
    if (at < 0)
        return;
    active_ = &panel;
    // A swap, not a shift: activating C in A, B, C gives C, B, A. The panel already in front stays
    // there.
    packagePanels_.swapItemsAt(0, at);
}

void AbsAppRootPanel::remove(AbsAppPackagePanel& panel)
{
    const int at = indexOf(&panel);
    if (at < 0)
        return;
    // The list may hold the panel's last owner.
    const auto keep = packagePanels_[at];
    packagePanels_.removeAt(at);
    if (panel.parent() == this)
        panel.parent(nullptr);
    // This runs after the removal, so front() is a remaining panel; the hook below then finds the
    // list and the active panel already updated.
    if (active_ == &panel)
        active_ = packagePanels_.isEmpty() ? nullptr : packagePanels_.front().get();
    clearMainWinCentre();
}

QList<AbsAppPackagePanel*> AbsAppRootPanel::packPanelList() const
{
    QList<AbsAppPackagePanel*> list;
    for (const auto& p : packagePanels_)
        list.append(p.get());
    return list;
}

void AbsAppRootPanel::remove(AbsAppElement& child)
{
    // The argument's exact type picks the package panel overload, so this does not call itself.
    if (auto* panel = dynamic_cast<AbsAppPackagePanel*>(&child); panel && indexOf(panel) >= 0)
        remove(*panel);
    else
        AbsAppComposite::remove(child);
}

void AbsAppRootPanel::updateUI()
{
    refreshEach(packagePanels_);
}

AbsAppBookPanel* AbsAppRootPanel::activeBookPanel() const
{
    return active_ ? active_->activeBookPanel() : nullptr;
}

BookAdapter* AbsAppRootPanel::activeAdapter() const
{
    AbsAppBookPanel* panel = activeBookPanel();
    return panel ? panel->activeAdapter() : nullptr;
}

CoreBook* AbsAppRootPanel::activeBook() const
{
    AbsAppBookPanel* panel = activeBookPanel();
    return panel ? panel->book() : nullptr;
}

} // namespace varnel
