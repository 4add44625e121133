#pragma once

#include "draw/AbsPlatformFactory.h"

namespace varnel {

// The application's platform factory: Qt font managers and pictures.
class VnlFxFactory final : public AbsPlatformFactory {
public:
    std::shared_ptr<AbsFontManager> newFontManager() override;
    std::shared_ptr<AbsPlatformImage> newImage(const QByteArray& bytes) override;

    QString shortName() const override { return QStringLiteral("VnlFxFactory"); }
};

} // namespace varnel
