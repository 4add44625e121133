#pragma once

#include "base/Loggers.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>

namespace varnel::xmltest {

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

// A byte stream that takes `limit` bytes and then fails every write. What it
// takes is kept, and passed on to `forward` when one is given.
class FailingDevice final : public QIODevice {
public:
    explicit FailingDevice(qint64 limit, QIODevice* forward = nullptr)
        : limit_(limit)
        , forward_(forward)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    QByteArray taken;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        const qint64 room = limit_ - taken.size();
        if (room <= 0)
            return -1;
        const qint64 n = std::min(room, length);
        taken.append(data, n);
        if (forward_ && forward_->write(data, n) != n)
            return -1;
        return n;
    }

private:
    qint64 limit_;
    QIODevice* forward_;
};

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// xmllint's complaints about a file (empty when it is accepted), or nullopt
// when xmllint is not installed.
inline std::optional<QString> xmllintComplaints(const QString& path)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"), path});
    if (!process.waitForFinished(30000))
        return QStringLiteral("xmllint did not finish");
    const QString complaints = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return complaints.isEmpty() ? QStringLiteral("xmllint failed") : complaints;
    return complaints;
}

} // namespace varnel::xmltest
