// A pointing hand of the tutorial, kept over the control it points at whatever the screen size,
// with a small looping motion that shows the gesture: a tap, a push of the stick, a drag.
// The hand's centre is where it points, so a player (or a bot reading the screen) presses there.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace engine {
class RectTransform;
}

namespace game {

class TutorialPointer : public engine::Component {
public:
    enum class Gesture { Tap, Push, Drag };

    /// The control pointed at; the hand sits on its centre.
    engine::Handle<engine::RectTransform> target;
    Gesture gesture = Gesture::Tap;
    /// One cycle of the motion, in seconds, and how far it moves (reference pixels).
    float period = 1.0f;
    float travel = 120.0f;

    /// The screen point the hand points at, in pixels; false when it has no target.
    bool PointedAt(engine::Vector2& screenPoint) const;

    std::string TypeName() const override { return "TutorialPointer"; }

protected:
    void LateUpdate() override;
};

}  // namespace game
