// Yaw turns incrementally, so code that sets the player's facing (a spawn point) is kept;
// pitch is held here because it has to be clamped.
#include "engine/camera/CameraLook.h"

#include "engine/camera/CameraLookSystem.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

// Gathers drag pixels during Update and turns them into yaw and pitch once, in ApplyLook, which
// CameraLookSystem calls for registered components. Copying takes the settings only, so pending
// drag, held pitch and registration start afresh.
CameraLook::CameraLook(const CameraLook& other)
    : Component(other),
      lookSource(other.lookSource),
      yawTarget(other.yawTarget),
      pitchTarget(other.pitchTarget),
      sensitivity(other.sensitivity),
      minPitch(other.minPitch),
      maxPitch(other.maxPitch),
      invertY(other.invertY) {}

CameraLook::~CameraLook() {
    if (registered_) CameraLookSystem::Instance().Remove(this);
}

void CameraLook::OnEnable() {
    CameraLookSystem::Instance().Add(this);
    registered_ = true;
}

void CameraLook::OnDisable() {
    CameraLookSystem::Instance().Remove(this);
    registered_ = false;
    // Drag not yet applied is dropped, so enabling again does not jump the view.
    pending_ = Vector2::zero;
}

void CameraLook::ReadPitch() {
    pitchRead_ = true;
    if (Transform* p = pitchTarget.Get()) {
        float x = p->localEulerAngles().x;
        // An angle of 350 becomes -10; unconverted, a slight upward tilt would clamp to maxPitch.
        if (x > 180.0f) x -= 360.0f;
        pitch_ = Mathf::Clamp(x, minPitch, maxPitch);
    }
}

void CameraLook::Start() {
    ReadPitch();
}

void CameraLook::Update() {
    if (lookSource.isLooking && *lookSource.isLooking && lookSource.lookDelta) {
        pending_ += *lookSource.lookDelta;
        *lookSource.lookDelta = Vector2::zero;
    }
}

void CameraLook::ApplyLook() {
    if (pending_ == Vector2::zero) return;
    // Covers a turn that comes before Start; otherwise pitch would build on 0 instead of the
    // target's present tilt.
    if (!pitchRead_) ReadPitch();
    const Vector2 delta = pending_;
    pending_ = Vector2::zero;

    Transform* yaw = yawTarget.IsEmpty() ? &transform() : yawTarget.Get();
    if (yaw && delta.x != 0.0f) yaw->Rotate({0.0f, delta.x * sensitivity.x, 0.0f}, Space::World);

    Transform* pitchT = pitchTarget.Get();
    if (pitchT && delta.y != 0.0f) {
        // Dragging up looks up, which is a negative X angle.
        const float change = (invertY ? delta.y : -delta.y) * sensitivity.y;
        // At sensitivity 0.15, 100 pixels of upward drag take pitch from 0 to -15.
        pitch_ = Mathf::Clamp(pitch_ + change, minPitch, maxPitch);
        pitchT->SetLocalRotation(Quaternion::Euler(pitch_, 0.0f, 0.0f));
    }
}

}  // namespace engine
