/*
 * Shared helpers for the XML tests: whole-file reading and writing, and a second opinion on
 * written files from xmllint. Failures come back in the return value, so the calling test decides
 * what they mean.
 */
#pragma once

#include "common/FailingDevice.h"
#include "common/RecordCodes.h"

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

using testing::CodeRecorder;
using testing::FailingDevice;
using testing::RecordCodes;

// A file that cannot be opened looks the same as an empty one.
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write counts as failure.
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
    // --noout suppresses the echoed document, leaving only messages.
    process.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"), path});
    if (!process.waitForFinished(30000))
        return QStringLiteral("xmllint did not finish");
    const QString complaints = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    // Empty means accepted, so a silent failure needs a text of its own.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return complaints.isEmpty() ? QStringLiteral("xmllint failed") : complaints;
    return complaints;
}

} // namespace varnel::xmltest
