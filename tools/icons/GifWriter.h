#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

#include <optional>

namespace varnel::icons {

// Writes one picture as a GIF89a file: one global colour table, one image, index 0 transparent.
// Qt reads GIF but cannot write it, so the icons come through this encoder. The result depends
// only on the pixels and the palette, so the same picture always gives the same bytes.
//
// The palette holds at most 256 opaque colours after the transparent index; every pixel of the
// picture must be fully transparent or exactly one of them. None for any other pixel, an empty
// picture, or a picture larger than a GIF can describe.
std::optional<QByteArray> writeGif(const QImage& picture, const QList<QRgb>& palette);

// The variable-length LZW code stream of GIF for indices below 2^minCodeSize, without the
// sub-block framing.
QByteArray lzwEncode(const QByteArray& indices, int minCodeSize);

} // namespace varnel::icons
