/*
 * Splits a path into folder, base name and extension and joins the parts again on demand. newDesc
 * works on the text alone and never asks the disk, so the file need not exist. The joined path is
 * also what equality compares.
 */
#include "base/FileDesc.h"

#include "base/VnlFileSystem.h"

namespace varnel {

FileDesc::FileDesc(QString dir, QString baseName, QString extension)
    : dir_(std::move(dir))
    , baseName_(std::move(baseName))
    , extension_(std::move(extension))
{
}

std::shared_ptr<FileDesc> FileDesc::newDesc(const QString& file)
{
    const QString sep = VnlFileSystem::separator();
    const qsizetype slash = file.lastIndexOf(sep);
    const QString name = slash < 0 ? file : file.mid(slash + sep.size());
    // The parent as the path gives it: "/" for a file in the root folder, "."
    // for a bare name.
    QString dir;
    if (slash < 0)
        dir = QStringLiteral(".");
    else if (slash == 0)
        dir = sep;
    else
        dir = file.left(slash);

    // Only the last dot counts: "a.tar.gz" gives "a.tar" and "gz", ".profile" an empty base name
    // and "profile", and "a." an empty extension rather than the default one.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::make_shared<FileDesc>(dir, name, VnlFileSystem::vnlExtension());
    return std::make_shared<FileDesc>(dir, name.left(dot), name.mid(dot + 1));
}

QString FileDesc::fullPath() const
{
    return dir_ + VnlFileSystem::separator() + baseName_ + QLatin1Char('.') + extension_;
}

QString FileDesc::fileNameAndExtString() const
{
    return baseName_ + QLatin1Char('.') + extension_;
}

QString FileDesc::dirAndSlashString() const
{
    return dir_ + VnlFileSystem::separator();
}

bool FileDesc::equalsShallow(const CoreComponent& other) const
{
    const auto* desc = dynamic_cast<const FileDesc*>(&other);
    // Compares text, so two spellings of one file differ; a bare "a.vnl" still equals "./a.vnl",
    // since newDesc gives both the folder ".".
    return desc && desc->fullPath() == fullPath();
}

QString FileDesc::toString() const
{
    return dir_ + QLatin1Char('|') + baseName_ + QLatin1Char('|') + extension_;
}

} // namespace varnel
