/*
 * Appends indentation, text, numbers, booleans and escaped characters to one growing string, which
 * toString returns. The calls keep their order in the buffer, and tab depends on the level the
 * caller has set by then.
 */
#include "base/TabbedStream.h"

#include "base/NumberText.h"

namespace varnel {

void TabbedStream::tab()
{
    // Level 3 gives six blanks; the test keeps a negative count away from the QString constructor.
    if (level > 0)
        buffer_ += QString(2 * level, QLatin1Char(' '));
}

void TabbedStream::write(int value)
{
    buffer_ += QString::number(value);
}

void TabbedStream::write(double value)
{
    buffer_ += NumberText::fixed(value, 2);
}

void TabbedStream::writeBoolean(bool b)
{
    buffer_ += b ? QStringLiteral("True") : QStringLiteral("False");
}

void TabbedStream::writeBooleanCR(bool b)
{
    writeBoolean(b);
    buffer_ += QChar(13);
}

void TabbedStream::writeCR(const QString& text)
{
    buffer_ += text;
    buffer_ += QChar(13);
}

void TabbedStream::writeUTF8(const QString& text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t cp = text.at(i).unicode();
        // Joins a surrogate pair into one code point, so U+1F600 is written as one reference,
        // "&#x1f600;", not two. The extra ++i steps over the low half, which would otherwise be
        // written again.
        if (QChar::isHighSurrogate(cp) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (cp == '&')
            buffer_ += QLatin1String("&amp;");
        else if (cp == '<')
            buffer_ += QLatin1String("&lt;");
        else if (cp == '>')
            buffer_ += QLatin1String("&gt;");
        else if (cp >= 128)
            buffer_ += QLatin1String("&#x") + QString::number(uint(cp), 16) + QLatin1Char(';');
        else
            buffer_ += QChar(char16_t(cp));
    }
}

} // namespace varnel
