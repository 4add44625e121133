#pragma once

#include "base/VnlObj.h"
#include "epub/BookExport.h"
#include "file/VnlArchive.h"

#include <QByteArray>

#include <QString>

#include <memory>
#include <optional>

namespace varnel {

class AbsPlatformFactory;
class CoreBook;
class CorePackage;
enum class VnlReadStatus;
class FileDesc;

// The file side of one package panel: the package, the file it was last opened from or saved
// to, and the two flags a save reads.
//
// A save never writes over the old file: the archive is built in a hidden temporary beside the
// file the target names (a symbolic link is resolved and stays a link) and replaces that file
// with one rename only once it is complete and on disk, so a failed or interrupted save leaves
// the old file as it was. Marking the package saved is the caller's, after a successful save.
//
// Saves of other packages or other processes may write into the same folder at the same time:
// each holds an exclusive lock on a lock file of its own beside its temporaries for its whole
// duration, and a save clears away only the temporaries of saves whose lock is free (saves that
// were killed).
class PackageBuilder final : public CoreComponent {
public:
    PackageBuilder(std::shared_ptr<CorePackage> package, std::shared_ptr<FileDesc> fileDesc, bool createdNew);
    // A builder holding a brand-new package (one book of one page) under the name of a new,
    // never-saved package, "New Package" in the documents folder; never fails.
    static std::shared_ptr<PackageBuilder> newPackageBuilder(
        bool createdNew, std::shared_ptr<AbsPlatformFactory> factory);

    const std::shared_ptr<CorePackage>& package() const { return package_; }
    void package(std::shared_ptr<CorePackage> p) { package_ = std::move(p); }
    const std::shared_ptr<FileDesc>& fileDesc() const { return fileDesc_; }
    void fileDesc(std::shared_ptr<FileDesc> desc) { fileDesc_ = std::move(desc); }
    bool neverSaved() const { return neverSaved_; }
    void neverSaved(bool on) { neverSaved_ = on; }
    // Set only for a package made with New in this run; never cleared.
    bool createdNew() const { return createdNew_; }

    // Writes the package to target; true when the file there now holds the whole package. On
    // success the target becomes the descriptor and the package counts as saved once; on failure
    // (logged) the old file, the descriptor and the flags stay as they were.
    // A target that exists as anything but a regular file (links followed) is refused (E042)
    // before anything is written.
    bool saveToFileZip(std::shared_ptr<FileDesc> target);
    // Saves the package into its own file, by the same road: the old file stays whole until the
    // new one replaces it. False (logged) when there is no package or the write fails.
    bool saveCurrentToFileZip();

    // Exports book as EPUB 3 (KF8) beside the builder's package file, named by buildExportFileName
    // of its name, the quality and "EPUB3" ("KF8"), with fonts embedded, overwriting an earlier
    // export only once the new one is complete. True when the export file is complete; false
    // (logged by the road or the writer) otherwise, an earlier export then kept.
    static bool saveCurrentBookAsEpub(CoreBook& book, PackageBuilder& builder, bool jpegFlag, float quality,
        const ExportWriterFactory& writers = exportWriterFactory());
    static bool saveCurrentBookAsMobi(CoreBook& book, PackageBuilder& builder, bool jpegFlag, float quality,
        const ExportWriterFactory& writers = exportWriterFactory());

    // Reads the descriptor's file into a new package, which becomes this builder's; false when
    // it does not open: E004 for a file that is no readable archive, E011 for any other fault,
    // and no package then. Nothing is written. Either way the builder counts as saved: it
    // stands for an existing file, which a Save writes back in place, and its descriptor is
    // replaced by a copy of its own, which nothing else shares.
    bool buildPackageFromVNL(std::shared_ptr<AbsPlatformFactory> factory,
        const VnlArchive::Limits& limits = VnlArchive::defaultLimits());
    // The same over the bytes of a file (the descriptor stays as it is).
    bool buildPackageFromVNL(QByteArray bytes, std::shared_ptr<AbsPlatformFactory> factory,
        const VnlArchive::Limits& limits = VnlArchive::defaultLimits());

    // The path a target names once its symbolic links are followed; the path itself when it is
    // no link (also when nothing is there yet, so a link to a missing file answers that file).
    // None when the links do not end: a loop, or more than maxLinkHops links in a row.
    static std::optional<QString> resolvedPath(const QString& path);
    static constexpr int maxLinkHops = 40;
    // Whether name is one of a save's hidden files for extension: a dot, a UUID in lower-case
    // hexadecimal with dashes, "." + extension, then nothing (the temporary), "." and six
    // characters (libzip's temporary) or ".lock" (the save's lock).
    static bool isSaveTemporary(const QString& name, const QString& extension);

    // "[" + the file's base name + "]".
    void printMid(TabbedStream& stream) const override;
    // A blank builder: no package, no file (cloning copies nothing of a builder).
    std::shared_ptr<CoreComponent> newClone() const override;
    QString shortName() const override { return QStringLiteral("PackageBuilder"); }

private:
    bool settle(VnlReadStatus status);

    std::shared_ptr<CorePackage> package_;
    std::shared_ptr<FileDesc> fileDesc_;
    bool neverSaved_ = true;
    bool createdNew_ = false;
};

} // namespace varnel
