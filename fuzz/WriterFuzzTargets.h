#pragma once

// The faces a document file embeds travel on into every later save of the package: this entry
// takes any bytes as the file a package was opened from, takes the entries its two books' faces
// name as those faces' bytes, and saves the package. The save must answer without crashing or
// hanging, and a face whose bytes could not be read fails it (E040) rather than being left out.

#include "base/FileDesc.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "draw/AbsExtFont.h"
#include "draw/AbsFontManager.h"
#include "draw/AbsPlatformFactory.h"
#include "file/PackageBuilder.h"
#include "file/VnlArchive.h"
#include "file/VnlWriter.h"
#include "style/ParagStyle.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

namespace varnel::fuzz {

// Faces by name, all of them embedded in the previous file; no metrics.
class EmbeddedFaces final : public AbsFontManager {
public:
    std::map<QString, std::shared_ptr<const AbsExtFont>> records;

    double ascentMetrics(const QString&, double, const QString&) override { return 0; }
    double heightMetrics(const QString&, double, const QString&) override { return 0; }
    double widthMetrics(const QString&, double, const QString&) override { return 0; }
    QStringList getEmbeddedFontNames() const override
    {
        QStringList names;
        for (const auto& [name, record] : records)
            names << name;
        return names;
    }
    std::shared_ptr<const AbsExtFont> getExtFont(const QString& name) const override
    {
        const auto it = records.find(name);
        return it == records.end() ? nullptr : it->second;
    }
};

class EmbeddedFacesFactory final : public AbsPlatformFactory {
public:
    std::shared_ptr<AbsFontManager> newFontManager() override { return std::make_shared<EmbeddedFaces>(); }
};

// The entry names the package asks of the previous file.
inline const QStringList& previousFileFaces()
{
    static const QStringList names { QStringLiteral("fonts/a.ttf"), QStringLiteral("fonts/sub/b.ttf") };
    return names;
}

inline int previousFile(const uint8_t* data, size_t size)
{
    QTemporaryDir dir;
    const auto previous = FileDesc::newDesc(dir.path() + QStringLiteral("/previous.vnl"));
    QFile file(previous->fullPath());
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size))
            != static_cast<qint64>(size))
        return 0;
    file.close();

    const auto pack = CorePackage::brandNew(std::make_shared<EmbeddedFacesFactory>());
    auto* fonts = static_cast<EmbeddedFaces*>(pack->fontManager());
    const auto archive = VnlArchive::openFile(previous->fullPath());
    for (const QString& entry : previousFileFaces()) {
        const QString face = entry.section(QLatin1Char('/'), -1);
        const auto bytes = archive ? archive->read(entry, archive->limits().fontBytes) : std::nullopt;
        fonts->records[face] = std::make_shared<AbsExtFont>(entry, AbsExtFont::zipStreamPath(), face,
            AbsExtFont::embeddedSource(), bytes.value_or(QByteArray()), true);
        auto book = CoreBook::brandNew();
        book->cellStyle(
            CellStyle::newCellStyle(face, std::nullopt, 12, Inherit::wordSpace, Inherit::charSpace,
                Inherit::underline, Inherit::alignmentHorz, Inherit::lineSpace, Inherit::alignmentVert));
        pack->add(book);
    }
    // The writer alone, without the replacing road: nothing here needs to reach the disk.
    PackageBuilder builder(pack, previous, false);
    VnlWriter writer(
        builder, previous, false, 0.0f, FileDesc::newDesc(dir.path() + QStringLiteral("/saved.vnl")));
    writer.openZipFile();
    pack->writeVNL(writer);
    writer.saveFontsToZipFile();
    writer.closeZipFile();
    return 0;
}

} // namespace varnel::fuzz
