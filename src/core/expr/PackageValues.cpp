#include "expr/NamedValues.h"

namespace varnel {

// Packages do not own a registry yet, so no package has named values: every
// name read inside a book is the undefined value. When the package owns its
// ExpressionRegistery, this answers it.
NamedValues* namedValuesOf(CorePackage*)
{
    return nullptr;
}

} // namespace varnel
