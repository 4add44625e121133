/*
 * Turns an image into a complete PNG in memory and hands it to a device in one write. encode
 * checks the size limits, converts each ARGB row to PNG byte order and feeds it through a Deflater
 * into one growing buffer, then wraps the result in chunks. Because the device is touched only
 * after encode succeeds, every earlier failure simply returns none.
 */
#include "file/PNGWriter.h"

#include "base/LogCodes.h"
#include "base/Loggers.h"
#include "file/ArgbImage.h"

#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <vector>

namespace varnel {

namespace {

void appendInt(QByteArray& out, quint32 v)
{
    // Most significant byte first, as PNG requires: 258 becomes 0, 0, 1, 2.
    const std::array<char, 4> bytes{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes.data(), 4);
}

// Length, type, data and the CRC-32 of type and data.
void appendChunk(QByteArray& out, const char* type, const char* data, qint64 length)
{
    appendInt(out, static_cast<quint32>(length));
    out.append(type, 4);
    if (length > 0)
        out.append(data, length);
    // The checksum leaves out the length field. The guard below matters for IEND: zlib answers a
    // null buffer with the initial value, which would lose the checksum of the type.
    uLong crc = crc32_z(0, reinterpret_cast<const Bytef*>(type), 4);
    if (length > 0)
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data), static_cast<size_t>(length));
    appendInt(out, static_cast<quint32>(crc));
}

// Owns one deflate stream, ended however the encoding leaves.
class Deflater final {
public:
    // The stream is zeroed before this runs, so zlib uses its default allocators; ok_ makes the
    // destructor end only a stream that was really started.
    explicit Deflater(int level) { ok_ = deflateInit(&zs_, level) == Z_OK; }
    ~Deflater()
    {
        if (ok_)
            deflateEnd(&zs_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool ok() const { return ok_; }
    quint64 bound(quint64 length) { return deflateBound(&zs_, static_cast<uLong>(length)); }

    // Feeds `length` bytes (none with Z_FINISH) into `out`, growing it up to `limit` bytes;
    // `used` counts the bytes written so far.
    bool feed(const unsigned char* data, quint64 length, int flush, QByteArray& out, qint64& used, qint64 limit)
    {
        zs_.next_in = const_cast<Bytef*>(data);
        zs_.avail_in = static_cast<uInt>(length);
        for (;;) {
            // Doubles a full buffer, from at least 64 bytes and never past the limit; a buffer
            // already at the limit means failure.
            if (used == out.size()) {
                if (out.size() >= limit)
                    return false;
                out.resize(std::min(limit, std::max<qint64>(out.size() * 2, 64)));
            }
            // avail_out is a 32-bit count, so one round offers at most 1 GiB and a larger space is
            // filled over several rounds.
            const qint64 room = std::min<qint64>(out.size() - used, 0x40000000);
            zs_.next_out = reinterpret_cast<Bytef*>(out.data() + used);
            zs_.avail_out = static_cast<uInt>(room);
            const int rc = deflate(&zs_, flush);
            used += room - zs_.avail_out;
            if (rc == Z_STREAM_END)
                return true;
            // Z_BUF_ERROR only says that this round could make no progress, so the loop goes on.
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                return false;
            // Output space left over shows that deflate holds back nothing for lack of room. Under
            // Z_FINISH only Z_STREAM_END counts as done.
            if (flush != Z_FINISH && zs_.avail_in == 0 && zs_.avail_out > 0)
                return true;
        }
    }

private:
    z_stream zs_{};
    bool ok_ = false;
};

} // namespace

std::unique_ptr<PNGWriter> PNGWriter::create(QIODevice& out, PNGType type, int level)
{
    if (level < -1 || level > 9)
        return nullptr;
    if (type != PNGType::RGB && type != PNGType::RGBA)
        return nullptr;
    return std::unique_ptr<PNGWriter>(new PNGWriter(out, type, level));
}

PNGWriter::PNGWriter(QIODevice& out, PNGType type, int level)
    : out_(out)
    , type_(type)
    , level_(level)
{
}

std::optional<QByteArray> PNGWriter::encode(const ArgbImage& image) const
{
    const qint64 w = image.width();
    const qint64 h = image.height();
    // Compares pixels with a quarter of the byte limit, for RGB too: 16384 × 16384 is exactly
    // 268435456 pixels and still passes.
    if (w < 1 || h < 1 || w * h > maxPixelBytes / 4)
        return std::nullopt;
    const qint64 bpp = bytesPerPixel(type_);
    // One extra byte leads each row for its filter type, so two RGBA pixels take 9 bytes.
    const qint64 rowLength = bpp * w + 1;
    const qint64 total = rowLength * h;

    Deflater deflater(level_);
    if (!deflater.ok())
        return std::nullopt;
    // Judged by the worst case before any row is compressed, so an image can be refused even if
    // its real data would have fitted.
    const quint64 bound = deflater.bound(static_cast<quint64>(total));
    if (bound > static_cast<quint64>(maxChunkLength))
        return std::nullopt;
    const qint64 limit = static_cast<qint64>(bound);

    QByteArray idat;
    // Only a starting guess that feed can enlarge; level 0 stores without compressing, so it
    // starts with the full length.
    idat.resize(std::min(limit, std::max<qint64>(64, level_ == 0 ? total + 12 : total / 2)));
    qint64 used = 0;

    std::vector<quint32> argb(static_cast<size_t>(w));
    // Byte 0 stays zero for every row, which is filter type none; pixels are written from byte 1.
    std::vector<unsigned char> row(static_cast<size_t>(rowLength), 0);
    for (qint32 y = 0; y < h; ++y) {
        image.getArgbRow(y, argb.data());
        unsigned char* px = row.data() + 1;
        for (qint64 x = 0; x < w; ++x, px += bpp) {
            const quint32 v = argb[static_cast<size_t>(x)];
            // For 0x80FF4020 the row gets FF 40 20, then 80 as alpha in RGBA; RGB drops the alpha.
            px[0] = static_cast<unsigned char>(v >> 16);
            px[1] = static_cast<unsigned char>(v >> 8);
            px[2] = static_cast<unsigned char>(v);
            if (bpp == 4)
                px[3] = static_cast<unsigned char>(v >> 24);
        }
        // feed returns true only once the whole row is consumed, so the next round may overwrite
        // the buffer.
        if (!deflater.feed(row.data(), static_cast<quint64>(rowLength), Z_NO_FLUSH, idat, used, limit))
            return std::nullopt;
    }
    if (!deflater.feed(nullptr, 0, Z_FINISH, idat, used, limit))
        return std::nullopt;

    QByteArray png;
    // Signature 8, IHDR 13 data bytes plus 12 of framing, then 12 of framing each for IDAT and
    // IEND.
    png.reserve(8 + 25 + 12 + used + 12);
    png.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendInt(header, static_cast<quint32>(w));
    appendInt(header, static_cast<quint32>(h));
    header.append(char(8));
    header.append(char(colorType(type_)));
    header.append(3, char(0)); // compression, filter, no interlace
    appendChunk(png, "IHDR", header.constData(), header.size());
    // Takes used, not the buffer's size, since the tail beyond it is spare room.
    appendChunk(png, "IDAT", idat.constData(), used);
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}

bool PNGWriter::writeStoredPicture(QIODevice& out, const ArgbImage* image)
{
    const auto writer = create(out, PNGType::RGBA, -1);
    const bool written = image && writer && writer->write(*image);
    if (!written)
        AbsLogger::logUserAndFile(codes::E051);
    return written;
}

bool PNGWriter::write(const ArgbImage& image)
{
    const auto png = encode(image);
    if (!png)
        return false;
    // A short write and the device's error value -1 both differ from the size, so both give false.
    return out_.write(*png) == png->size();
}

} // namespace varnel
