/*
 * A plain value type for points, normals and linear RGB colours, plus scalar helpers for clamping,
 * easing and rotation. Multiplying two vectors works per component, which suits tinting colours.
 */
#pragma once

#include <algorithm>
#include <cmath>

// Just enough vector arithmetic for shading a sphere and mixing colours.
struct Vec3 {
    double x = 0, y = 0, z = 0;

    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    // This is a per-component product, not a dot or cross product.
    Vec3 operator*(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    double dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    double length() const { return std::sqrt(dot(*this)); }
    Vec3 normalized() const { return *this * (1.0 / length()); }
};

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
inline Vec3 mix(Vec3 a, Vec3 b, double t) {
    return a + (b - a) * t;
}

inline double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// Hermite easing of v between the edges: with edges 0 and 1, v = 0.5 gives 0.5, and v = 0.25 gives
// 0.15625.
inline double smoothstep(double edge0, double edge1, double v) {
    const double t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

// Rotates `v` about the unit axis `k` by `angle` radians (Rodrigues).
inline Vec3 rotateAbout(Vec3 v, Vec3 k, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    // This is k cross v.
    const Vec3 cross{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
    return v * c + cross * s + k * (k.dot(v) * (1.0 - c));
}
