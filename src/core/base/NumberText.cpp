/*
 * Turns doubles into text and text into numbers without locale or printf rounding. On the way out,
 * a finite double becomes a Decimal through shortestDecimal, is cut by roundHalfUp where places
 * are asked for, and is laid out digit by digit through digitAt; NaN and the infinities leave
 * early as fixed words. On the way in, the text is reduced to ASCII and checked against a strict
 * grammar before a value is computed, and a mismatch gives nullopt. Nothing is shared between
 * calls.
 */
#include "base/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace varnel::NumberText {

namespace {

// A finite double as decimal digits: ±d0.d1d2... × 10^exponent. The digits never end in a zero;
// zero is the empty digit string (its exponent means nothing).
struct Decimal {
    // Kept apart from the digits, so a value that is zero or rounds to zero still prints its sign.
    bool negative = false;
    std::string digits;
    // The power of ten of the first digit: 612.5 is digits "6125" with exponent 2, and 0.001 is
    // "1" with exponent -3.
    std::int64_t exponent = 0;
};

// Reads the "d.ddde±XX" (or "de±XX") that std::to_chars writes in scientific format.
void readScientific(const char* first, const char* last, Decimal& out)
{
    // Example: "1.25e-04" gives digits "125" and exponent -4. The sign is not touched, since the
    // caller passes a magnitude and sets negative itself.
    out.digits.clear();
    const char* p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.')
            out.digits.push_back(*p);
    }
    int exponent = 0;
    if (p != last) {
        ++p;
        if (p != last && *p == '+')
            ++p; // from_chars takes "-" but not "+"
        std::from_chars(p, last, exponent);
    }
    out.exponent = exponent;
    // Restores the rule that digits never end in a zero; the two-digit retry in shortestDecimal
    // can bring "1.0e+07", which must become "1" again.
    while (!out.digits.empty() && out.digits.back() == '0')
        out.digits.pop_back();
}

Decimal shortestDecimal(double v)
{
    // signbit rather than v < 0, because -0.0 compares equal to zero and would lose its sign.
    Decimal d;
    d.negative = std::signbit(v);
    const double magnitude = std::fabs(v);
    // Zero returns before the formatting, so it keeps the empty digit string by which the other
    // functions recognise it.
    if (magnitude == 0.0)
        return d;
    char buffer[40];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    readScientific(buffer, written.ptr, d);
    // Example: the smallest subnormal is about 4.94e-324. Its shortest form is "5e-324", and
    // asking for one fractional digit gives "4.9e-324", so the digits become "49".
    if (d.digits.size() == 1) {
        // The correctly rounded two-digit decimal is at least as close as the one-digit one (which is
        // among the two-digit decimals) and so reads back too; to_chars breaks its ties to even.
        written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 1);
        readScientific(buffer, written.ptr, d);
    }
    return d;
}

// Keeps the first `keep` significant digits, rounding half up on the magnitude; keep <= 0 rounds at
// a position above the first digit (an empty result is zero).
void roundHalfUp(Decimal& d, std::int64_t keep)
{
    // Nothing to cut: missing digits count as zeros and digitAt supplies them. It also guarantees
    // that the index read below exists.
    if (keep >= static_cast<std::int64_t>(d.digits.size()))
        return;
    // The first kept position lies at least two places above the first digit, so the value is
    // under a tenth of a unit there and becomes zero: 0.0004 at 2 places has keep -1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // The first dropped digit alone decides, as a tie rounds up too. With keep 0 this is the
    // leading digit: 0.007 at 2 places sees '7' and becomes 0.01.
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // Trailing nines would turn into zeros under the carry, so they are skipped and then
        // dropped rather than rewritten.
        std::size_t end = d.digits.size();
        while (end > 0 && d.digits[end - 1] == '9')
            --end;
        // All kept digits were nines, or none were kept, so the carry makes a new leading 1 one
        // power higher: 0.996 at 2 places is "99" plus a carry, giving "1" with exponent 0, that
        // is 1.00.
        if (end == 0) {
            d.digits.assign(1, '1');
            ++d.exponent;
        } else {
            d.digits.resize(end);
            // This digit is not a nine, so the increment stays within '0' to '9': "1299" with a
            // carry becomes "13".
            ++d.digits[end - 1];
        }
    }
    // A cut without a carry can expose zeros: "1204" kept to three digits is "120", stored as
    // "12".
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

// The digit of weight 10^power.
char digitAt(const Decimal& d, std::int64_t power)
{
    // For 612.5 (digits "6125", exponent 2), power 0 is index 2, the '2', and power -1 is index 3,
    // the '5'. Positions outside the stored digits read as '0', which supplies both leading and
    // padding zeros.
    const std::int64_t index = d.exponent - power;
    if (index < 0 || index >= static_cast<std::int64_t>(d.digits.size()))
        return '0';
    return d.digits[static_cast<std::size_t>(index)];
}

QString renderFixed(const Decimal& d, int places)
{
    std::string text;
    if (d.negative)
        text += '-';
    // Starts at the units at the lowest, so values below one get their leading "0". The exponent
    // of an empty digit string means nothing and is ignored.
    const std::int64_t top = d.digits.empty() ? 0 : std::max<std::int64_t>(d.exponent, 0);
    for (std::int64_t power = top; power >= 0; --power)
        text += digitAt(d, power);
    if (places > 0) {
        text += '.';
        for (std::int64_t power = -1; power >= -static_cast<std::int64_t>(places); --power)
            text += digitAt(d, power);
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString nonFinite(double v)
{
    // NaN is tested first, since v < 0 is false for it and it would come out as "Infinity".
    if (std::isnan(v))
        return QStringLiteral("NaN");
    return v < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

QString padLeft(QString text, int width)
{
    // A width that is negative or already reached leaves the text as it is.
    if (text.size() < width)
        text.prepend(QString(width - text.size(), QLatin1Char(' ')));
    return text;
}

// The text as ASCII bytes; false when it holds anything else (a digit of another script is no digit).
bool toAscii(const QString& text, std::string& out)
{
    // After a false return, out holds just the part before the offending character, so callers
    // must drop it.
    out.clear();
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return false;
        out.push_back(static_cast<char>(c.unicode()));
    }
    return true;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

QString shortest(double v)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    const Decimal d = shortestDecimal(v);
    const double magnitude = std::fabs(v);
    // Zero must leave here: it lies below 0.001 and would otherwise reach the exponent form, which
    // reads digits[0].
    if (d.digits.empty())
        return renderFixed(d, 1);
    if (magnitude >= 0.001 && magnitude < 10000000.0) {
        // The digits that fall after the point: 612.5 has 4 - 1 - 2 = 1. For 1200 (digits "12",
        // exponent 3) it is -2, raised to 1 to give "1200.0".
        const std::int64_t fraction = static_cast<std::int64_t>(d.digits.size()) - 1 - d.exponent;
        return renderFixed(d, static_cast<int>(std::max<std::int64_t>(fraction, 1)));
    }
    std::string text;
    if (d.negative)
        text += '-';
    text += d.digits[0];
    text += '.';
    text += d.digits.size() > 1 ? d.digits.substr(1) : std::string("0");
    text += 'E';
    text += std::to_string(d.exponent);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString fixed(double v, int places)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    places = std::max(places, 0);
    Decimal d = shortestDecimal(v);
    // There are exponent + 1 digits before the point, so 612.345 at 2 places keeps 2 + 1 + 2 = 5
    // digits and gives "612.35". Because shortest digits are rounded, 1.005 gives "1.01" although
    // its binary value is slightly lower. Zero is skipped, its exponent having no meaning.
    if (!d.digits.empty())
        roundHalfUp(d, d.exponent + 1 + places);
    return renderFixed(d, places);
}

QString fixedWidth(double v, int width, int places)
{
    return padLeft(fixed(v, places), width);
}

QString scientific(double v, int width, int places)
{
    if (!std::isfinite(v))
        return padLeft(nonFinite(v), width);
    places = std::max(places, 0);
    Decimal d = shortestDecimal(v);
    if (d.digits.empty())
        d.exponent = 0;
    else
        roundHalfUp(d, static_cast<std::int64_t>(places) + 1); // keeps at least the first digit
    std::string text;
    if (d.negative)
        text += '-';
    // Rounding may have raised the exponent, so positions are taken relative to its current value;
    // for zero digitAt gives '0'.
    text += digitAt(d, d.exponent);
    if (places > 0) {
        text += '.';
        for (std::int64_t k = 1; k <= places; ++k)
            text += digitAt(d, d.exponent - k);
    }
    text += 'e';
    text += d.exponent < 0 ? '-' : '+';
    std::string exponent = std::to_string(d.exponent < 0 ? -d.exponent : d.exponent);
    // Pads to two digits, so 5 becomes "05", while three-digit exponents such as 324 stay whole.
    if (exponent.size() < 2)
        exponent.insert(0, 1, '0');
    text += exponent;
    return padLeft(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), width);
}

QString trimControl(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 0x20)
        ++first;
    // Bounded by first, so a text of blanks alone ends with last equal to first and gives an empty
    // string.
    while (last > first && text.at(last - 1).unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

std::optional<double> parseDouble(const QString& text)
{
    std::string s;
    if (!toAscii(trimControl(text), s))
        return std::nullopt;
    const std::size_t n = s.size();
    std::size_t p = 0;
    bool negative = false;
    if (p < n && (s[p] == '+' || s[p] == '-')) {
        negative = s[p] == '-';
        ++p;
    }
    // From here the text is read without its sign, which is applied to the finished value; this
    // keeps "-0" as -0.0 and lets "+" through, which from_chars would refuse.
    const std::size_t start = p;
    const std::string_view word(s.data() + start, n - start);
    if (word == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (word == "Infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    // Check the grammar here: from_chars also takes "inf", "nan", "infinity" and reads a prefix.
    const std::size_t intStart = p;
    while (p < n && isDigit(s[p]))
        ++p;
    const std::size_t intDigits = p - intStart;
    // Without a point this stays at the end of the integer digits with a zero count, so the later
    // scan of the fraction does nothing.
    std::size_t fracStart = p;
    std::size_t fracDigits = 0;
    if (p < n && s[p] == '.') {
        fracStart = ++p;
        while (p < n && isDigit(s[p]))
            ++p;
        fracDigits = p - fracStart;
    }
    // Refuses texts with no digit at all in the mantissa, such as "", "+", "." or "e5", while "5."
    // and ".5" pass.
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    std::int64_t exponent = 0;
    if (p < n && (s[p] == 'e' || s[p] == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < n && (s[p] == '+' || s[p] == '-')) {
            negativeExponent = s[p] == '-';
            ++p;
        }
        const std::size_t expStart = p;
        while (p < n && isDigit(s[p])) {
            // Saturated: far beyond any double, and the digit count of the text cannot undo it.
            exponent = std::min<std::int64_t>(exponent * 10 + (s[p] - '0'), std::int64_t(1) << 50);
            ++p;
        }
        // An exponent mark needs digits after it: "1e" and "1e+" fail.
        if (p == expStart)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (p != n)
        return std::nullopt;

    double value = 0.0;
    const auto read = std::from_chars(s.data() + start, s.data() + n, value);
    if (read.ptr != s.data() + n)
        return std::nullopt;
    // Out of range, the decimal exponent of the leading digit is hundreds away from zero, so its
    // sign is enough: "123e400" has lead 2 and 402, an infinity; "0.001e-400" has lead -3 and
    // -403, a zero.
    if (read.ec == std::errc::result_out_of_range) {
        // from_chars gives no value here; the place of the leading digit tells overflow from underflow.
        std::int64_t lead = 0;
        bool nonZero = false;
        for (std::size_t i = intStart; i < intStart + intDigits && !nonZero; ++i) {
            if (s[i] != '0') {
                nonZero = true;
                lead = static_cast<std::int64_t>(intStart + intDigits - 1 - i);
            }
        }
        for (std::size_t i = fracStart; i < fracStart + fracDigits && !nonZero; ++i) {
            if (s[i] != '0') {
                nonZero = true;
                lead = -static_cast<std::int64_t>(i - fracStart + 1);
            }
        }
        value = nonZero && lead + exponent >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (read.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<std::int32_t> parseInt(const QString& text)
{
    std::string s;
    if (!toAscii(trimControl(text), s))
        return std::nullopt;
    std::size_t p = 0;
    bool negative = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
        negative = s[p] == '-';
        ++p;
    }
    if (p == s.size())
        return std::nullopt;
    // 2^31 is one more than the largest positive value, so the magnitude of -2147483648 gets
    // through; the check after the sign then refuses a positive 2147483648. Testing after each
    // digit keeps the 64-bit product from overflowing, however long the text.
    constexpr std::int64_t limit = std::int64_t(1) << 31;
    std::int64_t magnitude = 0;
    for (; p < s.size(); ++p) {
        if (!isDigit(s[p]))
            return std::nullopt;
        magnitude = magnitude * 10 + (s[p] - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> decodeInt(const QString& text)
{
    std::string s;
    if (!toAscii(text, s))
        return std::nullopt;
    std::size_t p = 0;
    bool negative = false;
    if (p < s.size() && (s[p] == '-' || s[p] == '+')) {
        negative = s[p] == '-';
        ++p;
    }
    int base = 10;
    // The hexadecimal prefix must be tried before the octal one, as both begin with '0'. p is at
    // most s.size() here, which compare requires.
    if (s.compare(p, 2, "0x") == 0 || s.compare(p, 2, "0X") == 0) {
        base = 16;
        p += 2;
    } else if (p < s.size() && s[p] == '#') {
        base = 16;
        // Octal needs a further character, so a lone "0" stays decimal zero, while "010" is 8.
        p += 1;
    } else if (p + 1 < s.size() && s[p] == '0') {
        base = 8;
        p += 1;
    }
    // Catches a sign or prefix with no digits behind it, such as "-", "#" or "0x".
    if (p == s.size())
        return std::nullopt;
    constexpr std::int64_t limit = std::int64_t(1) << 31;
    std::int64_t magnitude = 0;
    for (; p < s.size(); ++p) {
        const char c = s[p];
        // 99 exceeds both letter and digit values, so one comparison with base refuses foreign
        // characters, a second sign ("#-5") and digits too large for the base ("08").
        int digit = 99;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit >= base)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace varnel::NumberText
