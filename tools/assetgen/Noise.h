#pragma once

#include <array>
#include <cstdint>

// A small generator of our own: std::shuffle and the standard distributions are free to differ
// between libraries, and every asset must come out the same on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : state_(seed) {}
    std::uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    double uniform(double low, double high) { return low + (high - low) * uniform(); }

private:
    std::uint64_t state_;
};

// Gradient noise in three dimensions. Sampling it on the unit sphere gives a surface pattern
// with no seam and no pinched poles, which a 2D map wrapped round a ball would have.
class Noise {
public:
    explicit Noise(std::uint64_t seed);

    // Smooth, roughly -1..1.
    double at(double x, double y, double z) const;
    // Octaves of rising frequency and falling amplitude, scaled back to roughly -1..1.
    double fbm(double x, double y, double z, int octaves, double gain = 0.5) const;

private:
    std::array<std::uint8_t, 512> perm_{};
};
