#pragma once

#include "base/VnlObj.h"

#include <QString>

#include <optional>

namespace varnel {

class VnlColor;

// Conversions between numbers and their text forms shared by the file readers
// and writers, the settings file and the console's entry fields; colour to hex,
// and name checks. The plain readers log a bad text (E033 / E061) and answer
// -1.0; the Except readers hand the failure (nullopt) to the caller.
class Util final {
public:
    Util() = delete;

    static double StringToDouble(const QString& text);
    static double stringToDouble(const QString& text) { return StringToDouble(text); }
    static std::optional<double> StringToDoubleExcept(const QString& text);
    static std::optional<int> StringToIntExcept(const QString& text);
    static std::optional<int> stringToIntExcept(const QString& text) { return StringToIntExcept(text); }
    static bool isDoubleParseable(const QString& text);
    static double stringPercentToDouble(const QString& text);

    // precision -1: the shortest form; otherwise that many fixed places.
    static QString doubleToString(double value, int precision);
    static QString doubleToStringNoZeros(double value);
    static QString removeTrailingZeros(const QString& text);

    // "#RRGGBB"; alpha is not written; an absent colour gives "null".
    static QString colorToHex(const VnlColor& color);
    static QString colorToHex(const std::optional<VnlColor>& color);

    static bool isValidName(const QString& name);
    static QString underscored(const QString& text);
};

} // namespace varnel
