// Drag-to-look: every frame it takes the look source's drag delta (and clears it, so each
// drag event is used once), and after the frame's updates turns the yaw transform about
// the world up axis and the pitch transform about its local X, with the pitch clamped.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/math/Vector2.h"

namespace engine {

class Transform;

/// Where the look gesture comes from: a flag that is set while the look area is held
/// and the pixels dragged since the last frame. Both must point at storage that
/// outlives the component (typically a look area's static fields).
struct LookSource {
    bool* isLooking = nullptr;
    Vector2* lookDelta = nullptr;
};

class CameraLook : public Component {
public:
    LookSource lookSource;
    /// Turned left and right; this object's transform when not set.
    Handle<Transform> yawTarget;
    /// Tilted up and down (the camera); no pitch when not set.
    Handle<Transform> pitchTarget;
    /// Degrees per dragged pixel, horizontally and vertically.
    Vector2 sensitivity{0.15f, 0.15f};
    /// Pitch limits as the pitch target's local X angle: negative looks up.
    float minPitch = -80.0f;
    float maxPitch = 80.0f;
    bool invertY = false;

    /// Pixels collected this frame and not yet turned.
    Vector2 pendingDelta() const { return pending_; }
    /// For other look inputs (a mouse, a gamepad), in the same pixel units.
    void AddLookDelta(const Vector2& delta) { pending_ += delta; }
    /// The current pitch, degrees.
    float pitch() const { return pitch_; }

    /// Turns by the collected delta and clears it. The engine calls this after every
    /// frame's late updates.
    void ApplyLook();

    CameraLook() = default;
    CameraLook(const CameraLook& other);
    ~CameraLook() override;
    std::string TypeName() const override { return "CameraLook"; }

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ReadPitch();
    Vector2 pending_;
    float pitch_ = 0.0f;
    bool pitchRead_ = false;
    bool registered_ = false;
};

}  // namespace engine
