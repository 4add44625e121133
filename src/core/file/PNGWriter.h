#pragma once

#include "file/PNGType.h"

#include <QByteArray>

#include <memory>
#include <optional>

class QIODevice;

namespace varnel {

class ArgbImage;

// The PNG encoder of every stored picture: 8 bits per channel, no interlacing, filter 0 on
// every row, all image data deflated (zlib format) into one IDAT chunk. The whole file is built
// in memory first, so a failure writes nothing; the stream is never closed here.
class PNGWriter final {
public:
    // The largest chunk a PNG may hold.
    static constexpr qint64 maxChunkLength = 0x7fffffff;
    // The most pixel bytes (width × height × 4) an image to encode may have: the same limit the
    // image reader allows when decoding.
    static constexpr qint64 maxPixelBytes = qint64(1024) * 1024 * 1024;

    // None for a level other than -1 (the compressor's default) and 0 to 9, and for a type the
    // encoder does not lay out rows for (only RGB and RGBA).
    static std::unique_ptr<PNGWriter> create(QIODevice& out, PNGType type, int level);

    // Writes one complete PNG of `image` to the stream. False, with nothing written, for an
    // image below 1 × 1 or beyond the limits above, or a failing compressor; false too when the
    // stream does not take every byte.
    bool write(const ArgbImage& image);
    // The PNG bytes of `image`, or none where write would fail before writing.
    std::optional<QByteArray> encode(const ArgbImage& image) const;

    // How every picture is stored: RGBA at the default level. E051 is logged for a missing
    // image (one below 1 × 1 has no ARGB view) and for every failure of `write`.
    static bool writeStoredPicture(QIODevice& out, const ArgbImage* image);

    PNGType type() const { return type_; }
    int level() const { return level_; }

private:
    PNGWriter(QIODevice& out, PNGType type, int level);

    QIODevice& out_;
    PNGType type_;
    int level_;
};

} // namespace varnel
