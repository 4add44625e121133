/*
 * Answers the chooser's questions about files, folders and drives with POSIX calls on the encoded
 * path, and leaves path arithmetic and the list of drives to Qt. Going down, listFolder reads
 * names and kinds, and VnlFile::listFiles joins each name to the folder's absolute path. Going up,
 * getParentFile cuts one segment at a time until it meets a root, then gives the pseudo-folder of
 * the drives or nothing. The list of roots that tests may set is the one state kept between calls;
 * the rest is read from the file system each time.
 */
#include "file/AbsVnlFile.h"

#include "base/LogCodes.h"
#include "base/Loggers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {

namespace {

bool statOf(const QString& path, struct stat& st)
{
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// No value means the real drives; an empty list is still an override and gives no roots at all.
std::optional<QStringList>& rootsOverride()
{
    static std::optional<QStringList> roots;
    return roots;
}

// Works on the path's text: a relative path starts at the current directory, and ".." is folded
// without looking at links, so "/a/link/../b" becomes "/a/b" wherever link points.
QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

std::vector<FolderEntry> listFolder(const QString& path)
{
    std::vector<FolderEntry> entries;
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return entries;
    // The descriptor belongs to dir and is closed with it. Looking names up relative to it keeps
    // them in the folder being read even if its path is renamed meanwhile.
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        FolderEntry::Kind kind = FolderEntry::Kind::Other;
        switch (entry->d_type) {
        case DT_DIR:
            kind = FolderEntry::Kind::Folder;
            break;
        case DT_REG:
            kind = FolderEntry::Kind::File;
            break;
        case DT_LNK:
        case DT_UNKNOWN: {
            struct stat st { };
            // Flag 0 follows the link, so a link to a folder is listed as a folder.
            if (::fstatat(fd, name, &st, 0) != 0)
                continue; // a broken link or a loop: nothing there to list
            kind = S_ISDIR(st.st_mode) ? FolderEntry::Kind::Folder
                : S_ISREG(st.st_mode)  ? FolderEntry::Kind::File
                                       : FolderEntry::Kind::Other;
            break;
        }
        default:
            break;
        }
        entries.push_back({ QFile::decodeName(name), kind });
    }
    ::closedir(dir);
    return entries;
}

// --- VnlFile ---

VnlFile::VnlFile(QString path)
    : path_(std::move(path))
{
}

VnlFile::VnlFile(const AbsVnlFile& parent, const QString& name)
{
    // Joining to the absolute path keeps the child valid when the current directory changes later.
    // The root already ends in a slash, so "/" and "etc" give "/etc".
    const std::optional<QString> folder = parent.getAbsolutePath();
    if (!folder)
        path_ = name; // a drive's root path
    else
        path_ = folder->endsWith(QLatin1Char('/')) ? *folder + name : *folder + QLatin1Char('/') + name;
}

bool VnlFile::canWrite() const
{
    return ::access(QFile::encodeName(path_).constData(), W_OK) == 0;
}

bool VnlFile::exists() const
{
    struct stat st { };
    return statOf(path_, st);
}

bool VnlFile::isDirectory() const
{
    struct stat st { };
    return statOf(path_, st) && S_ISDIR(st.st_mode);
}

bool VnlFile::isFile() const
{
    struct stat st { };
    return statOf(path_, st) && S_ISREG(st.st_mode);
}

std::shared_ptr<VnlFile> VnlFile::getAbsoluteFile() const
{
    return std::make_shared<VnlFile>(cleanAbsolute(path_));
}

std::optional<QString> VnlFile::getAbsolutePath() const
{
    return cleanAbsolute(path_);
}

QString VnlFile::getName() const
{
    return QFileInfo(path_).fileName();
}

std::shared_ptr<AbsVnlFile> VnlFile::getParentFile() const
{
    // Path and roots are cleaned alike before they are compared, so a root given as "/mnt/d/"
    // matches the path "/mnt/d".
    const QString path = cleanAbsolute(path_);
    const QStringList roots = VnlRootsDir::roots();
    const bool atRoot = path == QLatin1String("/")
        || std::any_of(roots.begin(), roots.end(), [&](const QString& r) { return cleanAbsolute(r) == path; });
    // On a cleaned path this drops the last segment: "/a/b" gives "/a", and "/a" gives "/".
    if (!atRoot)
        return std::make_shared<VnlFile>(QFileInfo(path).absolutePath());
    if (roots.size() >= 2)
        return std::make_shared<VnlRootsDir>();
    return nullptr;
}

std::vector<std::shared_ptr<AbsVnlFile>> VnlFile::listFiles() const
{
    std::vector<std::shared_ptr<AbsVnlFile>> files;
    // The kind read here is dropped; isDirectory on the new object asks the file system again.
    for (const FolderEntry& entry : listEntries())
        files.push_back(std::make_shared<VnlFile>(*this, entry.name));
    return files;
}

// The mode 0666 is narrowed by the process's umask: 022 leaves 0644.
bool VnlFile::createNewFile() const
{
    // O_EXCL: an entry of any kind there, a link included, is left alone.
    const int fd = ::open(QFile::encodeName(path_).constData(),
        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // An entry already there is an ordinary answer, so it gives false without a log line.
    if (errno != EEXIST)
        AbsLogger::logUserAndFile(codes::E027);
    return false;
}

// --- the drives ---

QStringList VnlRootsDir::roots()
{
    if (rootsOverride())
        return *rootsOverride();
    QStringList paths;
    for (const QFileInfo& drive : QDir::drives())
        paths.append(drive.absoluteFilePath());
    return paths;
}

void VnlRootsDir::setRootsForTesting(std::optional<QStringList> roots)
{
    rootsOverride() = std::move(roots);
}

std::vector<std::shared_ptr<AbsVnlFile>> VnlRootsDir::listFiles() const
{
    std::vector<std::shared_ptr<AbsVnlFile>> drives;
    // The drives share this one parent object and keep it alive.
    const auto self = std::make_shared<VnlRootsDir>();
    for (const QString& root : roots())
        drives.push_back(std::make_shared<VnlWinDrive>(self, root));
    return drives;
}

std::vector<FolderEntry> VnlRootsDir::listEntries() const
{
    std::vector<FolderEntry> entries;
    // The name is the whole root path, the same text VnlWinDrive::getName gives.
    for (const QString& root : roots())
        entries.push_back({ root, FolderEntry::Kind::Folder });
    return entries;
}

VnlWinDrive::VnlWinDrive(std::shared_ptr<const VnlRootsDir> roots, QString rootPath)
    : roots_(std::move(roots))
    , rootPath_(std::move(rootPath))
{
}

} // namespace varnel
