/*
 * Places the characters of a text so that the run fills a given width, and finds the face to draw
 * them with. fittedPositions measures and scales, and glyphRun pairs its positions with glyphs;
 * both step through the text by unitsAt, so they agree on where each character starts.
 */
#include "FX_TextRun.h"

#include "FX_FontManager.h"

#include "text/VisibleToken.h"

#include <cmath>

namespace varnel::FxTextRun {

namespace {

// The length in units of the character that starts at i: 2 for a whole surrogate pair.
int unitsAt(const QString& text, qsizetype i)
{
    // A lone surrogate counts as one unit, so the loops move on even in malformed text.
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

quint32 glyphOf(const QRawFont& font, const QString& text, qsizetype i, int units)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(text.mid(i, units));
    return glyphs.isEmpty() ? 0 : glyphs.first();
}

} // namespace

std::vector<double> fittedPositions(const QRawFont& font, const QString& text, double width)
{
    const auto n = static_cast<size_t>(text.size());
    std::vector<double> prefix(n + 1, 0.0);
    if (!font.isValid())
        return prefix;
    double sum = 0.0;
    for (qsizetype i = 0; i < text.size();) {
        const int units = unitsAt(text, i);
        const quint32 glyph = glyphOf(font, text, i, units);
        // Design metrics are free of hinting, so the shares do not depend on rounding to the pixel
        // grid.
        const QList<QPointF> advances = font.advancesForGlyphIndexes(QList<quint32> { glyph }, QRawFont::UseDesignMetrics);
        if (units == 2)
            prefix[static_cast<size_t>(i) + 1] = sum;
        sum += advances.isEmpty() ? 0.0 : advances.first().x();
        i += units;
        prefix[static_cast<size_t>(i)] = sum;
    }
    // Each prefix as its share of the whole times the width, so the last is the width exactly.
    const bool fits = sum != 0.0 && std::isfinite(sum) && std::isfinite(width);
    // Advances of 6, 3 and 3 give sums 0, 6, 9, 12; for a width of 24 they become 0, 12, 18, 24.
    // Dividing first makes the last factor exactly 1.
    for (double& p : prefix)
        p = fits ? p / sum * width : 0.0;
    return prefix;
}

QGlyphRun glyphRun(const QRawFont& font, const QString& text, const std::vector<double>& positions, QPointF origin)
{
    QList<quint32> glyphs;
    QList<QPointF> points;
    // A list of positions shorter than the text cuts the run short.
    const auto placed = std::min(static_cast<size_t>(text.size()), positions.size());
    for (size_t i = 0; i < placed;) {
        const int units = unitsAt(text, static_cast<qsizetype>(i));
        glyphs.append(glyphOf(font, text, static_cast<qsizetype>(i), units));
        points.append(origin + QPointF(positions[i], 0.0));
        i += static_cast<size_t>(units);
    }
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(points);
    return run;
}

} // namespace varnel::FxTextRun

namespace varnel {

QRawFont rawFontFor(const VisibleToken& token, float pixelSize)
{
    // The cast gives null for a missing manager as well as for one of another type.
    auto* fonts = dynamic_cast<FX_FontManager*>(token.fontManager());
    return fonts ? fonts->rawFont(token.fontNameInherited(), pixelSize) : QRawFont();
}

} // namespace varnel
