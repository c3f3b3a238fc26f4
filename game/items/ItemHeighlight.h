// Keeps an item's price tag on the side of the item that faces the camera, turned to face it.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace game {

class ItemHeighlight : public engine::Component {
public:
    /// The item the tag belongs to; this object's parent unless set.
    engine::Handle<engine::Transform> parentObject;
    /// The main camera unless set.
    engine::Handle<engine::Camera> playerCamera;
    /// Distance of the tag from the item's centre.
    float offsetDistance = 0.3f;
    /// Shift along the camera's up: on the side facing the camera the tag stands between the
    /// camera and the item, so without it the tag hides a small item (wholly, seen from above).
    float liftAboveItem = 0.0f;
    /// Ease position and rotation instead of snapping.
    bool smoothTransition = true;
    /// Easing rate per second.
    float transitionSpeed = 5.0f;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Vector3 targetPosition;
    /// Last chosen side, a world direction.
    engine::Vector3 currentSide{0.0f, 0.0f, 1.0f};

    /// The positive or negative unit axis of the largest component of `localDirection`: X only
    /// when strictly larger than both others, else Y when strictly larger than Z, else Z; a
    /// component of zero counts as the negative side.
    static engine::Vector3 ChooseSide(const engine::Vector3& localDirection);

    static constexpr const char* kNoParentError =
        "Parent object not found! Please assign the parent object reference.";

    std::string TypeName() const override { return "ItemHeighlight"; }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
