#include "file/PackageBuilder.h"

#include "base/FileDesc.h"
#include "base/LogCodes.h"
#include "base/Loggers.h"
#include "base/VnlFileSystem.h"
#include "doc/CorePackage.h"
#include "file/FileReplace.h"
#include "file/VnlReader.h"
#include "file/VnlWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {

namespace {

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// The three forms of a save's hidden files for extension, the UUID captured.
QRegularExpression saveFileForm(const QString& extension)
{
    static const QString hex = QStringLiteral("[0-9a-f]");
    static const QString uuid = QStringLiteral("(%1{8}-%1{4}-%1{4}-%1{4}-%1{12})").arg(hex);
    return QRegularExpression(QStringLiteral("^\\.") + uuid + QStringLiteral("\\.")
        + QRegularExpression::escape(extension) + QStringLiteral("(\\.[A-Za-z0-9]{6}|\\.lock)?$"));
}

QString lockName(const QString& base, const QString& extension)
{
    return base + QLatin1Char('.') + extension + QStringLiteral(".lock");
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes path when it is a regular file (never what a link points to).
void removeRegular(const QString& path)
{
    struct stat st { };
    if (::lstat(nativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::unlink(nativePath(path).constData());
}

// One save's claim on its name in a folder: ".<uuid>.<extension>.lock", created before the
// temporaries and locked (flock, exclusive) for the whole save, removed after them. While it is
// held, no other save's clean-up touches this name's files.
class SaveLock {
public:
    enum class State { Held, NoFolder, Failed };

    SaveLock(const QString& folder, const QString& extension)
    {
        // A clean-up may take a fresh lock file in the moment before its owner locks it, and
        // then removes it; the owner sees that (the path no longer names its file) and starts
        // again under a new name, before it has written anything.
        for (int attempt = 0; attempt < 8; ++attempt) {
            base_ = QLatin1Char('.') + QUuid::createUuid().toString(QUuid::WithoutBraces);
            path_ = nativePath(folder + QLatin1Char('/') + lockName(base_, extension));
            fd_ = ::open(path_.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (fd_ < 0 && errno == EEXIST)
                continue;
            if (fd_ < 0) {
                // A missing folder is the writer's to report, with every step's code.
                state_ = errno == ENOENT || errno == ENOTDIR ? State::NoFolder : State::Failed;
                return;
            }
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
            // Without flock in this file system no clean-up can take the lock either, so the
            // file alone keeps this save's name safe.
            struct stat mine { };
            struct stat named { };
            if (::fstat(fd_, &mine) == 0 && ::lstat(path_.constData(), &named) == 0
                && sameFile(mine, named)) {
                state_ = State::Held;
                return;
            }
            ::close(fd_);
            fd_ = -1;
        }
        state_ = State::Failed;
    }

    ~SaveLock()
    {
        if (fd_ < 0)
            return;
        ::unlink(path_.constData()); // before the lock is let go, so no one can take a removed file
        ::close(fd_);
    }

    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    State state() const { return state_; }
    // ".<uuid>", the name the temporaries share.
    const QString& base() const { return base_; }

private:
    QString base_;
    QByteArray path_;
    int fd_ = -1;
    State state_ = State::Failed;
};

// Removes what killed saves left in folder: the regular files of the three forms whose UUID's
// lock this save takes without waiting, the lock last, or that have no lock file any more (a
// save removes its lock only after its temporaries). A live save holds its lock, so its files
// stay; files of any other name are never touched.
void removeStaleTemporaries(const QString& folder, const QString& extension, const QString& ownBase)
{
    const QRegularExpression form = saveFileForm(extension);
    std::map<QString, QStringList> byUuid;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = form.match(name);
        if (match.hasMatch() && QLatin1Char('.') + match.captured(1) != ownBase)
            byUuid[match.captured(1)] << name;
    }
    for (const auto& [uuid, names] : byUuid) {
        const QString lock = lockName(QLatin1Char('.') + uuid, extension);
        const QByteArray lockPath = nativePath(folder + QLatin1Char('/') + lock);
        struct stat st { };
        const bool hasLock = ::lstat(lockPath.constData(), &st) == 0;
        if (!hasLock && errno != ENOENT)
            continue; // cannot tell whether its save still runs
        int fd = -1;
        if (hasLock) {
            if (!S_ISREG(st.st_mode))
                continue;
            fd = ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                if (fd >= 0)
                    ::close(fd);
                continue;
            }
        }
        for (const QString& name : names) {
            if (name != lock)
                removeRegular(folder + QLatin1Char('/') + name);
        }
        if (fd >= 0) {
            ::unlink(lockPath.constData());
            ::close(fd);
        }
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
    const bool read = settle(reader.buildPackage(std::move(factory)));
    // Whoever handed the descriptor in (the chooser, a command) keeps theirs; this one is the
    // package's own.
    if (fileDesc_)
        fileDesc_ = std::make_shared<FileDesc>(fileDesc_->dir(), fileDesc_->baseName(), fileDesc_->extension());
    return read;
}

bool PackageBuilder::buildPackageFromVNL(
    QByteArray bytes, std::shared_ptr<AbsPlatformFactory> factory, const VnlArchive::Limits& limits)
{
    neverSaved_ = false;
    package_ = nullptr;
    VnlVersionReader reader(*this, limits);
    return settle(reader.buildPackageFromBytes(std::move(bytes), std::move(factory)));
}

std::optional<QString> PackageBuilder::resolvedPath(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0;; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        const QString next = info.symLinkTarget();
        if (hops == maxLinkHops || next.isEmpty())
            return std::nullopt;
        current = QFileInfo(next).absoluteFilePath();
    }
}

bool PackageBuilder::isSaveTemporary(const QString& name, const QString& extension)
{
    return saveFileForm(extension).match(name).hasMatch();
}

bool PackageBuilder::saveToFileZip(std::shared_ptr<FileDesc> target)
{
    if (!target || !package_)
        return false;
    // A target whose links never end is refused: writing to the last link would replace it. So
    // is a folder, a FIFO or a device: the rename would fail late or replace it.
    const std::optional<QString> finalPath = resolvedPath(target->fullPath());
    struct stat st { };
    if (!finalPath
        || (::lstat(nativePath(*finalPath).constData(), &st) == 0 && !S_ISREG(st.st_mode))) {
        AbsLogger::logUserAndFile(codes::E042);
        return false;
    }
    const QFileInfo finalInfo(*finalPath);
    const QString folder = finalInfo.absolutePath();
    const QString extension = target->extension();
    const SaveLock lock(folder, extension);
    if (lock.state() == SaveLock::State::Failed) {
        AbsLogger::logUserAndFile(codes::E042);
        return false;
    }
    const QString tempName = lock.base() + QLatin1Char('.') + extension;
    const QString tempPath = folder + QLatin1Char('/') + tempName;
    const auto temp = std::make_shared<FileDesc>(folder, lock.base(), extension);

    bool ok = false;
    {
        VnlWriter writer(*this, createdNew_ ? nullptr : fileDesc_, false, 0.0f, temp);
        writer.openZipFile();
        package_->writeVNL(writer);
        writer.saveFontsToZipFile();
        writer.closeZipFile();
        ok = !writer.failed();
    }
    if (ok)
        ok = moveOver(tempPath, *finalPath, folder);
    if (!ok) {
        removeTemporaries(folder, tempName);
        return false;
    }
    neverSaved_ = false;
    fileDesc_ = std::move(target);
    removeStaleTemporaries(folder, extension, lock.base());
    return true;
}

bool PackageBuilder::saveCurrentToFileZip()
{
    // The road writes a temporary and renames it over the file, so the previous file the
    // writer copies embedded faces from is whole until the new one is complete.
    return fileDesc_ && saveToFileZip(fileDesc_);
}

bool PackageBuilder::saveCurrentBookAsEpub(
    CoreBook& book, PackageBuilder& builder, bool jpegFlag, float quality, const ExportWriterFactory& writers)
{
    return exportBook(builder, book, ExportFlavour::Epub3, jpegFlag, quality, writers);
}

bool PackageBuilder::saveCurrentBookAsMobi(
    CoreBook& book, PackageBuilder& builder, bool jpegFlag, float quality, const ExportWriterFactory& writers)
{
    return exportBook(builder, book, ExportFlavour::Kf8, jpegFlag, quality, writers);
}

void PackageBuilder::printMid(TabbedStream& stream) const
{
    stream.write(QLatin1Char('[') + (fileDesc_ ? fileDesc_->baseName() : QString()) + QLatin1Char(']'));
}

std::shared_ptr<CoreComponent> PackageBuilder::newClone() const
{
    return std::make_shared<PackageBuilder>(nullptr, nullptr, false);
}

} // namespace varnel
