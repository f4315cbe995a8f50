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
// Two RGBA files per level, 8 bits a channel, stored straight (not premultiplied): their alpha
// channels are data, not coverage.
//   ground: RGB the albedo in sRGB, A the glint on open water (see kMaxGlint)
//   relief: R and G the tilt of the normal towards the east and the north (see encodeTilt),
//           B the city lights, A the clouds
namespace nerith::planet::maps {

inline constexpr int kLevelWidths[] = {512, 1024, 2048, 4096};

// The maps' folder among the installation's resources, beside the pictures.
inline constexpr char kFolder[] = "maps";
inline std::string groundFile(int width) {
    return "surface-ground-" + std::to_string(width) + ".png";
}
inline std::string reliefFile(int width) {
    return "surface-relief-" + std::to_string(width) + ".png";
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

// The glint is at most 1.4 (waves of 0.6 to 1.4 times the glint of a calm sea).
inline constexpr double kMaxGlint = 1.4;

// How far relief tilts the normal: the slope given per unit of height per radian of arc. The
// strength was judged by eye on the still picture at 1440 pixels, where the renderer takes
// height differences over two pixels of a disc of radius 1440 x kPlanetRadiusFraction.
inline constexpr double kReliefStrength = 12.0 / (1440 * kPlanetRadiusFraction);

// A tilt of -1..1 in a byte, by its square root: gentle slopes, the most common, keep their
// shades, and steep ones still fit.
inline std::uint8_t encodeTilt(double tilt) {
    const double root = std::sqrt(std::min(std::abs(tilt), 1.0));
    return static_cast<std::uint8_t>(128 + std::lround((tilt < 0 ? -127 : 127) * root));
}
inline float decodeTilt(int byte) {
    const float root = (byte - 128) / 127.0f;
    return root * std::abs(root);
}

} // namespace nerith::planet::maps
