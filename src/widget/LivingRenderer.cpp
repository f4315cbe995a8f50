#include "widget/LivingRenderer.h"

#include <numbers>

#include "widget/Parallel.h"
#include "widget/PlanetDay.h"
#include "widget/PlanetShading.h"
#include "widget/SurfaceMapFormat.h"
#include "widget/SurfaceMaps.h"

namespace nerith {

using namespace planet;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTurnsPerRadian = 1 / (2 * kPi);

// atan2 to within 1e-5 radians, a hundredth of the finest map's texel, at a fraction of the
// library's cost: it runs twice for every pixel.
template <typename T> T fastAtan2(T y, T x) {
    const T ax = abs(x), ay = abs(y);
    const T big = max(ax, ay);
    // A division by a zero `big` is thrown away.
    const T a = select(big > T(0), min(ax, ay) / big, T(0));
    const T s = a * a;
    T r = ((((-0.0117212f * s + 0.05265332f) * s - 0.11643287f) * s + 0.19354346f) * s -
           0.33262347f) *
              s * a +
          0.99997726f * a;
    r = select(ay > ax, kPi / 2 - r, r);
    r = select(x < T(0), kPi - r, r);
    return select(y < T(0), -r, r);
}

// `across` is the distance of `p` from the axis.
template <typename T> BasicMapPoint<T> mapPointOf(BasicVec3<T> p, T across) {
    return {fastAtan2(p.z, p.x) * kTurnsPerRadian + 0.5f,
            0.5f - fastAtan2(p.y, across) * (1 / kPi)};
}

// The channels of the maps as the shading takes them.
struct Decoding {
    float albedo[256], tilt[256], glint[256], unit[256];
    Decoding() {
        for (int i = 0; i < 256; ++i) {
            albedo[i] = std::pow(i / 255.0f, 2.2f);
            tilt[i] = maps::decodeTilt(i);
            glint[i] = maps::decodeGlint(i);
            unit[i] = i / 255.0f;
        }
    }
};
const Decoding kDecoding;

std::uint8_t channel(std::uint32_t texel, int shift) {
    return std::uint8_t(texel >> shift);
}

// The cloud that shades a point lies this far towards the sun, in radians of arc.
constexpr float kShadowReach = 0.012f;
// Large pictures are shared out over the cores: a row of the largest is over a thousand pixels.
constexpr int kRowsForThreads = 400;

// Where on the maps a point reads, and what it finds there.
template <typename T> struct Reading { T u, v, cloudU, shadowU, shadowV; };
template <typename T> struct Found {
    BasicSurfaceLook<T> look;
    T tiltEast, tiltNorth, shadow;
};
// A point of the sphere: its normal, east and north there, and where it reads on the maps.
template <typename T> struct Place {
    BasicVec3<T> n, east, north;
    Reading<T> reading;
};

// What one picture shares between its pixels.
class Frame {
public:
    Frame(const SurfaceMaps &maps, int side, QTime time)
        : maps_(maps)
        , toBody_(bodyToViewAt(time).transposed().as<float>())
        , sunView_(sunDirection(time).as<float>())
        , lighting_(toBody_.apply(sunView_), toBody_.apply(Vec3f{0, 0, 1}))
        // Seen from the ground, the clouds have drifted back by the day's lag.
        , cloudShift_(float(cloudTurn(time) - groundTurn(time)) * kTurnsPerRadian)
        , radius_(float(side * kPlanetRadiusFraction))
        , perRadius_(1 / radius_)
        , centre_(side / 2.0f) {}

    void renderRow(QRgb *line, int side, int j) const;

private:
    // The point of the sphere seen at (dx, dy), `r` from the centre, and its colour (linear);
    // for one pixel or four.
    template <typename T> Place<T> place(T dx, T dy, T r) const;
    template <typename T> BasicVec3<T> colour(const Place<T> &place, const Found<T> &found) const;
    BasicVec3<float> colour(const Place<float> &place) const;
    // What the maps hold at a place; four places read at their spots.
    Found<float> find(const Reading<float> &at) const;
    Found<Lanes> find(const Reading<Lanes> &at, const SurfaceMaps::Spots &spots,
                      const SurfaceMaps::Spots &cloudSpots) const;

    const SurfaceMaps &maps_;
    BasicMat3<float> toBody_;
    Vec3f sunView_;
    Lighting lighting_;
    float cloudShift_, radius_, perRadius_, centre_;
};

void Frame::renderRow(QRgb *line, int side, int j) const {
    const float reach = 1.0f + float(kGlowWidthFraction) + perRadius_;
    const float dy = (centre_ - (j + 0.5f)) * perRadius_;
    // Only the pixels within the glow's reach have any colour.
    const float halfWidth = std::sqrt(std::max(0.0f, reach * reach - dy * dy)) * radius_;
    const int first = std::clamp(int(centre_ - halfWidth) - 1, 0, side);
    const int last = std::clamp(int(centre_ + halfWidth) + 1, first, side);
    std::fill(line, line + first, 0);
    std::fill(line + last, line + side, 0);
    // Groups of four are placed a few at a time and shaded after, so that their texels are on
    // their way from memory meanwhile: the maps of a large planet are far larger than a cache.
    constexpr int kAhead = 16;
    Place<Lanes> placed[kAhead];
    SurfaceMaps::Spots spots[kAhead], cloudSpots[kAhead];
    int placedAt[kAhead];
    int count = 0;
    const auto shadePlaced = [&] {
        for (int g = 0; g < count; ++g) {
            opaqueArgb(colour(placed[g], find(placed[g].reading, spots[g], cloudSpots[g])),
                       line + placedAt[g]);
        }
        count = 0;
    };
    const Lanes steps = Lanes::of(0.5f, 1.5f, 2.5f, 3.5f);
    for (int i = first; i < last;) {
        // Four at a time where the disc covers all four.
        if (i + Lanes::kCount <= last) {
            const Lanes dx = (Lanes(float(i) - centre_) + steps) * perRadius_;
            const Lanes r = sqrt(dx * dx + dy * dy);
            if ((discCoverage(r, radius_) >= Lanes(1)).all()) {
                placed[count] = place(dx, Lanes(dy), r);
                const Reading<Lanes> &reading = placed[count].reading;
                float u[Lanes::kCount], v[Lanes::kCount], cloudU[Lanes::kCount];
                reading.u.store(u), reading.v.store(v), reading.cloudU.store(cloudU);
                spots[count] = SurfaceMaps::Spots(maps_, u, v);
                cloudSpots[count] = SurfaceMaps::Spots(maps_, cloudU, v);
                maps_.prefetch(spots[count], cloudSpots[count]);
                placedAt[count] = i;
                if (++count == kAhead)
                    shadePlaced();
                i += Lanes::kCount;
                continue;
            }
        }
        const float dx = (i + 0.5f - centre_) * perRadius_;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float coverage = discCoverage(r, radius_);
        if (coverage >= 1) {
            line[i++] = opaqueArgb(colour(place(dx, dy, r)));
            continue;
        }
        const Pixel glow =
            atmosphereGlow(r, (dx * sunView_.x + dy * sunView_.y) / std::max(r, 1e-6f));
        line[i++] = qPremultiply(straightArgb(
            coverage <= 0 ? glow : overGlow(colour(place(dx, dy, r)), coverage, glow)));
    }
    shadePlaced();
}

template <typename T> Place<T> Frame::place(T dx, T dy, T r) const {
    // Pixels just past the limb take the limb's own point, so the edge has a colour.
    const T inside = min(r, T(0.99999f));
    const T scale = select(r > T(0), inside / r, T(0));
    const BasicVec3<T> seen{dx * scale, dy * scale, sqrt(1.0f - inside * inside)};
    const BasicVec3<T> n{toBody_.c0.x * seen.x + toBody_.c1.x * seen.y + toBody_.c2.x * seen.z,
                         toBody_.c0.y * seen.x + toBody_.c1.y * seen.y + toBody_.c2.y * seen.z,
                         toBody_.c0.z * seen.x + toBody_.c1.z * seen.y + toBody_.c2.z * seen.z};
    const T fromAxis = sqrt(n.x * n.x + n.z * n.z);
    const BasicMapPoint<T> at = mapPointOf(n, fromAxis);

    // East and north on the surface, for the relief and the way to the sun.
    const T across = max(fromAxis, T(1e-6f));
    const T perAcross = 1.0f / across;
    const BasicVec3<T> east{-n.z * perAcross, T(0), n.x * perAcross};
    const BasicVec3<T> north{-n.y * n.x * perAcross, across, -n.y * n.z * perAcross};
    const BasicVec3<T> sun = lighting_.sun().as<T>();
    const BasicVec3<T> towardsSun = sun - n * n.dot(sun);
    const T cloudU = at.u + cloudShift_;
    // Near a pole a small step is a long way round: half a turn at most.
    const T shadowU =
        cloudU +
        min(max(kShadowReach * kTurnsPerRadian * towardsSun.dot(east) * perAcross, T(-0.5f)),
            T(0.5f));
    const T shadowV = at.v - kShadowReach / kPi * towardsSun.dot(north);
    return {n, east, north, {at.u, at.v, cloudU, shadowU, shadowV}};
}

BasicVec3<float> Frame::colour(const Place<float> &p) const {
    return colour(p, find(p.reading));
}

template <typename T> BasicVec3<T> Frame::colour(const Place<T> &p, const Found<T> &found) const {
    const BasicVec3<T> bumped =
        (p.n + p.east * found.tiltEast + p.north * found.tiltNorth).normalized();
    return lighting_.surfaceColour(p.n, bumped, found.look, found.shadow);
}

Found<float> Frame::find(const Reading<float> &at) const {
    const SurfaceMaps::Texel texel = maps_.at(SurfaceMaps::Spot(maps_, at.u, at.v));
    const std::uint32_t ground = texel.ground, relief = texel.relief;
    return {{{kDecoding.albedo[channel(ground, 16)], kDecoding.albedo[channel(ground, 8)],
              kDecoding.albedo[channel(ground, 0)]},
             kDecoding.glint[channel(ground, 24)],
             kDecoding.unit[channel(relief, 0)],
             kDecoding.unit[maps_.cloud({maps_, at.cloudU, at.v})]},
            kDecoding.tilt[channel(relief, 16)],
            kDecoding.tilt[channel(relief, 8)],
            // A shadow is soft: the nearest texel will do.
            kDecoding.unit[maps_.nearestCloud(at.shadowU, at.shadowV)]};
}

Found<Lanes> Frame::find(const Reading<Lanes> &at, const SurfaceMaps::Spots &spots,
                         const SurfaceMaps::Spots &cloudSpots) const {
    constexpr int kCount = Lanes::kCount;
    float shadowU[kCount], shadowV[kCount];
    at.shadowU.store(shadowU), at.shadowV.store(shadowV);
    std::uint32_t ground[kCount], relief[kCount], cloud[kCount];
    maps_.at(spots, ground, relief);
    maps_.cloud(cloudSpots, cloud);
    // What a table decodes is looked up lane by lane; the rest is worked out four at a time,
    // as the tables were filled.
    float red[kCount], green[kCount], blue[kCount], glint[kCount], shadow[kCount];
    for (int k = 0; k < kCount; ++k) {
        red[k] = kDecoding.albedo[channel(ground[k], 16)];
        green[k] = kDecoding.albedo[channel(ground[k], 8)];
        blue[k] = kDecoding.albedo[channel(ground[k], 0)];
        glint[k] = kDecoding.glint[channel(ground[k], 24)];
        shadow[k] = float(maps_.nearestCloud(shadowU[k], shadowV[k]));
    }
    const auto tilt = [](Lanes byte) {
        const Lanes root = (byte - 128.0f) / 124.0f;
        return root * abs(root);
    };
    return {{{Lanes::load(red), Lanes::load(green), Lanes::load(blue)},
             Lanes::load(glint),
             Lanes::bytes(relief, 0) / 255.0f,
             Lanes::bytes(cloud, 0) / 255.0f},
            tilt(Lanes::bytes(relief, 16)),
            tilt(Lanes::bytes(relief, 8)),
            Lanes::load(shadow) / 255.0f};
}

} // namespace

MapPoint planet::mapPoint(Vec3f p) {
    return mapPointOf(p, std::sqrt(p.x * p.x + p.z * p.z));
}

QImage renderLivingPlanet(const SurfaceMaps &maps, int side, QTime time,
                          const std::atomic<bool> *stop) {
    const Frame frame(maps, side, time);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const bool done = forEachRow(
        side, [&](int j) { frame.renderRow(reinterpret_cast<QRgb *>(bits + stride * j), side, j); },
        side >= kRowsForThreads ? 0 : 1, stop);
    return done ? image : QImage();
}

} // namespace nerith
