/*
 * Turns text into XML-safe ASCII and writes finished output to a device. One template walks the
 * UTF-16 units, replaces what XML cannot carry and passes the result on in runs; the string and
 * byte forms differ only in where they append those runs. Another pass drops the characters the
 * escaping would replace, using the same test, so the two agree. Both writing functions end in one
 * loop that copes with partial writes.
 */
#include "base/XmlText.h"

#include "base/Loggers.h"

#include <QIODevice>

#include <cstdio>
#include <cstring>

namespace varnel {

namespace {

// A code point XML does not allow in a document.
bool forbidden(char32_t cp)
{
    // Surrogates are not tested here; both callers settle them before they ask.
    return (cp < 0x20 && cp != 0x9 && cp != 0xA && cp != 0xD) || cp == 0xFFFE || cp == 0xFFFF;
}

// Hands the escaped form of text to put, as runs of ASCII (a pointer to Latin-1 bytes and a count):
// the one escaping behind both the QString form and the bytes a save writes.
template <typename Put>
void escapeInto(const QString& text, bool attribute, Put put)
{
    const qsizetype n = text.size();
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    // Plain characters gather here, so put is called once per run of up to 256 and not once per
    // character.
    char plain[256];
    int held = 0;
    const auto flush = [&] {
        if (held > 0)
            put(plain, held);
        held = 0;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c(units[i]);
        char32_t cp = c.unicode();
        // A pair is joined into one code point and both units are consumed: D83D DE00 gives
        // 0x1F600, written as &#x1f600;.
        if (c.isHighSurrogate() && i + 1 < n && QChar(units[i + 1]).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, QChar(units[i + 1]));
            ++i;
        } else if (c.isSurrogate()) {
            cp = 0xFFFD;
        }
        // The blank replaces the character before the branches below, so in an attribute it is
        // copied as plain text.
        if (forbidden(cp))
            cp = ' ';

        const char* entity = nullptr;
        if (cp == '&')
            entity = "&amp;";
        else if (cp == '<')
            entity = "&lt;";
        else if (cp == '>')
            entity = "&gt;";
        else if (attribute && cp == '"')
            entity = "&quot;";
        if (entity) {
            flush();
            put(entity, int(std::strlen(entity)));
        } else if ((attribute && (cp == 0x9 || cp == 0xA || cp == 0xD)) || cp >= 128) {
            // Held characters must go out first, or the reference would overtake the text before
            // it.
            flush();
            // The longest reference, &#x10ffff;, takes ten characters and a terminator.
            char reference[16];
            put(reference, std::snprintf(reference, sizeof reference, "&#x%x;", unsigned(cp)));
        } else {
            if (held == int(sizeof plain))
                flush();
            plain[held++] = char(cp);
        }
    }
    flush();
}

QString escaped(const QString& text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    escapeInto(text, attribute, [&out](const char* ascii, int count) { out += QLatin1String(ascii, count); });
    return out;
}

} // namespace

QString XmlText::declaration()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

QString XmlText::escapedText(const QString& text)
{
    return escaped(text, false);
}

QString XmlText::escapedAttribute(const QString& value)
{
    return escaped(value, true);
}

void XmlText::appendEscaped(QByteArray& out, const QString& text, bool attribute)
{
    escapeInto(text, attribute, [&out](const char* ascii, int count) { out.append(ascii, count); });
}

QString XmlText::withoutRewritten(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (!c.isSurrogate() && !forbidden(c.unicode())) {
            out += c;
        }
    }
    return out;
}

bool XmlText::writePrinted(const QString& printed, QIODevice& stream)
{
    return writeBytes(printed.toUtf8(), stream);
}

bool XmlText::writeBytes(const QByteArray& bytes, QIODevice& stream)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = stream.write(bytes.constData() + done, bytes.size() - done);
        // Zero counts as failure too: with no progress the loop would never end.
        if (n <= 0) {
            AbsLogger::logUserAndFile(codes::E029);
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace varnel
