#pragma once

#include "common/FakeFontManager.h"
#include "file/ArchiveReading.h"

#include "base/FileDesc.h"
#include "doc/CorePackage.h"
#include "file/PackageBuilder.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>

namespace varnel::testing {

// A package made in code, saved by the writer and opened again through the reader: what a user
// works on after opening a file. Saving again gives the content.xml of each moment.
struct SavedPackage {
    explicit SavedPackage(const std::shared_ptr<CorePackage>& made)
    {
        const QString path = dir.path() + QStringLiteral("/fixture.vnl");
        if (!PackageBuilder(made, nullptr, true).saveToFileZip(FileDesc::newDesc(path)))
            return;
        from = FileDesc::newDesc(path);
        PackageBuilder opener(nullptr, from, false);
        if (opener.buildPackageFromVNL(std::make_shared<FakePlatformFactory>()))
            package = opener.package();
    }
    ~SavedPackage()
    {
        for (const auto& p : { again, package })
            if (p)
                p->removeYourExp(*p);
    }

    // The content.xml of a new save of the opened package; empty when the save fails.
    QByteArray saved()
    {
        const QString path = dir.path() + QStringLiteral("/save-%1.vnl").arg(++saves);
        if (!PackageBuilder(package, from, false).saveToFileZip(FileDesc::newDesc(path)))
            return {};
        return entryBytes(path, QStringLiteral("content.xml")).value_or(QByteArray());
    }
    // The last save opened again, kept as again; none when it does not open.
    std::shared_ptr<CorePackage> reopened()
    {
        PackageBuilder opener(nullptr, FileDesc::newDesc(dir.path() + QStringLiteral("/save-%1.vnl").arg(saves)), false);
        again = opener.buildPackageFromVNL(std::make_shared<FakePlatformFactory>()) ? opener.package() : nullptr;
        return again;
    }

    QTemporaryDir dir;
    int saves = 0;
    std::shared_ptr<FileDesc> from;
    std::shared_ptr<CorePackage> package;
    std::shared_ptr<CorePackage> again;
};

} // namespace varnel::testing
