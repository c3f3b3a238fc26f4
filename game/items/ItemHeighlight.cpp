// Price-tag placement: the axis of the item that points most towards the camera wins.
#include "game/items/ItemHeighlight.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/render_model/SpriteRenderer.h"

namespace game {

using engine::Vector3;

namespace {

// Points closer than 1e-5 give zero instead of a unit vector, so a camera sitting on the item or
// on the tag yields no direction rather than a meaningless one. Update tests for that zero before
// it turns the tag.
Vector3 DirectionOrZero(const Vector3& from, const Vector3& to) {
    const Vector3 d = to - from;
    return d.magnitude() > 1e-5f ? d.normalized() : Vector3::zero;
}

}  // namespace

// For (0.5, -0.7, 0.2) X loses to Y and 0.7 beats 0.2, so the result is (0, -1, 0). A zero vector
// falls through to (0, 0, -1), so the result is a unit axis for that input too.
Vector3 ItemHeighlight::ChooseSide(const Vector3& local) {
    const float ax = std::abs(local.x);
    const float ay = std::abs(local.y);
    const float az = std::abs(local.z);
    if (ax > ay && ax > az) return Vector3(local.x > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
    if (ay > az) return Vector3(0.0f, local.y > 0.0f ? 1.0f : -1.0f, 0.0f);
    return Vector3(0.0f, 0.0f, local.z > 0.0f ? 1.0f : -1.0f);
}

void ItemHeighlight::Start() {
    if (!spriteRenderer) spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!parentObject) parentObject = transform().parent();
    if (!playerCamera) playerCamera = engine::Camera::main();
    if (!parentObject) engine::Log::Error(kNoParentError);
}

void ItemHeighlight::Update() {
    engine::Transform* parent = parentObject.Get();
    engine::Camera* camera = playerCamera.Get();
    if (parent == nullptr || camera == nullptr) return;
    const Vector3 cameraPosition = camera->transform().position();
    const Vector3 dir = DirectionOrZero(parent->position(), cameraPosition);
    // The choice is made in the item's own space and turned back to world space, so the tag sits
    // off one of the item's faces however the item is rotated.
    const Vector3 side =
        parent->TransformDirection(ChooseSide(parent->InverseTransformDirection(dir)));
    targetPosition =
        parent->position() + side * offsetDistance + camera->transform().up() * liftAboveItem;
    // At 5 per second a frame of 0.02 s covers a tenth of the remaining way. The clamp makes
    // frames of 0.2 s or longer land on the target instead of passing it.
    const float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * transitionSpeed);
    transform().SetPosition(smoothTransition ? Vector3::Lerp(transform().position(),
                                                             targetPosition, t)
                                             : targetPosition);
    currentSide = side;

    // Measured again from the tag's new position, so it turns from where it now stands, not from
    // the item's centre.
    const Vector3 toCamera = DirectionOrZero(transform().position(), cameraPosition);
    if (toCamera == Vector3::zero) return;
    const engine::Quaternion facing = engine::Quaternion::LookRotation(-toCamera);
    transform().SetRotation(smoothTransition
                                ? engine::Quaternion::Slerp(transform().rotation(), facing, t)
                                : facing);
}

}  // namespace game
