#pragma once

#include "base/VnlObj.h"

#include <QString>
#include <QStringList>

namespace varnel {

// The font registry and text metrics as the core sees them: each package holds
// one (for the faces embedded in its file) and every token measures itself
// through the one of its package. The Qt front end implements it; core tests use
// a deterministic stand-in.
class AbsFontManager : public VnlObj {
public:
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

    // The faces stored in this package's document file, by name in ascending code-unit order;
    // a new manager has none.
    virtual QStringList getEmbeddedFontNames() const = 0;

    QString shortName() const override { return QStringLiteral("AbsFontManager"); }
};

} // namespace varnel
