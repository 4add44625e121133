/*
 * Turns a package into its registry's address; no package gives null.
 */
#include "expr/NamedValues.h"

#include "doc/CorePackage.h"

namespace varnel {

NamedValues* namedValuesOf(CorePackage* pack)
{
    return pack ? &pack->registry() : nullptr;
}

} // namespace varnel
