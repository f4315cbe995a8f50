#include "PlanetRenderer.h"

#include "Noise.h"
#include "Parallel.h"
#include "Vec3.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Light comes from the upper left and a little in front, so most of the face is lit and the
// terminator curves across the lower right. View space: x right, y up, z towards the viewer.
const Vec3 kLight = Vec3{-0.66, 0.44, 0.61}.normalized();
const Vec3 kView{0, 0, 1};
constexpr double kSeaLevel = -0.03;

Vec3 linearFromSrgb(int r, int g, int b) {
    const auto channel = [](int c) { return std::pow(c / 255.0, 2.2); };
    return {channel(r), channel(g), channel(b)};
}

int srgbByte(double linear) {
    // A soft shoulder instead of a hard clip keeps glints and ice from flattening to white.
    const double shaped = linear < 0.8 ? linear : 0.8 + 0.2 * std::tanh((linear - 0.8) / 0.2);
    return static_cast<int>(std::lround(255.0 * std::pow(clamp01(shaped), 1.0 / 2.2)));
}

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
const Vec3 kCloud = linearFromSrgb(250, 250, 246);
const Vec3 kAir = linearFromSrgb(120, 214, 226);
const Vec3 kDusk = linearFromSrgb(255, 150, 90);
const Vec3 kNightGlow = linearFromSrgb(24, 52, 74);
const Vec3 kCityLight = linearFromSrgb(255, 196, 120);

// The point of the sphere seen at `d` on the unit disc (`r` its distance from the centre).
// Pixels just past the limb take the limb's own point, so the anti-aliased edge has a colour.
Vec3 sphereNormal(Vec3 d, double r) {
    const double inside = std::min(r, 0.99999);
    const double scale = r > 0 ? inside / r : 0;
    return {d.x * scale, d.y * scale, std::sqrt(1.0 - inside * inside)};
}

struct Mat3 {
    Vec3 c0, c1, c2; // images of the x, y and z axes
    Vec3 apply(Vec3 v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
};

// Turns the sphere so that a pleasant mix of land and sea faces the viewer, with the north pole
// tipped towards us and to the side.
Mat3 bodyRotation() {
    const auto turn = [](Vec3 v) {
        v = rotateAbout(v, {0, 0, 1}, -0.30);
        return rotateAbout(v, {1, 0, 0}, -0.3);
    };
    return {turn({1, 0, 0}), turn({0, 1, 0}), turn({0, 0, 1})};
}

struct Surface {
    float height = 0;  // sea level is kSeaLevel
    float dryness = 0; // 0 wet .. 1 desert
    float ice = 0;     // 0..1
    float cloud = 0;   // 0..1
    float city = 0;    // 0..1, lights on the night side
    float grain = 0;   // -1..1, fine mottling of the land
};

struct Storm {
    Vec3 centre;
    double size;
    double twist;
};

class Planet {
public:
    Planet() {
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

    Surface sample(Vec3 p) const {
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

private:
    double cloud(Vec3 p) const {
        // Winds that alternate with latitude shear the clouds into bands.
        Vec3 c = rotateAbout(p, {0, 1, 0}, 0.1 * std::sin(p.y * 8.0));
        for (const Storm &storm : storms_) {
            const double d = 1.0 - c.dot(storm.centre);
            if (d < storm.size * 8)
                c = rotateAbout(c, storm.centre, storm.twist * std::exp(-d / storm.size));
        }
        const Vec3 w{clouds_.fbm(c.x * 3, c.y * 3, c.z * 3, 3),
                     clouds_.fbm(c.x * 3 + 7.1, c.y * 3 - 2.3, c.z * 3 + 1.9, 3), 0};
        const double v = clouds_.fbm(c.x * 2.6 + w.x * 0.5, c.y * 3.0 + w.y * 0.5,
                                     c.z * 2.6 - w.x * 0.5, 8, 0.6);
        // Large clear regions between the weather keep the ground readable when small.
        const double cover = cover_.fbm(p.x * 1.3, p.y * 1.3, p.z * 1.3, 2);
        const double lat = std::abs(p.y);
        const double band = 0.18 * std::exp(-std::pow(lat / 0.12, 2.0)) +
                            0.22 * std::exp(-std::pow((lat - 0.68) / 0.14, 2.0)) -
                            0.15 * std::exp(-std::pow((lat - 0.36) / 0.12, 2.0));
        return smoothstep(0.14, 0.46, v + band + 0.45 * cover);
    }

    Noise terrain_{11}, warp_{23}, ridges_{37}, climate_{41}, clouds_{53}, cover_{59}, detail_{67};
    std::vector<Storm> storms_;
};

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
    return mix(mix(sea, land, landness), kIce, s.ice);
}

struct Pixel {
    Vec3 premultiplied; // linear
    double alpha = 0;
};

class Shader {
public:
    explicit Shader(int size)
        : size_(size)
        , radius_(size * kPlanetRadiusFraction) {}

    // Coordinates on the unit disc of the centre of pixel (i, j).
    Vec3 discPoint(int i, int j) const {
        const double c = size_ / 2.0;
        return {(i + 0.5 - c) / radius_, (c - (j + 0.5)) / radius_, 0};
    }
    double radius() const { return radius_; }

    Pixel shade(Vec3 d, const Surface &s, Vec3 bump, double cloudShadow) const {
        const double r = std::sqrt(d.x * d.x + d.y * d.y);
        const double coverage = clamp01((1.0 - r) * radius_ + 0.5);
        const Pixel glow = atmosphereGlow(d, r);
        if (coverage <= 0)
            return glow;
        const Vec3 planet = surfaceColour(d, r, s, bump, cloudShadow);
        // Over the anti-aliased limb, the planet lies on top of its own glow.
        return {planet * coverage + glow.premultiplied * (1 - coverage),
                coverage + glow.alpha * (1 - coverage)};
    }

private:
    Pixel atmosphereGlow(Vec3 d, double r) const {
        const double t = std::max(0.0, r - 1.0) / kGlowWidthFraction;
        if (t >= 1.0)
            return {};
        const Vec3 outward = r > 0 ? Vec3{d.x / r, d.y / r, 0} : Vec3{};
        const double sunlit = smoothstep(-0.35, 0.6, outward.dot(kLight));
        const double falloff = std::pow(1.0 - t, 2.6);
        const double alpha = falloff * (0.18 + 0.62 * sunlit);
        const Vec3 colour = mix(kNightGlow * 3.0, kAir * 1.1, sunlit);
        return {colour * alpha, alpha};
    }

    Vec3 surfaceColour(Vec3 d, double r, const Surface &s, Vec3 bump, double cloudShadow) const {
        const Vec3 n = sphereNormal(d, r);
        const bool sea = s.height < kSeaLevel;
        // Screen-space slopes steepen towards the limb; n.z takes that back out.
        const Vec3 bumped = sea ? n : (n + bump * n.z).normalized();

        const double light = n.dot(kLight);
        // The atmosphere carries a little light past the geometric terminator, reddened.
        const double day = smoothstep(-0.10, 0.35, light);
        const Vec3 sun = mix(kDusk, Vec3{1, 1, 1}, smoothstep(-0.05, 0.4, light));
        const double diffuse = std::max(0.0, bumped.dot(kLight)) * 0.85 * day + 0.15 * day;
        // Skylight and moonlight: the night side stays a deep teal, never black.
        const Vec3 ambient = Vec3{0.05, 0.075, 0.095};

        Vec3 ground = groundColour(s);
        ground = ground * (sun * (diffuse * (1.0 - 0.35 * cloudShadow)) + ambient);

        if (sea) {
            const Vec3 half = (kLight + kView).normalized();
            const double nh = std::max(0.0, n.dot(half));
            // Waves break the glint up into a sparkle instead of a mirror's spot.
            const double waves = 0.6 + 0.8 * clamp01(0.5 + s.grain);
            const double glint = waves * (0.35 * std::pow(nh, 350.0) + 0.03 * std::pow(nh, 40.0));
            ground = ground + sun * (glint * day * (1.0 - s.ice));
        }

        const double night = 1.0 - smoothstep(-0.18, 0.02, light);
        ground = ground + kCityLight * (0.55 * s.city * night) + kNightGlow * (0.15 * night);

        const double cloudLight = std::max(0.0, light) * 0.9 + 0.12 * day;
        const Vec3 cloud = kCloud * (sun * cloudLight) + kNightGlow * 0.5;
        Vec3 colour = mix(ground, cloud, s.cloud * 0.92);

        // Haze thickens towards the limb, where we look through more air.
        const double haze = std::pow(1.0 - n.z, 3.0);
        const Vec3 air = kAir * (0.04 + 1.0 * day) + kNightGlow * 0.25;
        colour = mix(colour, air, clamp01(haze * 0.6 + 0.02));
        return colour;
    }

    int size_;
    double radius_;
};

} // namespace

QImage renderPlanet(int size) {
    const Planet planet;
    const Shader shader(size);
    const Mat3 toBody = bodyRotation();
    const double reach = 1.0 + 3.0 / shader.radius(); // a few pixels past the limb for the edge

    // First pass: the expensive noise, once per pixel. The second pass needs neighbours for
    // relief shading and cloud shadows.
    std::vector<Surface> surface(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    forEachRow(size, [&](int j) {
        for (int i = 0; i < size; ++i) {
            const Vec3 d = shader.discPoint(i, j);
            const double r = std::sqrt(d.x * d.x + d.y * d.y);
            if (r > reach)
                continue;
            surface[static_cast<std::size_t>(j) * static_cast<std::size_t>(size) +
                    static_cast<std::size_t>(i)] = planet.sample(toBody.apply(sphereNormal(d, r)));
        }
    });

    const auto at = [&](int i, int j) -> const Surface & {
        i = std::clamp(i, 0, size - 1);
        j = std::clamp(j, 0, size - 1);
        return surface[static_cast<std::size_t>(j) * static_cast<std::size_t>(size) +
                       static_cast<std::size_t>(i)];
    };
    // A pixel is shaded by the cloud that lies towards the light from it, a fixed few pixels at
    // this scale.
    const double shadowReach = shader.radius() * 0.012;
    const int shadowDx = static_cast<int>(std::lround(kLight.x * shadowReach));
    const int shadowDy = static_cast<int>(std::lround(-kLight.y * shadowReach));
    // Height differences become slopes; the strength was judged by eye at 1440 pixels.
    const double reliefScale = 6.0 * size / 1440.0;

    QImage image(size, size, QImage::Format_ARGB32);
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    forEachRow(size, [&](int j) {
        QRgb *line = reinterpret_cast<QRgb *>(bits + stride * j);
        for (int i = 0; i < size; ++i) {
            const Vec3 d = shader.discPoint(i, j);
            const Surface &s = at(i, j);
            const auto landHeight = [&](int x, int y) {
                return std::max(static_cast<double>(at(x, y).height), kSeaLevel);
            };
            const Vec3 bump{-(landHeight(i + 1, j) - landHeight(i - 1, j)) * reliefScale,
                            (landHeight(i, j + 1) - landHeight(i, j - 1)) * reliefScale, 0};
            const double shadow = at(i + shadowDx, j + shadowDy).cloud;
            const Pixel p = shader.shade(d, s, bump, shadow);
            if (p.alpha <= 0) {
                line[i] = 0;
                continue;
            }
            const Vec3 c = p.premultiplied * (1.0 / p.alpha);
            const int alpha = static_cast<int>(std::lround(255.0 * clamp01(p.alpha)));
            line[i] = alpha == 0 ? 0 : qRgba(srgbByte(c.x), srgbByte(c.y), srgbByte(c.z), alpha);
        }
    });
    return image;
}
