#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace varnel::testing {

// A whole GIF89a of 32 bytes whose screen descriptor declares an 11272 × 12800 canvas (about 144
// million pixels, 550 MB as a decoded picture) around one 1 × 1 frame: a header no real page
// picture has. The picture readers' fuzz corpus holds the same bytes as image/huge-canvas.gif.
inline QByteArray hugeCanvasGif()
{
    return QByteArray::fromHex("474946383961"   // GIF89a
                               "082C0032"       // canvas 11272 x 12800
                               "000000"         // no colour table
                               "2C000000000100010000" // a 1 x 1 frame at the origin
                               "02" "05" "4401000000" "00" // its LZW data, one sub-block
                               "3B");
}

// A 3000 × 2000 photograph as a camera's JPEG: colour that changes everywhere, so it takes
// megabytes (far more than a byte per hundred pixels).
inline QByteArray photograph()
{
    QImage image(3000, 2000, QImage::Format_RGB32);
    quint32 v = 2463534242u;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            v ^= v << 13;
            v ^= v >> 17;
            v ^= v << 5;
            row[x] = 0xFF000000u | (quint32((x * 255) / 3000) << 16) | (quint32((y * 255) / 2000) << 8) | (v & 0x3F);
        }
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    image.save(&out, "JPEG", 90);
    return out.data();
}

} // namespace varnel::testing
