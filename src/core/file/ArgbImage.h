#pragma once

#include <QtGlobal>

#include <utility>

namespace varnel {

// The pixel source the PNG encoder reads: a picture of width × height packed ARGB values
// (alpha in bits 24 to 31, then red, green, blue). It lets the encoder live in the core, away
// from the toolkit's image classes.
class ArgbImage {
public:
    virtual ~ArgbImage() = default;

    virtual qint32 width() const = 0;
    virtual qint32 height() const = 0;
    // The pixel at column x, row y; both lie inside the picture.
    virtual quint32 getArgb(qint32 x, qint32 y) const = 0;
    // The `width()` values of row y into `row`. Sources that hold scan lines answer a whole row
    // at once; the default asks pixel by pixel.
    virtual void getArgbRow(qint32 y, quint32* row) const
    {
        for (qint32 x = 0; x < width(); ++x)
            row[x] = getArgb(x, y);
    }
};

// Base of the sources that show another object as an ArgbImage: it keeps that object and the
// size. A size below 1 × 1 is refused before a wrapper is made (`validSize`), so a wrapper
// always has pixels.
template <class Source>
class ArgbImageWrapper : public ArgbImage {
public:
    static bool validSize(qint64 width, qint64 height) { return width >= 1 && height >= 1; }

    qint32 width() const override { return width_; }
    qint32 height() const override { return height_; }
    const Source& source() const { return source_; }

protected:
    // The caller has checked validSize(width, height).
    ArgbImageWrapper(Source source, qint32 width, qint32 height)
        : source_(std::move(source))
        , width_(width)
        , height_(height)
    {
    }

private:
    Source source_;
    qint32 width_;
    qint32 height_;
};

} // namespace varnel
