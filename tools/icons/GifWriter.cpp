/*
 * Encodes a picture as a complete GIF. writeGif turns each pixel into a colour index, writes the
 * header, the colour table and the image descriptor, then cuts the code stream from lzwEncode into
 * length-prefixed blocks. lzwEncode grows a dictionary over the indices and hands its codes to
 * BitWriter, which packs them into bytes. The checks and the index pass run before any output is
 * built, so a rejected picture yields no partial file.
 */
#include "GifWriter.h"

#include <array>
#include <cstdint>
#include <vector>

namespace varnel::icons {
namespace {

constexpr int maxCodes = 4096;

// Packs codes of growing width least significant bit first, as GIF reads them.
class BitWriter {
public:
    void put(uint32_t code, int width)
    {
        // Fewer than 8 bits are pending here, so a code of up to 12 bits fits with room to spare.
        // Codes 4, 1 and 5 at width 3 add up to 4 + 8 + 320 = 332: 0x4C goes out, and finish
        // writes the last bit as 0x01.
        bits_ |= static_cast<uint64_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            out_.append(static_cast<char>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    QByteArray finish()
    {
        if (count_ > 0)
            out_.append(static_cast<char>(bits_ & 0xFF));
        bits_ = 0;
        count_ = 0;
        return out_;
    }

private:
    QByteArray out_;
    uint64_t bits_ = 0;
    int count_ = 0;
};

void putWord(QByteArray& out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

// Fifteen colours and the transparent entry make 16 entries and give 4; 17 entries would give 5.
int bitsFor(int entries)
{
    int bits = 1;
    while ((1 << bits) < entries)
        ++bits;
    return bits;
}

} // namespace

QByteArray lzwEncode(const QByteArray& indices, int minCodeSize)
{
    const uint32_t clearCode = 1u << minCodeSize;
    const uint32_t endCode = clearCode + 1;
    // The dictionary as a tree: the code that extends a code by one index, 0 for none (no
    // entry ever extends to a code below the end code).
    std::vector<std::array<uint16_t, 256>> next(maxCodes);
    auto reset = [&] {
        for (auto& row : next)
            row.fill(0);
    };
    BitWriter bits;
    int codeSize = minCodeSize + 1;
    uint32_t lastCode = endCode;
    bits.put(clearCode, codeSize);
    if (indices.isEmpty()) {
        bits.put(endCode, codeSize);
        return bits.finish();
    }
    uint32_t current = static_cast<uint8_t>(indices[0]);
    for (qsizetype i = 1; i < indices.size(); ++i) {
        const auto index = static_cast<uint8_t>(indices[i]);
        if (const uint16_t longer = next[current][index]) {
            current = longer;
            continue;
        }
        bits.put(current, codeSize);
        next[current][index] = static_cast<uint16_t>(++lastCode);
        // A decoder adds each entry one code later than this loop, so it reaches the new width at
        // the same point. With minCodeSize 2, code 8 moves the width from 3 to 4.
        if (lastCode >= (1u << codeSize))
            ++codeSize;
        // Code 4095 is the last that fits in 12 bits, so the dictionary is dropped before a 13th
        // bit is needed. The clear code itself still goes out at the old width.
        if (lastCode == maxCodes - 1) {
            bits.put(clearCode, codeSize);
            reset();
            codeSize = minCodeSize + 1;
            lastCode = endCode;
        }
        current = index;
    }
    bits.put(current, codeSize);
    bits.put(endCode, codeSize);
    return bits.finish();
}

std::optional<QByteArray> writeGif(const QImage& picture, const QList<QRgb>& palette)
{
    // The transparent entry takes one of the 256 table places, which leaves 255 for the palette.
    if (picture.isNull() || picture.width() > 0xFFFF || picture.height() > 0xFFFF || palette.size() > 255)
        return std::nullopt;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QByteArray indices;
    indices.reserve(static_cast<qsizetype>(argb.width()) * argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) == 0) {
                indices.append('\0');
                continue;
            }
            const qsizetype at = qAlpha(row[x]) == 255 ? palette.indexOf(row[x] | 0xFF000000u) : -1;
            if (at < 0)
                return std::nullopt;
            indices.append(static_cast<char>(at + 1));
        }
    }
    // GIF demands a code size of at least 2, even for a palette of one colour.
    const int bits = std::max(2, bitsFor(static_cast<int>(palette.size()) + 1));
    QByteArray out("GIF89a");
    putWord(out, argb.width());
    putWord(out, argb.height());
    out.append(static_cast<char>(0x80 | ((bits - 1) << 4) | (bits - 1))); // global table, its size
    out.append('\0'); // background: transparent
    out.append('\0'); // square pixels
    // The table: the transparent entry (shown as magenta by readers that ignore transparency),
    // the palette, then black up to the power of two.
    const QRgb transparentShown = 0xFFFF00FF;
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb c = i == 0 ? transparentShown : i <= palette.size() ? palette[i - 1] : 0xFF000000u;
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    // Graphic control: index 0 transparent, no delay, no disposal.
    out.append("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);
    out.append('\x2C');
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, argb.width());
    putWord(out, argb.height());
    out.append('\0'); // no local table, not interlaced
    out.append(static_cast<char>(bits));
    const QByteArray codes = lzwEncode(indices, bits);
    // A block's length is a single byte, so 600 code bytes go out as 255, 255 and 90. The zero
    // byte after the loop ends the list.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, codes.size() - at);
        out.append(static_cast<char>(n));
        out.append(codes.constData() + at, n);
    }
    out.append('\0');
    out.append('\x3B');
    return out;
}

} // namespace varnel::icons
