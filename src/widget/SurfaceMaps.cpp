/*
 * Holds one level of the maps in memory and looks points up in it. load() checks both files'
 * headers, then fills the texels band by band through fill(): the ground first, then the relief
 * into each texel's upper half, with the clouds copied out apart. Spot and Spots turn (u, v) into
 * row offsets and weights of 256, and at() and cloud() mix the four nearest texels bilinearly.
 * With SSE2, four points are done at once; otherwise each of the four goes through the inline
 * one-point lookups. prefetch() asks ahead for the rows those lookups will read.
 */
#include "widget/SurfaceMaps.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "widget/SurfaceMapFile.h"
#include "widget/SurfaceMapFormat.h"

namespace nerith {

using planet::maps::MapFileReader;

// Each row is one texel longer than the width, for the copy of its first texel that fill() writes
// at its end: width 512 gives 256 rows of 513.
SurfaceMaps::SurfaceMaps(int width)
    : width_(width)
    , height_(width / 2)
    , stride_(std::size_t(width_) + 1)
    , texels_(new std::uint64_t[stride_ * std::size_t(height_)])
    , clouds_(new std::uint8_t[stride_ * std::size_t(height_)]) {}

void SurfaceMaps::fill(const MapFileReader &band, int half) {
    constexpr int kPlanes = planet::maps::kPlanes;
    for (int r = 0; r < band.rows(); ++r) {
        const std::uint8_t *planes[kPlanes];
        for (int p = 0; p < kPlanes; ++p)
            planes[p] = band.plane(p) + std::size_t(r) * std::size_t(width_);
        const std::size_t row = std::size_t(band.firstRow() + r) * stride_;
        for (int x = 0; x < width_; ++x) {
            // Plane 0's byte lands in bits 16 to 23 (red) and plane 3's in bits 24 to 31 (alpha),
            // after kPlaneShifts.
            std::uint32_t texel = 0;
            for (int p = 0; p < kPlanes; ++p)
                texel |= std::uint32_t(planes[p][x]) << planet::maps::kPlaneShifts[p];
            // The ground comes first.
            if (half == 0) {
                // Assigning clears the upper half, so the relief must come after the ground, as
                // load() orders it; the other way round the relief would be wiped.
                texels_[row + std::size_t(x)] = texel;
            } else {
                texels_[row + std::size_t(x)] |= std::uint64_t(texel) << 32;
                // The clouds are the relief's alpha.
                clouds_[row + std::size_t(x)] = std::uint8_t(texel >> 24);
            }
        }
        // The wrap copy lets a lookup in the last column read its right neighbour from the row's
        // start. The ground's pass copies the ground alone; the relief's pass copies again with
        // both halves.
        texels_[row + std::size_t(width_)] = texels_[row];
        // The clouds hold nothing until the relief's pass, so only that pass copies them.
        if (half == 1)
            clouds_[row + std::size_t(width_)] = clouds_[row];
    }
}

#if defined(__SSE2__)
namespace {
__m128i loadLanes(const void *from) {
    return _mm_loadu_si128(static_cast<const __m128i *>(from));
}
void storeLanes(std::uint32_t *to, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to), value);
}
// detail::mixTexels on two pairs of texels at once; `f` of 256 is given per 32-bit half.
__m128i mixTexels(__m128i a, __m128i b, __m128i f) {
    // Each 32-bit lane is one point's ground or relief; copying its weight into both 16-bit fields
    // weights both of that lane's byte pairs alike.
    const __m128i fPair = _mm_or_si128(f, _mm_slli_epi32(f, 16));
    const __m128i gPair = _mm_sub_epi16(_mm_set1_epi16(256), fPair);
    const __m128i low = _mm_set1_epi16(0x00FF);
    // No product leaves its 16-bit field: 255 x (256 - f) + 255 x f is at most 65280, so the
    // low-16-bit multiply loses nothing.
    const __m128i rb = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(a, low), gPair),
                                                    _mm_mullo_epi16(_mm_and_si128(b, low), fPair)),
                                      8);
    const __m128i ag = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(a, 8), gPair),
                                     _mm_mullo_epi16(_mm_srli_epi16(b, 8), fPair));
    // The masks keep each field's high byte as the mixed value, as the 64-bit version does.
    return _mm_or_si128(rb, _mm_andnot_si128(low, ag));
}
} // namespace

SurfaceMaps::Spots::Spots(const SurfaceMaps &maps, const float *u, const float *v) {
    const int w = maps.width_, h = maps.height_;
    // As Spot, four at a time; the values are whole numbers below 2^24, exact as floats.
    const __m128 x = _mm_sub_ps(
        _mm_mul_ps(_mm_add_ps(_mm_loadu_ps(u), _mm_set1_ps(2.0f)), _mm_set1_ps(float(w))),
        _mm_set1_ps(0.5f));
    const __m128 y =
        _mm_min_ps(_mm_max_ps(_mm_sub_ps(_mm_mul_ps(_mm_loadu_ps(v), _mm_set1_ps(float(h))),
                                         _mm_set1_ps(0.5f)),
                              _mm_setzero_ps()),
                   _mm_set1_ps(float(h - 1)));
    const __m128i x0 = _mm_cvttps_epi32(x), y0 = _mm_cvttps_epi32(y);
    // The row below stops at the last row, as in Spot, so the south pole mixes its row with
    // itself.
    const __m128i y1 = _mm_cvttps_epi32(
        _mm_min_ps(_mm_add_ps(_mm_cvtepi32_ps(y0), _mm_set1_ps(1.0f)), _mm_set1_ps(float(h - 1))));
    const __m128 steps = _mm_set1_ps(256.0f);
    const __m128i left = _mm_and_si128(x0, _mm_set1_epi32(w - 1));
    // Rows are a power of two and one texel long.
    const __m128i shift = _mm_cvtsi32_si128(std::countr_zero(unsigned(w)));
    // row << log2(w) plus row is row x (w + 1), the stride: for w 512, row 3 starts at 1536 + 3 =
    // 1539.
    const auto rowStart = [&shift](__m128i row) {
        return _mm_add_epi32(_mm_sll_epi32(row, shift), row);
    };
    // Fractions become 256ths by truncation, the same as Spot's casts.
    storeLanes(across_, _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(x, _mm_cvtepi32_ps(x0)), steps)));
    storeLanes(down_, _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(y, _mm_cvtepi32_ps(y0)), steps)));
    storeLanes(top_, _mm_add_epi32(rowStart(y0), left));
    storeLanes(below_, _mm_add_epi32(rowStart(y1), left));
}

void SurfaceMaps::at(const Spots &s, std::uint32_t *ground, std::uint32_t *relief) const {
    const std::uint64_t *t = texels_.get();
    const __m128i across = loadLanes(s.across_), down = loadLanes(s.down_);
    // Two points at a time: each load brings a texel and its right neighbour.
    const auto pair = [&](int k, __m128i acrossPair, __m128i downPair) {
        // Each 16-byte load starts at a point's left texel and takes its right neighbour too; the
        // wrap copy keeps the last column's load inside its row.
        const __m128i top0 = loadLanes(t + s.top_[k]), top1 = loadLanes(t + s.top_[k + 1]);
        const __m128i below0 = loadLanes(t + s.below_[k]);
        const __m128i below1 = loadLanes(t + s.below_[k + 1]);
        // The unpacks set the left texels of points k and k + 1 against their right ones, so one
        // mix across does both points.
        return _mm_castsi128_ps(mixTexels(
            mixTexels(_mm_unpacklo_epi64(top0, top1), _mm_unpackhi_epi64(top0, top1), acrossPair),
            mixTexels(_mm_unpacklo_epi64(below0, below1), _mm_unpackhi_epi64(below0, below1),
                      acrossPair),
            downPair));
    };
    // The shuffles give each point's weight to both its halves: lanes 0, 0, 1, 1 for points 0 and
    // 1, lanes 2, 2, 3, 3 for points 2 and 3.
    const __m128 first = pair(0, _mm_shuffle_epi32(across, _MM_SHUFFLE(1, 1, 0, 0)),
                              _mm_shuffle_epi32(down, _MM_SHUFFLE(1, 1, 0, 0)));
    const __m128 second = pair(2, _mm_shuffle_epi32(across, _MM_SHUFFLE(3, 3, 2, 2)),
                               _mm_shuffle_epi32(down, _MM_SHUFFLE(3, 3, 2, 2)));
    // first and second each hold ground, relief, ground, relief of two points; the even lanes
    // gather the grounds, the odd ones the reliefs.
    storeLanes(ground, _mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0))));
    storeLanes(relief, _mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1))));
}

void SurfaceMaps::cloud(const Spots &s, std::uint32_t *out) const {
    const std::uint8_t *c = clouds_.get();
    // The bytes are read lane by lane and then made floats.
    const auto clouds = [c](const std::uint32_t *at, std::uint32_t step) {
        return _mm_cvtepi32_ps(
            _mm_setr_epi32(c[at[0] + step], c[at[1] + step], c[at[2] + step], c[at[3] + step]));
    };
    const __m128 across = _mm_cvtepi32_ps(loadLanes(s.across_));
    const __m128 down = _mm_cvtepi32_ps(loadLanes(s.down_));
    const __m128 steps = _mm_set1_ps(256.0f);
    // a x (256 - f) + b x f, as in the one-point cloud().
    const auto mix = [&steps](__m128 a, __m128 b, __m128 f) {
        return _mm_add_ps(_mm_mul_ps(a, _mm_sub_ps(steps, f)), _mm_mul_ps(b, f));
    };
    const __m128 top = mix(clouds(s.top_, 0), clouds(s.top_, 1), across);
    const __m128 below = mix(clouds(s.below_, 0), clouds(s.below_, 1), across);
    // Whole numbers below 2^24 throughout: as exact as the one-point lookup's integers.
    storeLanes(out, _mm_cvttps_epi32(_mm_mul_ps(mix(top, below, down), _mm_set1_ps(1.0f / 65536))));
}

// Each offset is asked for as one line, for the texels at `spots` and for the clouds at
// `cloudSpots`.
void SurfaceMaps::prefetch(const Spots &spots, const Spots &cloudSpots) const {
    for (int k = 0; k < 4; ++k) {
        for (const std::uint32_t row : {spots.top_[k], spots.below_[k]})
            _mm_prefetch(reinterpret_cast<const char *>(texels_.get() + row), _MM_HINT_T0);
        for (const std::uint32_t row : {cloudSpots.top_[k], cloudSpots.below_[k]})
            _mm_prefetch(reinterpret_cast<const char *>(clouds_.get() + row), _MM_HINT_T0);
    }
}
#else
// Without SSE2, four one-point Spots stand in for the lanes.
SurfaceMaps::Spots::Spots(const SurfaceMaps &maps, const float *u, const float *v)
    : one_{Spot(maps, u[0], v[0]), Spot(maps, u[1], v[1]), Spot(maps, u[2], v[2]),
           Spot(maps, u[3], v[3])} {}

void SurfaceMaps::at(const Spots &s, std::uint32_t *ground, std::uint32_t *relief) const {
    for (int k = 0; k < 4; ++k) {
        const Texel one = at(s.one_[k]);
        ground[k] = one.ground, relief[k] = one.relief;
    }
}

void SurfaceMaps::cloud(const Spots &s, std::uint32_t *out) const {
    for (int k = 0; k < 4; ++k)
        out[k] = std::uint32_t(cloud(s.one_[k]));
}

// Without SSE2 there is nothing to ask ahead for.
void SurfaceMaps::prefetch(const Spots &, const Spots &) const {}
#endif

SurfaceMaps::Loading SurfaceMaps::load(const QString &folder, int width,
                                       const std::atomic<bool> *stop) {
    const auto path = [&](const std::string &name) {
        return folder + u'/' + QString::fromStdString(name);
    };
    const QString paths[] = {path(planet::maps::groundFile(width)),
                             path(planet::maps::reliefFile(width))};
    // Each reader is told the height as half the width, as the maps are twice as wide as high.
    MapFileReader files[] = {{paths[0], width, width / 2}, {paths[1], width, width / 2}};
    // Both headers are read before the memory for the maps is taken.
    for (int half = 0; half < 2; ++half) {
        // The first file that fails decides the outcome and is named in it.
        if (files[half].fault() != MapFileReader::Fault::None)
            return {nullptr,
                    files[half].fault() == MapFileReader::Fault::Missing ? Outcome::Missing
                                                                         : Outcome::Damaged,
                    paths[half]};
    }
    // A null `stop` never stops the load.
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    if (stopped())
        return {nullptr, Outcome::Stopped, {}};
    // Dropped on each early return below, so a stopped or damaged load keeps nothing.
    std::shared_ptr<SurfaceMaps> maps(new SurfaceMaps(width));
    // The ground goes first, since its fill() assigns whole texels and the relief's ORs into them.
    for (int half = 0; half < 2; ++half) {
        while (files[half].next()) {
            if (stopped())
                return {nullptr, Outcome::Stopped, {}};
            maps->fill(files[half], half);
        }
        // next() is false both at the end and at a fault. A fault found after the header is
        // reported as damage.
        if (files[half].fault() != MapFileReader::Fault::None)
            return {nullptr, Outcome::Damaged, paths[half]};
    }
    return {std::move(maps), Outcome::Loaded, {}};
}

} // namespace nerith
