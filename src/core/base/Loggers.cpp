/*
 * Routes every coded failure to the process-wide loggers and writes their lines. logUserAndFile
 * sends an entry to the user logger, the file logger and then the tap, each formatting it through
 * entryLine and its own logln. Stream loggers write at once, while the file logger holds lines
 * back as long as the log folder is missing. Two kinds of lock are in play: one guards which
 * loggers are installed, the other the file logger's held lines.
 */
#include "base/Loggers.h"

#include "base/VnlFileSystem.h"
#include "expr/Value.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iostream>
#include <mutex>

namespace varnel {

bool AbsLogger::eventLogOn = false;
bool AbsLogger::fileLogOn = true;
bool AbsLogger::streamLogOn = true;

namespace {

struct SharedLoggers {
    EventLogger event{&std::cout};
    FileLogger file;
    StreamLogger console{&std::cout};
    // Guards user and tap: an entry may be reported on another thread while the UI thread
    // installs or removes the console's logger.
    std::mutex mutex;
    std::shared_ptr<AbsLogger> user; // none: the file logger
    std::shared_ptr<AbsLogger> tap;
};

// Built on first use, which the language makes thread-safe, so logging works however early the
// first call comes.
SharedLoggers& shared()
{
    static SharedLoggers loggers;
    return loggers;
}

} // namespace

QString AbsLogger::lineEnd()
{
    return QStringLiteral("\r\n");
}

QString AbsLogger::entryLine(const LogEntry& entry)
{
    return entry.code() + QStringLiteral(" :") + entry.stamp().toString() + QStringLiteral(" :") + entry.text();
}

void AbsLogger::logEntry(const LogEntry& entry)
{
    logln(entryLine(entry));
}

void AbsLogger::logUserAndFile(const LogEntry& entry)
{
    // Copies, so a logger taken out meanwhile lives until this entry is through it.
    auto& s = shared();
    std::shared_ptr<AbsLogger> user;
    std::shared_ptr<AbsLogger> tap;
    {
        // Held only for the copying: a logger that itself reports a failure would otherwise lock
        // this mutex twice and hang.
        const std::lock_guard lock(s.mutex);
        user = s.user;
        tap = s.tap;
    }
    (user ? *user : static_cast<AbsLogger&>(s.file)).logEntry(entry);
    s.file.logEntry(entry);
    if (tap)
        tap->logEntry(entry);
}

FileLogger& AbsLogger::fileLogger()
{
    return shared().file;
}

AbsLogger& AbsLogger::userLogger()
{
    auto& s = shared();
    const std::lock_guard lock(s.mutex);
    return s.user ? *s.user : static_cast<AbsLogger&>(s.file);
}

AbsStreamLogger& AbsLogger::consoleLogger()
{
    return shared().console;
}

AbsStreamLogger& AbsLogger::eventLogger()
{
    return shared().event;
}

void AbsLogger::setUserLogger(std::shared_ptr<AbsLogger> logger)
{
    auto& s = shared();
    // Declared before the guard so that it is destroyed after it; the old logger's destructor may
    // then log without meeting a held mutex.
    std::shared_ptr<AbsLogger> previous;
    const std::lock_guard lock(s.mutex);
    previous.swap(s.user); // dies after the lock is released
    s.user = std::move(logger);
}

void AbsLogger::setEntryTapForTesting(std::shared_ptr<AbsLogger> logger)
{
    auto& s = shared();
    std::shared_ptr<AbsLogger> previous;
    const std::lock_guard lock(s.mutex);
    previous.swap(s.tap);
    s.tap = std::move(logger);
}

AbsStreamLogger::AbsStreamLogger(std::ostream* stream)
    : stream_(stream)
{
}

void AbsStreamLogger::log(const QString& text)
{
    if (!isOn() || !stream_)
        return;
    const QByteArray bytes = text.toUtf8();
    stream_->write(bytes.constData(), bytes.size());
    stream_->flush();
    // A stream left in a failed state would refuse every later write, so the state is reset and
    // the next line gets its own try.
    stream_->clear(); // write errors are ignored
}

void AbsStreamLogger::logln(const QString& text)
{
    log(text);
    log(lineEnd());
}

void AbsStreamLogger::LogConsistent(const QString& text)
{
    if (consistencyOn)
        logln(text + QStringLiteral(" CCC"));
}

void FileLogger::logln(const QString& text)
{
    if (!fileLogOn)
        return;
    const QString path = VnlFileSystem::logFile();
    const std::lock_guard lock(mutex_);
    if (append(path, &text))
        return;
    // Only a missing folder is waited for; any other failure drops the line, as ever.
    if (QFileInfo(path).absoluteDir().exists())
        return;
    // Held lines belong to one path at a time: a new log path discards those kept for the old one.
    if (heldFor_ != path) {
        held_.clear();
        heldFor_ = path;
    }
    // Once 1000 lines are held the newer ones are dropped, so the earliest start-up lines survive.
    if (held_.size() < maxHeldLines)
        held_.append(text);
}

void FileLogger::writeHeld()
{
    const std::lock_guard lock(mutex_);
    // Without this check, opening for append would create an empty log file when there is nothing
    // to write.
    if (!held_.isEmpty())
        append(VnlFileSystem::logFile(), nullptr);
}

void FileLogger::dropHeld()
{
    const std::lock_guard lock(mutex_);
    held_.clear();
    heldFor_.clear();
}

bool FileLogger::append(const QString& path, const QString* text)
{
    QFile file(path);
    // Opening creates a missing file but not a missing folder. The held lines are untouched on
    // failure, so a later call can still write them.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // Held lines go first to keep the order of reporting; those meant for another path are skipped
    // here and cleared below.
    if (heldFor_ == path) {
        for (const QString& line : std::as_const(held_))
            file.write((line + lineEnd()).toUtf8());
    }
    held_.clear();
    heldFor_.clear();
    if (text)
        file.write((*text + lineEnd()).toUtf8());
    file.close();
    return true;
}

} // namespace varnel
