/*
 * Wraps a QImage as the core's ArgbImage, so an encoder can read single pixels or whole rows.
 * asArgbImage refuses unusable sizes, converts if needed and moves the picture into the wrapper.
 */
#include "PNGToolkitUtils.h"

#include <cstring>

namespace varnel::PNGToolkitUtils {

namespace {

class QImageArgb final : public ArgbImageWrapper<QImage> {
public:
    QImageArgb(QImage image, qint32 width, qint32 height)
        : ArgbImageWrapper(std::move(image), width, height)
    {
    }

    quint32 getArgb(qint32 x, qint32 y) const override
    {
        return reinterpret_cast<const quint32*>(source().constScanLine(y))[x];
    }
    // The caller's row must have room for width() pixels.
    void getArgbRow(qint32 y, quint32* row) const override
    {
        std::memcpy(row, source().constScanLine(y), static_cast<size_t>(width()) * sizeof(quint32));
    }
};

} // namespace

std::unique_ptr<ArgbImage> asArgbImage(const QImage& image)
{
    if (!ArgbImageWrapper<QImage>::validSize(image.width(), image.height()))
        return nullptr;
    QImage argb = image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    // A conversion that cannot get its memory gives a null picture.
    if (argb.isNull())
        return nullptr;
    // Read before the move: argument order is unspecified, so argb might already be emptied.
    const qint32 w = argb.width();
    const qint32 h = argb.height();
    return std::make_unique<QImageArgb>(std::move(argb), w, h);
}

} // namespace varnel::PNGToolkitUtils
