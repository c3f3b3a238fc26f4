// The level viewer's camera: W/A/S/D fly, Q/E sink and rise, Shift speeds up, dragging
// with the left mouse button or the arrow keys turn. Reads polled input only.
#pragma once

#include "engine/objects/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class FreeFlyCamera : public Component {
public:
    /// Units per second, times four with Shift.
    float speed = 6.0f;
    /// Degrees per pixel of drag.
    float mouseSensitivity = 0.2f;
    /// Degrees per second for the arrow keys.
    float keyTurnSpeed = 90.0f;

    std::string TypeName() const override { return "FreeFlyCamera"; }

protected:
    void Update() override;

private:
    bool dragging_ = false;
    Vector2 lastMouse_;
};

}  // namespace engine
