// The shadow of a wall's face: five planes, and a sphere test against them.
#include "engine/render/WallOcclusion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

void SetPlane(float* plane, const Vector3& normal, const Vector3& through) {
    plane[0] = normal.x;
    plane[1] = normal.y;
    plane[2] = normal.z;
    plane[3] = -Vector3::Dot(normal, through);
}

// How far inside the shadow a box's corners must be: the wall's own face lies on the shadow's
// edges, so without a margin a wall would hide itself.
constexpr float kBoxMargin = 0.01f;

float Distance(const float* plane, const Vector3& p) {
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

}  // namespace

void WallOcclusion::Begin(const Vector3& eye) {
    eye_ = eye;
    walls_.clear();
}

void WallOcclusion::AddBox(const Matrix4x4& m) {
    const Vector3 centre{m(0, 3), m(1, 3), m(2, 3)};
    Vector3 axes[3];
    float lengths[3];
    for (int c = 0; c < 3; ++c) {
        axes[c] = {m(0, c), m(1, c), m(2, c)};
        lengths[c] = axes[c].magnitude();
    }
    // The thin axis is the face's normal; the other two span the face.
    const int thin = static_cast<int>(std::min_element(lengths, lengths + 3) - lengths);
    if (lengths[thin] <= 1e-6f) return;
    const Vector3 normal = axes[thin] / lengths[thin];
    const float side = Vector3::Dot(eye_ - centre, normal);
    const float half = lengths[thin] * 0.5f;
    if (std::abs(side) <= half + 1e-3f) return;  // the eye is level with the wall's thickness
    const Vector3 towardsEye = side > 0 ? normal : -normal;
    const Vector3 face = centre + towardsEye * half;
    const Vector3 a = axes[(thin + 1) % 3] * 0.5f;
    const Vector3 b = axes[(thin + 2) % 3] * 0.5f;
    const Vector3 corners[4] = {face + a + b, face - a + b, face - a - b, face + a - b};

    Wall wall;
    SetPlane(wall.planes[0], -towardsEye, face);
    for (int k = 0; k < 4; ++k) {
        const Vector3& p = corners[k];
        const Vector3& q = corners[(k + 1) % 4];
        Vector3 n = Vector3::Cross(p - eye_, q - eye_);
        const float length = n.magnitude();
        if (length <= 1e-6f) return;  // edge-on
        n = n / length;
        if (Vector3::Dot(n, face - eye_) < 0) n = -n;
        SetPlane(wall.planes[k + 1], n, eye_);
    }
    wall.distance = (face - eye_).sqrMagnitude();
    walls_.push_back(wall);
}

void WallOcclusion::Finish() {
    if (walls_.size() <= kMaxWalls) return;
    std::nth_element(walls_.begin(), walls_.begin() + kMaxWalls, walls_.end(),
                     [](const Wall& x, const Wall& y) { return x.distance < y.distance; });
    walls_.resize(kMaxWalls);
}

bool WallOcclusion::Wall::Contains(const Vector3& p, float radius) const {
    for (const float* plane : planes) {
        if (Distance(plane, p) < radius) return false;
    }
    return true;
}

bool WallOcclusion::Hides(const Vector3& centre, float radius) const {
    for (const Wall& wall : walls_) {
        if (wall.Contains(centre, radius)) return true;
    }
    return false;
}

bool WallOcclusion::HidesBox(const Matrix4x4& m) const {
    const Vector3 centre{m(0, 3), m(1, 3), m(2, 3)};
    const Vector3 x = Vector3{m(0, 0), m(1, 0), m(2, 0)} * 0.5f;
    const Vector3 y = Vector3{m(0, 1), m(1, 1), m(2, 1)} * 0.5f;
    const Vector3 z = Vector3{m(0, 2), m(1, 2), m(2, 2)} * 0.5f;
    for (const Wall& wall : walls_) {
        if (!wall.Contains(centre, kBoxMargin)) continue;  // a hidden box's centre is hidden too
        bool inside = true;
        for (int corner = 0; corner < 8 && inside; ++corner) {
            const Vector3 p = centre + (corner & 1 ? x : -x) + (corner & 2 ? y : -y) +
                              (corner & 4 ? z : -z);
            inside = wall.Contains(p, kBoxMargin);
        }
        if (inside) return true;
    }
    return false;
}

}  // namespace engine
