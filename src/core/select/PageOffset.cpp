#include "select/PageOffset.h"

#include "doc/Part.h"
#include "geom/Matrix.h"
#include "geom/MatrixStack.h"

namespace varnel {

std::optional<PageOffset> pageOffset(Part& part)
{
    // The page stack is the translations of the groups between the part and its page.
    const auto stack = part.stackPage();
    if (!stack)
        return std::nullopt;
    const Matrix& m = stack->cumulative();
    return PageOffset { m.e(), m.f() };
}

} // namespace varnel
