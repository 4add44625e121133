#include "draw/AbsGraphicContext.h"

#include "base/Numeric.h"

#include <algorithm>

namespace varnel {

namespace {

int scaledChannel(int channel, double a, double b)
{
    // A negative or infinite ratio must not leave the channel range (the colour would refuse it).
    return std::clamp(saturatingToInt((channel * a) / b), 0, 255);
}

} // namespace

VnlColor AbsGraphicContext::adjustedLineColor(double a, double b, const VnlColor& color)
{
    if (!(b > a))
        return color;
    return VnlColor(scaledChannel(color.red(), a, b), scaledChannel(color.green(), a, b),
        scaledChannel(color.blue(), a, b), 255);
}

} // namespace varnel
