/*
 * Passes a watched object's events to the stored function under fxGuarded; false lets them
 * through.
 */
#include "controls/FxOwned.h"

#include "FxGuard.h"

namespace varnel {

bool FxEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    bool eaten = false;
    fxGuarded("event filter", [&] { eaten = filter_(watched, event); });
    return eaten;
}

} // namespace varnel
