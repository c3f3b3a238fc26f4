// A head-bob generator for a first-person camera. Each step returns how much the camera's
// offset from its rest position changes this frame; the caller adds that to the camera's
// local position, so several generators (walk, idle) can share one camera. A cycle sways
// the head once left and right (x) and dips it twice (y); the generator is back at rest
// at the end of every half cycle, so a caller that keeps stepping after the player stops
// brings the head home smoothly.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class HeadBob {
public:
    /// Peak offsets: sideways sway, vertical dip, forward nod.
    Vector3 range{0.05f, 0.08f, 0.0f};
    /// Full cycles per second at speed 1.
    float cyclesPerSecond = 1.0f;

    /// Starts from rest; `restLocalPosition` is the camera's local position at rest.
    void Setup(const Vector3& restLocalPosition);
    /// Advances by `speed` × the frame time and returns this frame's offset change.
    Vector3 DoHeadBob(float speed, const Vector3& bobRange);
    /// Same with an explicit time step.
    Vector3 DoHeadBob(float speed, const Vector3& bobRange, float deltaTime);

    /// The offset is zero: the camera is at its rest position.
    bool IsAtRest() const { return atRest_; }
    Vector3 offset() const { return offset_; }
    Vector3 restLocalPosition() const { return rest_; }

private:
    static Vector3 OffsetAt(float phase, const Vector3& bobRange);
    Vector3 rest_;
    Vector3 offset_;
    float phase_ = 0.0f;  // radians within the current half cycle, 0..pi
    bool swayRight_ = true;
    bool atRest_ = true;
};

}  // namespace engine
