/*
 * Each call makes a new font manager or picture; newImage gives null for bytes fromBytes refuses.
 */
#include "VnlFxFactory.h"

#include "FX_FontManager.h"
#include "VnlFxImage.h"

namespace varnel {

std::shared_ptr<AbsFontManager> VnlFxFactory::newFontManager() { return std::make_shared<FX_FontManager>(); }

std::shared_ptr<AbsPlatformImage> VnlFxFactory::newImage(const QByteArray& bytes) { return VnlFxImage::fromBytes(bytes); }

} // namespace varnel
