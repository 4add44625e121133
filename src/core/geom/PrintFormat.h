#pragma once

#include <QString>

#include <initializer_list>
#include <variant>

namespace varnel {

// The printf-style patterns the debug texts of geometry are written in ("%3.20f", "%3.2e",
// "%4.3f  %4.3f", "-- %s --"), interpreted over NumberText so that the digits are the shortest
// round-trip digits rounded half up, never the C library's digits of the exact binary value.
namespace PrintFormat {

using Arg = std::variant<double, QString>;

// Conversions: %[width][.places]f (6 places when none is given), %[width][.places]e, %s and %%.
// An argument of the wrong kind, or a missing one, prints nothing for its conversion.
QString apply(const QString& pattern, std::initializer_list<Arg> args);

// The pattern one coordinate prints with: "%3.2e" above 1e10 (positive values only), else "%3.20f".
QString coordinatePattern(double v);

// One coordinate printed with its own pattern.
QString coordinate(double v);

} // namespace PrintFormat

} // namespace varnel
