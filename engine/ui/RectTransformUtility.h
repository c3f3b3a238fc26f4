// Conversions between screen points and UI rectangles. A null camera means a
// screen-space overlay canvas, whose world space is the screen in pixels.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    /// Where the screen point meets the rectangle's plane, in the rectangle's local space
    /// (its pivot at the origin). False when the plane is edge-on to the view.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                   const Vector2& screenPoint, const Camera* camera,
                                                   Vector2& localPoint);
    /// The same meeting point in world space.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                   const Vector2& screenPoint, const Camera* camera,
                                                   Vector3& worldPoint);
    /// Inside the rectangle, edges included.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                             const Camera* camera = nullptr);
    /// The screen point of a world position: through the camera, or as is for an overlay.
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

}  // namespace engine
