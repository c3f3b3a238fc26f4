// Exponential easing is frame-rate independent: the same kick looks the same at 30 and
// 60 frames per second.
#include "engine/camera/FovKick.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"

namespace engine {

// Eases a camera's field of view toward a base value plus a sprint or crouch change, a fraction of
// the remaining gap per frame.
Camera* FovKick::ResolveCamera() const {
    if (!targetCamera.IsEmpty()) return targetCamera.Get();
    return GetComponent<Camera>();
}

void FovKick::SetBaseFieldOfView(float fov) {
    baseFov_ = fov;
}

float FovKick::TargetFieldOfView() const {
    if (crouch) return baseFov_ + crouchFovChange;
    if (sprint) return baseFov_ + sprintFovChange;
    return baseFov_;
}

void FovKick::Start() {
    // Zero or less means no base yet. If no camera is found either, Update does nothing until a
    // base is set.
    if (baseFov_ <= 0.0f) {
        if (Camera* cam = ResolveCamera()) baseFov_ = cam->fieldOfView;
    }
}

void FovKick::Update() {
    Camera* cam = ResolveCamera();
    if (!cam || baseFov_ <= 0.0f) return;
    const float target = TargetFieldOfView();
    // At sharpness 8 and a 1/60 s frame, k is about 0.125.
    const float k = 1.0f - std::exp(-sharpness * Time::deltaTime());
    float fov = cam->fieldOfView + (target - cam->fieldOfView) * k;
    if (std::fabs(target - fov) < 1e-3f) fov = target;
    cam->fieldOfView = fov;
}

}  // namespace engine
