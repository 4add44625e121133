#pragma once

#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <optional>
#include <vector>

namespace varnel {

class VisibleToken;

// Text set as the layout measured it: each character is placed at its share of the width the text
// engine gave its token, whatever the face's own advances, so a run spans that width exactly
// and the characters keep their relative spacing. Counts are in 16-bit units, as the layout's;
// a character outside the basic plane is one glyph at its first unit's position.
namespace FxTextRun {

// n + 1 positions for a text of n units: 0, then (advance of the first k units) / (advance
// of the whole text) × width, the last exactly width. Every position is 0 when the text has no advance in the font, the font is
// not valid or the width is not finite. The second unit of a pair takes the first's position.
std::vector<double> fittedPositions(const QRawFont& font, const QString& text, double width);

// One glyph per character of text that has a position, at origin + (position, 0); the second
// unit of a pair adds no glyph.
QGlyphRun glyphRun(const QRawFont& font, const QString& text, const std::vector<double>& positions, QPointF origin);

} // namespace FxTextRun

// The face the token's metrics use (its inherited font name, through its package's font registry)
// at the given pixel size; an invalid font when the token is in no package or the face is unknown.
QRawFont rawFontFor(const VisibleToken& token, float pixelSize);

} // namespace varnel
