#include "PlanetRenderer.h"

#include "PlanetSurface.h"
#include "widget/Parallel.h"
#include "widget/SurfaceMapFormat.h"

#include <cmath>
#include <vector>

using namespace nerith::planet;
using planetsurface::kSeaLevel;
using planetsurface::Planet;
using planetsurface::Surface;

namespace {

// The point of the sphere seen at `d` on the unit disc (`r` its distance from the centre).
// Pixels just past the limb take the limb's own point, so the anti-aliased edge has a colour.
Vec3 sphereNormal(Vec3 d, double r) {
    const double inside = std::min(r, 0.99999);
    const double scale = r > 0 ? inside / r : 0;
    return {d.x * scale, d.y * scale, std::sqrt(1.0 - inside * inside)};
}

} // namespace

QImage renderPlanet(int size) {
    const Planet planet;
    const Mat3 toBody = bodyToView().transposed();
    const Vec3 light = noonLight();
    const Lighting lighting(light.as<float>(), {0, 0, 1});
    const double radius = size * kPlanetRadiusFraction;
    const double reach = 1.0 + 3.0 / radius; // a few pixels past the limb for the edge
    const auto discPoint = [&](int i, int j) {
        const double c = size / 2.0;
        return Vec3{(i + 0.5 - c) / radius, (c - (j + 0.5)) / radius, 0};
    };

    // First pass: the expensive noise, once per pixel. The second pass needs neighbours for
    // relief shading and cloud shadows.
    std::vector<Surface> surface(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    forEachRow(size, [&](int j) {
        for (int i = 0; i < size; ++i) {
            const Vec3 d = discPoint(i, j);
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
    const double shadowReach = radius * 0.012;
    const int shadowDx = static_cast<int>(std::lround(light.x * shadowReach));
    const int shadowDy = static_cast<int>(std::lround(-light.y * shadowReach));
    // Height differences over two pixels become slopes.
    const double reliefScale = maps::kReliefStrength * radius / 2;

    QImage image(size, size, QImage::Format_ARGB32);
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    forEachRow(size, [&](int j) {
        QRgb *line = reinterpret_cast<QRgb *>(bits + stride * j);
        for (int i = 0; i < size; ++i) {
            const Vec3 d = discPoint(i, j);
            const double r = std::sqrt(d.x * d.x + d.y * d.y);
            const Pixel glow = atmosphereGlow(float(r), float(d.x * light.x + d.y * light.y) /
                                                            float(std::max(r, 1e-9)));
            const float coverage = discCoverage(float(r), float(radius));
            if (coverage <= 0) {
                line[i] = straightArgb(glow);
                continue;
            }
            const Surface &s = at(i, j);
            const Vec3 n = sphereNormal(d, r);
            const auto landHeight = [&](int x, int y) {
                return std::max(static_cast<double>(at(x, y).height), kSeaLevel);
            };
            // Screen-space slopes steepen towards the limb; n.z takes that back out.
            const Vec3 bump{-(landHeight(i + 1, j) - landHeight(i - 1, j)) * reliefScale,
                            (landHeight(i, j + 1) - landHeight(i, j - 1)) * reliefScale, 0};
            const Vec3 bumped = planetsurface::isSea(s) ? n : (n + bump * n.z).normalized();
            const float shadow = at(i + shadowDx, j + shadowDy).cloud;
            const Vec3f colour = lighting.surfaceColour(n.as<float>(), bumped.as<float>(),
                                                        planetsurface::lookOf(s), shadow);
            line[i] = straightArgb(overGlow(colour, coverage, glow));
        }
    });
    return image;
}
