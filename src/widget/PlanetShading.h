#pragma once

#include <cstdint>

#include "widget/Lanes.h"
#include "widget/Vec3.h"

// How Nerith's surface takes the light. The planet renderer of tools/assetgen shades the still
// pictures with it at build time and the living planet shades its pictures with it at run
// time, so that the two look the same and cannot drift apart. Plain C++, no Qt: the tool and
// the program both link it.
namespace nerith::planet {

// The planet's radius as a fraction of the picture's side, and how far its glow reaches; beyond
// the glow every pixel is fully transparent.
inline constexpr double kPlanetRadiusFraction = 0.4375;
inline constexpr double kGlowWidthFraction = 0.05; // of the radius

// View space: x right, y up, z towards the viewer. Body space: the planet's own, y its north
// pole. The still pictures turn the body so that a pleasant mix of land and sea faces the
// viewer, its axis tilted, and light it from the upper left and a little in front, so that
// most of the face is lit and the terminator curves across the lower right.
Mat3 bodyToView();
Vec3 noonLight();

// Linear RGB of an sRGB colour.
Vec3 linearFromSrgb(int r, int g, int b);

// What a point of the surface shows, as the baked maps hold it.
template <typename T> struct BasicSurfaceLook {
    BasicVec3<T> albedo; // linear; sea, land and ice already mixed
    T glint = 0;         // the sun's glint on open water, waves included; 0 on land and ice
    T city = 0;          // 0..1, lights on the night side
    T cloud = 0;         // 0..1
};
using SurfaceLook = BasicSurfaceLook<float>;

// The sun and the viewer of one picture, in the frame its normals are given in.
class Lighting {
public:
    Lighting(Vec3f towardsSun, Vec3f towardsViewer);
    Vec3f sun() const { return sun_; }
    Vec3f viewer() const { return viewer_; }

    // The colour (linear) of the surface at the unit normal `n`, which its relief tilts to
    // `bumped`; `cloudShadow` is the cloud that lies towards the sun from it. For one point
    // (float) or four (Lanes).
    template <typename T>
    BasicVec3<T> surfaceColour(BasicVec3<T> n, BasicVec3<T> bumped, const BasicSurfaceLook<T> &look,
                               T cloudShadow) const;

private:
    Vec3f sun_, viewer_, half_;
};

// Linear colour times alpha, and alpha.
struct Pixel {
    Vec3f premultiplied;
    float alpha = 0;
};

// The glow of the air just past the limb at distance `r` from the centre (the limb at 1);
// `sunward` is the dot of the outward direction on the screen with the light.
Pixel atmosphereGlow(float r, float sunward);

// How much of a pixel at distance `r` from the centre the disc covers, its radius being
// `radiusPixels`: the anti-aliased limb.
template <typename T> T discCoverage(T r, float radiusPixels) {
    return clamp01((1.0f - r) * radiusPixels + 0.5f);
}

// Over the anti-aliased limb, the planet lies on top of its own glow.
Pixel overGlow(Vec3f planet, float coverage, const Pixel &glow);

// A pixel as straight (not premultiplied) 8-bit sRGB and alpha, 0xAARRGGBB; an opaque one. A soft
// shoulder instead of a hard clip keeps glints and ice from flattening to white.
std::uint32_t straightArgb(const Pixel &p);
std::uint32_t opaqueArgb(Vec3f colour);
// Four opaque pixels at once, each as opaqueArgb gives it.
void opaqueArgb(const BasicVec3<Lanes> &colour, std::uint32_t *out);

} // namespace nerith::planet
