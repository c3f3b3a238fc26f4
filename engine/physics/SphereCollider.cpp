// Sphere shape parameters and its closest-point query.
#include "engine/physics/SphereCollider.h"

#include "engine/objects/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetCenter(const Vector3& c) {
    if (c == center_) return;
    center_ = c;
    MarkShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    // The sign is dropped before the comparison, so -0.5 on a radius of 0.5 changes nothing and
    // marks nothing.
    r = std::fabs(r);
    if (r == radius_) return;
    radius_ = r;
    MarkShapeChanged();
}

Vector3 SphereCollider::ClosestPointWorld(const Vector3& position) const {
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();
    // Radius 0.5 under scale (1, -3, 2) gives 1.5.
    const float r = radius_ * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    const Vector3 c = t.TransformPoint(center_);
    const Vector3 d = position - c;
    const float dist = d.magnitude();
    if (dist <= r) return position;
    // Reached only when dist exceeds r: the offset shrinks to length r, putting the result on the
    // surface.
    return c + d * (r / dist);
}

}  // namespace engine
