#include "PlanetSurface.h"

#include <cmath>
#include <numbers>

namespace planetsurface {

using nerith::planet::clamp01;
using nerith::planet::linearFromSrgb;
using nerith::planet::mix;
using nerith::planet::rotateAbout;
using nerith::planet::smoothstep;

namespace {

// The palette that makes Nerith itself rather than a copy of home.
const Vec3 kDeepSea = linearFromSrgb(8, 58, 74);
const Vec3 kOpenSea = linearFromSrgb(18, 104, 112);
const Vec3 kShallowSea = linearFromSrgb(42, 158, 150);
const Vec3 kLowland = linearFromSrgb(92, 120, 52);
const Vec3 kSteppe = linearFromSrgb(156, 142, 70);
const Vec3 kOchre = linearFromSrgb(196, 140, 64);
const Vec3 kDune = linearFromSrgb(222, 186, 124);
const Vec3 kHighland = linearFromSrgb(140, 78, 48);
const Vec3 kRock = linearFromSrgb(128, 110, 96);
const Vec3 kIce = linearFromSrgb(232, 244, 246);

Vec3 groundColour(const Surface &s) {
    const double elevation = s.height - kSeaLevel;
    const double depth = -elevation;
    Vec3 sea = mix(kShallowSea, kOpenSea, smoothstep(0.0, 0.035, depth));
    sea = mix(sea, kDeepSea, smoothstep(0.05, 0.5, depth) * 0.8);

    // Grain blurs the climate boundaries, so vegetation and desert interleave as they do.
    const double dryness = s.dryness + 0.22 * s.grain;
    Vec3 land = mix(kLowland, kSteppe, smoothstep(0.25, 0.5, dryness));
    land = mix(land, kOchre, smoothstep(0.5, 0.7, dryness));
    land = mix(land, kDune, smoothstep(0.75, 0.95, dryness));
    land = land * (1.0 + 0.25 * s.grain);
    land = mix(land, kHighland, smoothstep(0.18, 0.38, elevation) * 0.6);
    land = mix(land, kRock, smoothstep(0.36, 0.5, elevation));

    // A narrow blend keeps the coast smooth without blurring it.
    const double landness = smoothstep(-0.004, 0.004, elevation);
    return mix(mix(sea, land, landness), kIce, double(s.ice));
}

} // namespace

Planet::Planet() {
    Random random(0x4E657269);
    for (int i = 0; i < 7; ++i) {
        const double lat = random.uniform(0.15, 0.75) * (i % 2 ? 1 : -1);
        const double lon = random.uniform(0, 2 * std::numbers::pi);
        const double r = std::sqrt(1 - lat * lat);
        // Storms turn the other way in the southern half, as spinning worlds make them.
        storms_.push_back({{r * std::cos(lon), lat, r * std::sin(lon)},
                           random.uniform(0.02, 0.05),
                           (lat > 0 ? 1 : -1) * random.uniform(0.8, 1.6)});
    }
}

Surface Planet::sample(Vec3 p) const {
    Surface s;
    const Vec3 q = p * 1.2;
    const Vec3 w{warp_.fbm(q.x, q.y, q.z, 3), warp_.fbm(q.x + 5.2, q.y + 1.3, q.z - 2.8, 3),
                 warp_.fbm(q.x - 3.7, q.y + 8.1, q.z + 4.4, 3)};
    const Vec3 t = p + w * 0.3;
    double h = terrain_.fbm(t.x * 1.5, t.y * 1.5, t.z * 1.5, 9, 0.55);
    // Ridged noise raises mountain chains inland only.
    const double ridge = 1.0 - std::abs(ridges_.fbm(t.x * 3.0, t.y * 3.0, t.z * 3.0, 5));
    h += 0.2 * ridge * ridge * ridge * smoothstep(kSeaLevel + 0.04, kSeaLevel + 0.3, h);
    s.height = static_cast<float>(h);

    const double lat = std::abs(p.y);
    double dry = 0.5 + 0.9 * climate_.fbm(t.x * 2.0, t.y * 2.0, t.z * 2.0, 4);
    // Dry belts either side of a wet equator, wetter again towards the poles.
    dry += 0.35 * std::exp(-std::pow((lat - 0.36) / 0.14, 2.0)) -
           0.25 * smoothstep(0.15, 0.0, lat) - 0.3 * smoothstep(0.55, 0.8, lat);
    s.dryness = static_cast<float>(clamp01(dry));

    s.grain = static_cast<float>(detail_.fbm(p.x * 16, p.y * 16, p.z * 16, 5));
    const double capEdge =
        0.88 + 0.07 * climate_.at(p.x * 6, p.y * 6, p.z * 6) + (p.y < 0 ? 0.03 : 0.0);
    // A sharp, ragged edge reads as pack ice; a soft one looked like fog.
    double ice = smoothstep(capEdge - 0.012, capEdge + 0.012, lat + 0.035 * s.grain);
    ice = std::max(ice, smoothstep(kSeaLevel + 0.5, kSeaLevel + 0.6, h)); // snowy peaks
    s.ice = static_cast<float>(ice);

    s.cloud = static_cast<float>(cloud(p));

    if (h > kSeaLevel && h < kSeaLevel + 0.2 && dry < 0.7) {
        const double clusters = smoothstep(0.2, 0.5, climate_.at(p.x * 9, p.y * 9, p.z * 9));
        const double dots = smoothstep(0.25, 0.6, detail_.fbm(p.x * 90, p.y * 90, p.z * 90, 2));
        s.city = static_cast<float>(clusters * dots * (1 - ice));
    }
    return s;
}

double Planet::cloud(Vec3 p) const {
    // Winds that alternate with latitude shear the clouds into bands.
    Vec3 c = rotateAbout(p, {0, 1, 0}, 0.1 * std::sin(p.y * 8.0));
    for (const Storm &storm : storms_) {
        const double d = 1.0 - c.dot(storm.centre);
        if (d < storm.size * 8)
            c = rotateAbout(c, storm.centre, storm.twist * std::exp(-d / storm.size));
    }
    const Vec3 w{clouds_.fbm(c.x * 3, c.y * 3, c.z * 3, 3),
                 clouds_.fbm(c.x * 3 + 7.1, c.y * 3 - 2.3, c.z * 3 + 1.9, 3), 0};
    const double v =
        clouds_.fbm(c.x * 2.6 + w.x * 0.5, c.y * 3.0 + w.y * 0.5, c.z * 2.6 - w.x * 0.5, 8, 0.6);
    // Large clear regions between the weather keep the ground readable when small.
    const double cover = cover_.fbm(p.x * 1.3, p.y * 1.3, p.z * 1.3, 2);
    const double lat = std::abs(p.y);
    const double band = 0.18 * std::exp(-std::pow(lat / 0.12, 2.0)) +
                        0.22 * std::exp(-std::pow((lat - 0.68) / 0.14, 2.0)) -
                        0.15 * std::exp(-std::pow((lat - 0.36) / 0.12, 2.0));
    return smoothstep(0.14, 0.46, v + band + 0.45 * cover);
}

bool isSea(const Surface &s) {
    return s.height < kSeaLevel;
}

nerith::planet::SurfaceLook lookOf(const Surface &s) {
    // Waves break the glint up into a sparkle instead of a mirror's spot; ice has none.
    const double waves = 0.6 + 0.8 * clamp01(0.5 + s.grain);
    return {groundColour(s).as<float>(),
            isSea(s) ? static_cast<float>(waves * (1.0 - s.ice)) : 0.0f, s.city, s.cloud};
}

} // namespace planetsurface
