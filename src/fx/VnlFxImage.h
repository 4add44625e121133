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
    // Decoding refuses a picture whose pixels would need more than this (in MiB): photos open,
    // a header claiming 100000 × 100000 does not.
    static constexpr int allocationLimitMiB = 1024;

    explicit VnlFxImage(const QImage& image);

    // The picture in `bytes`, told by content and accepted only as PNG, JPEG or GIF; none for
    // other, cut-off or oversized data.
    static std::shared_ptr<VnlFxImage> fromBytes(const QByteArray& bytes);

    const QImage& image() const { return image_; }

    // Fills the flattened form; the live picture goes on drawing.
    void preSerlialize() override;
    // Replaces the live picture by a new one built from the flattened form, sharing nothing.
    void postSerialize() override;
    bool writePNG(QIODevice& out) override;

    qint64 pixelCount() const override { return qint64(image_.width()) * qint64(image_.height()); }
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
