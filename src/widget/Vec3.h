#pragma once

#include <algorithm>
#include <cmath>

namespace nerith::planet {

// Just enough vector arithmetic for shading a sphere and mixing colours: in double where the
// pictures are baked, in float or four floats at once (Lanes.h) where the living planet is
// shaded for every pixel.
template <typename T> struct BasicVec3 {
    T x = 0, y = 0, z = 0;

    BasicVec3 operator+(BasicVec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    BasicVec3 operator-(BasicVec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    BasicVec3 operator*(T s) const { return {x * s, y * s, z * s}; }
    BasicVec3 operator*(BasicVec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    T dot(BasicVec3 o) const { return x * o.x + y * o.y + z * o.z; }
    BasicVec3 cross(BasicVec3 o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    T length() const {
        using std::sqrt;
        return sqrt(dot(*this));
    }
    BasicVec3 normalized() const { return *this * (T(1) / length()); }
    template <typename U> BasicVec3<U> as() const { return {U(x), U(y), U(z)}; }
};

using Vec3 = BasicVec3<double>;
using Vec3f = BasicVec3<float>;

template <typename T> BasicVec3<T> mix(BasicVec3<T> a, BasicVec3<T> b, T t) {
    return a + (b - a) * t;
}

template <typename T> T clamp01(T v) {
    using std::max;
    using std::min;
    return min(max(v, T(0)), T(1));
}

// Edges are constants almost everywhere: the reciprocal then costs nothing, a division would.
template <typename T> T smoothstep(T edge0, T edge1, T v) {
    const T t = clamp01((v - edge0) * (T(1) / (edge1 - edge0)));
    return t * t * (T(3) - T(2) * t);
}

// Rotates `v` about the unit axis `k` by `angle` radians (Rodrigues).
template <typename T> BasicVec3<T> rotateAbout(BasicVec3<T> v, BasicVec3<T> k, T angle) {
    const T c = std::cos(angle), s = std::sin(angle);
    return v * c + k.cross(v) * s + k * (k.dot(v) * (T(1) - c));
}

// A rotation, by the images of the x, y and z axes.
template <typename T> struct BasicMat3 {
    BasicVec3<T> c0, c1, c2;
    BasicVec3<T> apply(BasicVec3<T> v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
    // The inverse of a rotation.
    BasicMat3 transposed() const {
        return {{c0.x, c1.x, c2.x}, {c0.y, c1.y, c2.y}, {c0.z, c1.z, c2.z}};
    }
    BasicMat3 operator*(const BasicMat3 &o) const {
        return {apply(o.c0), apply(o.c1), apply(o.c2)};
    }
    template <typename U> BasicMat3<U> as() const {
        return {c0.template as<U>(), c1.template as<U>(), c2.template as<U>()};
    }
};

using Mat3 = BasicMat3<double>;

} // namespace nerith::planet
