#include "style/VnlColor.h"

#include <stdexcept>

namespace varnel {

uint32_t VnlColor::pack(int red, int green, int blue, int alpha)
{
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
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (text.mid(i, 2) == QLatin1String("0x") || text.mid(i, 2) == QLatin1String("0X")) {
        base = 16;
        i += 2;
    } else if (text.mid(i, 1) == QLatin1String("#")) {
        base = 16;
        i += 1;
    } else if (text.mid(i, 1) == QLatin1String("0") && i + 1 < text.size()) {
        base = 8;
        i += 1;
    }
    const QString digits = text.mid(i);
    if (digits.isEmpty() || digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+')))
        return std::nullopt;
    for (const QChar c : digits) {
        const int d = c.isDigit() || c.isLetter() ? QString(c).toInt(nullptr, 36) : -1;
        if (c.unicode() > 127 || d < 0 || d >= base || (d == 0 && c != QLatin1Char('0')))
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong magnitude = digits.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    const qlonglong value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    const auto bits = static_cast<uint32_t>(static_cast<int32_t>(value));
    return VnlColor(Packed{}, 0xFF000000u | (bits & 0x00FFFFFFu));
}

QString VnlColor::toString() const
{
    return QStringLiteral("varnel.doc.supp.VnlColor[r=%1,g=%2,b=%3]").arg(red()).arg(green()).arg(blue());
}

} // namespace varnel
