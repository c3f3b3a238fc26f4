// The view volume as six planes, for leaving out what a camera cannot see before any of it
// is sent to the GPU. Tests are conservative: a shape touching the volume counts as visible.
#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Frustum {
    /// (a, b, c, d) with the normal (a, b, c) of unit length pointing inwards.
    float planes[6][4] = {};

    /// The planes of the clip volume of `viewProjection` (Gribb and Hartmann).
    static Frustum FromViewProjection(const Matrix4x4& viewProjection);
    /// False only when the sphere lies wholly outside one plane.
    bool SphereVisible(const Vector3& centre, float radius) const;
    /// False only when the axis-aligned box lies wholly outside one plane.
    bool BoxVisible(const Vector3& lo, const Vector3& hi) const;
};

}  // namespace engine
