#pragma once

#include "base/LogCodes.h"
#include "base/VnlObj.h"

#include <QString>

#include <memory>

namespace varnel {

class Date;

// An immutable record of one failure, made where it is caught. Its stamp is a
// fresh Date value: it records no time, only its own object id, which tells
// entries apart within one run.
class LogEntry final : public VnlObj {
public:
    explicit LogEntry(const LogCode& code);
    LogEntry(QString code, QString text);

    const QString& code() const { return code_; }
    const QString& text() const { return text_; }
    const Date& stamp() const { return *stamp_; }

    QString shortName() const override { return QStringLiteral("LogEntry"); }

private:
    QString code_;
    QString text_;
    std::shared_ptr<Date> stamp_;
};

} // namespace varnel
