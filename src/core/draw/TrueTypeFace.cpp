/*
 * Finds a face's name by walking the sfnt bytes from the header to the table directory, then to
 * the name table and its records. Records are ranked by platform, encoding and language, and the
 * best readable text per name id is kept until the last record is seen. The u16 and u32 reads
 * check nothing themselves, so faceName calls has or compares lengths before it reads a new
 * stretch.
 */
#include "draw/TrueTypeFace.h"

#include <array>

namespace varnel::TrueTypeFace {

namespace {

// Big-endian reads that know the end of the bytes.
class Bytes final {
public:
    explicit Bytes(const QByteArray& data)
        : data_(reinterpret_cast<const unsigned char*>(data.constData()))
        , size_(data.size())
    {
    }
    // Subtracting at from size_, instead of adding length to at, keeps the test free of overflow;
    // at <= size_ is tested first so the difference is not negative.
    bool has(qint64 at, qint64 length) const { return at >= 0 && length >= 0 && at <= size_ && length <= size_ - at; }
    quint16 u16(qint64 at) const { return quint16((data_[at] << 8) | data_[at + 1]); }
    quint32 u32(qint64 at) const { return (quint32(u16(at)) << 16) | u16(at + 2); }
    const unsigned char* at(qint64 at) const { return data_ + at; }

private:
    const unsigned char* data_;
    qint64 size_;
};

constexpr quint32 tag(const char (&t)[5])
{
    return (quint32(quint8(t[0])) << 24) | (quint32(quint8(t[1])) << 16) | (quint32(quint8(t[2])) << 8) |
           quint32(quint8(t[3]));
}

QString decode(const unsigned char* p, quint16 length, quint16 platform)
{
    if (platform == 1) // Macintosh Roman: its ASCII half is all that names use in practice
        return QString::fromLatin1(reinterpret_cast<const char*>(p), length);
    QString text;
    text.reserve(length / 2);
    // Two bytes make one UTF-16 unit, high byte first: 0x00 0x41 gives "A". An odd last byte is
    // dropped.
    for (quint16 i = 0; i + 1 < length; i += 2)
        text.append(QChar(char16_t((p[i] << 8) | p[i + 1])));
    return text;
}

// Higher is better; 0 for a record we cannot read.
int rank(quint16 platform, quint16 encoding, quint16 language)
{
    if (platform == 3 && (encoding == 0 || encoding == 1 || encoding == 10)) // symbol faces name in UTF-16 too
        return language == 0x409 ? 4 : 3;
    if (platform == 0)
        return 2;
    if (platform == 1 && encoding == 0 && language == 0)
        return 1;
    return 0;
}

// A name of blanks and control characters alone does not count, so a lower-ranked record can still
// supply the text.
bool usable(const QString& name)
{
    for (const QChar c : name)
        if (c.unicode() > 0x20)
            return true;
    return false;
}

} // namespace

std::optional<QString> faceName(const QByteArray& face)
{
    if (face.size() > maxFileSize)
        return std::nullopt;
    const Bytes b(face);
    if (!b.has(0, 12))
        return std::nullopt;
    const quint32 version = b.u32(0);
    if (version != 0x00010000 && version != tag("true") && version != tag("OTTO"))
        return std::nullopt;
    const quint16 numTables = b.u16(4);
    if (!b.has(12, qint64(numTables) * 16))
        return std::nullopt;

    qint64 nameAt = -1;
    qint64 nameLength = 0;
    for (quint16 i = 0; i < numTables; ++i) {
        const qint64 rec = 12 + qint64(i) * 16;
        if (b.u32(rec) == tag("name")) {
            nameAt = b.u32(rec + 8);
            nameLength = b.u32(rec + 12);
            break;
        }
    }
    if (nameAt < 0 || !b.has(nameAt, nameLength) || nameLength < 6)
        return std::nullopt;

    const quint16 count = b.u16(nameAt + 2);
    const qint64 storage = qint64(b.u16(nameAt + 4));
    if (6 + qint64(count) * 12 > nameLength)
        return std::nullopt;

    // Best record per name id: 1 family, 2 style, 4 full name.
    std::array<QString, 5> names;
    std::array<int, 5> ranks{};
    for (quint16 i = 0; i < count; ++i) {
        const qint64 rec = nameAt + 6 + qint64(i) * 12;
        const quint16 platform = b.u16(rec);
        const quint16 encoding = b.u16(rec + 2);
        const quint16 language = b.u16(rec + 4);
        const quint16 id = b.u16(rec + 6);
        const quint16 length = b.u16(rec + 8);
        const qint64 offset = b.u16(rec + 10);
        if (id != 1 && id != 2 && id != 4)
            continue;
        const int r = rank(platform, encoding, language);
        // On equal rank the first record wins, and as ranks start at 0 an unreadable record never
        // gets past this test.
        if (r <= ranks[id])
            continue;
        // Both values count from the table start: with storage 30, offset 10 and length 20 the
        // text ends at 60, so nameLength must be at least 60.
        if (storage + offset + length > nameLength)
            return std::nullopt; // a name pointing outside its table: the file is damaged
        const QString text = decode(b.at(nameAt + storage + offset), length, platform);
        if (!usable(text))
            continue;
        names[id] = text;
        ranks[id] = r;
    }
    if (ranks[4] > 0)
        return names[4];
    // Both parts are required: a family without a style yields no name.
    if (ranks[1] > 0 && ranks[2] > 0)
        return names[1] + QLatin1Char(' ') + names[2];
    return std::nullopt;
}

} // namespace varnel::TrueTypeFace
