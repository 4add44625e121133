#pragma once

// The document readers take any bytes as a whole file: the archive from memory, the version
// switch, the reader, the faces and pictures stored there, the passes after the last book. What
// opens is saved and the saved file opened again, which must succeed.

#include "base/FileDesc.h"
#include "doc/CorePackage.h"
#include "draw/AbsFontManager.h"
#include "draw/AbsPlatformFactory.h"
#include "file/PackageBuilder.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace varnel::fuzz {

// No faces, no metrics, no pictures: every stored picture is left out.
class NoFaces final : public AbsFontManager {
public:
    double ascentMetrics(const QString&, double, const QString&) override { return 0; }
    double heightMetrics(const QString&, double, const QString&) override { return 0; }
    double widthMetrics(const QString&, double, const QString&) override { return 0; }
    QStringList getEmbeddedFontNames() const override { return {}; }
};

class NoFacesFactory final : public AbsPlatformFactory {
public:
    std::shared_ptr<AbsFontManager> newFontManager() override { return std::make_shared<NoFaces>(); }
};

// Opens the bytes with factory; saves and reopens what opened. Small limits keep each run quick.
inline int openDocument(const uint8_t* data, size_t size, std::shared_ptr<AbsPlatformFactory> factory)
{
    VnlArchive::Limits limits;
    limits.entries = 64;
    limits.contentBytes = limits.imageBytes = limits.fontBytes = 4 * 1024 * 1024;
    limits.totalBytes = 16 * 1024 * 1024;
    QTemporaryDir dir;
    PackageBuilder builder(nullptr, FileDesc::newDesc(dir.path() + QStringLiteral("/opened.vnl")), false);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!builder.buildPackageFromVNL(bytes, factory, limits))
        return 0;
    const auto first = builder.package();
    bool ok = builder.saveToFileZip(FileDesc::newDesc(dir.path() + QStringLiteral("/saved.vnl")));
    first->removeYourExp(*first);
    if (ok) {
        ok = builder.buildPackageFromVNL(factory);
        if (const auto again = builder.package())
            again->removeYourExp(*again);
    }
    if (!ok) {
        std::fprintf(stderr, "opened, but did not save and open again\n");
        std::abort(); // what opened must save and open again
    }
    return 0;
}

inline int document(const uint8_t* data, size_t size)
{
    return openDocument(data, size, std::make_shared<NoFacesFactory>());
}

} // namespace varnel::fuzz
