// A capsule mover for the player: Move(delta) sweeps the capsule through the world,
// sliding along walls, climbing steps up to stepOffset and reporting what it touched.
// It is also a collider (kinematic), so it enters trigger volumes like any body.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags bit) {
    return (static_cast<int>(set) & static_cast<int>(bit)) != 0;
}

class CharacterController : public Collider {
public:
    CharacterController() = default;

    /// Moves by `motion` (world units, usually velocity × deltaTime) and returns what the
    /// capsule touched. Only colliders of other objects block it (not its own children),
    /// and never triggers. The capsule stays upright whatever the transform's rotation.
    CollisionFlags Move(const Vector3& motion);

    /// Touched ground during the last Move.
    bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    /// Distance actually moved by the last Move divided by that frame's deltaTime.
    Vector3 velocity() const { return velocity_; }

    float radius() const { return radius_; }
    void SetRadius(float r);
    /// Total height including the caps (clamped to at least 2 × radius when swept).
    float height() const { return height_; }
    void SetHeight(float h);
    /// Capsule centre relative to the transform, in local space.
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    /// Highest ledge the capsule climbs without jumping.
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float s);
    /// Steepest slope, in degrees, that counts as ground and can be walked up.
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);
    /// Gap kept between the capsule and what it touches.
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float w);
    /// Moves shorter than this are skipped: nothing moves, velocity reads zero, flags stay.
    float minMoveDistance = 0.001f;

    /// The capsule in world space: centre, radius and total height after scaling.
    void WorldCapsule(Vector3& centerOut, float& radiusOut, float& heightOut) const;

    std::string TypeName() const override { return "CharacterController"; }

protected:
    Bounds LocalBounds() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Vector3 center_{0, 0, 0};
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.02f;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_{0, 0, 0};
};

}  // namespace engine
