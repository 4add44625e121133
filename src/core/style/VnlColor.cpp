/*
 * Builds colours as one packed ARGB integer and converts them from and to text. The public
 * constructor and create share one range check and differ in how they report failure, by exception
 * or by an empty result; fromArgb and decode skip the check because any 32-bit value is a valid
 * colour.
 */
#include "style/VnlColor.h"

#include "base/NumberText.h"

#include <stdexcept>

namespace varnel {

uint32_t VnlColor::pack(int red, int green, int blue, int alpha)
{
    // Masking keeps a stray channel out of its neighbours but does not reject it: 256 would become
    // 0. The casts come before the shifts because 255 << 24 does not fit a signed int. Channels
    // 250, 235, 215 with alpha 255 give 0xFFFAEBD7.
    return (uint32_t(alpha & 255) << 24) | (uint32_t(red & 255) << 16) | (uint32_t(green & 255) << 8)
        | uint32_t(blue & 255);
}

VnlColor::VnlColor(int red, int green, int blue, int alpha)
    : argb_(pack(red, green, blue, alpha))
{
    const QString message = testColorValueRange(red, green, blue, alpha);
    if (!message.isEmpty())
        throw std::invalid_argument(message.toStdString());
}

std::optional<VnlColor> VnlColor::create(int red, int green, int blue, int alpha, QString* error)
{
    const QString message = testColorValueRange(red, green, blue, alpha);
    // Written on success too, which clears an earlier message.
    if (error)
        *error = message;
    if (!message.isEmpty())
        return std::nullopt;
    return VnlColor(Packed{}, pack(red, green, blue, alpha));
}

VnlColor VnlColor::fromArgb(uint32_t argb)
{
    return VnlColor(Packed{}, argb);
}

QString VnlColor::testColorValueRange(int red, int green, int blue, int alpha)
{
    QString labels;
    const auto check = [&labels](int value, const char* label) {
        if (value < 0 || value > 255)
            labels += QLatin1String(label);
    };
    check(alpha, " Alpha");
    check(red, " Red");
    check(green, " Green");
    check(blue, " Blue");
    if (labels.isEmpty())
        return {};
    return QStringLiteral("Color parameter outside of expected range:") + labels;
}

std::optional<VnlColor> VnlColor::decode(const QString& text)
{
    const auto value = NumberText::decodeInt(text);
    if (!value)
        return std::nullopt;
    // The top byte of the number is replaced, so a text cannot set alpha: -1 becomes opaque white.
    return VnlColor(Packed{}, 0xFF000000u | (static_cast<uint32_t>(*value) & 0x00FFFFFFu));
}

QString VnlColor::toString() const
{
    // Alpha is left out, so colours differing only in alpha print alike.
    return QStringLiteral("varnel.doc.supp.VnlColor[r=%1,g=%2,b=%3]").arg(red()).arg(green()).arg(blue());
}

} // namespace varnel
