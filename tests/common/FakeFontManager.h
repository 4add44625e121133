#pragma once

#include "draw/AbsFontManager.h"
#include "draw/AbsPlatformFactory.h"

#include <memory>

namespace varnel::testing {

// Deterministic metrics for layout tests. Every code point is `advance` times
// the size wide (a blank half as wide); the height is 1.25 and the ascent 0.75
// times the size. The metrics use the size exactly as given, so a size rounded
// to single precision measures differently from an unrounded one; the last size
// each metric was asked with is kept, and singlePrecision tells the two apart.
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
    QStringList getEmbeddedFontNames() const override
    {
        QStringList names = embeddedFonts;
        names.sort(Qt::CaseSensitive);
        return names;
    }
    QString shortName() const override { return QStringLiteral("FakeFontManager"); }

    QStringList embeddedFonts; // the faces a test pretends the document file stores
};

class FakePlatformFactory final : public AbsPlatformFactory {
public:
    std::shared_ptr<AbsFontManager> newFontManager() override { return std::make_shared<FakeFontManager>(); }
};

} // namespace varnel::testing
