/*
 * Fills a small printf-style pattern from a list of typed arguments and picks the pattern for a
 * coordinate. The pattern is read once from left to right, and a conversion takes the next
 * argument in the list.
 */
#include "geom/PrintFormat.h"

#include "base/NumberText.h"

#include <algorithm>

namespace varnel::PrintFormat {

namespace {

// Reads the digits at pos; -1 when there are none.
int readNumber(const QString& pattern, qsizetype& pos)
{
    int value = -1;
    // isDigit() also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // number.
    while (pos < pattern.size() && pattern.at(pos).isDigit() && pattern.at(pos).unicode() < 128) {
        const int digit = pattern.at(pos).unicode() - '0';
        // Past 100000 further digits are read but dropped, which keeps the value from overflowing:
        // 1234567 gives 123456.
        value = value < 0 ? digit : (value > 100000 ? value : value * 10 + digit);
        ++pos;
    }
    return value;
}

} // namespace

QString apply(const QString& pattern, std::initializer_list<Arg> args)
{
    QString out;
    auto next = args.begin();
    qsizetype pos = 0;
    while (pos < pattern.size()) {
        const QChar c = pattern.at(pos++);
        if (c != QLatin1Char('%') || pos >= pattern.size()) {
            out += c;
            continue;
        }
        if (pattern.at(pos) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++pos;
            continue;
        }
        const int width = std::max(readNumber(pattern, pos), 0);
        int places = -1;
        if (pos < pattern.size() && pattern.at(pos) == QLatin1Char('.')) {
            ++pos;
            places = std::max(readNumber(pattern, pos), 0);
        }
        // A pattern that ends inside a conversion, such as "%3", prints nothing for it.
        if (pos >= pattern.size())
            break;
        const QChar conversion = pattern.at(pos++);
        // The argument is used up even when its type or the letter does not fit, so later
        // conversions keep their own. With none left, nothing is printed.
        const Arg* arg = next != args.end() ? &*next++ : nullptr;
        const double* number = arg ? std::get_if<double>(arg) : nullptr;
        if (conversion == QLatin1Char('f')) {
            if (number)
                out += NumberText::fixedWidth(*number, width, places < 0 ? 6 : places);
        } else if (conversion == QLatin1Char('e')) {
            if (number)
                out += NumberText::scientific(*number, width, places < 0 ? 6 : places);
        } else if (conversion == QLatin1Char('s')) {
            if (const QString* text = arg ? std::get_if<QString>(arg) : nullptr) {
                QString s = *text;
                // The width pads but does not cut: "%5s" puts three blanks before "ab".
                if (s.size() < width)
                    s.prepend(QString(width - s.size(), QLatin1Char(' ')));
                out += s;
            }
        }
    }
    return out;
}

QString coordinatePattern(double v)
{
    // 1e10 itself still takes the fixed form; 2e10 takes the exponent form.
    return v > 1e10 ? QStringLiteral("%3.2e") : QStringLiteral("%3.20f");
}

QString coordinate(double v)
{
    return apply(coordinatePattern(v), {v});
}

} // namespace varnel::PrintFormat
