/*
 * Serves the kept PNG, or fills it from writePNG through a memory buffer when none is kept.
 */
#include "draw/AbsPlatformImage.h"

#include <QBuffer>

namespace varnel {

QByteArray AbsPlatformImage::pngBytes()
{
    if (png_.isEmpty()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (buffer.open(QIODevice::WriteOnly) && writePNG(buffer))
            png_ = std::move(bytes);
    }
    return png_;
}

} // namespace varnel
