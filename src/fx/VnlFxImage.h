#pragma once

#include "draw/AbsPlatformImage.h"

#include <QByteArray>
#include <QImage>

#include <memory>

namespace varnel {

// The pixel image behind an image part: a QImage held as straight-alpha ARGB32 (converted
// once when made), the flattened form the clipboard carries, and the PNG it is stored as.
// Image parts and their clones share one object.
class VnlFxImage final : public AbsPlatformImage {
public:
    // No page needs a picture of more pixels than this: a 3000 × 2000 photograph has 6 million.
    static constexpr qint64 maxPixels = 100'000'000;
    // Neither PNG, JPEG nor GIF packs this many pixels into one byte of its file (deflate and LZW
    // stop far below); a file declaring more beyond smallPixels declares a canvas it does not
    // hold, and would only make the decoder fill one.
    static constexpr qint64 maxPixelsPerByte = 65536;
    static constexpr qint64 smallPixels = 4'000'000;
    // The toolkit's own per-picture allocation limit (in MiB), set before every decode this
    // program asks for, so it never depends on what was decoded before; the size bound above is
    // checked first and keeps far below it.
    static constexpr int allocationLimitMiB = 1024;

    explicit VnlFxImage(const QImage& image);

    // Whether a picture of this declared size may be decoded from byteCount bytes of a file
    // (byteCount < 0: a picture already decoded, only maxPixels applies).
    static bool withinBound(qint64 width, qint64 height, qint64 byteCount);
    // Sets the toolkit's allocation limit (allocationLimitMiB) for the decode that follows.
    static void useAllocationLimit();

    struct Decoded {
        QImage image;      // null when the bytes hold no picture that could be read
        bool tooLarge = false; // its declared size was past the bound: nothing was decoded
    };
    // Decodes `bytes`, the format told by content: PNG, JPEG or GIF only unless anyFormat. The
    // declared size is read from the header first and checked with withinBound.
    static Decoded decode(const QByteArray& bytes, bool anyFormat);

    // The picture in `bytes`, accepted only as PNG, JPEG or GIF; none for other, cut-off or
    // oversized data.
    static std::shared_ptr<VnlFxImage> fromBytes(const QByteArray& bytes);

    const QImage& image() const { return image_; }

    // Fills the flattened form; the live picture goes on drawing.
    void preSerlialize() override;
    // Replaces the live picture by a new one built from the flattened form, sharing nothing.
    void postSerialize() override;
    bool writePNG(QIODevice& out) override;
    qint64 pixelCount() const override { return qint64(image_.width()) * image_.height(); }

    qint32 width() const override { return width_; }
    qint32 height() const override { return height_; }
    const std::vector<quint32>& argbMatrix() const override { return argbMatrix_; }

    QString shortName() const override { return QStringLiteral("VnlFxImage"); }

private:
    QImage image_;
    std::vector<quint32> argbMatrix_;
    qint32 width_ = 0;
    qint32 height_ = 0;
};

} // namespace varnel
