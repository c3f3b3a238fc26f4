// Base of every physics shape on a GameObject. A collider takes its object's layer and
// tag; enabling, activation, layer, trigger flag, size and pose changes take effect at
// the next physics step (or the next query, for everything but pose changes).
#pragma once

#include "engine/math/Bounds.h"
#include "engine/objects/Component.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderProxy;
class PhysicsWorld;
}  // namespace detail

class Collider : public Component {
public:
    ~Collider() override;

    /// A trigger reports OnTriggerEnter/Exit instead of colliding; read at every step.
    bool isTrigger = false;
    /// When false the navmesh bake skips this collider (doors, furniture that moves).
    /// Colliders under a NavMeshObstacle are skipped too.
    bool carve = true;

    /// World-space axis-aligned box around the shape (computed from the transform now).
    Bounds bounds() const;
    /// The rigid body that moves this collider: on this object or the nearest ancestor.
    Rigidbody* attachedRigidbody() const;
    /// The point on (or in) the shape nearest to `position`; `position` itself when inside.
    Vector3 ClosestPoint(const Vector3& position) const;

    /// Bumped by every size/centre change so the physics world rebuilds the shape.
    std::uint32_t shapeVersion() const { return shapeVersion_; }

    std::string TypeName() const override { return "Collider"; }

protected:
    Collider() = default;
    Collider(const Collider& other)
        : Component(other), isTrigger(other.isTrigger), carve(other.carve) {}

    void OnEnable() override;
    void OnDisable() override;
    void MarkShapeChanged();

    /// Shape-local bounds (before the transform), for bounds().
    virtual Bounds LocalBounds() const = 0;
    /// Exact per shape where cheap; the world bounds' closest point otherwise.
    virtual Vector3 ClosestPointWorld(const Vector3& position) const;

private:
    friend class detail::PhysicsWorld;
    friend struct detail::ColliderProxy;
    detail::ColliderProxy* proxy_ = nullptr;
    std::uint32_t shapeVersion_ = 1;
};

}  // namespace engine
