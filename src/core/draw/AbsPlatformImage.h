#pragma once

#include "base/VnlObj.h"

#include <QByteArray>
#include <QtGlobal>

#include <vector>

class QIODevice;

namespace varnel {

// The pixels of an image part. The core cannot hold pixels without QtGui, so it sees the picture
// only through this class; the toolkit side implements it, the drawing context draws the
// toolkit picture behind it. Image parts and their clones share one object by reference.
//
// Around a clipboard transfer the picture is flattened into a plain matrix of ARGB values
// (preSerlialize) and rebuilt from it afterwards (postSerialize); the live picture keeps drawing
// while it is flattened.
class AbsPlatformImage : public VnlObj {
public:
    virtual void preSerlialize() = 0;
    virtual void postSerialize() = 0;
    // Writes the picture as an RGBA PNG at the default level. The PNG is encoded in memory
    // first: on failure (no pixels, too large, a stream that refuses the bytes) E051 is logged,
    // nothing is written and the answer is false.
    virtual bool writePNG(QIODevice& out) = 0;
    // What writePNG writes, encoded on first use and kept until the live picture is replaced: a
    // save stores an unchanged picture again without encoding it anew. Empty when encoding failed
    // (then logged as writePNG logs it, and tried again next time).
    QByteArray pngBytes();
    // How many pixels the live picture holds (flattened or not): what decoding it took.
    virtual qint64 pixelCount() const = 0;

    // --- the flattened form, empty until preSerlialize ---
    virtual qint32 width() const = 0;
    virtual qint32 height() const = 0;
    // width × height packed ARGB values (alpha in the top byte, then red, green, blue), column
    // by column: the value of pixel (x, y) is at x × height + y.
    virtual const std::vector<quint32>& argbMatrix() const = 0;
    // The value of pixel (x, y) of the flattened form; 0 outside it.
    quint32 argbAt(qint32 x, qint32 y) const
    {
        if (x < 0 || y < 0 || x >= width() || y >= height())
            return 0;
        const auto at = static_cast<size_t>(x) * static_cast<size_t>(height()) + static_cast<size_t>(y);
        return at < argbMatrix().size() ? argbMatrix()[at] : 0;
    }

    QString shortName() const override { return QStringLiteral("AbsPlatformImage"); }

protected:
    // Every subclass calls this when it replaces its live picture, so the kept PNG goes with it.
    void pictureReplaced() { png_ = QByteArray(); }

private:
    QByteArray png_;
};

} // namespace varnel
