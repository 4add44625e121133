#pragma once

#include "controls/FX_AbsAction.h"

#include "ui/AbsAppComposite.h"

#include <QWidget>

#include <memory>

namespace varnel::DialogPlacement {

// The action's control on a plain pane at (x, y), width × height (0 keeps the control's own
// measure); the action joins the composite's children.
inline void place(AbsAppComposite& into, QWidget& pane, const std::shared_ptr<FX_AbsAction>& action, QWidget& control,
    int x, int y, int width, int height)
{
    control.setParent(&pane);
    control.resize(width != 0 ? width : control.sizeHint().width(), height != 0 ? height : control.sizeHint().height());
    control.move(x, y);
    control.show();
    into.add(action);
}

} // namespace varnel::DialogPlacement
