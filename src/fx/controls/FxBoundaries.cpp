/*
 * Answers the size and place queries of the interface's boundaries from the live Qt widgets. Each
 * measure looks up its widget again from the owner, so a move or resize between two calls shows in
 * the second.
 */
#include "controls/FxBoundaries.h"

#include "controls/FX_AppMainWindow.h"

#include "ui/AbsAppBookPanel.h"

#include <QWidget>

namespace varnel {

namespace {

// The owner's widget's place in its parent; empty without one.
QRect geometryOf(const Node* owner)
{
    // A null owner passes through the cast as null, so it ends in the same zeros as an owner of
    // another kind.
    const auto* holder = dynamic_cast<const FxNodeOwner*>(owner);
    const QWidget* node = holder ? holder->fxNode() : nullptr;
    return node ? node->geometry() : QRect(0, 0, 0, 0);
}

QSize centreOf(const Node* owner)
{
    const auto* panel = dynamic_cast<const AbsAppBookPanel*>(owner);
    // Both casts must succeed: a panel whose window is of another kind measures 0 by 0.
    const auto* window = panel ? dynamic_cast<const FX_AppMainWindow*>(panel->win()) : nullptr;
    return window ? window->centreSize() : QSize(0, 0);
}

} // namespace

double FxBoundary::left() const
{
    return geometryOf(owner()).x();
}

double FxBoundary::top() const
{
    return geometryOf(owner()).y();
}

double FxBoundary::width() const
{
    return geometryOf(owner()).width();
}

double FxBoundary::height() const
{
    return geometryOf(owner()).height();
}

double FX_BookPanelBoundary::width() const
{
    return centreOf(owner()).width();
}

double FX_BookPanelBoundary::height() const
{
    return centreOf(owner()).height();
}

} // namespace varnel
