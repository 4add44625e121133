#pragma once

#include "base/VnlObj.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace varnel {

class VnlFile;

// One entry of a folder as one read of it gives it: its name and what it is, links followed.
struct FolderEntry {
    enum class Kind { Folder, File, Other }; // Other: exists, but is neither (a FIFO, a device)
    QString name;
    Kind kind = Kind::Other;
};

// The entries of the folder at path in the order the file system gives them, from one read of
// the folder: the types come from the folder itself, and only a link or an entry of unknown type
// is looked up (following the link). A broken link or a link loop is left out; "." and ".." are
// not entries. A path that cannot be listed (no folder, gone, no access) gives none.
std::vector<FolderEntry> listFolder(const QString& path);

// The chooser's view of a file-system entry: a file or folder (VnlFile), the pseudo-folder of
// the drives (VnlRootsDir) or one drive (VnlWinDrive). Entries are made fresh whenever a folder is
// listed or a list entry is clicked, and every answer about the file system is asked anew.
class AbsVnlFile : public VnlObj {
public:
    virtual bool canWrite() const = 0;
    virtual bool exists() const = 0;
    // None for the drives.
    virtual std::shared_ptr<VnlFile> getAbsoluteFile() const = 0;
    virtual std::optional<QString> getAbsolutePath() const = 0;
    virtual QString getName() const = 0;
    // The folder above; none at the top.
    virtual std::shared_ptr<AbsVnlFile> getParentFile() const = 0;
    virtual bool isDirectory() const = 0;
    virtual std::vector<std::shared_ptr<AbsVnlFile>> listFiles() const = 0;
    // What listFiles gives, as names and kinds, without an object per entry.
    virtual std::vector<FolderEntry> listEntries() const = 0;
};

// A file or folder of the file system, by its path.
class VnlFile final : public AbsVnlFile {
public:
    explicit VnlFile(QString path);
    // The name inside the parent's path.
    VnlFile(const AbsVnlFile& parent, const QString& name);

    const QString& path() const { return path_; }

    bool canWrite() const override;
    bool exists() const override;
    std::shared_ptr<VnlFile> getAbsoluteFile() const override;
    std::optional<QString> getAbsolutePath() const override;
    QString getName() const override;
    // The parent folder; at a root, the drives when there are two roots or more, else none.
    std::shared_ptr<AbsVnlFile> getParentFile() const override;
    bool isDirectory() const override;
    std::vector<std::shared_ptr<AbsVnlFile>> listFiles() const override;
    std::vector<FolderEntry> listEntries() const override { return listFolder(path_); }
    // A regular file, links followed: what a package can be read from.
    bool isFile() const;
    // Creates the file empty (never following a link) when nothing of that path exists; true
    // when it created one. An input or output failure is E027 and false.
    bool createNewFile() const;

    QString toString() const override { return path_; }
    using VnlObj::toString;
    QString shortName() const override { return QStringLiteral("VnlFile"); }

private:
    QString path_;
};

// The pseudo-folder "Roots" above the roots of the file system, whose entries are the drives.
// The roots come from the file system (one, "/", on Linux, so this level is never reached there);
// tests give others.
class VnlRootsDir final : public AbsVnlFile {
public:
    bool canWrite() const override { return false; }
    bool exists() const override { return true; }
    std::shared_ptr<VnlFile> getAbsoluteFile() const override { return nullptr; }
    std::optional<QString> getAbsolutePath() const override { return std::nullopt; }
    QString getName() const override { return QStringLiteral("Roots"); }
    std::shared_ptr<AbsVnlFile> getParentFile() const override { return nullptr; }
    bool isDirectory() const override { return true; }
    // One VnlWinDrive per root, in the file system's order.
    std::vector<std::shared_ptr<AbsVnlFile>> listFiles() const override;
    std::vector<FolderEntry> listEntries() const override;

    // The root paths of the file system, or those a test gave.
    static QStringList roots();
    static void setRootsForTesting(std::optional<QStringList> roots);

    QString toString() const override { return getName(); }
    using VnlObj::toString;
    QString shortName() const override { return QStringLiteral("VnlRootsDir"); }
};

// One drive as the drives list shows it: its root path. It answers only exists, getName and
// isDirectory; the chooser makes a VnlFile of the root path before anything else.
class VnlWinDrive final : public AbsVnlFile {
public:
    VnlWinDrive(std::shared_ptr<const VnlRootsDir> roots, QString rootPath);

    bool canWrite() const override { return false; }
    bool exists() const override { return true; }
    std::shared_ptr<VnlFile> getAbsoluteFile() const override { return nullptr; }
    std::optional<QString> getAbsolutePath() const override { return std::nullopt; }
    QString getName() const override { return rootPath_; }
    std::shared_ptr<AbsVnlFile> getParentFile() const override { return nullptr; }
    bool isDirectory() const override { return true; }
    std::vector<std::shared_ptr<AbsVnlFile>> listFiles() const override { return {}; }
    std::vector<FolderEntry> listEntries() const override { return {}; }

    QString shortName() const override { return QStringLiteral("VnlWinDrive"); }

private:
    std::shared_ptr<const VnlRootsDir> roots_;
    QString rootPath_;
};

} // namespace varnel
