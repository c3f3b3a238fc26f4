// Matrix construction, products and inversion; conventions are described in the header.
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

// Equals Translate * Rotate * Scale without the two full products: a point is scaled in local axes
// first, then rotated, then moved.
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
    Matrix4x4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        // Scaling on the right multiplies whole columns, one per local axis. Multiplying rows
        // instead would scale along the parent's axes, after the rotation.
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = position.x;
    r(1, 3) = position.y;
    r(2, 3) = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
    Matrix4x4 r = identity;
    r(0, 3) = offset.x;
    r(1, 3) = offset.y;
    r(2, 3) = offset.z;
    return r;
}

// Expects a unit quaternion; nothing is normalised here, and another length would give a matrix
// that is not a pure rotation. For 90 degrees about y, y and w are both about 0.707, so (0, 0) is
// 0 and (0, 2) is 1: the z axis turns onto +x.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r = identity;
    r(0, 0) = 1.0f - 2.0f * (y * y + z * z);
    r(0, 1) = 2.0f * (x * y - w * z);
    r(0, 2) = 2.0f * (x * z + w * y);
    r(1, 0) = 2.0f * (x * y + w * z);
    r(1, 1) = 1.0f - 2.0f * (x * x + z * z);
    r(1, 2) = 2.0f * (y * z - w * x);
    r(2, 0) = 2.0f * (x * z - w * y);
    r(2, 1) = 2.0f * (y * z + w * x);
    r(2, 2) = 1.0f - 2.0f * (x * x + y * y);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    Matrix4x4 r = identity;
    r(0, 0) = scale.x;
    r(1, 1) = scale.y;
    r(2, 2) = scale.z;
    return r;
}

// The field of view is the full vertical angle, and aspect is width over height, which is why only
// x is divided by it. At 90 degrees f is 1. The planes must differ and aspect must not be zero, or
// the divisions break down.
Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    // Does not start from identity, because (3, 3) must not be 1: w has to be z alone for the
    // perspective divide.
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // Left-handed: w = +z, and z maps near..far to -1..1.
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    // With near 1 and far 3, (2, 2) is 2 and this is -3. Then z = 1 gives (2 - 3) / 1 = -1, and z
    // = 3 gives (6 - 3) / 3 = 1.
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    r(3, 2) = 1.0f;
    return r;
}

// Maps each pair of planes linearly to -1..1, leaving w at 1. With left 0 and right 10, x is
// scaled by 0.2 and shifted by -1, so 0 goes to -1 and 10 to 1. The two planes of a pair must
// differ.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    Matrix4x4 r = identity;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

// This places an object at `from` facing `to`, mapping local to world space. It is not a view
// matrix; WorldToCamera builds the opposite mapping.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

Matrix4x4 Matrix4x4::WorldToCamera(const Vector3& position, const Quaternion& rotation) {
    // Inverse of T * R is R^T * T(-position).
    Matrix4x4 r = Rotate(rotation).transpose();
    // The offset has to go through the transposed rotation, so that the camera's own position
    // lands on the origin. With no rotation and a camera at z = 5, t.z is -5 and a world point at
    // z = 8 ends at z = 3. Points ahead keep positive z, as Perspective expects.
    Vector3 t = r.MultiplyVector(-position);
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

// The product applies b first and a second, so operand order matters.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
            r(row, col) = sum;
        }
    }
    return r;
}

// Exact comparison, unlike the tolerant operators of Vector3 and Color. A matrix holding a NaN is
// not even equal to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
        if (a.m[i] != b.m[i]) return false;
    }
    return true;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    }
    return r;
}

namespace {

// Cofactor expansion in double; returns the adjugate transposed into `inv` and the
// determinant.
double Adjugate(const float* m, double* inv) {
    // Each entry is a signed 3x3 minor written out as six products; the cast on the first factor
    // makes the whole product double. Entries 0, 4, 8 and 12 are the cofactors of m[0] to m[3].
    // Row or column storage makes no difference, since transposing a matrix transposes its
    // inverse.
    inv[0] = (double)m[5] * m[10] * m[15] - (double)m[5] * m[11] * m[14] -
             (double)m[9] * m[6] * m[15] + (double)m[9] * m[7] * m[14] +
             (double)m[13] * m[6] * m[11] - (double)m[13] * m[7] * m[10];
    inv[4] = -(double)m[4] * m[10] * m[15] + (double)m[4] * m[11] * m[14] +
             (double)m[8] * m[6] * m[15] - (double)m[8] * m[7] * m[14] -
             (double)m[12] * m[6] * m[11] + (double)m[12] * m[7] * m[10];
    inv[8] = (double)m[4] * m[9] * m[15] - (double)m[4] * m[11] * m[13] -
             (double)m[8] * m[5] * m[15] + (double)m[8] * m[7] * m[13] +
             (double)m[12] * m[5] * m[11] - (double)m[12] * m[7] * m[9];
    inv[12] = -(double)m[4] * m[9] * m[14] + (double)m[4] * m[10] * m[13] +
              (double)m[8] * m[5] * m[14] - (double)m[8] * m[6] * m[13] -
              (double)m[12] * m[5] * m[10] + (double)m[12] * m[6] * m[9];
    inv[1] = -(double)m[1] * m[10] * m[15] + (double)m[1] * m[11] * m[14] +
             (double)m[9] * m[2] * m[15] - (double)m[9] * m[3] * m[14] -
             (double)m[13] * m[2] * m[11] + (double)m[13] * m[3] * m[10];
    inv[5] = (double)m[0] * m[10] * m[15] - (double)m[0] * m[11] * m[14] -
             (double)m[8] * m[2] * m[15] + (double)m[8] * m[3] * m[14] +
             (double)m[12] * m[2] * m[11] - (double)m[12] * m[3] * m[10];
    inv[9] = -(double)m[0] * m[9] * m[15] + (double)m[0] * m[11] * m[13] +
             (double)m[8] * m[1] * m[15] - (double)m[8] * m[3] * m[13] -
             (double)m[12] * m[1] * m[11] + (double)m[12] * m[3] * m[9];
    inv[13] = (double)m[0] * m[9] * m[14] - (double)m[0] * m[10] * m[13] -
              (double)m[8] * m[1] * m[14] + (double)m[8] * m[2] * m[13] +
              (double)m[12] * m[1] * m[10] - (double)m[12] * m[2] * m[9];
    inv[2] = (double)m[1] * m[6] * m[15] - (double)m[1] * m[7] * m[14] -
             (double)m[5] * m[2] * m[15] + (double)m[5] * m[3] * m[14] +
             (double)m[13] * m[2] * m[7] - (double)m[13] * m[3] * m[6];
    inv[6] = -(double)m[0] * m[6] * m[15] + (double)m[0] * m[7] * m[14] +
             (double)m[4] * m[2] * m[15] - (double)m[4] * m[3] * m[14] -
             (double)m[12] * m[2] * m[7] + (double)m[12] * m[3] * m[6];
    inv[10] = (double)m[0] * m[5] * m[15] - (double)m[0] * m[7] * m[13] -
              (double)m[4] * m[1] * m[15] + (double)m[4] * m[3] * m[13] +
              (double)m[12] * m[1] * m[7] - (double)m[12] * m[3] * m[5];
    inv[14] = -(double)m[0] * m[5] * m[14] + (double)m[0] * m[6] * m[13] +
              (double)m[4] * m[1] * m[14] - (double)m[4] * m[2] * m[13] -
              (double)m[12] * m[1] * m[6] + (double)m[12] * m[2] * m[5];
    inv[3] = -(double)m[1] * m[6] * m[11] + (double)m[1] * m[7] * m[10] +
             (double)m[5] * m[2] * m[11] - (double)m[5] * m[3] * m[10] -
             (double)m[9] * m[2] * m[7] + (double)m[9] * m[3] * m[6];
    inv[7] = (double)m[0] * m[6] * m[11] - (double)m[0] * m[7] * m[10] -
             (double)m[4] * m[2] * m[11] + (double)m[4] * m[3] * m[10] +
             (double)m[8] * m[2] * m[7] - (double)m[8] * m[3] * m[6];
    inv[11] = -(double)m[0] * m[5] * m[11] + (double)m[0] * m[7] * m[9] +
              (double)m[4] * m[1] * m[11] - (double)m[4] * m[3] * m[9] -
              (double)m[8] * m[1] * m[7] + (double)m[8] * m[3] * m[5];
    inv[15] = (double)m[0] * m[5] * m[10] - (double)m[0] * m[6] * m[9] -
              (double)m[4] * m[1] * m[10] + (double)m[4] * m[2] * m[9] +
              (double)m[8] * m[1] * m[6] - (double)m[8] * m[2] * m[5];
    // Expands along m[0] to m[3] using the cofactors already computed. For a scale of (2, 3, 4),
    // inv[0] is 12 and the result is 2 * 12 = 24.
    return (double)m[0] * inv[0] + (double)m[1] * inv[4] + (double)m[2] * inv[8] +
           (double)m[3] * inv[12];
}

}  // namespace

float Matrix4x4::determinant() const {
    double inv[16];
    return static_cast<float>(Adjugate(m, inv));
}

// Handles a general 4x4 matrix, projections included. Only an exactly zero or non-finite
// determinant is refused, so a nearly singular matrix still yields a result, with very large
// entries.
Matrix4x4 Matrix4x4::inverse() const {
    double inv[16];
    double det = Adjugate(m, inv);
    // A singular matrix has no inverse; zero tells the caller so without NaNs.
    if (det == 0.0 || !std::isfinite(det)) return zero;
    Matrix4x4 r;
    // Divides in double and narrows last, so float rounding happens once per entry.
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] / det);
    return r;
}

// Exact, so a product of a rotation and its inverse may fail this through rounding alone.
bool Matrix4x4::isIdentity() const {
    return *this == identity;
}

// Full transform with the perspective divide, needed for projection matrices.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Matrix4x4& a = *this;
    float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
    float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
    float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
    float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    // Points with w = 0, such as those in the camera plane under Perspective, come back undivided
    // instead of as infinities. Negative w is still divided, which mirrors x and y for points
    // behind the camera.
    if (w == 0.0f) return {x, y, z};
    return {x / w, y / w, z / w};
}

// Skips the bottom row and the divide, so it agrees with MultiplyPoint only when that row is 0, 0,
// 0, 1, as TRS produces.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out the translation column, as suits directions and offsets. Scale still applies, so a
// unit vector may not stay unit length.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

// Reads back the column lengths that TRS scaled. Lengths carry no sign, so a scale of (-2, 1, 1)
// is reported as (2, 1, 1).
Vector3 Matrix4x4::lossyScale() const {
    const Matrix4x4& a = *this;
    return {Vector3(a(0, 0), a(1, 0), a(2, 0)).magnitude(),
            Vector3(a(0, 1), a(1, 1), a(2, 1)).magnitude(),
            Vector3(a(0, 2), a(1, 2), a(2, 2)).magnitude()};
}

// Rebuilds the rotation from the z and y columns, which still carry their scale when passed on.
// The x column is not read, so a mirrored x axis leaves no trace in the result.
Quaternion Matrix4x4::rotation() const {
    const Matrix4x4& a = *this;
    Vector3 forward(a(0, 2), a(1, 2), a(2, 2));
    Vector3 up(a(0, 1), a(1, 1), a(2, 1));
    return Quaternion::LookRotation(forward, up);
}

}  // namespace engine
