#pragma once

#include "base/Loggers.h"

#include <QStringList>

#include <memory>

namespace varnel::testing {

// Keeps the code of every entry that reaches the user log.
class CodeRecorder final : public AbsLogger {
public:
    QStringList codes;
    bool isOn() const override { return true; }
    void logln(const QString& text) override { codes << text.left(4); }
    QString shortName() const override { return QStringLiteral("CodeRecorder"); }
};

// Installs a CodeRecorder as the user logger for the life of the guard.
class RecordCodes final {
public:
    RecordCodes()
        : recorder_(std::make_shared<CodeRecorder>())
    {
        AbsLogger::setUserLogger(recorder_);
    }
    ~RecordCodes() { AbsLogger::setUserLogger(nullptr); }
    const QStringList& codes() const { return recorder_->codes; }

private:
    std::shared_ptr<CodeRecorder> recorder_;
};

} // namespace varnel::testing
