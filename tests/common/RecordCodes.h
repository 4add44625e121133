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

// Records every entry reported for the life of the guard, whichever user logger is installed
// meanwhile (the console installs its own).
class RecordCodes final {
public:
    RecordCodes()
        : recorder_(std::make_shared<CodeRecorder>())
    {
        AbsLogger::setEntryTapForTesting(recorder_);
    }
    ~RecordCodes() { AbsLogger::setEntryTapForTesting(nullptr); }
    const QStringList& codes() const { return recorder_->codes; }

private:
    std::shared_ptr<CodeRecorder> recorder_;
};

} // namespace varnel::testing
