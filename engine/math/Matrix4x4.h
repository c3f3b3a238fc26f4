// Column-major 4x4 matrix for transforms, views and projections.
//
// Conventions: vectors are columns (M * v), element (row, col) lives at m[col * 4 + row],
// so `m` can be uploaded to OpenGL as is. View space is left-handed like the world: the
// camera looks down +Z with +Y up and +X right. Projections map view space to OpenGL
// clip space: after the divide by w (= view z for Perspective), x and y are -1..1 with
// +Y up and depth is -1 at the near plane and +1 at the far plane.
#pragma once

#include <cassert>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Matrix4x4 {
    /// Column-major storage: m[col * 4 + row]. Zero-initialised.
    float m[16] = {};

    constexpr Matrix4x4() = default;

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    constexpr float& operator()(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    constexpr float operator()(int row, int col) const {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    const float* data() const { return m; }

    /// Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& offset);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);

    /// Perspective projection. fovDegrees is the vertical field of view, aspect is
    /// width / height, 0 < zNear < zFar (view-space distances along +Z).
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    /// Orthographic projection of the view-space box [left,right] x [bottom,top] x
    /// [zNear,zFar] onto clip space.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    /// Object-to-world matrix of something at `from` looking at `to` (its +Z towards
    /// `to`, +Y as close to `up` as possible). Invert it (or use WorldToCamera) for a view.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
    /// World-to-camera (view) matrix of a camera at position with the given rotation;
    /// the inverse of TRS(position, rotation, one). Points in front of the camera get
    /// positive view z.
    static Matrix4x4 WorldToCamera(const Vector3& position, const Quaternion& rotation);

    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const;
    static Matrix4x4 Inverse(const Matrix4x4& mat) { return mat.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& mat) { return mat.transpose(); }

    /// Transforms a point with the full matrix, dividing by w (for projections).
    Vector3 MultiplyPoint(const Vector3& p) const;
    /// Transforms a point with the affine part only (fast path for TRS matrices).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    /// Transforms a direction (no translation).
    Vector3 MultiplyVector(const Vector3& v) const;

    /// Translation part of an affine matrix.
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    /// Rotation part of a TRS matrix with positive scale.
    Quaternion rotation() const;
    /// Length of each basis column (the scale of a TRS matrix with no shear).
    Vector3 lossyScale() const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    /// Exact element-wise comparison.
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
    friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity = [] {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}();

}  // namespace engine
