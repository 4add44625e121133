#include "draw/AbsGraphicContext.h"

#include "doc/DocElement.h"

namespace varnel {

void AbsGraphicContext::setTransformChild(DocElement& element)
{
    element.setTransformChild(stack());
}

void AbsGraphicContext::resetTransformChild(DocElement& element)
{
    element.resetTransformChild(stack());
}

} // namespace varnel
