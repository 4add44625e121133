#pragma once

#include "doc/DocComposite.h"

namespace varnel {

// The non-geometric composites (the package and its books): no boundary, not drawn.
class Logical : public DocComposite {
};

} // namespace varnel
