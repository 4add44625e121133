#pragma once

#include "base/LogEntry.h"
#include "base/VnlObj.h"

#include <QString>

#include <memory>
#include <ostream>

namespace varnel {

class AbsStreamLogger;

// The logger family. Four loggers are shared by the whole process: the event
// logger (user-event recorder), the file logger (the log file), the user logger
// (the file logger until the console installs its own) and the console stream
// logger (standard output, for debug dumps). Logging never fails visibly: a line
// that cannot be written is dropped.
class AbsLogger : public VnlObj {
public:
    virtual bool isOn() const = 0;
    virtual void logln(const QString& text) = 0;

    // The line of an entry: code, " :", the stamp's dump (which ends with a CR),
    // " :", text.
    void logEntry(const LogEntry& entry);
    static QString entryLine(const LogEntry& entry);

    // The one way every coded failure is reported.
    static void logUserAndFile(const LogEntry& entry);
    static void logUserAndFile(const LogCode& code) { logUserAndFile(LogEntry(code)); }

    static AbsLogger& fileLogger();
    static AbsLogger& userLogger();
    static AbsStreamLogger& consoleLogger();
    static AbsStreamLogger& eventLogger();
    // The console installs its own user logger and puts the file logger back
    // (nullptr) when it dies.
    // Safe against reports from other threads.
    static void setUserLogger(std::shared_ptr<AbsLogger> logger);
    // Tests: a logger that also sees every entry of logUserAndFile, after the user and file
    // loggers, whichever user logger is installed; none removes it.
    static void setEntryTapForTesting(std::shared_ptr<AbsLogger> logger);

    static bool eventLogOn;
    static bool fileLogOn;
    static bool streamLogOn;
    static QString lineEnd();
};

// A logger writing UTF-8 to a byte stream: standard output for every logger the
// system makes; tests may point it elsewhere.
class AbsStreamLogger : public AbsLogger {
public:
    explicit AbsStreamLogger(std::ostream* stream);

    bool consistencyOn = false;

    void log(const QString& text);
    void logln(const QString& text) override;
    void LogConsistent(const QString& text);

    void setStream(std::ostream* stream) { stream_ = stream; }

private:
    std::ostream* stream_;
};

class StreamLogger final : public AbsStreamLogger {
public:
    using AbsStreamLogger::AbsStreamLogger;
    bool isOn() const override { return streamLogOn; }
    QString shortName() const override { return QStringLiteral("StreamLogger"); }
};

// The user-event recorder's logger, switched by eventLogOn.
class EventLogger final : public AbsStreamLogger {
public:
    using AbsStreamLogger::AbsStreamLogger;
    bool isOn() const override { return eventLogOn; }
    QString shortName() const override { return QStringLiteral("EventLogger"); }
};

// Appends each line to the log file, opening and closing it for every line so
// that no handle stays open between reports.
class FileLogger final : public AbsLogger {
public:
    bool isOn() const override { return fileLogOn; }
    void logln(const QString& text) override;
    QString shortName() const override { return QStringLiteral("FileLogger"); }
};

} // namespace varnel
