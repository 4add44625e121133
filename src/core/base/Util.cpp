/*
 * Gives readers, writers and entry fields thin wrappers over NumberText that differ in how they
 * report bad text, plus helpers for colours and names. It holds no state; the plain readers do
 * write to the log.
 */
#include "base/Util.h"

#include "base/Loggers.h"
#include "base/NumberText.h"
#include "style/VnlColor.h"

namespace varnel {

double Util::StringToDouble(const QString& text)
{
    // A text that really reads as -1 gives the same answer as a failure, but without a log entry;
    // callers that must tell them apart need StringToDoubleExcept.
    if (const auto value = NumberText::parseDouble(text))
        return *value;
    AbsLogger::logUserAndFile(codes::E033);
    return -1.0;
}

std::optional<double> Util::StringToDoubleExcept(const QString& text)
{
    return NumberText::parseDouble(text);
}

std::optional<int> Util::StringToIntExcept(const QString& text)
{
    if (const auto value = NumberText::parseInt(text))
        return static_cast<int>(*value);
    return std::nullopt;
}

bool Util::isDoubleParseable(const QString& text)
{
    // "NaN" and "Infinity" count as parseable too.
    return NumberText::parseDouble(text).has_value();
}

double Util::stringPercentToDouble(const QString& text)
{
    // The text is cut at the last '%' and whatever follows is dropped. Without one the number is
    // still divided, so "50%" and "50" both give 0.5; a leading '%' is left in and fails the
    // parse.
    const qsizetype percent = text.lastIndexOf(QLatin1Char('%'));
    const QString number = percent >= 1 ? text.left(percent) : text;
    if (const auto value = NumberText::parseDouble(number))
        return *value / 100.0;
    AbsLogger::logUserAndFile(codes::E061);
    return -1.0;
}

QString Util::doubleToString(double value, int precision)
{
    return precision == -1 ? NumberText::shortest(value) : NumberText::fixed(value, precision);
}

QString Util::doubleToStringNoZeros(double value)
{
    // The point is not removed: 0.5 gives "0.5" and 3.0 gives "3.".
    return removeTrailingZeros(NumberText::fixed(value, 20));
}

QString Util::removeTrailingZeros(const QString& text)
{
    // It does not look for a point, so "100" becomes "1"; pass text that has fractional digits.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char('0'))
        --end;
    return text.left(end);
}

QString Util::colorToHex(const VnlColor& color)
{
    // Two digits per channel with zero fill, so 5 is written "05" and the length stays seven.
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString Util::colorToHex(const std::optional<VnlColor>& color)
{
    return color ? colorToHex(*color) : QStringLiteral("null");
}

bool Util::isValidName(const QString& name)
{
    // ASCII letters, digits, '_' and '-' pass; an empty name passes as well.
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_'
            || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

QString Util::underscored(const QString& text)
{
    QString copy = text;
    copy.replace(QLatin1Char(' '), QLatin1Char('_'));
    return copy;
}

} // namespace varnel
