#pragma once

#include "draw/AbsPlatformImage.h"
#include "file/ArgbImage.h"
#include "file/PNGWriter.h"

#include <QByteArray>
#include <QIODevice>

#include <vector>

namespace varnel::testing {

// A picture held as packed ARGB values column by column (pixel (x, y) at x × height + y).
struct ArgbPixels {
    qint32 width = 0;
    qint32 height = 0;
    std::vector<quint32> values;

    static ArgbPixels filled(qint32 w, qint32 h, quint32 argb)
    {
        return {w, h, std::vector<quint32>(static_cast<size_t>(w) * static_cast<size_t>(h), argb)};
    }
    quint32& at(qint32 x, qint32 y) { return values[static_cast<size_t>(x) * static_cast<size_t>(height) + y]; }
};

// The encoder's view of ArgbPixels; none for a picture below 1 × 1.
class ArgbPixelsImage final : public ArgbImageWrapper<const ArgbPixels*> {
public:
    static std::unique_ptr<ArgbPixelsImage> of(const ArgbPixels& pixels)
    {
        if (!validSize(pixels.width, pixels.height))
            return nullptr;
        return std::unique_ptr<ArgbPixelsImage>(new ArgbPixelsImage(&pixels));
    }
    quint32 getArgb(qint32 x, qint32 y) const override
    {
        return source()->values[static_cast<size_t>(x) * static_cast<size_t>(height()) + y];
    }

private:
    explicit ArgbPixelsImage(const ArgbPixels* pixels)
        : ArgbImageWrapper(pixels, pixels->width, pixels->height)
    {
    }
};

// A pixel image without the toolkit: its live picture is plain ARGB values, flattened and
// rebuilt by copying, written as a real PNG by the core encoder.
class FakePlatformImage final : public AbsPlatformImage {
public:
    QByteArray source;  // the bytes it was made from, when a factory made it
    ArgbPixels picture; // the live picture
    int writes = 0;

    explicit FakePlatformImage(ArgbPixels pixels = ArgbPixels::filled(1, 1, 0xffffffffu))
        : picture(std::move(pixels))
    {
    }

    void preSerlialize() override { flat_ = picture; }
    void postSerialize() override
    {
        picture = flat_;
        pictureReplaced();
    }
    bool writePNG(QIODevice& out) override
    {
        ++writes;
        const auto view = ArgbPixelsImage::of(picture);
        return PNGWriter::writeStoredPicture(out, view.get());
    }
    qint64 pixelCount() const override { return qint64(picture.width) * picture.height; }
    qint32 width() const override { return flat_.width; }
    qint32 height() const override { return flat_.height; }
    const std::vector<quint32>& argbMatrix() const override { return flat_.values; }
    QString shortName() const override { return QStringLiteral("FakePlatformImage"); }

private:
    ArgbPixels flat_;
};

} // namespace varnel::testing
