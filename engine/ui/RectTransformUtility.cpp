// Screen-to-rectangle tests intersect a view ray with the rectangle's plane, so rotated
// and scaled elements hit-test by what is drawn.
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/math/Ray.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Maps screen points onto a rectangle's plane and world points back to the screen. The containment
// test builds on the local-point conversion, which builds on the world-point one, so a plane seen
// edge-on makes all three return false. The output arguments are written only on success, and a
// caller must check the result before reading them.
bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              const Vector2& screenPoint,
                                                              const Camera* camera,
                                                              Vector3& worldPoint) {
    // An overlay's "eye" looks along +Z from in front of the screen plane.
    const Ray ray = camera ? camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f})
                           : Ray({screenPoint.x, screenPoint.y, -100000.0f}, Vector3::forward);
    const Vector3 normal = rect.rotation() * Vector3::forward;
    const float denom = Vector3::Dot(normal, ray.direction);
    // The ray runs almost parallel to the plane here, and the division below would give a huge or
    // infinite distance.
    if (std::fabs(denom) < 1e-6f) return false;
    // Distance along the ray to the plane through the pivot. For an unrotated overlay element at z
    // 0, the dot product is 1 and the distance 100000, so the ray lands on the screen point
    // itself.
    const float distance = Vector3::Dot(normal, rect.position() - ray.origin) / denom;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const Vector2& screenPoint,
                                                              const Camera* camera,
                                                              Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    // Undoes the element's position, rotation and scale. The point already lies in the rectangle's
    // plane, so dropping z loses nothing.
    const Vector3 local = rect.InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        const Vector2& screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    // Both the point and rect() are in the element's own space with the pivot as origin, so they
    // compare directly.
    return rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    if (!camera) return {worldPoint.x, worldPoint.y};
    const Vector3 p = camera->WorldToScreenPoint(worldPoint);
    return {p.x, p.y};
}

}  // namespace engine
