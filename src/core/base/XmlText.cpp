#include "base/XmlText.h"

#include "base/Loggers.h"

#include <QIODevice>

namespace varnel {

namespace {

// A code point XML does not allow in a document.
bool forbidden(char32_t cp)
{
    return (cp < 0x20 && cp != 0x9 && cp != 0xA && cp != 0xD) || cp == 0xFFFE || cp == 0xFFFF;
}

QString escaped(const QString& text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        char32_t cp = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            cp = 0xFFFD;
        }
        if (forbidden(cp))
            cp = ' ';

        if (cp == '&')
            out += QLatin1String("&amp;");
        else if (cp == '<')
            out += QLatin1String("&lt;");
        else if (cp == '>')
            out += QLatin1String("&gt;");
        else if (attribute && cp == '"')
            out += QLatin1String("&quot;");
        else if (attribute && (cp == 0x9 || cp == 0xA || cp == 0xD))
            out += QLatin1String("&#x") + QString::number(uint(cp), 16) + QLatin1Char(';');
        else if (cp >= 128)
            out += QLatin1String("&#x") + QString::number(uint(cp), 16) + QLatin1Char(';');
        else
            out += QChar(char16_t(cp));
    }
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
    const QByteArray bytes = printed.toUtf8();
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = stream.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            AbsLogger::logUserAndFile(codes::E029);
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace varnel
