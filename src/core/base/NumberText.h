#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace varnel {

// The one place where numbers become text and text becomes numbers, for every fixed form the
// system writes or reads (files, debug lines, number fields). Never the locale and never printf
// rounding: the digits are always the shortest decimal digits that read back as the same double
// (std::to_chars), and rounding to places works on those digits, half up on the magnitude (ties
// away from zero). All functions are pure and safe to call from any thread.
namespace NumberText {

// --- writing ---

// Shortest round-trip text. Plain when 0.001 <= |v| < 10000000, always with a fractional digit
// ("612.0", "0.1", "0.001"); otherwise one non-zero digit, ".", at least one more digit, "E" and the
// exponent, "-" only when negative ("1.0E7", "1.25E-4"). "NaN", "Infinity", "-Infinity", "0.0", "-0.0".
// When the shortest digits are a single digit, the closer to the exact binary value of the one-digit
// and the two-digit decimals is taken (ties to an even last digit): the smallest subnormal is
// "4.9E-324", while 1e7 stays "1.0E7".
QString shortest(double v);

// The digits of shortest(v) rounded half up at the places-th fractional digit, or padded with zeros;
// places 0 (or less) gives no point. The sign of a negative value (-0.0 included) stays when it
// rounds to zero: -0.001 at 2 places is "-0.00". NaN and the infinities as in shortest.
QString fixed(double v, int places);

// The debug forms of a minimum width, on the same shortest digits with the same half-up rounding:
// - fixedWidth: fixed(v, places), padded with blanks on the left to at least width characters.
// - scientific: one digit, "." and places digits (no point when places is 0), a lower-case "e", the
//   exponent's sign always ("+" or "-") and at least two exponent digits; padded like fixedWidth.
//   2.5e10 with places 2 is "2.50e+10", 4.9e-324 is "4.90e-324", 0.0 is "0.00e+00"; rounding may
//   carry into the exponent (9.999e10 gives "1.00e+11").
// The width is a minimum, never a cut: width 3 with 2 places prints all eight or more characters
// of a large value. NaN and the infinities are the words of shortest, padded the same way.
QString fixedWidth(double v, int width, int places);
QString scientific(double v, int width, int places);

// --- reading ---

// Characters with code <= U+0020 removed at both ends (not QString::trimmed, which knows other
// blanks and misses control characters).
QString trimControl(const QString& text);

// After trimControl: an optional sign, then decimal digits with an optional fractional part after "."
// (either side of the point may be empty, not both) and an optional exponent ("e" or "E", an
// optional sign, digits); or exactly "NaN" or "Infinity" after the optional sign. Only "." as the
// decimal mark, no grouping, no type letter, no hex; the whole text must match. Values beyond the
// double range read as an infinity and values below it as zero, keeping the sign ("-1e-400" is -0.0).
std::optional<double> parseDouble(const QString& text);

// After trimControl: an optional sign ("+" allowed) and decimal digits that fit in 32 bits.
std::optional<std::int32_t> parseInt(const QString& text);

// The integer notations of colours and column counts in files: an optional sign, then "#", "0x" or
// "0X" and hexadecimal digits, or "0" and octal digits, or decimal digits; the whole text (nothing
// trimmed), fitting in 32 bits signed ("-0x80000000" fits, "0x80000000" does not).
std::optional<std::int32_t> decodeInt(const QString& text);

} // namespace NumberText

} // namespace varnel
