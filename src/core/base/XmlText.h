#pragma once

#include "base/TabbedStream.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace varnel {

// The output conventions shared by both XML printers: the declaration, the
// escaping of text and attribute values, and the writing of the printed text.
//
// Escaping writes "&", "<" and ">" as entity references and every code point of
// 128 or more as one hexadecimal reference, so the printed text is plain ASCII.
// So that whatever is written parses again, characters XML forbids (controls
// below 32 other than tab, LF and CR; U+FFFE, U+FFFF) become a blank and an
// unpaired surrogate becomes U+FFFD. Attribute values also escape the double
// quote, and tab, LF and CR as references: a reader would turn them into blanks.
namespace XmlText {

QString declaration(); // <?xml version="1.0" encoding="UTF-8"?>

QString escapedText(const QString& text);
QString escapedAttribute(const QString& value);
// The escaped text (as escapedAttribute when attribute is set) appended to out, byte for
// character.
void appendEscaped(QByteArray& out, const QString& text, bool attribute);

// The text without the characters the escaping rewrites (the forbidden controls, U+FFFE,
// U+FFFF, unpaired surrogates), so that what is shown is what a save keeps.
QString withoutRewritten(const QString& text);

// Writes the printed text to stream as UTF-8 (one byte per character, since it
// is ASCII). On a write failure it stops, logs E029 and answers false.
bool writePrinted(const QString& printed, QIODevice& stream);
// The same for bytes printed already.
bool writeBytes(const QByteArray& bytes, QIODevice& stream);

} // namespace XmlText

} // namespace varnel
