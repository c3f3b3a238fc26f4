// What a collision message tells the receiver: the other collider, up to four contact
// points, and how fast the two were closing when they met.
#pragma once

#include "engine/math/Vector3.h"

#include <array>
#include <span>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point of contact. `normal` points from the other collider towards the receiver
/// (a ball resting on a floor sees an upward normal); `separation` is negative when the
/// shapes overlap.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0.0f;
};

/// Seen from the receiving side. Valid only during the message call: the colliders it
/// points to may be destroyed at the end of the frame.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;  // the other collider
    /// The other collider's attached rigid body, if any.
    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;

    /// Velocity of the other body relative to the receiver just before the step (m/s).
    Vector3 relativeVelocity;

    int contactCount = 0;
    std::array<ContactPoint, kMaxContacts> contactBuffer{};
    std::span<const ContactPoint> contacts() const {
        return std::span<const ContactPoint>(contactBuffer.data(),
                                             static_cast<std::size_t>(contactCount));
    }
    const ContactPoint& GetContact(int index) const {
        return contactBuffer[static_cast<std::size_t>(index)];
    }
};

}  // namespace engine
