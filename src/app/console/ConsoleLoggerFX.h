#pragma once

#include "base/Loggers.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <mutex>

namespace varnel {

// The user logger while the console lives: each line goes into the console's "System Logs" view.
// A line may come from any thread; it waits in one pending buffer, and one task posted to the UI
// thread appends everything pending as one block of rows, so a burst of entries is one append
// and no other thread touches a widget. The view keeps the newest maxRows rows and the buffer as
// many lines: the log file keeps every line, nothing reads the view back.
//
// The logger holds the view weakly: lines for a view that is gone are dropped. The console
// installs the logger and puts the file logger back before its view goes.
class ConsoleLoggerFX final : public AbsLogger, public std::enable_shared_from_this<ConsoleLoggerFX> {
public:
    static constexpr int maxRows = 10000;

    bool isOn() const override { return true; }
    // Any thread: the line waits for the posted append.
    void logln(const QString& text) override;
    // UI thread: the view the lines go into (none drops them).
    void setView(QPlainTextEdit* view);
    // UI thread: appends what is pending now (the posted task does this).
    void flush();

    // How a line shows as a row: without the carriage returns (the stamp ends with one), which
    // would split the row.
    static QString rowOf(const QString& line);

    QString shortName() const override { return QStringLiteral("ConsoleLoggerFX"); }

private:
    std::mutex mutex_;
    QStringList pending_;
    bool posted_ = false;
    QPointer<QPlainTextEdit> view_;
};

} // namespace varnel
