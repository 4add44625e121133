/*
 * Builds entries from a table code or from two strings; both ways meet in the constructor that
 * makes the stamp.
 */
#include "base/LogEntry.h"

#include "expr/Value.h"

namespace varnel {

LogEntry::LogEntry(const LogCode& code)
    : LogEntry(QString::fromLatin1(code.code), QString::fromLatin1(code.text))
{
}

LogEntry::LogEntry(QString code, QString text)
    : code_(std::move(code))
    , text_(std::move(text))
    , stamp_(std::make_shared<Date>())
{
}

} // namespace varnel
