// Rigid body settings and the calls that act on the simulated body at once when it
// exists, or are kept until the next step builds it.
#include "engine/physics/Rigidbody.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/system/Log.h"

#include <cmath>

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {
// Holds a rigid body's settings and carries changes over to Bullet. BodyOf gives the Bullet body
// or null, and null is a normal state in which setters just store their fields. With a body
// present, mass, drag, gravity, velocity and constraints are written to it at once, while the
// kinematic flag and collision detection mode go through MarkBodyChanged. Continuous forces and
// move targets wait in fields, whereas impulses change the velocity immediately. For a dynamic
// body Bullet's velocity is the one that counts, and velocity_ serves when there is no body or it
// is kinematic.
btRigidBody* BodyOf(detail::BodyProxy* proxy) {
    return proxy ? proxy->body.get() : nullptr;
}
}  // namespace

// The proxy is not copied, so the copy does not share the original's Bullet body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      constraints_(other.constraints_),
      ccdMode_(other.ccdMode_) {}

Rigidbody::~Rigidbody() {
    // The world may already be gone, as PhysicsSystem::Reset can destroy it before this component.
    if (auto* world = detail::PhysicsWorld::Existing()) world->Unregister(*this);
}

void Rigidbody::OnEnable() {
    detail::PhysicsWorld::Get().Register(*this);
}

void Rigidbody::OnDisable() {
    if (auto* world = detail::PhysicsWorld::Existing()) world->Unregister(*this);
}

void Rigidbody::MarkBodyChanged() {
    if (proxy_) detail::PhysicsWorld::Get().MarkDirty(*this);
}

void Rigidbody::SetMass(float mass) {
    // The negated test also refuses NaN. After a refusal the old mass stays in force.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("Rigidbody mass must be positive and finite (got {}) on {}", mass,
                   gameObject().ScenePath());
        return;
    }
    mass_ = mass;
    if (btRigidBody* body = BodyOf(proxy_); body && !isKinematic_) {
        // Inertia depends on both mass and shape, so it is computed again; with the old tensor the
        // body would still turn as if its mass had not changed. A kinematic body just has the mass
        // stored, since Bullet treats it as immovable.
        btVector3 inertia(0, 0, 0);
        body->getCollisionShape()->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        body->updateInertiaTensor();
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    if (btRigidBody* body = BodyOf(proxy_); body && !isKinematic_) {
        velocity_ = FromBt(body->getLinearVelocity());
        angularVelocity_ = FromBt(body->getAngularVelocity());
    }
    isKinematic_ = kinematic;
    if (kinematic) velocity_ = angularVelocity_ = Vector3::zero;
    MarkBodyChanged();
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    if (btRigidBody* body = BodyOf(proxy_)) {
        if (use) {
            body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(detail::PhysicsWorld::Get().world().getGravity());
        } else {
            // The flag keeps Bullet from handing the body the world's gravity again when that is
            // next set; zeroing the body's own gravity would not last without it.
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
        // A sleeping body would otherwise stay where it is, even with gravity switched back on.
        body->activate(true);
    }
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(0.0f, drag);
    if (btRigidBody* body = BodyOf(proxy_)) {
        // Bullet keeps (1 - damping)^dt of the velocity per step, so this damping gives a decay of
        // exp(-drag * dt) at any step length. Drag 1 becomes damping 0.632 and leaves 0.368 of the
        // speed after one second.
        body->setDamping(1.0f - std::exp(-drag_), 1.0f - std::exp(-angularDrag_));
    }
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    // setDamping takes both values together, so calling SetDrag with the unchanged drag_ also
    // pushes the new angular one.
    SetDrag(drag_);
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* body = BodyOf(proxy_); body && !isKinematic_)
        return FromBt(body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    if (btRigidBody* body = BodyOf(proxy_); body && !isKinematic_) {
        // The factor is 0 on frozen axes, so setting a velocity cannot move the body along them.
        body->setLinearVelocity(ToBt(v) * body->getLinearFactor());
        body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* body = BodyOf(proxy_); body && !isKinematic_)
        return FromBt(body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (btRigidBody* body = BodyOf(proxy_); body && !isKinematic_) {
        body->setAngularVelocity(ToBt(w) * body->getAngularFactor());
        body->activate(true);
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) {
        Log::Error("Rigidbody.AddForce ignored a non-finite force on {}", gameObject().ScenePath());
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            return;
        case ForceMode::Acceleration:
            // Uses the mass at the time of the call: an acceleration of 3 on mass 2 adds a force
            // of 6, and a later SetMass does not rescale it.
            pendingForce_ += force * mass_;
            return;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            // An impulse of 10 on mass 2 changes the velocity by 5; VelocityChange is taken as it
            // is.
            const Vector3 dv = mode == ForceMode::Impulse ? force / mass_ : force;
            if (btRigidBody* body = BodyOf(proxy_)) {
                body->setLinearVelocity(body->getLinearVelocity() +
                                        ToBt(dv) * body->getLinearFactor());
                body->activate(true);
            } else {
                velocity_ += dv;
            }
            return;
        }
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration:
            pendingTorque_ += torque;
            return;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
            if (btRigidBody* body = BodyOf(proxy_)) {
                body->applyTorqueImpulse(ToBt(torque));
                body->activate(true);
            } else {
                angularVelocity_ += torque / mass_;
            }
            return;
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (btRigidBody* body = BodyOf(proxy_)) {
        using RC = RigidbodyConstraints;
        const btVector3 linear(HasConstraint(c, RC::FreezePositionX) ? 0 : 1,
                               HasConstraint(c, RC::FreezePositionY) ? 0 : 1,
                               HasConstraint(c, RC::FreezePositionZ) ? 0 : 1);
        const btVector3 angular(HasConstraint(c, RC::FreezeRotationX) ? 0 : 1,
                                HasConstraint(c, RC::FreezeRotationY) ? 0 : 1,
                                HasConstraint(c, RC::FreezeRotationZ) ? 0 : 1);
        body->setLinearFactor(linear);
        body->setAngularFactor(angular);
        // The factors act on later impulses, so speed already present on a newly frozen axis is
        // removed here: (3, -2, 0) with X frozen becomes (0, -2, 0).
        body->setLinearVelocity(body->getLinearVelocity() * linear);
        body->setAngularVelocity(body->getAngularVelocity() * angular);
        body->activate(true);
    }
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (mode == ccdMode_) return;
    ccdMode_ = mode;
    MarkBodyChanged();
}

// Only records the target; a second call before it is used replaces the first.
void Rigidbody::MovePosition(const Vector3& position) {
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    moveRotation_ = rotation.normalized();
    hasMoveRotation_ = true;
}

// With a body, the answer comes from the physics pose, which can differ from the transform until
// the two are synced.
Vector3 Rigidbody::position() const {
    if (BodyOf(proxy_)) return detail::PhysicsWorld::PosePosition(*proxy_);
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (BodyOf(proxy_)) return detail::PhysicsWorld::PoseRotation(*proxy_);
    return transform().rotation();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = BodyOf(proxy_)) body->activate(true);
}

void Rigidbody::Sleep() {
    if (btRigidBody* body = BodyOf(proxy_); body && !isKinematic_) {
        // Zeroed first so that the body does not resume its old motion when it is woken.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        // Bullet ignores this request for a body whose deactivation is disabled.
        body->setActivationState(ISLAND_SLEEPING);
    }
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = BodyOf(proxy_);
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
