// 2D vector for UI positions, joystick input and screen coordinates. Equality is
// approximate (within 1e-5), like the engine convention the game code expects.
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// Plain value type of two floats, zero by default, whose operators return new vectors and whose
// compound forms assign that result back. Normalising and equality share the tolerance kEpsilon.
// Length tests mostly compare squared values and take a square root only when a real length is
// needed.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float inX, float inY) : x(inX), y(inY) {}

    // Only declared here, because a constexpr member of the struct's own type cannot be defined
    // while the type is incomplete; the values follow the struct.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    /// Tolerance below which a length counts as zero (normalising yields zero).
    static constexpr float kEpsilon = 1e-5f;

    constexpr float& operator[](int i) {
        // The range is checked only while asserts are enabled. With NDEBUG, any index other than 0
        // selects y.
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    constexpr void Set(float inX, float inY) {
        x = inX;
        y = inY;
    }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Unit vector in the same direction, or zero when the length is 1e-5 or less.
    Vector2 normalized() const {
        // The length is computed once and tested before dividing, so a zero vector never causes 0
        // / 0. (3, 4) has length 5 and becomes (0.6, 0.8).
        float mag = magnitude();
        return mag > kEpsilon ? Vector2(x / mag, y / mag) : Vector2();
    }
    void Normalize() { *this = normalized(); }
    constexpr void Scale(const Vector2& s) {
        x *= s.x;
        y *= s.y;
    }

    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
        return {a.x + b.x, a.y + b.y};
    }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
        return {a.x - b.x, a.y - b.y};
    }
    friend constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
    /// Component-wise product, as the engine convention defines it for 2D vectors.
    friend constexpr Vector2 operator*(const Vector2& a, const Vector2& b) {
        return {a.x * b.x, a.y * b.y};
    }
    // Neither division checks for zero; a zero divisor yields infinities or NaN, so test the
    // length first as normalized() does.
    friend constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
    friend constexpr Vector2 operator/(const Vector2& a, const Vector2& b) {
        return {a.x / b.x, a.y / b.y};
    }
    constexpr Vector2& operator+=(const Vector2& b) { return *this = *this + b; }
    constexpr Vector2& operator-=(const Vector2& b) { return *this = *this - b; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }

    /// Approximate: true when the vectors are within 1e-5 of each other.
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) {
        // Squares both sides to avoid the square root. Closeness does not chain: (0, 0) equals
        // (0.8e-5, 0), which equals (1.6e-5, 0), yet the first and last differ.
        return (a - b).sqrMagnitude() < kEpsilon * kEpsilon;
    }
    friend constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return a * b; }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        // t outside 0..1 extrapolates: from x = 0 to x = 10, t = 1.5 gives 15.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target,
                               float maxDistanceDelta) {
        Vector2 diff = target - current;
        float sqDist = diff.sqrMagnitude();
        // The zero test prevents 0 / 0 below when already at the target. The sign test must come
        // before squaring: a delta of -5 would square to 25 and snap to a nearby target, whereas a
        // negative delta is meant to fall through and move away.
        if (sqDist == 0.0f ||
            (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        // Normalises diff and scales it to the step: from (0, 0) towards (3, 4) with a delta of 2
        // gives (1.2, 1.6).
        return current + diff / std::sqrt(sqDist) * maxDistanceDelta;
    }
    /// Unsigned angle in degrees, 0..180; 0 when either vector is (near) zero.
    static float Angle(const Vector2& from, const Vector2& to) {
        // One square root of the product of squared lengths replaces two separate magnitudes.
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns
        // NaN.
        float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    /// Angle in degrees, -180..180, positive when `to` is counter-clockwise from `from`.
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        // This is the z part of the 3D cross product: from right to up it is 1 * 1 - 0 * 0 = 1,
        // giving +90, and the reverse order gives -90.
        float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
        return Angle(from, to) * sign;
    }
    /// The vector rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // Subtracts twice the part of direction along normal, so normal must be unit length. (1, -1)
    // against (0, 1) has factor 2 and becomes (1, 1).
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        float factor = -2.0f * Dot(normal, direction);
        return {factor * normal.x + direction.x, factor * normal.y + direction.y};
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        float sq = v.sqrMagnitude();
        // sq is above a square here, so it is positive and the division is defined. Shorter
        // vectors come back unchanged; (6, 8) limited to 5 becomes (3, 4).
        if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
        return v;
    }
    // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    /// SmoothDamp for vectors; see Mathf::SmoothDamp.
    static Vector2 SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime) {
        // The floor keeps omega finite when smoothTime is zero or negative.
        smoothTime = Mathf::Max(0.0001f, smoothTime);
        float omega = 2.0f / smoothTime;
        float xd = omega * deltaTime;
        // Polynomial approximation of e^-xd: xd = 1 gives 1 / 2.715 = 0.3683 against the exact
        // 0.3679. With deltaTime = 0 it is 1, and position and velocity stay as they were.
        float exp = 1.0f / (1.0f + xd + 0.48f * xd * xd + 0.235f * xd * xd * xd);
        Vector2 change = current - target;
        Vector2 originalTo = target;
        // Limits the vector's length rather than each axis, so the speed cap does not bend the
        // direction of travel.
        change = ClampMagnitude(change, maxSpeed * smoothTime);
        // The target is pulled in to match the limited change; originalTo keeps the real one for
        // the overshoot test.
        target = current - change;
        // One step of a critically damped spring. The caller must keep currentVelocity between
        // calls, as it carries the motion from one step to the next.
        Vector2 temp = (currentVelocity + omega * change) * deltaTime;
        currentVelocity = (currentVelocity - omega * temp) * exp;
        Vector2 output = target + (change + temp) * exp;
        // A positive dot product means output lies beyond the real target in the direction of
        // travel. Snapping there and clearing the velocity stops it from swinging past.
        if (Dot(originalTo - current, output - originalTo) > 0.0f) {
            output = originalTo;
            currentVelocity = Vector2();
        }
        return output;
    }
};

// Defined inline so that every source file including this header shares one object per constant.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

}  // namespace engine
