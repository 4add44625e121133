#pragma once

#include "base/VnlObj.h"

#include <memory>

namespace varnel {

class AbsFontManager;

// Makes the platform objects the core needs but cannot build without QtGui. A
// package asks it for its font manager when it is created.
class AbsPlatformFactory : public VnlObj {
public:
    virtual std::shared_ptr<AbsFontManager> newFontManager() = 0;

    QString shortName() const override { return QStringLiteral("AbsPlatformFactory"); }
};

} // namespace varnel
