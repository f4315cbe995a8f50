#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <QImage>
#include <QString>

namespace nerith {

// One level of the living planet's baked surface maps (see SurfaceMapFormat.h), read from the
// installation, and the lookup of a point of them.
class SurfaceMaps {
public:
    // Reads the level `width` from `folder`; throws AppError when a file is missing or is not
    // a map of that level.
    static std::shared_ptr<const SurfaceMaps> load(const QString &folder, int width);

    int width() const { return width_; }
    int height() const { return height_; }

    // The four texels nearest to (u, v) and how far the point lies between them. u and v run
    // 0..1 across and down the map; u wraps round (within a turn either side), v stops at the
    // poles.
    class Spot {
    public:
        Spot(const SurfaceMaps &maps, float u, float v);

    private:
        friend class SurfaceMaps;
        std::size_t topLeft_, topRight_, belowLeft_, belowRight_;
        std::uint32_t across_, down_; // of 256
    };

    // The texels at a spot, filtered between the four nearest: 0xAARRGGBB with the channels of
    // SurfaceMapFormat.h.
    std::uint32_t ground(const Spot &spot) const { return filtered(groundTexels_, spot); }
    std::uint32_t relief(const Spot &spot) const { return filtered(reliefTexels_, spot); }
    // The clouds (0..255) at a spot, filtered, and at the texel nearest to (u, v). They are
    // read where they have drifted to, apart from the rest, so they are kept apart too.
    int cloud(const Spot &spot) const;
    int nearestCloud(float u, float v) const;

    // The bytes held, for the memory budget.
    qsizetype bytes() const {
        return ground_.sizeInBytes() + relief_.sizeInBytes() + qsizetype(clouds_.size());
    }

private:
    SurfaceMaps(QImage ground, QImage relief);
    static std::uint32_t filtered(const std::uint32_t *texels, const Spot &spot);

    QImage ground_, relief_;
    const std::uint32_t *groundTexels_, *reliefTexels_;
    std::vector<std::uint8_t> clouds_;
    int width_, height_;
};

inline SurfaceMaps::Spot::Spot(const SurfaceMaps &maps, float u, float v) {
    const int w = maps.width_, h = maps.height_;
    // Texel centres sit at half steps. Shifted by whole turns to be positive, the truncation
    // is the floor; widths are powers of two, so a mask wraps round.
    const float x = (u + 2.0f) * float(w) - 0.5f;
    const float y = std::clamp(v * float(h) - 0.5f, 0.0f, float(h - 1));
    const int x0 = int(x), y0 = int(y);
    across_ = std::uint32_t((x - float(x0)) * 256.0f);
    down_ = std::uint32_t((y - float(y0)) * 256.0f);
    const std::size_t left = std::size_t(x0 & (w - 1)), right = std::size_t((x0 + 1) & (w - 1));
    const std::size_t top = std::size_t(y0) * std::size_t(w);
    const std::size_t below = std::size_t(std::min(y0 + 1, h - 1)) * std::size_t(w);
    topLeft_ = top + left, topRight_ = top + right;
    belowLeft_ = below + left, belowRight_ = below + right;
}

namespace detail {
// The four bytes of `a` and `b` mixed, `f` of 256 towards `b`: two channels at a time.
inline std::uint32_t mixTexels(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag =
        (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}
} // namespace detail

inline std::uint32_t SurfaceMaps::filtered(const std::uint32_t *texels, const Spot &s) {
    using detail::mixTexels;
    return mixTexels(mixTexels(texels[s.topLeft_], texels[s.topRight_], s.across_),
                     mixTexels(texels[s.belowLeft_], texels[s.belowRight_], s.across_), s.down_);
}

inline int SurfaceMaps::cloud(const Spot &s) const {
    const std::uint8_t *c = clouds_.data();
    const std::uint32_t top = c[s.topLeft_] * (256 - s.across_) + c[s.topRight_] * s.across_;
    const std::uint32_t below = c[s.belowLeft_] * (256 - s.across_) + c[s.belowRight_] * s.across_;
    return int((top * (256 - s.down_) + below * s.down_) >> 16);
}

inline int SurfaceMaps::nearestCloud(float u, float v) const {
    const int x = int((u + 2.0f) * float(width_)) & (width_ - 1);
    const int y = std::clamp(int(v * float(height_)), 0, height_ - 1);
    return clouds_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

} // namespace nerith
