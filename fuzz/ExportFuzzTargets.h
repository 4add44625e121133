#pragma once

// The export reads one outside file: the settings file the user writes by hand beside the
// package. This entry takes any bytes as that file and reads it for both flavours; settings that
// do not abandon the export must be usable, and the documents of a three-page book are then built
// and printed under them (into no archive, so nothing reaches the disk but the settings file).

#include "ReaderFuzzTargets.h"

#include "base/FileDesc.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "epub/AbsEPUB3Writer.h"
#include "epub/ExportSpecsReader.h"
#include "file/PackageBuilder.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace varnel::fuzz {

inline int exportSettings(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTemporaryDir dir;
    QFile file(dir.path() + QStringLiteral("/Book.epubExport"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 0;
    file.close();
    const auto package = std::make_shared<FileDesc>(dir.path(), QStringLiteral("Book"), QStringLiteral("vnl"));
    const auto pack = CorePackage::newPackage(std::make_shared<NoFacesFactory>());
    const auto book = pack->books().first();
    book->addNewPage();
    book->addNewPage();
    book->pageFrameAt(1)->placeholder(true);
    PackageBuilder builder(pack, package, true);
    for (const auto flavour : { ExportFlavour::Epub3, ExportFlavour::Kf8 }) {
        const ExportSpecsResult read = ExportSpecsReader(package, flavour).readFromBytes(bytes);
        if (!read.abandoned() && !read.spec.usable()) {
            std::fprintf(stderr, "unusable settings were not refused\n");
            std::abort();
        }
        auto writer = AbsEPUB3Writer::newWriter(flavour, *book, builder,
            std::make_shared<FileDesc>(dir.path(), QStringLiteral("out"), QStringLiteral("epub")), package, false, 0.0f);
        if (writer)
            book->writeVNL(*writer); // no archive is open: every entry fails, every document is printed
    }
    return 0;
}

} // namespace varnel::fuzz
