// The result of a ray or sweep query against the physics world.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Valid within the call that produced it: keep a Handle to the collider, not the pointer,
/// if it must outlive the frame.
struct RaycastHit {
    Vector3 point;
    /// Unit surface normal at the hit, facing the ray's origin side.
    Vector3 normal;
    /// Distance from the ray origin to `point`, in world units.
    float distance = 0.0f;
    Collider* collider = nullptr;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace engine
