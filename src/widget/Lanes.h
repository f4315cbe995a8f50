#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Four floats worked on at once: the living planet shades four pixels of a row together, which
// makes its render several times faster than one pixel at a time. SSE2 where the compiler has it
// (every x86-64), four plain floats elsewhere. The shading is written once for `float` and for
// `Lanes` alike: `min`, `max`, `sqrt`, `abs` and `select` below have a float overload each.
namespace nerith::planet {

#if defined(__SSE2__)
class LaneMask {
public:
    explicit LaneMask(__m128 bits)
        : bits_(bits) {}
    __m128 bits() const { return bits_; }
    bool all() const { return _mm_movemask_ps(bits_) == 0xF; }
    bool any() const { return _mm_movemask_ps(bits_) != 0; }

private:
    __m128 bits_;
};

class Lanes {
public:
    static constexpr int kCount = 4;
    Lanes() = default;
    // Not explicit: constants take part in the arithmetic as they stand.
    Lanes(float v)
        : v_(_mm_set1_ps(v)) {}
    static Lanes of(float a, float b, float c, float d) { return Lanes(_mm_setr_ps(a, b, c, d)); }
    static Lanes load(const float *from) { return Lanes(_mm_loadu_ps(from)); }
    // The byte at `shift` of each of four words.
    static Lanes bytes(const std::uint32_t *words, int shift) {
        const __m128i all = _mm_loadu_si128(reinterpret_cast<const __m128i *>(words));
        return Lanes(_mm_cvtepi32_ps(
            _mm_and_si128(_mm_srl_epi32(all, _mm_cvtsi32_si128(shift)), _mm_set1_epi32(0xFF))));
    }
    void store(float *out) const { _mm_storeu_ps(out, v_); }
    // The floats' bits, as signed integers: non-negative floats order as these do.
    void storeBits(std::int32_t *out) const {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_castps_si128(v_));
    }

    friend Lanes operator+(Lanes a, Lanes b) { return Lanes(_mm_add_ps(a.v_, b.v_)); }
    friend Lanes operator-(Lanes a, Lanes b) { return Lanes(_mm_sub_ps(a.v_, b.v_)); }
    friend Lanes operator*(Lanes a, Lanes b) { return Lanes(_mm_mul_ps(a.v_, b.v_)); }
    friend Lanes operator/(Lanes a, Lanes b) { return Lanes(_mm_div_ps(a.v_, b.v_)); }
    friend Lanes operator-(Lanes a) { return Lanes(_mm_xor_ps(a.v_, _mm_set1_ps(-0.0f))); }
    friend LaneMask operator<(Lanes a, Lanes b) { return LaneMask(_mm_cmplt_ps(a.v_, b.v_)); }
    friend LaneMask operator>(Lanes a, Lanes b) { return LaneMask(_mm_cmpgt_ps(a.v_, b.v_)); }
    friend LaneMask operator>=(Lanes a, Lanes b) { return LaneMask(_mm_cmpge_ps(a.v_, b.v_)); }
    // As std::min and std::max: the first when they are equal.
    friend Lanes min(Lanes a, Lanes b) { return Lanes(_mm_min_ps(b.v_, a.v_)); }
    friend Lanes max(Lanes a, Lanes b) { return Lanes(_mm_max_ps(b.v_, a.v_)); }
    friend Lanes sqrt(Lanes a) { return Lanes(_mm_sqrt_ps(a.v_)); }
    friend Lanes abs(Lanes a) { return Lanes(_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v_)); }
    friend Lanes select(LaneMask m, Lanes a, Lanes b) {
        return Lanes(_mm_or_ps(_mm_and_ps(m.bits(), a.v_), _mm_andnot_ps(m.bits(), b.v_)));
    }

private:
    explicit Lanes(__m128 v)
        : v_(v) {}
    __m128 v_;
};
#else
class LaneMask {
public:
    bool all() const { return on[0] && on[1] && on[2] && on[3]; }
    bool any() const { return on[0] || on[1] || on[2] || on[3]; }
    bool on[4];
};

class Lanes {
public:
    static constexpr int kCount = 4;
    Lanes() = default;
    Lanes(float v)
        : v_{v, v, v, v} {}
    static Lanes of(float a, float b, float c, float d) { return Lanes(a, b, c, d); }
    static Lanes load(const float *from) { return Lanes(from[0], from[1], from[2], from[3]); }
    static Lanes bytes(const std::uint32_t *words, int shift) {
        const auto byte = [&](int k) { return float((words[k] >> shift) & 0xFF); };
        return Lanes(byte(0), byte(1), byte(2), byte(3));
    }
    void store(float *out) const { std::copy(v_, v_ + kCount, out); }
    void storeBits(std::int32_t *out) const {
        for (int k = 0; k < kCount; ++k)
            out[k] = std::bit_cast<std::int32_t>(v_[k]);
    }

    friend Lanes operator+(Lanes a, Lanes b) {
        return a.each(b, [](float x, float y) { return x + y; });
    }
    friend Lanes operator-(Lanes a, Lanes b) {
        return a.each(b, [](float x, float y) { return x - y; });
    }
    friend Lanes operator*(Lanes a, Lanes b) {
        return a.each(b, [](float x, float y) { return x * y; });
    }
    friend Lanes operator/(Lanes a, Lanes b) {
        return a.each(b, [](float x, float y) { return x / y; });
    }
    friend Lanes operator-(Lanes a) {
        return a.each(a, [](float x, float) { return -x; });
    }
    friend LaneMask operator<(Lanes a, Lanes b) {
        return a.test(b, [](float x, float y) { return x < y; });
    }
    friend LaneMask operator>(Lanes a, Lanes b) { return b < a; }
    friend LaneMask operator>=(Lanes a, Lanes b) {
        return a.test(b, [](float x, float y) { return x >= y; });
    }
    friend Lanes min(Lanes a, Lanes b) {
        return a.each(b, [](float x, float y) { return std::min(x, y); });
    }
    friend Lanes max(Lanes a, Lanes b) {
        return a.each(b, [](float x, float y) { return std::max(x, y); });
    }
    friend Lanes sqrt(Lanes a) {
        return a.each(a, [](float x, float) { return std::sqrt(x); });
    }
    friend Lanes abs(Lanes a) {
        return a.each(a, [](float x, float) { return std::abs(x); });
    }
    friend Lanes select(LaneMask m, Lanes a, Lanes b) {
        return Lanes(m.on[0] ? a.v_[0] : b.v_[0], m.on[1] ? a.v_[1] : b.v_[1],
                     m.on[2] ? a.v_[2] : b.v_[2], m.on[3] ? a.v_[3] : b.v_[3]);
    }

private:
    Lanes(float a, float b, float c, float d)
        : v_{a, b, c, d} {}
    template <typename F> Lanes each(Lanes o, F f) const {
        return Lanes(f(v_[0], o.v_[0]), f(v_[1], o.v_[1]), f(v_[2], o.v_[2]), f(v_[3], o.v_[3]));
    }
    template <typename F> LaneMask test(Lanes o, F f) const {
        return {{f(v_[0], o.v_[0]), f(v_[1], o.v_[1]), f(v_[2], o.v_[2]), f(v_[3], o.v_[3])}};
    }
    float v_[4];
};
#endif

// The same for one float, so that the shading reads alike for both.
inline float min(float a, float b) {
    return std::min(a, b);
}
inline float max(float a, float b) {
    return std::max(a, b);
}
inline float sqrt(float a) {
    return std::sqrt(a);
}
inline float abs(float a) {
    return std::abs(a);
}
inline float select(bool m, float a, float b) {
    return m ? a : b;
}
inline bool any(bool m) {
    return m;
}
inline bool any(LaneMask m) {
    return m.any();
}

} // namespace nerith::planet
