#pragma once

#include "FontRegistry.h"

#include "draw/AbsFontManager.h"

#include <QHash>
#include <QRawFont>

namespace varnel {

// The font registry and text metrics over Qt. A package owns one, holding the faces of its
// document file; the packaged, user and operating-system faces are process-wide
// (FontRegistry), loaded once by the three start-up loaders.
//
// Qt cannot find a face by its full name and nothing is put into QFontDatabase: every record
// keeps its face bytes and a manager builds a QRawFont from them. A name resolves in the order
// getExtFont uses, so the face measured is the face saved: this document's faces, the user
// faces, the packaged faces, then the faces other documents loaded, the operating-system face
// whose file start-up found (drawn from that file, never stored), an installed face whose
// family and style the name spells, the packaged Arimo, Tinos and Cousine for "Arial", "Times
// New Roman" and "Courier New" (same style words), and finally "Tinos Regular". A name nobody
// holds therefore measures and draws with its substitute and logs nothing.
//
// Metrics are design metrics, unhinted and linear in size: ascent; height = ascent + descent;
// width = the sum of the advances of one glyph per code point (no kerning, no fallback face,
// so widths add up when tokens are cut and joined). A size that is not finite and positive
// measures 0. Resolutions (with the advances asked so far) are cached per name and dropped
// whenever any face loads.
class FX_FontManager final : public AbsFontManager {
public:
    // --- start-up loaders, each once per process ---
    static void loadVarnelPackagedFonts();
    // Registers the rows of the operating-system table whose file is in the system fonts folder
    // or below it (file names compared ignoring case), each with that file, read at first use.
    static void validateAndLoadFontSpecList();
    static void loadUserFonts();
    // Walks a folder tree in code-unit order of names, linked folders included, each folder
    // once (a link back to an ancestor ends there); a plain file goes to loadUserFontsFromFile.
    static void loadUserFontsFromDir(const QString& path, FontMap& map, const QString& source);
    // Loads a file whose name has at least five characters and ends in "ttf" (ASCII case
    // ignored); anything else is ignored without a word.
    static void loadUserFontsFromFile(const QString& path, FontMap& map, const QString& source);
    // Registers the face of one regular file of at most TrueTypeFace::maxFileSize bytes; E049
    // for anything else, for a file without a usable name or one Qt cannot load.
    static void loadTrueType(const QString& path, FontMap& map, const QString& source);

    // --- the package's document faces ---
    void loadEmbeddedFonts(const FileDesc& file, zip* archive) override;
    std::shared_ptr<const AbsExtFont> getExtFont(const QString& fontName) const override;
    QString getExtFontSource(const QString& fontName) const override;

    QStringList getEmbeddedFontNames() const override;
    QStringList getVarnelPackagedFontNames() const override;
    QStringList getUserSuppliedFontNames() const override;
    QStringList getNativeOSFontNames() const override;

    // --- metrics ---
    double ascentMetrics(const QString& fontName, double size, const QString& text) override;
    double heightMetrics(const QString& fontName, double size, const QString& text) override;
    double widthMetrics(const QString& fontName, double size, const QString& text) override;
    double widthMetricsTRUE(const QString& fontName, double size, const QString& text) override;

    // The face `fontName` resolves to at `pixelSize`, unhinted: what drawing uses, so the face
    // drawn is the face measured. Invalid for a size that is not finite and positive.
    QRawFont rawFont(const QString& fontName, double pixelSize);
    // Forgets the cached resolutions (they come back unchanged).
    void clearResolutionCache();

    QString shortName() const override { return QStringLiteral("FX_FontManager"); }

private:
    // A resolved face at one pixel per font unit, so its metrics are design units.
    struct Face {
        QRawFont raw;
        double unitsPerEm = 1.0;
        double ascent = 0.0;
        double descent = 0.0;
        QHash<char32_t, double> advances; // design advance per code point, filled as asked
        QHash<double, QRawFont> sized;    // the face at each pixel size drawn, glyph caches kept
    };
    static constexpr qsizetype maxSizesPerFace = 16;

    Face& resolve(const QString& fontName);
    static double advanceOf(Face& face, const QChar* codePoint, int units);
    Face resolveUncached(const QString& fontName) const;

    FontMap embeddedFonts_;
    QHash<QString, Face> resolved_;
    quint64 resolvedGeneration_ = 0;
};

} // namespace varnel
