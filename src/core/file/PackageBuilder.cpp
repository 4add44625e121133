#include "file/PackageBuilder.h"

#include "base/FileDesc.h"
#include "base/LogCodes.h"
#include "base/Loggers.h"
#include "base/VnlFileSystem.h"
#include "doc/CorePackage.h"
#include "file/VnlReader.h"
#include "file/VnlWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <cerrno>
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

// Flushes a file or a folder to disk; false when that fails.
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

// Removes the hidden files of this save's two temporaries: ours and what libzip left of its own.
void removeTemporaries(const QString& folder, const QString& ours)
{
    QFile::remove(folder + QLatin1Char('/') + ours);
    const QStringList left = QDir(folder).entryList(
        { ours + QStringLiteral(".??????") }, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : left)
        QFile::remove(folder + QLatin1Char('/') + name);
}

// The temporaries an interrupted save left in folder: regular files of the two forms, last
// changed before this save began. Files of any other name are never touched.
void removeStaleTemporaries(const QString& folder, const QString& extension, const QDateTime& start)
{
    const QStringList names
        = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (!PackageBuilder::isSaveTemporary(name, extension))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        struct stat st { };
        if (::lstat(nativePath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (QFileInfo(path).lastModified() < start)
            QFile::remove(path);
    }
}

} // namespace

PackageBuilder::PackageBuilder(
    std::shared_ptr<CorePackage> package, std::shared_ptr<FileDesc> fileDesc, bool createdNew)
    : package_(std::move(package))
    , fileDesc_(std::move(fileDesc))
    , createdNew_(createdNew)
{
}

std::shared_ptr<PackageBuilder> PackageBuilder::newPackageBuilder(
    bool createdNew, std::shared_ptr<AbsPlatformFactory> factory)
{
    auto desc = std::make_shared<FileDesc>(
        VnlFileSystem::newPackageDir(), VnlFileSystem::newPackageName(), VnlFileSystem::vnlExtension());
    return std::make_shared<PackageBuilder>(CorePackage::newPackage(std::move(factory)), std::move(desc), createdNew);
}

bool PackageBuilder::settle(VnlReadStatus status)
{
    if (status == VnlReadStatus::Opened)
        return true;
    package_ = nullptr;
    if (status == VnlReadStatus::ReadFailure)
        AbsLogger::logUserAndFile(codes::E011); // the reader logged E004 itself
    return false;
}

bool PackageBuilder::buildPackageFromVNL(std::shared_ptr<AbsPlatformFactory> factory, const VnlArchive::Limits& limits)
{
    // A package read from a file was saved there, also when the read fails.
    neverSaved_ = false;
    package_ = nullptr;
    VnlVersionReader reader(*this, limits);
    return settle(reader.buildPackage(std::move(factory)));
}

bool PackageBuilder::buildPackageFromVNL(
    QByteArray bytes, std::shared_ptr<AbsPlatformFactory> factory, const VnlArchive::Limits& limits)
{
    neverSaved_ = false;
    package_ = nullptr;
    VnlVersionReader reader(*this, limits);
    return settle(reader.buildPackageFromBytes(std::move(bytes), std::move(factory)));
}

QString PackageBuilder::resolvedPath(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    // A bounded walk, so a loop of links ends; what is left is then taken as it is.
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            break;
        current = QFileInfo(info.symLinkTarget()).absoluteFilePath();
    }
    return current;
}

bool PackageBuilder::isSaveTemporary(const QString& name, const QString& extension)
{
    static const QString hex = QStringLiteral("[0-9a-f]");
    static const QString uuid = QStringLiteral("%1{8}-%1{4}-%1{4}-%1{4}-%1{12}").arg(hex);
    const QRegularExpression form(QStringLiteral("^\\.") + uuid + QStringLiteral("\\.")
        + QRegularExpression::escape(extension) + QStringLiteral("(\\.[A-Za-z0-9]{6})?$"));
    return form.match(name).hasMatch();
}

bool PackageBuilder::saveToFileZip(std::shared_ptr<FileDesc> target)
{
    if (!target || !package_)
        return false;
    const QDateTime start = QDateTime::currentDateTimeUtc();
    const QString finalPath = resolvedPath(target->fullPath());
    const QFileInfo finalInfo(finalPath);
    const QString folder = finalInfo.absolutePath();
    const QString extension = target->extension();
    const QString tempBase = QLatin1Char('.') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString tempName = tempBase + QLatin1Char('.') + extension;
    const QString tempPath = folder + QLatin1Char('/') + tempName;
    const auto temp = std::make_shared<FileDesc>(folder, tempBase, extension);

    bool ok = false;
    {
        VnlWriter writer(*this, createdNew_ ? nullptr : fileDesc_, false, 0.0f, temp);
        writer.openZipFile();
        package_->writeVNL(writer);
        writer.saveFontsToZipFile();
        writer.closeZipFile();
        ok = !writer.failed();
    }
    if (ok) {
        // The old file's permissions, then the bytes on disk, before the one rename.
        struct stat old { };
        if (::stat(nativePath(finalPath).constData(), &old) == 0)
            ::chmod(nativePath(tempPath).constData(), old.st_mode & 07777);
        ok = syncPath(tempPath, false)
            && std::rename(nativePath(tempPath).constData(), nativePath(finalPath).constData()) == 0;
        if (!ok)
            AbsLogger::logUserAndFile(codes::E043);
        else
            syncPath(folder, true);
    }
    if (!ok) {
        removeTemporaries(folder, tempName);
        return false;
    }
    neverSaved_ = false;
    fileDesc_ = std::move(target);
    removeStaleTemporaries(folder, extension, start);
    return true;
}

} // namespace varnel
