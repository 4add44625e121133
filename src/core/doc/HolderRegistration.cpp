/*
 * The weak package reference tells whether the raw registry pointer may still be followed, so
 * remember() sets both together.
 */
#include "doc/HolderRegistration.h"

#include "doc/CorePackage.h"

namespace varnel {

void HolderRegistration::remember(CorePackage& pack)
{
    pack_ = pack.weak_from_this();
    registry_ = &pack.registry();
}

void HolderRegistration::forget(const ValueHolder* holder) const
{
    if (registry_ && !pack_.expired())
        registry_->forget(holder);
}

} // namespace varnel
