// Quaternion arithmetic and the Euler-angle convention.
#include "platform/engine/quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oru {
namespace {

// Builds rotations from an axis or from Euler angles in degrees, combines and applies them, and
// converts them back. Components are ordered w, x, y, z, and the trigonometry works in radians
// between these two factors. ToEuler undoes the turn order that Euler sets, so the two must change
// together.
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vec3 axis) {
    const float len = std::sqrt(Dot(axis, axis));
    if (len <= 0) return {};
    const float half = degrees * kDegToRad * 0.5f;
    // Dividing by the length lets the axis have any non-zero length: 90 degrees about (0, 2, 0)
    // gives about (0.707, 0, 0.707, 0).
    const float s = std::sin(half) / len;
    return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

Quaternion Quaternion::Euler(Vec3 d) {
    // The rightmost factor acts first: z, then x, then y.
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Quaternion Quaternion::Normalized() const {
    const float n = std::sqrt(w * w + x * x + y * y + z * z);
    if (n <= 0) return {};
    return {w / n, x / n, y / n, z / n};
}

// Expects a unit quaternion, as nothing is normalised here.
Vec3 Quaternion::Rotate(Vec3 v) const {
    // v' = v + 2w (u × v) + 2 u × (u × v), u the vector part.
    const Vec3 u{x, y, z};
    const Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
}

Vec3 Quaternion::ToEuler() const {
    // The rotation matrix R = Ry Rx Rz; its middle row is (cos x sin z, cos x cos z, -sin x).
    const Quaternion q = Normalized();
    const float r10 = 2 * (q.x * q.y + q.w * q.z);
    const float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const float r12 = 2 * (q.y * q.z - q.w * q.x);
    // Rounding can push the value just past 1, where asin gives NaN.
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    const float ex = std::asin(sx);
    float ey = 0, ez = 0;
    if (std::abs(sx) < 0.99999f) {
        const float r02 = 2 * (q.x * q.z + q.w * q.y);
        const float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Within about 0.26 degrees of x = ±90, y and z turn about the same axis, so z stays 0 and
        // y takes the whole turn.
        const float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        const float r20 = 2 * (q.x * q.z - q.w * q.y);
        ey = std::atan2(-r20, r00);
    }
    auto deg = [](float r) {
        float d = r * kRadToDeg;
        // Keeps angles above -180 and up to 180.
        if (d <= -180.0f) d += 360.0f;
        return d;
    };
    return {deg(ex), deg(ey), deg(ez)};
}

float Quaternion::AngleBetween(const Quaternion& a, const Quaternion& b) {
    const Quaternion p = a.Normalized(), q = b.Normalized();
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    const float d = std::min(1.0f, std::abs(p.w * q.w + p.x * q.x + p.y * q.y + p.z * q.z));
    return 2.0f * std::acos(d) * kRadToDeg;
}

}  // namespace oru
