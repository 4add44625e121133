/*
 * Converts colours and numbers between VNL text and values, and holds the single NullStyle.
 */
#include "style/Style.h"

#include "base/NumberText.h"
#include "base/Util.h"

namespace varnel {

std::optional<OptColor> Style::colorFromVNL(const std::optional<QString>& text)
{
    // An engaged result holding no colour: success, unlike the std::nullopt below, which reports
    // text that cannot be decoded.
    if (!text)
        return OptColor();
    const std::optional<VnlColor> color = VnlColor::decode(*text);
    if (!color)
        return std::nullopt;
    return OptColor(*color);
}

QString Style::colorToVNL(const OptColor& color)
{
    return Util::colorToHex(color);
}

std::optional<double> Style::parseDouble(const QString& text)
{
    return NumberText::parseDouble(text);
}

const std::shared_ptr<NullStyle>& NullStyle::instance()
{
    static const auto style = std::make_shared<NullStyle>(Token{});
    return style;
}

} // namespace varnel
