// Quaternion construction, decomposition and interpolation. Angle work is done in
// double where it reads back user-visible degrees, so round trips stay tight.
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

// Angles are converted and combined in double and narrowed to float only at the end, which keeps
// degree round trips tight.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg2Rad = kPi / 180.0;
constexpr double kRad2Deg = 180.0 / kPi;

// Wraps degrees into [0, 360); values that round to 360 read back as 0.
float WrapDegrees(double degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and the next step lifts it to 270. A
    // tiny negative such as -1e-9 becomes 359.999999999, which rounds to 360.0f as a float, so the
    // last line folds it to 0.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

// Rotation from an orthonormal basis given as the columns of a rotation matrix.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    // Names are m<row><col>, so each basis vector fills one column.
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves first for a component that is safely away from zero and divides by s,
    // which is four times that component. A positive trace means w is above 0.5; otherwise the
    // largest diagonal entry picks x, y or z. A half turn about Y has diagonal -1, 1, -1 and trace
    // -1, so the y branch runs with s = 4 and gives y = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m21 - m12) / s;
        q.y = (m02 - m20) / s;
        q.z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q.w = (m21 - m12) / s;
        q.x = 0.25f * s;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q.w = (m02 - m20) / s;
        q.x = (m01 + m10) / s;
        q.y = 0.25f * s;
        q.z = (m12 + m21) / s;
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q.w = (m10 - m01) / s;
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.z = 0.25f * s;
    }
    // Removes the small length error left when the basis is not perfectly orthonormal.
    return q.normalized();
}

}  // namespace

// Builds the product from half angles without multiplying three quaternions. Euler(0, 90, 0) has
// cy = sy = 0.7071 and gives (0, 0.7071, 0, 0.7071).
Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    double hx = xDegrees * kDeg2Rad * 0.5;
    double hy = yDegrees * kDeg2Rad * 0.5;
    double hz = zDegrees * kDeg2Rad * 0.5;
    double cx = std::cos(hx), sx = std::sin(hx);
    double cy = std::cos(hy), sy = std::sin(hy);
    double cz = std::cos(hz), sz = std::sin(hz);
    // qY * qX * qZ expanded.
    return {static_cast<float>(cy * sx * cz + sy * cx * sz),
            static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz),
            static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::eulerAngles() const {
    // The matrix formulas below hold only for unit length; a zero quaternion becomes identity here
    // and reads back as zero angles.
    Quaternion n = normalized();
    double qx = n.x, qy = n.y, qz = n.z, qw = n.w;
    // Rotation matrix elements used by the Z-X-Y decomposition R = Ry * Rx * Rz:
    // R12 = -sin(x), R02/R22 give y, R10/R11 give z.
    double r12 = 2.0 * (qy * qz - qw * qx);
    double sinX = -r12;
    double x, y, z;
    // R02, R22, R10 and R11 all carry a factor cos(x). Within about 0.06 degrees of a pole that
    // factor drops below 0.001 and atan2 would work on rounding noise. The test also keeps the
    // argument of asin in range.
    if (std::fabs(sinX) < 0.9999995) {
        x = std::asin(sinX);
        double r02 = 2.0 * (qx * qz + qw * qy);
        double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
        double r10 = 2.0 * (qx * qy + qw * qz);
        double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
        y = std::atan2(r02, r22);
        z = std::atan2(r10, r11);
    } else {
        // Gimbal lock: only y + z (or y - z) is defined; put all of it in y.
        x = sinX > 0.0 ? kPi / 2.0 : -kPi / 2.0;
        // With x at +90, -R20 and R00 are the sine and cosine of y - z, so Euler(90, 30, 10) reads
        // back as about (90, 20, 0). At -90 they give y + z instead.
        double r20 = 2.0 * (qx * qz - qw * qy);
        double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        y = std::atan2(-r20, r00);
        z = 0.0;
    }
    return {WrapDegrees(x * kRad2Deg), WrapDegrees(y * kRad2Deg), WrapDegrees(z * kRad2Deg)};
}

// The vector part is scaled by the sine of half the angle. A full 360 degrees therefore gives w =
// -1, the same rotation as identity but unequal to it under operator==.
Quaternion Quaternion::AngleAxis(float angleDegrees, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity;
    double half = angleDegrees * kDeg2Rad * 0.5;
    float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    Quaternion n = normalized();
    // Rounding can leave w just outside -1..1, where acos returns NaN.
    double w = n.w < -1.0f ? -1.0 : (n.w > 1.0f ? 1.0 : n.w);
    angleDegrees = static_cast<float>(2.0 * std::acos(w) * kRad2Deg);
    double s = std::sqrt(1.0 - w * w);
    // s is the sine of the half angle, so near zero the axis is undefined and the division would
    // blow up. This also catches w = -1, whose computed 360 degrees is reported as 0.
    if (s < 1e-6) {
        angleDegrees = 0.0f;
        axis = Vector3::right;
        return;
    }
    axis = Vector3(static_cast<float>(n.x / s), static_cast<float>(n.y / s),
                   static_cast<float>(n.z / s));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity;
    Vector3 r = Vector3::Cross(up, f);
    // up is not normalised, so a zero or extremely short up takes this fallback as well as a
    // parallel one.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, f);
    r.Normalize();
    // f and r are perpendicular unit vectors, so u needs no normalising. The operand order
    // matters: up x forward gives +X and forward x right gives +Y, and swapping either would
    // mirror the basis.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity;
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: turn half way round any axis perpendicular to a.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        // The cross product with right vanishes when a lies along X; up is then perpendicular to a
        // and serves instead.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // (a x b, 1 + a.b) is the half-angle quaternion scaled by twice the cosine of the half angle,
    // so normalising replaces any trigonometry. At 90 degrees the cross product has length 1 and w
    // is 1, giving 0.7071 for both. For opposite vectors all four parts vanish, hence the branch
    // above.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

// Divides the conjugate by the squared length, so non-unit input is inverted correctly too: (0, 0,
// 0, 2) gives w = 2 / 4 = 0.5. A zero quaternion gives identity.
Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (n <= 0.0f) return identity;
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q count as one rotation and caps the result at 180. Both
    // inputs should be unit length. Rotations closer than about 0.16 degrees report exactly 0,
    // which RotateTowards relies on to finish.
    float d = std::fabs(Dot(a, b));
    if (d > 1.0f - 1e-6f) return 0.0f;
    return static_cast<float>(2.0 * std::acos(d) * kRad2Deg);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    double cosTheta = Dot(a, b);
    if (cosTheta < 0.0) {  // take the short way round
        end = Quaternion(-b.x, -b.y, -b.z, -b.w);
        cosTheta = -cosTheta;
    }
    // Below about 1.8 degrees of arc sinTheta nears zero and the weights would lose precision,
    // while a normalised lerp is practically identical.
    if (cosTheta > 0.9995) return LerpUnclamped(a, end, t);
    double theta = std::acos(cosTheta < 1.0 ? cosTheta : 1.0);
    double sinTheta = std::sin(theta);
    // The weights are sines of the remaining and the covered arc, which gives constant angular
    // speed. With theta at 90 degrees and t = 0.5 both are 0.7071. Values of t outside 0..1
    // continue along the same arc.
    float wa = static_cast<float>(std::sin((1.0 - t) * theta) / sinTheta);
    float wb = static_cast<float>(std::sin(t * theta) / sinTheta);
    return Quaternion(a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb,
                      a.w * wa + end.w * wb)
        .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Negating b's weight takes the short arc without copying b: with a negative dot and t = 0.25
    // the weights are 0.75 and -0.25.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float wa = 1.0f - t;
    float wb = t * sign;
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb)
        .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Keeps a negative maxDegreesDelta from reaching the division below with a zero angle.
    if (angle == 0.0f) return to;
    if (maxDegreesDelta >= angle) return to;
    // The step becomes a fraction of the whole arc: 30 of 90 degrees is t = 1/3. A negative delta
    // gives a negative t and turns away from `to`.
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Quaternion Quaternion::normalized() const {
    float mag = std::sqrt(Dot(*this, *this));
    // The finite check catches NaN and infinite components, and also components so large that
    // their squares overflow float.
    if (mag < 1e-20f || !std::isfinite(mag)) return identity;
    return {x / mag, y / mag, z / mag, w / mag};
}

}  // namespace engine
