#pragma once

#include "base/LogEntry.h"
#include "base/VnlObj.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <ostream>

namespace varnel {

class AbsStreamLogger;
class FileLogger;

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

    static FileLogger& fileLogger();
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
// that no handle stays open between reports. Start-up logs before the application folder is
// made on a first run: lines meant for a log file whose folder does not exist yet are held
// (a bounded number) and written ahead of the next line that reaches that file, or when the
// folders have been made (writeHeld). Lines held for another log file are dropped.
class FileLogger final : public AbsLogger {
public:
    static constexpr int maxHeldLines = 1000;

    bool isOn() const override { return fileLogOn; }
    void logln(const QString& text) override;
    // The held lines into the log file, once it can be made; held on while it cannot.
    void writeHeld();
    // Tests: nothing held any more.
    void dropHeld();
    QString shortName() const override { return QStringLiteral("FileLogger"); }

private:
    // Writes the held lines and then text (none: only the held ones); false when the file cannot
    // be opened. Called with the mutex held.
    bool append(const QString& path, const QString* text);

    std::mutex mutex_; // reports may come from another thread
    QString heldFor_; // the log file the held lines are meant for
    QStringList held_;
};

} // namespace varnel
