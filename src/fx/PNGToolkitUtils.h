#pragma once

#include "file/ArgbImage.h"

#include <QImage>

#include <memory>

namespace varnel {

// Shows a Qt picture to the core's PNG encoder.
namespace PNGToolkitUtils {

// The picture's ARGB view, converted to straight-alpha ARGB32 once (no copy when it already
// is); rows are answered from its scan lines. None for a picture below 1 × 1.
std::unique_ptr<ArgbImage> asArgbImage(const QImage& image);

} // namespace PNGToolkitUtils

} // namespace varnel
