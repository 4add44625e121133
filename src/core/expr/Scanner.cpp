/*
 * Splits an expression text into units, one per nextToken call, moving a position forward until it
 * answers EofSymbol. The first character picks the path: punctuation and operators are matched
 * directly, an ASCII digit starts a number, and a letter or underscore starts an identifier.
 * Numbers are first collected as a whole run and then checked against a decimal or hexadecimal
 * grammar, and a run that fits neither throws. Other unknown characters become InvalidSymbol
 * units, so they do not stop the scan.
 */
#include "expr/Scanner.h"

#include "base/NumberText.h"
#include "expr/MalformedExpression.h"
#include "expr/Operators.h"

#include <QChar>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace varnel {

namespace {

// Classified per UTF-16 code unit: a surrogate is neither letter nor digit.
bool isLetter(char16_t c)
{
    switch (QChar(c).category()) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
        return true;
    default:
        return false;
    }
}

// Accepts decimal digits of any script, unlike isAsciiDigit. They may continue an identifier or a
// number run, but convertNumber then rejects the non-ASCII ones.
bool isDigit(char16_t c)
{
    return QChar(c).category() == QChar::Number_DecimalDigit;
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character that passed isHexDigit. Setting bit 0x20 turns an upper-case letter into
// lower case, so "B" becomes "b" and gives 1 + 10 = 11.
int hexValue(char c)
{
    if (isAsciiDigit(c))
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// The hexadecimal form after "0x", the suffix already removed.
std::optional<double> convertHex(const std::string& s)
{
    // The form is hexadecimal digits, an optional fraction, then a required "p" with an unsigned
    // decimal exponent. For example "1.8p3" is 1.5 times 2 to the power 3, which is 12.
    const std::size_t n = s.size();
    std::size_t p = 0;
    const std::size_t intStart = p;
    while (p < n && isHexDigit(s[p]))
        ++p;
    const std::size_t intEnd = p;
    // At least one digit must stand before the point, while the fraction after it may be empty.
    if (intEnd == intStart)
        return std::nullopt;
    std::size_t fracStart = p;
    std::size_t fracEnd = p;
    if (p < n && s[p] == '.') {
        fracStart = ++p;
        while (p < n && isHexDigit(s[p]))
            ++p;
        fracEnd = p;
    }
    // Without the binary exponent the text is refused, so "0x10" is not a number here.
    if (p >= n || (s[p] != 'p' && s[p] != 'P'))
        return std::nullopt;
    ++p;
    const std::size_t expStart = p;
    int64_t exponent = 0;
    // This exponent serves the range decision further down; the value itself comes from
    // from_chars. The cap keeps the multiplication by 10 from overflowing however many digits
    // follow.
    while (p < n && isAsciiDigit(s[p])) {
        // Saturated far beyond any double; the digit count cannot undo it.
        exponent = std::min<int64_t>(exponent * 10 + (s[p] - '0'), int64_t(1) << 40);
        ++p;
    }
    if (p == expStart || p != n)
        return std::nullopt;

    // The checks above come first because from_chars alone is looser, for instance about a missing
    // exponent. In hex format it expects no "0x", which the caller has removed.
    double value = 0.0;
    const auto read = std::from_chars(s.data(), s.data() + n, value, std::chars_format::hex);
    if (read.ptr != s.data() + n)
        return std::nullopt;
    if (read.ec == std::errc::result_out_of_range) {
        // Too large or too small: the binary exponent of the leading digit
        // tells which, by a wide margin.
        int64_t lead = 0;
        bool found = false;
        for (std::size_t i = intStart; i < intEnd && !found; ++i) {
            if (hexValue(s[i]) != 0) {
                // Four bits for each digit from the first non-zero one up to the point. For
                // "1p2000" this gives 4, and 2000 + 4 is positive, so the result is infinity.
                lead = 4 * int64_t(intEnd - i);
                found = true;
            }
        }
        for (std::size_t i = fracStart; i < fracEnd && !found; ++i) {
            if (hexValue(s[i]) != 0) {
                // A first non-zero digit at fraction index 300 gives -1200; with exponent 0 the
                // sum is negative and the result is zero.
                lead = -4 * int64_t(i - fracStart);
                found = true;
            }
        }
        return exponent + lead > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (read.ec != std::errc())
        return std::nullopt;
    return value;
}

// The decimal form, the suffix already removed.
std::optional<double> convertDecimal(const std::string& s)
{
    const std::size_t n = s.size();
    std::size_t p = 0;
    while (p < n && isAsciiDigit(s[p]))
        ++p;
    // As in the hexadecimal form, a digit must come first; a leading "." has already become a
    // DotSymbol in nextToken.
    if (p == 0)
        return std::nullopt;
    if (p < n && s[p] == '.') {
        ++p;
        while (p < n && isAsciiDigit(s[p]))
            ++p;
    }
    if (p < n && (s[p] == 'e' || s[p] == 'E')) {
        const std::size_t expStart = ++p;
        while (p < n && isAsciiDigit(s[p]))
            ++p;
        // An "e" needs at least one digit after it: "2e3" is 2000, but "2e" is refused.
        if (p == expStart)
            return std::nullopt;
    }
    // Anything left over spoils the whole run, such as the second point in "1.2.3".
    if (p != n)
        return std::nullopt;
    // The grammar is a subset of the document number form, which converts to
    // the nearest double and reads out-of-range values as an infinity or zero.
    return NumberText::parseDouble(QString::fromLatin1(s));
}

} // namespace

// Looks without advancing. The wider return type keeps -1 apart from every UTF-16 code unit,
// including zero.
int32_t Scanner::nextChar() const
{
    if (pos_ >= source_.size())
        return -1;
    return source_.at(pos_).unicode();
}

std::unique_ptr<AbsUnit> Scanner::nextToken()
{
    for (;;) {
        const int32_t c = nextChar();
        if (c == -1)
            return std::make_unique<EofSymbol>();
        // Only the space character separates units silently; a tab or line break falls through to
        // InvalidSymbol.
        if (c == ' ') {
            ++pos_;
            continue;
        }
        // Called after the first character has been consumed, and takes the "=" only if it comes
        // directly next. "<=" is therefore one unit, while "< =" gives a less-than and an
        // assignment.
        const auto followedByEquals = [this] {
            if (nextChar() == '=') {
                ++pos_;
                return true;
            }
            return false;
        };
        switch (c) {
        case '(': ++pos_; return std::make_unique<LParenOperator>();
        case ')': ++pos_; return std::make_unique<RParenSymbol>();
        case '*': ++pos_; return std::make_unique<TimesOperator>();
        case '/': ++pos_; return std::make_unique<DivideOperator>();
        case '%': ++pos_; return std::make_unique<ModOperator>();
        case '+': ++pos_; return std::make_unique<UPlusOperator>();
        case '-': ++pos_; return std::make_unique<UMinusOperator>();
        case '.': ++pos_; return std::make_unique<DotSymbol>();
        case ':': ++pos_; return std::make_unique<ColonSymbol>();
        case ';': ++pos_; return std::make_unique<SemicolonSymbol>();
        case '?': ++pos_; return std::make_unique<QuestionOperator>();
        case '[': ++pos_; return std::make_unique<LSQUARE>();
        case ']': ++pos_; return std::make_unique<RSQUARE>();
        // Written "^" in the source text, although the unit's own text is "XOR".
        case '^': ++pos_; return std::make_unique<XorOperator>();
        case '&': ++pos_; return std::make_unique<AndOperator>();
        case '|': ++pos_; return std::make_unique<OrOperator>();
        case '!':
            ++pos_;
            if (followedByEquals())
                return std::make_unique<NotEqualsOperator>();
            return std::make_unique<NotOperator>();
        case '=':
            ++pos_;
            if (followedByEquals())
                return std::make_unique<EqualsOperator>();
            return std::make_unique<AssignmentSymbol>();
        case '<':
            ++pos_;
            if (followedByEquals())
                return std::make_unique<LessThanOrEqualOperator>();
            return std::make_unique<LessThanOperator>();
        case '>':
            ++pos_;
            if (followedByEquals())
                return std::make_unique<GreaterThanOrEqualOperator>();
            return std::make_unique<GreaterThanOperator>();
        default:
            break;
        }
        if (c >= '0' && c <= '9')
            return readNumber();
        if (c == '_' || isLetter(char16_t(c)))
            return readIdentifier();
        // The position must move past the unknown character, or the parser's scan loop would
        // receive the same unit forever.
        ++pos_;
        return std::make_unique<InvalidSymbol>();
    }
}

std::unique_ptr<AbsUnit> Scanner::readIdentifier()
{
    // The caller has checked the first character, so the name has at least one; digits are
    // accepted from the second on.
    const int32_t start = pos_;
    while (pos_ < source_.size()) {
        const char16_t c = source_.at(pos_).unicode();
        if (!(isLetter(c) || isDigit(c) || c == '_'))
            break;
        ++pos_;
    }
    QString name = source_.mid(start, pos_ - start);
    // The comparison is exact and case-sensitive, so "isundefined" remains an ordinary identifier.
    if (name == QLatin1String("isUndefined"))
        return std::make_unique<ExpressionUndefined>();
    return std::make_unique<ExpressionIdentifier>(std::move(name));
}

std::unique_ptr<AbsUnit> Scanner::readNumber()
{
    const int32_t start = pos_;
    // Takes letters too, so that suffixes, exponents and hexadecimal digits stay in the run. It
    // also means "12abc" is refused as a whole instead of being split into a number and a name.
    while (pos_ < source_.size()) {
        const char16_t c = source_.at(pos_).unicode();
        if (!(isLetter(c) || isDigit(c) || c == '.'))
            break;
        ++pos_;
    }
    const QString run = source_.mid(start, pos_ - start);
    const auto value = convertNumber(run);
    if (!value)
        throw MalformedExpression("not a number: " + run.toStdString());
    return std::make_unique<ExpressionNumber>(*value);
}

std::optional<double> Scanner::convertNumber(const QString& run)
{
    std::string s;
    s.reserve(std::size_t(run.size()));
    for (const QChar c : run) {
        // Tested before the narrowing to char, which would otherwise turn a foreign character into
        // some unrelated byte.
        if (c.unicode() > 127)
            return std::nullopt;
        s.push_back(char(c.unicode()));
    }
    // The type suffix is the last character of either form; a hexadecimal
    // digit "f" or "d" can never be last, as the binary exponent follows.
    if (!s.empty() && (s.back() == 'f' || s.back() == 'F' || s.back() == 'd' || s.back() == 'D'))
        s.pop_back();
    // One suffix at most is gone by now: "0x1p4d" arrives as "0x1p4" and gives 16, while "1ff"
    // arrives as "1f" and is refused. A bare "0x" passes an empty text on, which convertHex
    // rejects for lack of digits.
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        return convertHex(s.substr(2));
    return convertDecimal(s);
}

} // namespace varnel
