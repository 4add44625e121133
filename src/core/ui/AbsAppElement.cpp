#include "ui/AbsAppElement.h"

#include "geom/Boundary.h"

namespace varnel {

void AbsAppElement::boundary(std::shared_ptr<Boundary> b)
{
    boundary_ = std::move(b);
}

AbsAppMainWindow* AbsAppElement::win() const
{
    const auto* p = dynamic_cast<const AbsAppElement*>(parent());
    return p ? p->win() : nullptr;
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
