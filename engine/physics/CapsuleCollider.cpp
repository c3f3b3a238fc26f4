// Capsule shape parameters.
#include "engine/physics/CapsuleCollider.h"

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Each setter skips a value equal to the stored one, so MarkShapeChanged runs only on a real
// change. Radius and height lose their sign before that test, and an axis outside 0 to 2 is logged
// and leaves the shape untouched.
void CapsuleCollider::SetCenter(const Vector3& c) {
    if (c == center_) return;
    center_ = c;
    MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    r = std::fabs(r);
    if (r == radius_) return;
    radius_ = r;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    h = std::fabs(h);
    if (h == height_) return;
    height_ = h;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider direction must be 0, 1 or 2 (got {}) on {}", axis,
                   gameObject().ScenePath());
        return;
    }
    if (axis == direction_) return;
    direction_ = axis;
    MarkShapeChanged();
}

Bounds CapsuleCollider::LocalBounds() const {
    Vector3 size(radius_ * 2, radius_ * 2, radius_ * 2);
    // The height includes both caps, so the diameter is its floor: radius 0.5 with height 0.6
    // gives 1.0.
    size[direction_] = std::max(height_, radius_ * 2);
    return Bounds(center_, size);
}

}  // namespace engine
