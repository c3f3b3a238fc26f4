// What a pointer handler is told about the pointer. The object pointers are valid for the
// duration of the call only.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    /// Screen pixels, origin bottom-left.
    Vector2 position;
    /// For drags: movement in pixels since the previous drag event of this pointer (the
    /// first one counts from the press), so a gesture's deltas add up to its movement.
    Vector2 delta;
    Vector2 pressPosition;
    bool dragging = false;
    /// The topmost raycast target under the pointer at this event, or null.
    GameObject* pointerCurrentRaycast = nullptr;
    /// The object that received the press (its down or click handler).
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
};

}  // namespace engine
