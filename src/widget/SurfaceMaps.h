#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

#include <QString>

namespace nerith {

namespace planet::maps {
class MapFileReader;
}

// One level of the living planet's baked surface maps (see SurfaceMapFormat.h), read from the
// installation, and the lookup of a point of them.
class SurfaceMaps {
public:
    // Reads the level `width` from `folder`. The maps come whole or not at all: when a file is
    // missing or damaged (`file` names it), or when `stop` is set, which is looked at between
    // bands of rows.
    enum class Outcome { Loaded, Stopped, Missing, Damaged };
    struct Loading {
        std::shared_ptr<const SurfaceMaps> maps;
        Outcome outcome;
        QString file;
    };
    static Loading load(const QString &folder, int width, const std::atomic<bool> *stop = nullptr);

    int width() const { return width_; }
    int height() const { return height_; }

    // The four texels nearest to (u, v) and how far the point lies between them. u and v run
    // 0..1 across and down the map; u wraps round (within a turn either side), v stops at the
    // poles.
    class Spot {
    public:
        Spot() = default;
        Spot(const SurfaceMaps &maps, float u, float v);

    private:
        friend class SurfaceMaps;
        // The left texel of the row above and of the row below; the right one follows each.
        std::size_t top_ = 0, below_ = 0;
        std::uint32_t across_ = 0, down_ = 0; // of 256
    };

    // What the two maps hold at a spot, filtered between the four nearest texels: 0xAARRGGBB
    // each, with the channels of SurfaceMapFormat.h.
    struct Texel {
        std::uint32_t ground, relief;
    };
    Texel at(const Spot &spot) const;
    // The clouds (0..255) at a spot, filtered, and at the texel nearest to (u, v). They are
    // read where they have drifted to, apart from the rest, so they are kept apart too.
    int cloud(const Spot &spot) const;
    int nearestCloud(float u, float v) const;

    // Four points at once: what four Spots and their lookups give, in fewer steps. u and v are
    // four each; the lookups write four each.
    class Spots {
    public:
        Spots() = default;
        Spots(const SurfaceMaps &maps, const float *u, const float *v);

    private:
        friend class SurfaceMaps;
#if defined(__SSE2__)
        std::uint32_t top_[4] = {}, below_[4] = {}, across_[4] = {}, down_[4] = {};
#else
        Spot one_[4];
#endif
    };
    void at(const Spots &spots, std::uint32_t *ground, std::uint32_t *relief) const;
    void cloud(const Spots &spots, std::uint32_t *out) const;
    // Asks for what at() and cloud() will read, ahead of reading it.
    void prefetch(const Spots &spots, const Spots &cloudSpots) const;

    // The bytes held, for the memory budget.
    qsizetype bytes() const {
        return qsizetype(stride_ * std::size_t(height_) *
                         (sizeof(texels_[0]) + sizeof(clouds_[0])));
    }

private:
    explicit SurfaceMaps(int width);
    // Puts a band of a file's planes into the texels: the ground's (`half` 0), which comes first,
    // or the relief's (1).
    void fill(const planet::maps::MapFileReader &band, int half);

    int width_, height_;
    std::size_t stride_;
    // A texel of both maps, the ground in the low half. Each row ends with a copy of its first
    // texel, so that the right neighbour of any texel follows it, even across the antimeridian.
    // Left unset when made: the system gives the memory as the files' bands fill it, between
    // looks at the stop, where setting it all first would hold a stop up for a long while.
    std::unique_ptr<std::uint64_t[]> texels_;
    std::unique_ptr<std::uint8_t[]> clouds_; // laid out alike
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
    const std::size_t left = std::size_t(x0 & (w - 1));
    top_ = std::size_t(y0) * maps.stride_ + left;
    below_ = std::size_t(std::min(y0 + 1, h - 1)) * maps.stride_ + left;
}

namespace detail {
// The eight bytes of `a` and `b` mixed, `f` of 256 towards `b`: four channels at a time, each
// product in a 16-bit field of its own.
inline std::uint64_t mixTexels(std::uint64_t a, std::uint64_t b, std::uint64_t f) {
    constexpr std::uint64_t kLow = 0x00FF00FF00FF00FFull;
    const std::uint64_t g = 256 - f;
    const std::uint64_t rb = (((a & kLow) * g + (b & kLow) * f) >> 8) & kLow;
    const std::uint64_t ag = (((a >> 8) & kLow) * g + ((b >> 8) & kLow) * f) & ~kLow;
    return rb | ag;
}
} // namespace detail

inline SurfaceMaps::Texel SurfaceMaps::at(const Spot &s) const {
    using detail::mixTexels;
    const std::uint64_t *t = texels_.get();
    const std::uint64_t both =
        mixTexels(mixTexels(t[s.top_], t[s.top_ + 1], s.across_),
                  mixTexels(t[s.below_], t[s.below_ + 1], s.across_), s.down_);
    return {std::uint32_t(both), std::uint32_t(both >> 32)};
}

inline int SurfaceMaps::cloud(const Spot &s) const {
    const std::uint8_t *c = clouds_.get();
    const std::uint32_t top = c[s.top_] * (256 - s.across_) + c[s.top_ + 1] * s.across_;
    const std::uint32_t below = c[s.below_] * (256 - s.across_) + c[s.below_ + 1] * s.across_;
    return int((top * (256 - s.down_) + below * s.down_) >> 16);
}

inline int SurfaceMaps::nearestCloud(float u, float v) const {
    const int x = int((u + 2.0f) * float(width_)) & (width_ - 1);
    const int y = std::clamp(int(v * float(height_)), 0, height_ - 1);
    return clouds_[std::size_t(y) * stride_ + std::size_t(x)];
}

} // namespace nerith
