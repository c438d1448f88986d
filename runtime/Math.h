/*
 * Does vector arithmetic, interpolation and 2D placement on plain values, with no shared state. A
 * placement is built by Make from position, rotation and scale, chained with operator*, then
 * applied to points or inverted to bring them back into local space. Colour blending and integer
 * sums clamp, while the plain Lerps do not limit t.
 */
#pragma once
// Small value types of the 2D runtime: points, colours and the 2D affine placement.
#include <cmath>
#include <cstdint>

namespace rt {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float ax, float ay, float az = 0) : x(ax), y(ay), z(az) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
};

// A t outside 0..1 extrapolates: from 0 to 10 at 1.5 gives 15.
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

/// a + b held at the ends of the int32 range instead of wrapping (scores never turn negative).
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
    // Added in 64 bits, where INT32_MAX + 1 is still exact and can be compared before narrowing.
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}
inline float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
inline float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

/// Degrees from a to b by the shorter way, in (-180, 180].
inline float DeltaAngle(float a, float b) {
    // fmod leaves a value strictly between -360 and 360, so one turn of correction is enough: 350
    // to 10 gives -340, then 20. An exact -180 becomes 180.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

/// 8-bit RGBA colour.
struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color&) const = default;
};

inline Color LerpColor(Color a, Color b, float t) {
    // Keeps each mixed channel within 0..255, so the narrowing cast cannot wrap; 0 to 255 at 0.5
    // rounds to 128.
    t = Clamp01(t);
    auto mix = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

/// 2D affine map: p' = (a c; b d) p + (tx, ty). Rotations are counter-clockwise in degrees.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scales first, then rotates, then moves; the z of pos and scale is ignored.
    static Affine Make(Vec3 pos, float rotationDeg, Vec3 scale) {
        const float r = rotationDeg * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, pos.x, pos.y};
    }
    // The right operand acts first: (A * B).Apply(p) matches A.Apply(B.Apply(p)) up to rounding,
    // so a parent goes on the left.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine Inverse() const {
        const float det = a * d - b * c;
        // A zero scale on either axis has no inverse; the identity is returned instead.
        if (det == 0) return {};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Length of the mapped x axis, so a scale of -2 reads as 2.
    float ScaleX() const { return std::hypot(a, b); }
    float ScaleY() const { return std::hypot(c, d); }
    float RotationDeg() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
};

}  // namespace rt
