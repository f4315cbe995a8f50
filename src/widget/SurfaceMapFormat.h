#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <span>
#include <string>

#include "widget/PlanetShading.h"

// The baked surface maps of the living planet, as the planet renderer writes them and the
// program reads them: the layout, the file names and the encoding of each channel.
//
// Each map is equirectangular, twice as wide as high: longitude runs across from -pi (left
// edge) to pi, latitude down from the north pole. The longitude of a point p of the unit
// sphere in body space is atan2(p.z, p.x), its latitude asin(p.y). A texel holds the value at
// its centre. The maps come in levels of halving width, so that a small planet reads a small
// file; each level is the one above averaged over 2 x 2 texels.
//
// Two maps per level, of four 8-bit channels each:
//   ground: the albedo's red, green and blue in sRGB, and the glint on open water (encodeGlint)
//   relief: the tilt of the normal towards the east and the north (encodeTilt), the city lights
//           and the clouds
// A file holds its map's four channels as planes of their own (SurfaceMapFile.h), so that each
// compresses on its own: noisy relief beside smooth seas packs far worse interleaved. In memory a
// texel is 0xAARRGGBB with the channels in that order.
namespace nerith::planet::maps {

inline constexpr int kLevelWidths[] = {512, 1024, 2048, 4096};
// Where each plane of a file, from the top, goes in a texel in memory: red, green, blue, alpha.
inline constexpr int kPlaneShifts[] = {16, 8, 0, 24};

// The maps' folder among the installation's resources, beside the pictures.
inline constexpr char kFolder[] = "maps";
inline std::string groundFile(int width) {
    return "surface-ground-" + std::to_string(width) + ".map";
}
inline std::string reliefFile(int width) {
    return "surface-relief-" + std::to_string(width) + ".map";
}

// The narrowest level that gives every device pixel of a disc of `diameter` pixels a texel of
// its own where the texels are widest, along the equator at the disc's middle (pi x diameter
// across the map), or the widest level.
inline int levelFor(double diameter) {
    const double wanted = std::numbers::pi * diameter;
    for (const int width : kLevelWidths) {
        if (width >= wanted)
            return width;
    }
    return kLevelWidths[std::size(kLevelWidths) - 1];
}

// The glint is at most 1.4 (waves of 0.6 to 1.4 times the glint of a calm sea). Thirty-two steps
// are more than a sparkle shows, and pack to half the size of 256.
inline constexpr double kMaxGlint = 1.4;
inline std::uint8_t encodeGlint(double glint) {
    return static_cast<std::uint8_t>(8 * std::lround(std::clamp(glint / kMaxGlint, 0.0, 1.0) * 31));
}
inline float decodeGlint(int byte) {
    return float(byte / 248.0 * kMaxGlint);
}

// How far relief tilts the normal: the slope given per unit of height per radian of arc. The
// strength was judged by eye on the still picture at 1440 pixels, where the renderer takes
// height differences over two pixels of a disc of radius 1440 x kPlanetRadiusFraction.
inline constexpr double kReliefStrength = 12.0 / (1440 * kPlanetRadiusFraction);

// A tilt of -1..1 in a byte, in 63 steps of its square root: gentle slopes, the most common,
// keep their shades, steep ones still fit, and the noisy relief packs smaller than in 255.
inline std::uint8_t encodeTilt(double tilt) {
    const double root = std::sqrt(std::min(std::abs(tilt), 1.0));
    return static_cast<std::uint8_t>(128 + 4 * std::lround((tilt < 0 ? -31 : 31) * root));
}
inline float decodeTilt(int byte) {
    const float root = (byte - 128) / 124.0f;
    return root * std::abs(root);
}

} // namespace nerith::planet::maps
