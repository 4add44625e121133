/*
 * Writes PNG bytes to a temporary file, runs the external pngcheck tool on it and answers the
 * tool's output when it crashes or exits with a nonzero code; a missing tool, failed write or
 * timeout is answered as text too.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace varnel::testing {

// pngcheck's complaints (empty when it accepts the file).
inline QString pngcheckComplaints(const QByteArray& png)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pngcheck"));
    if (tool.isEmpty())
        return QStringLiteral("pngcheck is not installed");
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/p.png");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(png) != png.size())
        return QStringLiteral("cannot write the file");
    // Closing flushes the buffered bytes, so the other process reads the whole file.
    f.close();
    QProcess process;
    process.start(tool, {QStringLiteral("-q"), path});
    if (!process.waitForFinished(30000))
        return QStringLiteral("pngcheck did not finish");
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return {};
}

} // namespace varnel::testing
