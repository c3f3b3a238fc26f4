// A body moved by the physics simulation (or, when kinematic, by the game). Its solid
// colliders on the same object form its shape; child colliders follow their transforms
// and report their messages to this object too.
#pragma once

#include "engine/objects/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace detail {
struct BodyProxy;
class PhysicsWorld;
}  // namespace detail

enum class ForceMode {
    Force,           // mass × distance / time², applied over the next step
    Acceleration,    // distance / time², ignores mass, over the next step
    Impulse,         // mass × distance / time, at once
    VelocityChange,  // distance / time, ignores mass, at once
};

/// Bit values as in the engine convention, so masks combine with `|`.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints bit) {
    return (static_cast<int>(set) & static_cast<int>(bit)) == static_cast<int>(bit);
}

/// Continuous modes sweep fast bodies (bullets) so they do not pass through thin walls.
enum class CollisionDetectionMode {
    Discrete,
    Continuous,
    ContinuousDynamic,
    ContinuousSpeculative
};

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    /// Kilograms; values ≤ 0 are refused with an error.
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// Kinematic bodies are moved only by their transform or MovePosition; forces are ignored.
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// Linear damping per second (0 = none).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    /// World velocity in units per second.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    /// World angular velocity in radians per second.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    /// Ignored on kinematic bodies. Impulse and VelocityChange act at once; Force and
    /// Acceleration over the next step. Wakes the body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    CollisionDetectionMode collisionDetectionMode() const { return ccdMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    /// Moves the body to `position` at the next physics step (a kinematic body sweeps
    /// there, pushing what it meets; a dynamic one is placed there).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    /// The simulated pose (the transform's, before the body first steps).
    Vector3 position() const;
    Quaternion rotation() const;

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    std::string TypeName() const override { return "Rigidbody"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    friend struct detail::BodyProxy;
    void MarkBodyChanged();

    detail::BodyProxy* proxy_ = nullptr;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode ccdMode_ = CollisionDetectionMode::Discrete;
    // State kept while the body has no simulation object yet (or across rebuilds).
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    Vector3 pendingForce_{0, 0, 0};
    Vector3 pendingTorque_{0, 0, 0};
    Vector3 movePosition_{0, 0, 0};
    Quaternion moveRotation_ = Quaternion::identity;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
};

}  // namespace engine
