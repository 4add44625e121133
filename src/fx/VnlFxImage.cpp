/*
 * Decodes file bytes into a bounded picture, flattens and rebuilds it for serialization, and
 * writes it as PNG. Decoding checks format, wholeness and declared size before it reads pixels,
 * then checks the real size. image_ is either null or ARGB32, which lets the row loops treat a
 * scan line as quint32 values. On a new object width(), height() and argbMatrix() stay 0 and empty
 * until preSerlialize has run.
 */
#include "VnlFxImage.h"

#include "PNGToolkitUtils.h"

#include "file/PNGWriter.h"

#include <QBuffer>
#include <QImageReader>

namespace varnel {

namespace {

QImage asStraightArgb(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// The JPEG decoder pads a file cut inside its data with grey and calls it a picture. A whole
// file has its end marker after its last scan (inside a scan every FF byte is stuffed, so the
// marker cannot appear there by chance).
bool jpegIsWhole(const QByteArray& bytes)
{
    const qsizetype scan = bytes.lastIndexOf(QByteArrayView("\xff\xda", 2));
    return scan >= 0 && bytes.indexOf(QByteArrayView("\xff\xd9", 2), scan + 2) >= 0;
}

// A GIF's logical screen, which the decoder allocates whatever size its frames are.
QSize gifScreen(const QByteArray& bytes)
{
    // Width and height sit in bytes 6 to 9, low byte first: 0x40 0x01 is 320. Shorter data gives
    // the invalid size -1 × -1, which cannot enlarge the declared one.
    if (bytes.size() < 10)
        return {};
    const auto at = [&bytes](int i) { return static_cast<int>(static_cast<unsigned char>(bytes.at(i))); };
    return QSize(at(6) | (at(7) << 8), at(8) | (at(9) << 8));
}

} // namespace

VnlFxImage::VnlFxImage(const QImage& image)
    : image_(asStraightArgb(image))
{
}

bool VnlFxImage::withinBound(qint64 width, qint64 height, qint64 byteCount)
{
    if (width < 1 || height < 1 || width > maxPixels || height > maxPixels)
        return false;
    const qint64 pixels = width * height; // both at most 1e8: no overflow
    if (pixels > maxPixels)
        return false;
    // The division rounds down: 5,000,000 pixels need 76 bytes and 100,000,000 need 1525, while
    // 4,000,000 or fewer pass with any count.
    return byteCount < 0 || pixels <= smallPixels || pixels / maxPixelsPerByte <= byteCount;
}

void VnlFxImage::useAllocationLimit() { QImageReader::setAllocationLimit(allocationLimitMiB); }

VnlFxImage::Decoded VnlFxImage::decode(const QByteArray& bytes, bool anyFormat)
{
    Decoded decoded;
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return decoded;
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    useAllocationLimit();
    const QByteArray format = reader.format();
    if (format.isEmpty() || (!anyFormat && format != "png" && format != "jpeg" && format != "gif"))
        return decoded;
    if (format == "jpeg" && !jpegIsWhole(bytes))
        return decoded;
    QSize declared = reader.size();
    if (format == "gif")
        declared = declared.expandedTo(gifScreen(bytes));
    if (!withinBound(declared.width(), declared.height(), bytes.size())) {
        // A picture whose header gives no size is refused too, but not reported as too large.
        decoded.tooLarge = declared.width() > 0 && declared.height() > 0;
        return decoded;
    }
    QImage image;
    // The size is checked again because the decoded picture may differ from what was declared.
    if (reader.read(&image) && !image.isNull() && withinBound(image.width(), image.height(), -1))
        decoded.image = std::move(image);
    return decoded;
}

std::shared_ptr<VnlFxImage> VnlFxImage::fromBytes(const QByteArray& bytes)
{
    Decoded decoded = decode(bytes, false);
    if (decoded.image.isNull())
        return nullptr;
    return std::make_shared<VnlFxImage>(decoded.image);
}

void VnlFxImage::preSerlialize()
{
    width_ = image_.width();
    height_ = image_.height();
    argbMatrix_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    for (qint32 y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image_.constScanLine(y));
        // Whole columns follow one another: in a 3 × 2 picture, pixel (2, 1) goes to 2 * 2 + 1 =
        // 5. postSerialize must use the same index.
        for (qint32 x = 0; x < width_; ++x)
            argbMatrix_[static_cast<size_t>(x) * static_cast<size_t>(height_) + static_cast<size_t>(y)] = row[x];
    }
}

void VnlFxImage::postSerialize()
{
    // Stays null when a side is 0, as after flattening a null picture.
    QImage rebuilt;
    if (width_ > 0 && height_ > 0) {
        rebuilt = QImage(width_, height_, QImage::Format_ARGB32);
        for (qint32 y = 0; y < height_; ++y) {
            auto* row = reinterpret_cast<quint32*>(rebuilt.scanLine(y));
            for (qint32 x = 0; x < width_; ++x)
                row[x] = argbMatrix_[static_cast<size_t>(x) * static_cast<size_t>(height_) + static_cast<size_t>(y)];
        }
    }
    image_ = rebuilt;
    pictureReplaced();
}

bool VnlFxImage::writePNG(QIODevice& out)
{
    // A null picture gives no view, and the writer then receives a null pointer.
    const auto view = PNGToolkitUtils::asArgbImage(image_);
    return PNGWriter::writeStoredPicture(out, view.get());
}

} // namespace varnel
