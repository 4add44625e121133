#pragma once

#include "base/VnlObj.h"

namespace varnel {

// Names one file (above all a package's VNL file) by its folder, base name and
// extension. Never copied through cloneVNL: a copy is made from the three parts.
class FileDesc final : public CoreComponent {
public:
    FileDesc(QString dir, QString baseName, QString extension);

    // Splits the file name at its last dot; a name without one gets "vnl".
    static std::shared_ptr<FileDesc> newDesc(const QString& file);

    const QString& dir() const { return dir_; }
    const QString& baseName() const { return baseName_; }
    const QString& extension() const { return extension_; }

    QString fullPath() const;
    QString fileNameAndExtString() const;
    QString dirAndSlashString() const;

    bool equalsShallow(const CoreComponent& other) const override;
    QString toString() const override;
    using VnlObj::toString;
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }
    QString shortName() const override { return QStringLiteral("FileDesc"); }

private:
    QString dir_;
    QString baseName_;
    QString extension_;
};

} // namespace varnel
