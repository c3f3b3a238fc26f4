// Widens the camera's field of view while sprinting and narrows it while crouching,
// easing toward the target each frame. Whoever owns the inputs writes `sprint` and
// `crouch` every frame (crouch wins when both are set).
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace engine {

class Camera;

class FovKick : public Component {
public:
    /// The camera to drive; the Camera on this object when not set.
    Handle<Camera> targetCamera;
    bool sprint = false;
    bool crouch = false;
    /// Degrees added while sprinting and while crouching (negative narrows).
    float sprintFovChange = 10.0f;
    float crouchFovChange = -5.0f;
    /// How quickly the view eases toward its target: the remaining difference shrinks
    /// by a factor e every 1/sharpness seconds.
    float sharpness = 8.0f;

    /// The field of view with no kick; the camera's own at start unless set before.
    float baseFieldOfView() const { return baseFov_; }
    void SetBaseFieldOfView(float fov);
    /// The field of view being eased toward this frame.
    float TargetFieldOfView() const;

    std::string TypeName() const override { return "FovKick"; }

protected:
    void Start() override;
    void Update() override;

private:
    Camera* ResolveCamera() const;
    float baseFov_ = 0.0f;
};

}  // namespace engine
