#pragma once

#include "base/VnlObj.h"

#include <QByteArray>

#include <memory>

namespace varnel {

class AbsFontManager;
class AbsPlatformImage;

// Makes the platform objects the core needs but cannot build without QtGui. A
// package asks it for its font manager when it is created; the readers ask it
// for the pixel image of each stored picture.
class AbsPlatformFactory : public VnlObj {
public:
    virtual std::shared_ptr<AbsFontManager> newFontManager() = 0;
    // The picture decoded from `bytes` (PNG, JPEG or GIF, told by content), or none when the
    // bytes are no such picture, are cut short or claim a size beyond the allocation limit.
    // The bytes come from a file: never trusted. A factory that holds no pictures answers none.
    virtual std::shared_ptr<AbsPlatformImage> newImage(const QByteArray&) { return nullptr; }

    QString shortName() const override { return QStringLiteral("AbsPlatformFactory"); }
};

} // namespace varnel
