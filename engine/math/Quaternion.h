// Unit quaternion rotations in the engine's left-handed, Y-up, Z-forward space.
// Euler angles are degrees applied Z, then X, then Y (q = qY * qX * qZ).
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    /// Identity.
    constexpr Quaternion() = default;
    constexpr Quaternion(float inX, float inY, float inZ, float inW)
        : x(inX), y(inY), z(inZ), w(inW) {}

    static const Quaternion identity;

    /// Rotation of z degrees about Z, then x about X, then y about Y (all world axes).
    /// Positive angles turn clockwise looking along the axis: Euler(0, 90, 0) turns
    /// forward into right, Euler(90, 0, 0) forward into down, Euler(0, 0, 90) right into up.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& degrees) {
        return Euler(degrees.x, degrees.y, degrees.z);
    }
    /// Euler angles (degrees) that Euler() turns back into this rotation, each in
    /// [0, 360). At the poles (x = 90 or 270) z reads back as 0 and y carries the twist.
    Vector3 eulerAngles() const;

    /// Rotation of angleDegrees about axis (any length; zero axis gives identity).
    static Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
    /// Angle in degrees (0..360) and unit axis of this rotation; identity gives
    /// angle 0 and axis right.
    void ToAngleAxis(float& angleDegrees, Vector3& axis) const;

    /// Rotation whose +Z points along forward and whose +Y lies in the plane of forward
    /// and up. Zero forward gives identity; up parallel to forward falls back to the
    /// shortest rotation from +Z to forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
    /// Shortest rotation that turns direction `from` into direction `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees (0..180) between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);

    /// Spherical interpolation along the short arc; t is clamped to 0..1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Normalised linear interpolation along the short arc; t clamped. Cheaper than Slerp.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Turns from towards to by at most maxDegreesDelta, never overshooting.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                    float maxDegreesDelta);

    /// Unit-length copy; a (near) zero quaternion gives identity.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
    static Quaternion Normalize(const Quaternion& q) { return q.normalized(); }

    /// Composition: (a * b) rotates by b first, then by a.
    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    /// Rotates a vector (the quaternion is assumed unit length).
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        // v' = v + w*t + q.xyz x t, with t = 2 * (q.xyz x v).
        Vector3 u(q.x, q.y, q.z);
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    constexpr Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }

    /// Approximate: the dot product exceeds 1 - 1e-6. As in the engine convention, q and
    /// -q (the same rotation) compare unequal; use Angle to compare rotations.
    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
        return Dot(a, b) > 1.0f - 1e-6f;
    }
    friend constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
