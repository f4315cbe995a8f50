#pragma once

#include <vector>

#include "Noise.h"
#include "widget/PlanetShading.h"

// Nerith's surface, made of noise on the unit sphere in body space (y the north pole): teal
// seas, ochre and olive lands, ice caps, banded clouds and the lights of its cities. The same
// seeds always give the same planet.
namespace planetsurface {

using nerith::planet::Vec3;

inline constexpr double kSeaLevel = -0.03;

struct Surface {
    float height = 0;  // sea level is kSeaLevel
    float dryness = 0; // 0 wet .. 1 desert
    float ice = 0;     // 0..1
    float cloud = 0;   // 0..1
    float city = 0;    // 0..1, lights on the night side
    float grain = 0;   // -1..1, fine mottling of the land
};

class Planet {
public:
    Planet();
    // The surface at the point `p` of the unit sphere.
    Surface sample(Vec3 p) const;

private:
    struct Storm {
        Vec3 centre;
        double size;
        double twist;
    };
    double cloud(Vec3 p) const;

    Noise terrain_{11}, warp_{23}, ridges_{37}, climate_{41}, clouds_{53}, cover_{59}, detail_{67};
    std::vector<Storm> storms_;
};

bool isSea(const Surface &s);
// What the surface shows the light: its colour, glint, cities and clouds.
nerith::planet::SurfaceLook lookOf(const Surface &s);

} // namespace planetsurface
