/*
 * Gives interface elements their boundary link, their edges and middles, and their way to the
 * window and panels above them. The upward lookups recurse from parent to parent until an override
 * answers or the chain ends in null. Removal also goes through the parent, which holds the list of
 * children.
 */
#include "ui/AbsAppElement.h"

#include "geom/Boundary.h"

namespace varnel {

namespace {

const AbsAppElement* parentElement(const AbsAppElement& e)
{
    // Null both without a parent and when the parent is a node of another kind, which ends the
    // lookup.
    return dynamic_cast<const AbsAppElement*>(e.parent());
}

} // namespace

AbsAppElement::~AbsAppElement()
{
    if (boundary_ && boundary_->owner() == this)
        boundary_->parent(nullptr);
}

void AbsAppElement::boundary(std::shared_ptr<Boundary> b)
{
    // The old boundary may live on with other owners, so it is detached first, but only if no
    // other element has taken it over. Setting the same boundary again just renews the link.
    if (boundary_ && boundary_->owner() == this)
        boundary_->parent(nullptr);
    boundary_ = std::move(b);
    if (boundary_)
        boundary_->parent(this);
}

AbsAppMainWindow* AbsAppElement::win() const
{
    const AbsAppElement* p = parentElement(*this);
    return p ? p->win() : nullptr;
}

AbsAppPackagePanel* AbsAppElement::packPanel() const
{
    const AbsAppElement* p = parentElement(*this);
    return p ? p->packPanel() : nullptr;
}

AbsAppRootPanel* AbsAppElement::rootPanel() const
{
    const AbsAppElement* p = parentElement(*this);
    return p ? p->rootPanel() : nullptr;
}

double AbsAppElement::x2() const
{
    return boundary_ ? boundary_->x2() : 0.0;
}

double AbsAppElement::y2() const
{
    return boundary_ ? boundary_->y2() : 0.0;
}

void AbsAppElement::deleteSelf()
{
    // The parent may hold the last owner of this element.
    const auto keep = weak_from_this().lock();
    // AppComposite_I is no base of the parent's static type, so only a dynamic_cast can reach it.
    if (auto* p = dynamic_cast<AppComposite_I*>(parent()))
        p->remove(*this);
}

double AbsAppElement::xMid() const
{
    return boundary_ ? (boundary_->x() + x2()) / 2 : 0.0;
}

double AbsAppElement::yMid() const
{
    return boundary_ ? (boundary_->y() + y2()) / 2 : 0.0;
}

void AbsAppElement::printBoundary(TabbedStream& stream) const
{
    if (!boundary_) {
        stream.write("INVALID BOUNDARY");
        return;
    }
    boundary_->printBoundary(stream);
}

void AbsAppElement::printMid(TabbedStream& stream) const
{
    stream.write("[");
    stream.write(name_);
    stream.write("]");
}

} // namespace varnel
