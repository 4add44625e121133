#pragma once

#include "base/VnlObj.h"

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
    // The picture as an RGBA PNG; a failure is logged (E051), never reported to the caller.
    virtual void writePNG(QIODevice& out) = 0;

    QString shortName() const override { return QStringLiteral("AbsPlatformImage"); }
};

} // namespace varnel
