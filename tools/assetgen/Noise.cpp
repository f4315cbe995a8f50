#include "Noise.h"

#include <cmath>

std::uint64_t Random::next() {
    // splitmix64: tiny, fast and good enough for textures and sounds.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Random::uniform() {
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

Noise::Noise(std::uint64_t seed) {
    Random random(seed);
    for (int i = 0; i < 256; ++i)
        perm_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (std::size_t i = 255; i > 0; --i) {
        const std::size_t j = static_cast<std::size_t>(random.next() % (i + 1));
        std::swap(perm_[i], perm_[j]);
    }
    for (std::size_t i = 0; i < 256; ++i)
        perm_[i + 256] = perm_[i];
}

namespace {

// std::floor is a library call on some compilers; this is the hot path of every picture.
int fastFloor(double v) {
    const int i = static_cast<int>(v);
    return v < i ? i - 1 : i;
}

double fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

double lerp(double t, double a, double b) {
    return a + t * (b - a);
}

// Twelve edge directions of a cube (four repeated), the classic set that avoids axis bias.
double grad(int hash, double x, double y, double z) {
    const int h = hash & 15;
    const double u = h < 8 ? x : y;
    const double v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

} // namespace

double Noise::at(double x, double y, double z) const {
    const int ix = fastFloor(x), iy = fastFloor(y), iz = fastFloor(z);
    const int X = ix & 255, Y = iy & 255, Z = iz & 255;
    x -= ix;
    y -= iy;
    z -= iz;
    const double u = fade(x), v = fade(y), w = fade(z);
    const auto p = [this](int i) { return static_cast<int>(perm_[static_cast<std::size_t>(i)]); };
    const int A = p(X) + Y, AA = p(A) + Z, AB = p(A + 1) + Z;
    const int B = p(X + 1) + Y, BA = p(B) + Z, BB = p(B + 1) + Z;
    return lerp(
        w,
        lerp(v, lerp(u, grad(p(AA), x, y, z), grad(p(BA), x - 1, y, z)),
             lerp(u, grad(p(AB), x, y - 1, z), grad(p(BB), x - 1, y - 1, z))),
        lerp(v, lerp(u, grad(p(AA + 1), x, y, z - 1), grad(p(BA + 1), x - 1, y, z - 1)),
             lerp(u, grad(p(AB + 1), x, y - 1, z - 1), grad(p(BB + 1), x - 1, y - 1, z - 1))));
}

double Noise::fbm(double x, double y, double z, int octaves, double gain) const {
    double sum = 0.0, amplitude = 1.0, norm = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * at(x, y, z);
        norm += amplitude;
        amplitude *= gain;
        // Shift each octave so that their lattices never line up.
        x = x * 2.0 + 19.17;
        y = y * 2.0 - 7.31;
        z = z * 2.0 + 3.77;
    }
    // Gradient noise rarely leaves -0.7..0.7; stretch the sum back towards -1..1.
    return sum / norm * 1.4;
}
