// One pressed pointer as seen by polling code (Input::GetTouch).
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    /// Movement since the previous frame, in pixels.
    Vector2 deltaPosition;
    Vector2 pressPosition;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
