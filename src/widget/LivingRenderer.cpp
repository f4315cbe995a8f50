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
float fastAtan2(float y, float x) {
    const float ax = std::abs(x), ay = std::abs(y);
    const float big = std::max(ax, ay);
    const float a = big > 0 ? std::min(ax, ay) / big : 0;
    const float s = a * a;
    float r = ((((-0.0117212f * s + 0.05265332f) * s - 0.11643287f) * s + 0.19354346f) * s -
               0.33262347f) *
                  s * a +
              0.99997726f * a;
    if (ay > ax)
        r = kPi / 2 - r;
    if (x < 0)
        r = kPi - r;
    return y < 0 ? -r : r;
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
    QRgb planetPixel(float dx, float dy, float r) const;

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
    for (int i = first; i < last; ++i) {
        const float dx = (i + 0.5f - centre_) * perRadius_;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float coverage = discCoverage(r, radius_);
        if (coverage >= 1) {
            line[i] = planetPixel(dx, dy, r);
            continue;
        }
        const Pixel glow =
            atmosphereGlow(r, (dx * sunView_.x + dy * sunView_.y) / std::max(r, 1e-6f));
        if (coverage <= 0) {
            line[i] = qPremultiply(straightArgb(glow));
            continue;
        }
        const QRgb planet = planetPixel(dx, dy, r);
        const Vec3f colour{kDecoding.albedo[qRed(planet)], kDecoding.albedo[qGreen(planet)],
                           kDecoding.albedo[qBlue(planet)]};
        line[i] = qPremultiply(straightArgb(overGlow(colour, coverage, glow)));
    }
}

QRgb Frame::planetPixel(float dx, float dy, float r) const {
    // Pixels just past the limb take the limb's own point, so the edge has a colour.
    const float inside = std::min(r, 0.99999f);
    const float scale = r > 0 ? inside / r : 0;
    const Vec3f n = toBody_.apply({dx * scale, dy * scale, std::sqrt(1 - inside * inside)});
    const MapPoint at = mapPoint(n);
    const SurfaceMaps::Spot spot(maps_, at.u, at.v);
    const std::uint32_t ground = maps_.ground(spot), relief = maps_.relief(spot);

    // East and north on the surface, for the relief and the way to the sun.
    const float across = std::max(std::sqrt(n.x * n.x + n.z * n.z), 1e-6f);
    const float perAcross = 1 / across;
    const Vec3f east{-n.z * perAcross, 0, n.x * perAcross};
    const Vec3f north{-n.y * n.x * perAcross, across, -n.y * n.z * perAcross};
    const Vec3f bumped = (n + east * kDecoding.tilt[channel(relief, 16)] +
                          north * kDecoding.tilt[channel(relief, 8)])
                             .normalized();
    const Vec3f sun = lighting_.sun();
    const Vec3f towardsSun = sun - n * n.dot(sun);
    const float cloudU = at.u + cloudShift_;
    // Near a pole a small step is a long way round: half a turn at most.
    const float shadowU =
        cloudU +
        std::clamp(kShadowReach * kTurnsPerRadian * towardsSun.dot(east) * perAcross, -0.5f, 0.5f);
    const float shadowV = at.v - kShadowReach / kPi * towardsSun.dot(north);

    const SurfaceLook look{{kDecoding.albedo[channel(ground, 16)],
                            kDecoding.albedo[channel(ground, 8)],
                            kDecoding.albedo[channel(ground, 0)]},
                           kDecoding.glint[channel(ground, 24)],
                           kDecoding.unit[channel(relief, 0)],
                           kDecoding.unit[maps_.cloud({maps_, cloudU, at.v})]};
    // A shadow is soft: the nearest texel will do.
    const float shadow = kDecoding.unit[maps_.nearestCloud(shadowU, shadowV)];
    return opaqueArgb(lighting_.surfaceColour(n, bumped, look, shadow));
}

} // namespace

MapPoint planet::mapPoint(Vec3f p) {
    const float across = std::sqrt(p.x * p.x + p.z * p.z);
    return {fastAtan2(p.z, p.x) * kTurnsPerRadian + 0.5f,
            0.5f - fastAtan2(p.y, across) * (1 / kPi)};
}

QImage renderLivingPlanet(const SurfaceMaps &maps, int side, QTime time) {
    const Frame frame(maps, side, time);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    forEachRow(
        side, [&](int j) { frame.renderRow(reinterpret_cast<QRgb *>(bits + stride * j), side, j); },
        side >= kRowsForThreads ? 0 : 1);
    return image;
}

} // namespace nerith
