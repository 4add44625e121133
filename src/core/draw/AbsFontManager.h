#pragma once

#include "base/VnlObj.h"

#include <QString>
#include <QStringList>

#include <memory>

struct zip;

namespace varnel {

class AbsExtFont;
class FileDesc;

// The font registry and text metrics as the core sees them: each package holds
// one (for the faces embedded in its file) and every token measures itself
// through the one of its package. The Qt front end implements it; core tests use
// a deterministic stand-in.
//
// The registry part has defaults (no faces, no records) so that stand-ins for
// metrics alone stay small.
class AbsFontManager : public VnlObj {
public:
    // --- metrics ---
    // The layout bounds of `text` set in the face `fontName` at `size` points.
    // ascentMetrics is the distance from the top of the text to its baseline.
    virtual double ascentMetrics(const QString& fontName, double size, const QString& text) = 0;
    virtual double heightMetrics(const QString& fontName, double size, const QString& text) = 0;
    virtual double widthMetrics(const QString& fontName, double size, const QString& text) = 0;
    // Same value as widthMetrics; the callers that measure sub-runs use this one.
    virtual double widthMetricsTRUE(const QString& fontName, double size, const QString& text)
    {
        return widthMetrics(fontName, size, text);
    }

    // --- name lists, each in ascending code-unit order ---
    // The faces stored in this package's document file; a new manager has none.
    virtual QStringList getEmbeddedFontNames() const = 0;
    // The process-wide faces of one source: the same answer in every package.
    virtual QStringList getVarnelPackagedFontNames() const { return {}; }
    virtual QStringList getUserSuppliedFontNames() const { return {}; }
    virtual QStringList getNativeOSFontNames() const { return {}; }

    // --- lookups for storing faces with a document ---
    // The record whose face travels with a document using `fontName`: this package's document
    // faces, then the user faces, then the packaged faces. Operating-system rows are never
    // answered. None when no such source holds the name.
    virtual std::shared_ptr<const AbsExtFont> getExtFont(const QString&) const { return nullptr; }
    // The source the manifest names for `fontName`: user, packaged, then operating-system
    // records answer their own source; a face only the document carries answers
    // "USER_SUPPLIED_Font". A name nobody holds answers the empty text.
    virtual QString getExtFontSource(const QString&) const { return {}; }

    // --- reading a document file ---
    // Registers the faces stored under "fonts/" of the opened archive of `file` into this
    // manager; only the archive is read. A bad entry is logged (E047) and skipped.
    virtual void loadEmbeddedFonts(const FileDesc& file, zip* archive)
    {
        (void)file;
        (void)archive;
    }

    QString shortName() const override { return QStringLiteral("AbsFontManager"); }
};

} // namespace varnel
