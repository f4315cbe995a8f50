#include "widget/PlanetShading.h"

#include <array>
#include <bit>

namespace nerith::planet {

namespace {

Vec3f linearColour(int r, int g, int b) {
    return linearFromSrgb(r, g, b).as<float>();
}

// The palette of the light: sunset, air, night and the cities.
const Vec3f kCloud = linearColour(250, 250, 246);
const Vec3f kAir = linearColour(120, 214, 226);
const Vec3f kDusk = linearColour(255, 150, 90);
const Vec3f kNightGlow = linearColour(24, 52, 74);
const Vec3f kCityLight = linearColour(255, 196, 120);
const Vec3f kWhite{1, 1, 1};
// Skylight and moonlight: the night side stays a deep teal, never black.
const Vec3f kAmbient{0.05f, 0.075f, 0.095f};

// x^350 and x^40 by multiplication: exact, and far cheaper than pow for every sea pixel.
template <typename T> struct GlintPowers { T p350, p40; };
template <typename T> GlintPowers<T> glintPowers(T x) {
    const T x2 = x * x, x5 = x2 * x2 * x;
    const T x10 = x5 * x5, x20 = x10 * x10, x40 = x20 * x20;
    const T x80 = x40 * x40, x160 = x80 * x80, x320 = x160 * x160;
    return {x320 * x20 * x10, x40};
}

// 8-bit sRGB is read from a table by the leading bits of the value's float representation: its
// exponent and the top seven bits of its mantissa, 128 entries for each doubling from 2^-16 (black
// to the eye) up to 4 (white, past the shoulder). Each entry is the byte at the middle of its
// span, within half a step of the exact one.
constexpr std::int32_t kLowestBits = 0x37800000;  // 2^-16
constexpr std::int32_t kHighestBits = 0x407FFFFF; // just under 4
constexpr int kDroppedBits = 16;
using SrgbTable = std::array<std::uint8_t, ((kHighestBits - kLowestBits) >> kDroppedBits) + 1>;

SrgbTable makeSrgbTable() {
    SrgbTable table{};
    for (std::size_t i = 1; i < table.size(); ++i) {
        const double linear = std::bit_cast<float>(kLowestBits + (std::int32_t(i) << kDroppedBits) +
                                                   (1 << (kDroppedBits - 1)));
        const double shaped = linear < 0.8 ? linear : 0.8 + 0.2 * std::tanh((linear - 0.8) / 0.2);
        table[i] = static_cast<std::uint8_t>(
            std::lround(255.0 * std::pow(std::clamp(shaped, 0.0, 1.0), 1.0 / 2.2)));
    }
    return table;
}

// Filled before any picture is shaded: every caller runs after static initialisation.
const SrgbTable kSrgbTable = makeSrgbTable();

// The glow fades as (1 - t)^2.6 across its width, read between samples: a power for each of its
// pixels would cost more than the rest of the glow. The samples are close enough that the
// difference stays far below an 8-bit step.
constexpr int kFalloffSteps = 256;
const auto kFalloff = [] {
    std::array<float, kFalloffSteps + 1> samples{};
    for (int i = 0; i <= kFalloffSteps; ++i)
        samples[std::size_t(i)] = std::pow(1.0f - float(i) / kFalloffSteps, 2.6f);
    return samples;
}();

// Negative floats are negative integers, so they clamp to black with the rest.
std::uint32_t srgbOfBits(std::int32_t bits) {
    return kSrgbTable[std::size_t(std::clamp(bits, kLowestBits, kHighestBits) - kLowestBits) >>
                      kDroppedBits];
}

std::uint32_t opaqueOfBits(std::int32_t r, std::int32_t g, std::int32_t b) {
    return 0xFF000000u | srgbOfBits(r) << 16 | srgbOfBits(g) << 8 | srgbOfBits(b);
}

} // namespace

Mat3 bodyToView() {
    // Made as the turn from the viewer's axes to the body's.
    const auto turn = [](Vec3 v) {
        v = rotateAbout(v, {0, 0, 1}, -0.30);
        return rotateAbout(v, {1, 0, 0}, -0.3);
    };
    return Mat3{turn({1, 0, 0}), turn({0, 1, 0}), turn({0, 0, 1})}.transposed();
}

Vec3 noonLight() {
    return Vec3{-0.66, 0.44, 0.61}.normalized();
}

Vec3 linearFromSrgb(int r, int g, int b) {
    const auto channel = [](int c) { return std::pow(c / 255.0, 2.2); };
    return {channel(r), channel(g), channel(b)};
}

Lighting::Lighting(Vec3f towardsSun, Vec3f towardsViewer)
    : sun_(towardsSun)
    , viewer_(towardsViewer)
    , half_((towardsSun + towardsViewer).normalized()) {}

template <typename T>
BasicVec3<T> Lighting::surfaceColour(BasicVec3<T> n, BasicVec3<T> bumped,
                                     const BasicSurfaceLook<T> &look, T cloudShadow) const {
    using V = BasicVec3<T>;
    const V towardsSun = sun_.as<T>();
    const T light = n.dot(towardsSun);
    // The atmosphere carries a little light past the geometric terminator, reddened.
    const T day = smoothstep<T>(-0.10f, 0.35f, light);
    const V sun = mix(kDusk.as<T>(), kWhite.as<T>(), smoothstep<T>(-0.05f, 0.4f, light));
    const T diffuse = max(T(0), bumped.dot(towardsSun)) * 0.85f * day + 0.15f * day;
    V ground = look.albedo * (sun * (diffuse * (1.0f - 0.35f * cloudShadow)) + kAmbient.as<T>());

    // Waves (in `glint`) break the glint up into a sparkle instead of a mirror's spot. Where
    // `glint` or `day` is 0 it adds nothing; skipping it there saves the powers' tiny values.
    if (any(look.glint > T(0)) && any(day > T(0))) {
        const GlintPowers<T> p = glintPowers(max(T(0), n.dot(half_.as<T>())));
        ground = ground + sun * (look.glint * (0.35f * p.p350 + 0.03f * p.p40) * day);
    }

    const T night = 1.0f - smoothstep<T>(-0.18f, 0.02f, light);
    ground = ground + kCityLight.as<T>() * (0.55f * look.city * night) +
             kNightGlow.as<T>() * (0.15f * night);

    const T cloudLight = max(T(0), light) * 0.9f + 0.12f * day;
    const V cloud = kCloud.as<T>() * (sun * cloudLight) + kNightGlow.as<T>() * T(0.5f);
    const V colour = mix(ground, cloud, look.cloud * 0.92f);

    // Haze thickens towards the limb, where we look through more air.
    const T edge = 1.0f - n.dot(viewer_.as<T>());
    const V air = kAir.as<T>() * (0.04f + day) + kNightGlow.as<T>() * T(0.25f);
    return mix(colour, air, clamp01(edge * edge * edge * 0.6f + 0.02f));
}

template Vec3f Lighting::surfaceColour(Vec3f, Vec3f, const SurfaceLook &, float) const;
template BasicVec3<Lanes> Lighting::surfaceColour(BasicVec3<Lanes>, BasicVec3<Lanes>,
                                                  const BasicSurfaceLook<Lanes> &, Lanes) const;

Pixel atmosphereGlow(float r, float sunward) {
    const float t = std::max(0.0f, r - 1.0f) / float(kGlowWidthFraction);
    if (t >= 1.0f)
        return {};
    const float lit = smoothstep(-0.35f, 0.6f, sunward);
    const float step = t * kFalloffSteps;
    const auto below = std::size_t(step);
    const float falloff =
        kFalloff[below] + (kFalloff[below + 1] - kFalloff[below]) * (step - float(below));
    const float alpha = falloff * (0.18f + 0.62f * lit);
    return {mix(kNightGlow * 3.0f, kAir * 1.1f, lit) * alpha, alpha};
}

Pixel overGlow(Vec3f planet, float coverage, const Pixel &glow) {
    return {planet * coverage + glow.premultiplied * (1 - coverage),
            coverage + glow.alpha * (1 - coverage)};
}

std::uint32_t opaqueArgb(Vec3f colour) {
    return opaqueOfBits(std::bit_cast<std::int32_t>(colour.x),
                        std::bit_cast<std::int32_t>(colour.y),
                        std::bit_cast<std::int32_t>(colour.z));
}

void opaqueArgb(const BasicVec3<Lanes> &colour, std::uint32_t *out) {
    std::int32_t r[Lanes::kCount], g[Lanes::kCount], b[Lanes::kCount];
    colour.x.storeBits(r), colour.y.storeBits(g), colour.z.storeBits(b);
    for (int k = 0; k < Lanes::kCount; ++k)
        out[k] = opaqueOfBits(r[k], g[k], b[k]);
}

std::uint32_t straightArgb(const Pixel &p) {
    const int alpha = static_cast<int>(255.0f * clamp01(p.alpha) + 0.5f);
    if (alpha == 0)
        return 0;
    const std::uint32_t colour = opaqueArgb(p.premultiplied * (1.0f / p.alpha));
    return (colour & 0x00FFFFFFu) | std::uint32_t(alpha) << 24;
}

} // namespace nerith::planet
