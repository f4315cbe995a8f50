#include "AppIcon.h"

#include "PlanetRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Up to this size the scaled planet turns to a blur of teal: sharper and more colourful, its
// coasts and clouds read again.
constexpr int kCrispUpTo = 32;
constexpr double kSharpen = 0.9;
constexpr double kSaturation = 1.18;

// Unsharp masking over a small Gaussian (sigma about 0.7 px), each neighbour weighted by its
// alpha so that the clear pixels around the disc do not darken its edge.
QImage crisper(const QImage &source) {
    const QImage in = source.convertToFormat(QImage::Format_ARGB32);
    QImage out = in;
    constexpr double kKernel[3][3] = {{0.13, 0.36, 0.13}, {0.36, 1.0, 0.36}, {0.13, 0.36, 0.13}};
    const int w = in.width(), h = in.height();
    for (int y = 0; y < h; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        QRgb *target = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb centre = row[x];
            if (qAlpha(centre) == 0)
                continue;
            std::array<double, 3> blur{};
            double weights = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = std::clamp(x + dx, 0, w - 1), ny = std::clamp(y + dy, 0, h - 1);
                    const QRgb n = reinterpret_cast<const QRgb *>(in.constScanLine(ny))[nx];
                    const double wgt = kKernel[dy + 1][dx + 1] * qAlpha(n) / 255.0;
                    blur[0] += wgt * qRed(n);
                    blur[1] += wgt * qGreen(n);
                    blur[2] += wgt * qBlue(n);
                    weights += wgt;
                }
            }
            std::array<double, 3> c{double(qRed(centre)), double(qGreen(centre)),
                                    double(qBlue(centre))};
            for (int i = 0; i < 3; ++i)
                c[i] += kSharpen * (c[i] - blur[i] / weights);
            const double luma = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
            const auto byte = [&](double v) {
                return static_cast<int>(
                    std::lround(std::clamp(luma + (v - luma) * kSaturation, 0.0, 255.0)));
            };
            target[x] = qRgba(byte(c[0]), byte(c[1]), byte(c[2]), qAlpha(centre));
        }
    }
    return out;
}

} // namespace

QImage renderAppIcon(const QImage &planet, int size) {
    // The glow's outer edge touches a thin margin of the icon.
    constexpr double kFill = 0.94;
    const double glowRadius = planet.width() * kPlanetRadiusFraction * (1 + kGlowWidthFraction);
    const int side = static_cast<int>(std::lround(2 * glowRadius / kFill));
    const int offset = (planet.width() - side) / 2;
    const QImage icon = planet.copy(offset, offset, side, side)
                            .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return size <= kCrispUpTo ? crisper(icon) : icon;
}
