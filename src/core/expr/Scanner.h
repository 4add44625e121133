#pragma once

#include "base/VnlObj.h"
#include "expr/Symbols.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace varnel {

// Turns the text of one expression into units, one per occurrence, reading
// forward once from position 0. Only the blank U+0020 is skipped; every other
// character that starts no unit (tab, line break, other spaces, and each code
// unit of a character outside the basic plane) is an invalid symbol of its own.
// A number run that does not convert whole raises MalformedExpression.
class Scanner final : public VnlObj {
public:
    explicit Scanner(QString source)
        : source_(std::move(source))
    {
    }

    const QString& source() const { return source_; }
    int32_t pos() const { return pos_; }

    // The code unit at pos, or -1 at the end of the text.
    int32_t nextChar() const;
    // The next unit; at the end an end-of-text unit on every call.
    std::unique_ptr<AbsUnit> nextToken();
    std::unique_ptr<AbsUnit> readIdentifier();
    std::unique_ptr<AbsUnit> readNumber();

    // The number grammar: decimal digits, optionally "." and digits, optionally
    // "e" or "E" and digits; or "0x" or "0X", hexadecimal digits, optionally "."
    // and hexadecimal digits, then "p" or "P" and digits; either may end with
    // one of "fFdD". Converted to the nearest double (out of range: an infinity
    // or zero); none for any other text.
    static std::optional<double> convertNumber(const QString& run);

    QString shortName() const override { return QStringLiteral("Scanner"); }

private:
    QString source_;
    int32_t pos_ = 0;
};

} // namespace varnel
