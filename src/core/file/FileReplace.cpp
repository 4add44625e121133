/*
 * Puts a finished temporary in place of a file and clears up temporaries: moveOver relies on
 * syncPath both before and after its rename, and leaves the temporary to its caller on failure.
 */
#include "file/FileReplace.h"

#include "base/LogCodes.h"
#include "base/Loggers.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {

namespace {

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

bool syncPath(const QString& path, bool folder)
{
    const int fd
        = ::open(nativePath(path).constData(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void removeTemporaries(const QString& folder, const QString& ours)
{
    QFile::remove(folder + QLatin1Char('/') + ours);
    // Each ? stands for exactly one character: for ".a.vnl" this takes ".a.vnl.x1Y2z3" but leaves
    // ".a.vnl.lock".
    const QStringList left = QDir(folder).entryList(
        { ours + QStringLiteral(".??????") }, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : left)
        QFile::remove(folder + QLatin1Char('/') + name);
}

bool moveOver(const QString& tempPath, const QString& finalPath, const QString& folder)
{
    struct stat old { };
    // With no old file, stat fails and the temporary keeps its own mode.
    if (::stat(nativePath(finalPath).constData(), &old) == 0)
        ::chmod(nativePath(tempPath).constData(), old.st_mode & 07777);
    // Flushed before the rename, so the final name never points at bytes still unwritten.
    const bool ok = syncPath(tempPath, false)
        && std::rename(nativePath(tempPath).constData(), nativePath(finalPath).constData()) == 0;
    if (!ok) {
        AbsLogger::logUserAndFile(codes::E043);
        return false;
    }
    syncPath(folder, true);
    return true;
}

} // namespace varnel
