#include "controls/FxBoundaries.h"

#include "controls/FX_AppMainWindow.h"

#include "ui/AbsAppBookPanel.h"

#include <QWidget>

namespace varnel {

QWidget* FxBoundary::node() const
{
    const auto* owner = dynamic_cast<const FxNodeOwner*>(this->owner());
    return owner ? owner->fxNode() : nullptr;
}

double FxBoundary::x() const
{
    const QWidget* n = node();
    return n ? n->geometry().x() : 0.0;
}

double FxBoundary::y() const
{
    const QWidget* n = node();
    return n ? n->geometry().y() : 0.0;
}

double FxBoundary::w() const
{
    const QWidget* n = node();
    return n ? n->geometry().width() : 0.0;
}

double FxBoundary::h() const
{
    const QWidget* n = node();
    return n ? n->geometry().height() : 0.0;
}

namespace {

QSize centreOf(const Node* owner)
{
    const auto* panel = dynamic_cast<const AbsAppBookPanel*>(owner);
    const auto* window = panel ? dynamic_cast<const FX_AppMainWindow*>(panel->win()) : nullptr;
    return window ? window->centreSize() : QSize(0, 0);
}

} // namespace

double FX_BookPanelBoundary::w() const
{
    return centreOf(owner()).width();
}

double FX_BookPanelBoundary::h() const
{
    return centreOf(owner()).height();
}

} // namespace varnel
