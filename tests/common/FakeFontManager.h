#pragma once

#include "FakePlatformImage.h"
#include "draw/AbsExtFont.h"
#include "draw/AbsFontManager.h"
#include "draw/AbsPlatformFactory.h"
#include "draw/FontArchive.h"

#include <map>
#include <memory>

namespace varnel::testing {

// Deterministic metrics for layout tests. Every code point is `advance` times
// the size wide (a blank half as wide); the height is 1.25 and the ascent 0.75
// times the size. The metrics use the size exactly as given, so a size rounded
// to single precision measures differently from an unrounded one; the last size
// each metric was asked with is kept, and singlePrecision tells the two apart.
//
// The registry side answers what a test puts into `records` (getExtFont) and `sources`
// (getExtFontSource, falling back to the record's own source); loadEmbeddedFonts reads the
// archive's stored faces for real (without the toolkit's check) and registers them.
class FakeFontManager final : public AbsFontManager {
public:
    double advance = 0.5;
    int calls = 0; // how often any metric was asked, for tests of re-measuring
    double lastAscentSize = 0.0;
    double lastHeightSize = 0.0;
    double lastWidthSize = 0.0;

    // True when size is exactly a single-precision value.
    static bool singlePrecision(double size) { return static_cast<double>(static_cast<float>(size)) == size; }

    double ascentMetrics(const QString&, double size, const QString&) override
    {
        ++calls;
        lastAscentSize = size;
        return 0.75 * size;
    }
    double heightMetrics(const QString&, double size, const QString&) override
    {
        ++calls;
        lastHeightSize = size;
        return 1.25 * size;
    }
    double widthMetrics(const QString&, double size, const QString& text) override
    {
        ++calls;
        lastWidthSize = size;
        double units = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())
                continue;
            units += text.at(i) == QLatin1Char(' ') ? 0.5 : 1.0;
        }
        return units * advance * size;
    }
    QStringList getEmbeddedFontNames() const override { return sorted(embeddedFonts); }
    QStringList getVarnelPackagedFontNames() const override { return sorted(packagedFonts); }
    QStringList getUserSuppliedFontNames() const override { return sorted(userFonts); }
    QStringList getNativeOSFontNames() const override { return sorted(osFonts); }

    std::shared_ptr<const AbsExtFont> getExtFont(const QString& name) const override
    {
        const auto it = records.find(name);
        return it == records.end() ? nullptr : it->second;
    }
    QString getExtFontSource(const QString& name) const override
    {
        if (const auto it = sources.find(name); it != sources.end())
            return it->second;
        const auto record = getExtFont(name);
        return record ? record->source() : QString();
    }
    void loadEmbeddedFonts(const FileDesc&, zip* archive) override
    {
        ++embeddedLoads;
        for (auto& entry : FontArchive::read(archive)) {
            if (!embeddedFonts.contains(entry.fontName))
                embeddedFonts << entry.fontName;
            records[entry.fontName] = std::make_shared<AbsExtFont>(entry.name, AbsExtFont::zipStreamPath(),
                                                                   entry.fontName, AbsExtFont::embeddedSource(),
                                                                   entry.bytes, true);
        }
    }

    QString shortName() const override { return QStringLiteral("FakeFontManager"); }

    QStringList embeddedFonts; // the faces a test pretends the document file stores
    QStringList packagedFonts, userFonts, osFonts;
    std::map<QString, std::shared_ptr<const AbsExtFont>> records;
    std::map<QString, QString> sources;
    int embeddedLoads = 0;

private:
    static QStringList sorted(QStringList names)
    {
        names.sort(Qt::CaseSensitive);
        return names;
    }
};

// Font managers are fresh fakes; a picture is a 1 × 1 white FakePlatformImage that keeps the
// bytes it was made from, none for empty bytes.
class FakePlatformFactory final : public AbsPlatformFactory {
public:
    QList<QByteArray> imageBytes; // every newImage request, in order

    std::shared_ptr<AbsFontManager> newFontManager() override { return std::make_shared<FakeFontManager>(); }
    std::shared_ptr<AbsPlatformImage> newImage(const QByteArray& bytes) override
    {
        imageBytes << bytes;
        if (bytes.isEmpty())
            return nullptr;
        auto image = std::make_shared<FakePlatformImage>();
        image->source = bytes;
        return image;
    }
};

} // namespace varnel::testing
