#pragma once

#include <array>

namespace varnel {

// The PNG colour types at 8 bits per channel. The encoder lays out rows for RGB and RGBA only;
// the others are named so that the table is whole.
enum class PNGType { GRAYSCALE, RGB, PALETTE, GRAYSCALE_ALPHA, RGBA };

// The colour-type byte of the header chunk.
constexpr int colorType(PNGType type)
{
    switch (type) {
    case PNGType::GRAYSCALE: return 0;
    case PNGType::RGB: return 2;
    case PNGType::PALETTE: return 3;
    case PNGType::GRAYSCALE_ALPHA: return 4;
    case PNGType::RGBA: return 6;
    }
    return 0;
}

constexpr int bytesPerPixel(PNGType type)
{
    switch (type) {
    case PNGType::GRAYSCALE: return 1;
    case PNGType::RGB: return 3;
    case PNGType::PALETTE: return 1;
    case PNGType::GRAYSCALE_ALPHA: return 2;
    case PNGType::RGBA: return 4;
    }
    return 1;
}

// The five types in table order.
constexpr std::array<PNGType, 5> pngTypeValues()
{
    return {PNGType::GRAYSCALE, PNGType::RGB, PNGType::PALETTE, PNGType::GRAYSCALE_ALPHA, PNGType::RGBA};
}

} // namespace varnel
