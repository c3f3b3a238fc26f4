// Registration of colliders with the physics world and the shape queries every kind shares.
#include "engine/physics/Collider.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <cmath>

namespace engine {

// Ties a collider's lifetime to the physics world: enabling registers it, disabling or destroying
// it unregisters it, and shape edits mark it dirty. Bounds come from the subclass's LocalBounds
// and the current transform, and they also answer closest-point queries for shapes without an
// override.
Collider::~Collider() {
    if (auto* world = detail::PhysicsWorld::Existing()) {
        world->Unregister(*this, false);
        world->ForgetCollider(*this);
    }
}

void Collider::OnEnable() {
    detail::PhysicsWorld::Get().Register(*this);
}

void Collider::OnDisable() {
    if (auto* world = detail::PhysicsWorld::Existing()) world->Unregister(*this);
}

void Collider::MarkShapeChanged() {
    ++shapeVersion_;
    // The version rises even without a proxy; only the dirty mark needs one.
    if (proxy_) detail::PhysicsWorld::Get().MarkDirty(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody>(true);
}

Bounds Collider::bounds() const {
    const Bounds local = LocalBounds();
    const Matrix4x4 m = transform().localToWorldMatrix();
    Bounds world(m.MultiplyPoint(local.center), Vector3::zero);
    const Vector3 e = local.extents;
    for (int i = 0; i < 8; ++i) {
        // Bits of i pick the signs: i = 5 gives +x, -y, +z. Under rotation any corner can be the
        // extreme one.
        const Vector3 corner(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z);
        world.Encapsulate(m.MultiplyPoint(local.center + corner));
    }
    return world;
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    return ClosestPointWorld(position);
}

Vector3 Collider::ClosestPointWorld(const Vector3& position) const {
    return bounds().ClosestPoint(position);
}

}  // namespace engine
