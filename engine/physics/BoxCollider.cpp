// Box shape parameters and its exact closest-point query.
#include "engine/physics/BoxCollider.h"

#include "engine/objects/GameObject.h"

#include <cmath>

namespace engine {

void BoxCollider::SetCenter(const Vector3& c) {
    if (c == center_) return;
    center_ = c;
    MarkShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    const Vector3 abs(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
    if (abs == size_) return;
    size_ = abs;
    MarkShapeChanged();
}

Vector3 BoxCollider::ClosestPointWorld(const Vector3& position) const {
    // In local space the box is axis-aligned, so clamping is exact.
    const Transform& t = transform();
    const Vector3 local = t.InverseTransformPoint(position);
    const Bounds box(center_, size_);
    return t.TransformPoint(box.ClosestPoint(local));
}

}  // namespace engine
