/*
 * Builds small font files in memory for the face-name tests. A name table is made from records,
 * then wrapped in a header with one table entry. The two shift arguments falsify a single offset
 * or length and leave the rest intact.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace varnel::testing {

// Builds the smallest sfnt file the face-name reader accepts: the header, one table record
// and a `name` table with the given records. Offsets can be spoiled to test the checks.
struct NameRecord {
    quint16 platform;
    quint16 encoding;
    quint16 language;
    quint16 id;
    QString text;
};

// Font files store numbers with the high byte first, so 0x0409 becomes 04 09.
inline void putU16(QByteArray& b, quint16 v)
{
    b.append(char(v >> 8));
    b.append(char(v));
}
inline void putU32(QByteArray& b, quint32 v)
{
    putU16(b, quint16(v >> 16));
    putU16(b, quint16(v));
}

inline QByteArray nameTable(const std::vector<NameRecord>& records, quint16 offsetShift = 0)
{
    QByteArray strings;
    QByteArray table;
    putU16(table, 0);
    putU16(table, quint16(records.size()));
    // Start of the string area: 6 header bytes and 12 for each record, so 18 for one record.
    putU16(table, quint16(6 + 12 * records.size()));
    for (const auto& r : records) {
        QByteArray text;
        // Macintosh names take one byte a character; the others are written as big-endian UTF-16.
        if (r.platform == 1) {
            text = r.text.toLatin1();
        } else {
            for (const QChar c : r.text)
                putU16(text, c.unicode());
        }
        putU16(table, r.platform);
        putU16(table, r.encoding);
        putU16(table, r.language);
        putU16(table, r.id);
        putU16(table, quint16(text.size()));
        // Counted from the start of the string area, before this text is added.
        putU16(table, quint16(strings.size() + offsetShift));
        strings += text;
    }
    return table + strings;
}

inline QByteArray sfntWith(const QByteArray& name, quint32 version = 0x00010000, quint32 lengthShift = 0)
{
    QByteArray font;
    putU32(font, version);
    putU16(font, 1); // one table
    putU16(font, 16);
    putU16(font, 0);
    putU16(font, 0);
    font.append("name", 4);
    putU32(font, 0);
    // The table follows the 12-byte header and its one 16-byte entry, at offset 28.
    putU32(font, 12 + 16);
    putU32(font, quint32(name.size()) + lengthShift);
    return font + name;
}

inline QByteArray sfntNamed(const std::vector<NameRecord>& records) { return sfntWith(nameTable(records)); }

} // namespace varnel::testing
